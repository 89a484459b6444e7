/*
 * Builds a document's desk item and its looks, turns its pages and keeps its wall place. A click
 * goes from the desk item through onClick and getMarkFromName to followLink, and page turns end in
 * setPage, which applies the mask, updates the history and draws. The page mask and the wall place
 * are read from the facts on every use and not cached here, so a changed fact counts from the next
 * call on. The constructor needs the id first, because the fact paths are made from it.
 */
#include "booth/paper/Paper.h"

#include <algorithm>
#include <cmath>

#include "booth/desk/DeskItem.h"
#include "booth/paper/PageMask.h"
#include "core/BitmapDataUtil.h"
#include "core/Num.h"
#include "core/Random.h"
#include "core/StringUtil.h"
#include "core/Util.h"
#include "data/FontDef.h"
#include "data/Fonts.h"
#include "entrants/Day.h"
#include "facts/FactSet.h"
#include "facts/FactValue.h"
#include "facts/GameState.h"
#include "kit/BitmapData.h"
#include "kit/Matrix.h"
#include "media/Art.h"
#include "media/PxBitmapFont.h"
#include "media/PxTextField.h"
#include "papers/SoundsDef.h"
#include "rules/Env.h"
#include "steps/Op.h"
#include "ui/Layout.h"

namespace booth {

namespace {

constexpr const char* kNext = "#next";
constexpr const char* kPrev = "#prev";
constexpr const char* kHome = "#home";
constexpr const char* kBack = "#back";

// The closed look of a kind that is neither docked nor mounted: the closed
// picture at half size, turned by `degrees`, over its silhouette 1 pixel
// left and 2 down, in a picture of even width and height.
std::shared_ptr<kit::BitmapData> halfSizeOuter(const std::shared_ptr<kit::BitmapData>& closed,
                                               double degrees) {
  const auto small =
      BitmapDataUtil::getPixelatedTransformed(closed, degrees, Util::getHalfPointScale()).bitmapData;
  const auto shadow = BitmapDataUtil::createShadow(*small, 0xFF676C54);
  const double w = small->get_width();
  const double h = small->get_height();
  // Rounds up to an even width: 45 and 46 both give 46.
  const auto width = static_cast<int32_t>(2 * std::floor(std::floor(w + 1) / 2));
  // Two more rows make room for the lowered shadow, rounded down to even: 30 and 31 both give 32.
  const auto height = static_cast<int32_t>(2 * std::floor(std::floor(h + 2) / 2));
  auto outer = kit::BitmapData::create(width, height, true, 0x00000000);
  // The shadow is drawn first, so the picture covers all of it but the edge that sticks out.
  const kit::Matrix down = Util::createTranslationMatrix(-1, 2);
  outer->draw(*shadow, &down);
  outer->draw(*small);
  return outer;
}

}  // namespace

Paper::Paper(std::shared_ptr<Filer> filer, PaperDefPtr def_, std::shared_ptr<Env> env_, int32_t index,
             std::shared_ptr<ui::TouchGlows> touchGlows, std::optional<int32_t> deskSlot)
    : def(std::move(def_)), env(std::move(env_)) {
  idWithIndex = makeIdWithIndex(def->id, index);
  filerEnabled = filer != nullptr;
  const FilerType filerType = filer ? def->filerType : FilerType::NONE;
  const std::optional<kit::Point> mountPos = get_mountPos();
  const std::string openTo = scopedText(idWithIndex + kOpenToPageSuffix);

  // The first case that applies wins: a place on the wall, a desk slot, a page to open to, then
  // the kind's own reveal.
  Reveal reveal = def->reveal;
  if (def->get_isMountable() && mountPos) {
    reveal = Reveal::ONWALL();
  } else if (deskSlot && *deskSlot >= 0) {
    // Each slot lies 10 pixels below the one before: slot 0 at y 4, slot 2 at y 24.
    reveal = Reveal::ONDESK(4, 10 * *deskSlot + 4);
  } else if (!openTo.empty()) {
    reveal = Reveal::ONDESK(6, 47);
  }
  deskItem = DeskItem::create(def->id, filer, reveal, Hide::OFFBOTTOM, filerType, def->sounds,
                              std::move(touchGlows));
  deskItem->set_name(idWithIndex);
  // Both callbacks hold a bare pointer to this document, so the destructor has to unbind them.
  deskItem->bindPage({.clicked = [this](const kit::Point& p) { onClick(p); },
                      .hasLink = [this](const Hittable& hit) { return testHasLink(hit); }});

  const auto closed = def->getOuterBitmapData();
  if (def->hasDockPoint || def->get_isMountable()) {
    deskItem->setOuterBitmapData(closed);
  } else {
    const double degrees = def->rotateOuter ? Util::lerp(-30, 30, Random::next()) : 0;
    deskItem->setOuterBitmapData(halfSizeOuter(closed, degrees));
  }
  if (def->get_isMountable()) deskItem->setMountBitmapData(def->getMountBitmapData());
  if (filerType == FilerType::CANFILER) {
    // Drawn on a clone, so that the picture Art hands out stays unchanged.
    auto envelope = Art::getBitmapData(kFilerEnvelopePath)->clone();
    const double ew = envelope->get_width();
    const double eh = envelope->get_height();
    // Lines up the right edges of the closed picture and the envelope, then lets only the strip
    // through. For an envelope 200 wide the strip covers x 169 to 198, which leaves a 1-pixel rim
    // at the right, top and bottom.
    const kit::Matrix strip = Util::createTranslationMatrix(ew - closed->get_width(), 0);
    const kit::Rectangle edge(ew - kFiledStripWidth, 1, kFiledStripWidth - 1, eh - 2);
    envelope->draw(*closed, &strip, nullptr, kit::BlendMode::NORMAL, &edge);
    const auto font = data::Fonts::get(kFilerLabelFont);
    auto label = font->makeTextField();
    label->set_lineSpacing(0);
    label->set_multiLine(true);
    label->set_color(0x303030);
    // The label wraps before the strip of the kept document.
    label->setWidth(std::max(1, static_cast<int32_t>(ew) - kFiledStripWidth - kFiledLabelX - 2));
    label->set_text(env->getPaperNameInFiler(idWithIndex));
    label->set_x(kFiledLabelX);
    // Takes off the space above the capitals, so their tops lie 2 pixels down in any font: ascent
    // 9 and cap height 6 give y -1.
    label->set_y(2 - font->get_font()->ascent + font->get_font()->capHeight);
    deskItem->setFilerBitmapData(envelope);
    deskItem->addFilerChild(label);
  }

  int32_t first = 0;
  if (!openTo.empty()) {
    first = def->findPageIndex(openTo);
    // A masked-out page falls back to page 0. Without this, setPage would go on to the next
    // present page after the wanted one.
    if (first < 0 || !hasPage(first)) first = 0;
  }
  setPage(first);
  deskItem->startRevealAnim(mountPos);
}

Paper::~Paper() {
  // The item may outlive its document on the display list for a moment.
  if (deskItem) {
    deskItem->unbindPage();
  }
}

// The path's prefix picks the store: the day's facts, the game's for "Game/" and "Night/", and the
// entrant's for the rest. A missing store, a missing fact and an empty fact all read as "", so
// callers can't tell them apart.
std::string Paper::scopedText(const std::string& path) const {
  const FactSet* store = nullptr;
  if (path.starts_with("Day/")) {
    store = env->day ? env->day->facts.get() : nullptr;
  } else if (path.starts_with("Game/") || path.starts_with("Night/")) {
    store = GameState::instance ? GameState::instance->facts.get() : nullptr;
  } else {
    store = env->facts.get();
  }
  if (!store) return "";
  return store->getValueText(path).value_or("");
}

void Paper::playTurnPage() const {
  if (def->sounds) def->sounds->playTurnPage();
}

// Pages ----------------------------------------------------------------------

PageMask Paper::pageMask() const { return PageMask(env->getLocalizedText(idWithIndex, kPageMaskFactId)); }

// Returns the page it landed on, which may differ from the one asked for after clamping and
// masking.
int32_t Paper::set_page(int32_t page) {
  setPage(page);
  return pageIndex;
}

void Paper::setPage(int32_t i) {
  const auto count = static_cast<int32_t>(def->pages.size());
  // Also gives 0 for a kind without pages, so pageIndex is never negative here but may not name a
  // page. Code that indexes the pages checks the range first.
  i = std::max(0, std::min(i, count - 1));
  const PageMask mask = pageMask();
  while (i < count - 1 && !mask.contains(def->pages[i]->id)) ++i;
  pageIndex = i;
  // The history holds each page at most once. Going to a page already in it drops all that came
  // later: from 0, 2, 5 a turn to 2 leaves 0, 2. Showing the same page again leaves it as it is.
  if (i == 0) {
    pageStack = {0};
  } else if (const auto at = std::find(pageStack.begin(), pageStack.end(), i); at != pageStack.end()) {
    pageStack.erase(at + 1, pageStack.end());
  } else {
    pageStack.push_back(i);
  }
  drawPage(i);
}

// Goes through setPage, so if the mask no longer lists the shown page, the document moves on to
// another.
void Paper::updatePage() { setPage(pageIndex); }

bool Paper::hasPage(int32_t i) const {
  const PageMask mask = pageMask();
  // An open mask answers yes even for an index outside the pages, so callers keep to the range
  // themselves.
  if (mask.isOpen()) return true;
  if (i < 0 || i >= static_cast<int32_t>(def->pages.size())) return false;
  return mask.contains(def->pages[i]->id);
}

// Asks only the mask, so an open one accepts ids that the kind has no page for.
bool Paper::hasPageFromId(const std::string& pageId) const { return pageMask().contains(pageId); }

int32_t Paper::getNextPageIndex() const {
  for (int32_t i = pageIndex + 1; i < static_cast<int32_t>(def->pages.size()); ++i) {
    if (hasPage(i)) return i;
  }
  return -1;
}

int32_t Paper::getPrevPageIndex() const {
  for (int32_t i = pageIndex - 1; i >= 0; --i) {
    if (hasPage(i)) return i;
  }
  return -1;
}

std::optional<std::string> Paper::getExistingPageId(const std::string& link) const {
  const PageMask mask = pageMask();
  if (link.find(',') == std::string::npos) {
    if (mask.contains(link)) return link;
    return std::nullopt;
  }
  for (const std::string& alternative : StringUtil::split(link, ",")) {
    // The order of the alternatives decides: for "a,b" with both present, or with an open mask, a
    // wins.
    if (mask.contains(alternative)) return alternative;
  }
  return std::nullopt;
}

void Paper::flipPageIfPossible(bool forward) {
  if (pageIndex < 0 || pageIndex >= static_cast<int32_t>(def->pages.size())) return;
  const std::string wanted = forward ? kNext : kPrev;
  const auto& marks = def->pages[pageIndex]->marks;
  if (std::none_of(marks.begin(), marks.end(), [&](const MarkPtr& m) { return m->link == wanted; })) return;
  const int32_t target = forward ? getNextPageIndex() : getPrevPageIndex();
  // Without a page to turn to there is neither a turn nor a sound, whereas followLink plays the
  // sound before it looks for the page.
  if (target < 0) return;
  playTurnPage();
  setPage(target);
}

void Paper::goPrevPageIfPossible() {
  const int32_t target = getPrevPageIndex();
  if (target >= 0) setPage(target);
}

void Paper::followLink(const std::string& link, const kit::Rectangle& rect) {
  const auto count = static_cast<int32_t>(def->pages.size());
  if (link == kNext) {
    playTurnPage();
    int32_t i = pageIndex + 1;
    while (i < count && !hasPage(i)) ++i;
    if (i < count) setPage(i);
  } else if (link == kPrev) {
    playTurnPage();
    // The search stops at page 0 without asking the mask, and setPage then moves on to the first
    // present page. With only pages 2 and 4 present, "#prev" on page 2 comes to 0 and lands on 2
    // again.
    int32_t i = pageIndex - 1;
    while (i > 0 && !hasPage(i)) --i;
    if (i >= 0) setPage(i);
  } else if (link == kHome) {
    playTurnPage();
    setPage(0);
  } else if (link == kBack) {
    playTurnPage();
    // The last entry is the shown page, so the one before it is wanted, and setPage then cuts the
    // history there: 0, 3, 5 becomes 0, 3. With a single entry the page stays.
    if (pageStack.size() >= 2) setPage(pageStack[pageStack.size() - 2]);
  } else if (link.starts_with("#")) {
    // The booth gets the link without a page sound. With no callback bound the click has no
    // effect.
    if (whenUnhandledLinkClicked) whenUnhandledLinkClicked(*this, link, rect);
  } else if (const auto pageId = getExistingPageId(link)) {
    playTurnPage();
    const int32_t i = def->findPageIndex(*pageId);
    // The mask may let through an id that the kind has no page for, and then the page stays.
    if (i >= 0) setPage(i);
  }
}

void Paper::onClick(const kit::Point& stagePoint) {
  const auto hits = deskItem->getInnerHittables(kit::Rectangle(stagePoint.x, stagePoint.y, 1, 1));
  if (!hits) return;
  for (const Hittable& hit : *hits) {
    // Marks without a link are passed over, so a link beneath them still gets the click.
    const MarkPtr mark = getMarkFromName(hit.name);
    if (mark && mark->link) {
      // The link may turn the page, which replaces the marks: keep a copy.
      const std::string link = *mark->link;
      followLink(link, hit.rect);
      return;
    }
  }
}

bool Paper::testHasLink(const Hittable& hit) const {
  const MarkPtr mark = getMarkFromName(hit.name);
  return mark && mark->link.has_value();
}

// Drawn objects are tied to marks by name alone: the number is the mark's index on the shown page,
// so a name is good only while that page is shown.
MarkPtr Paper::getMarkFromName(const std::string& name) const {
  if (pageIndex < 0 || pageIndex >= static_cast<int32_t>(def->pages.size())) return nullptr;
  if (!name.starts_with(kMarkNamePrefix)) return nullptr;
  const std::string rest = name.substr(std::string(kMarkNamePrefix).size());
  size_t digits = 0;
  while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
  // A name without a number reads as mark 0; one too long for any page as
  // none.
  if (digits > 9) return nullptr;
  // At most nine digits get here, so stoul can't overflow. Reading stops at the first other
  // character: "MARK#12b" is mark 12.
  const size_t k = digits == 0 ? 0 : static_cast<size_t>(std::stoul(rest.substr(0, digits)));
  const auto& marks = def->pages[pageIndex]->marks;
  return k < marks.size() ? marks[k] : nullptr;
}

std::optional<std::string> Paper::getRemappedFactId(const std::optional<std::string>& id) const {
  if (!id) return std::nullopt;
  return env->getRemappedFactId(*id);
}

// The wall ---------------------------------------------------------------------

std::string Paper::getMountPosFactPath() const { return kMountPosPrefix + idWithIndex; }

std::optional<kit::Point> Paper::get_mountPos() const {
  const std::string text = scopedText(getMountPosFactPath());
  if (text.empty()) return std::nullopt;
  kit::Point p = Util::parsePoint(text);
  // A stored place that does not read is the wall's corner.
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) p = kit::Point(0, 0);
  // The fact holds the place relative to the wall's corner: "12 30" with the wall at 100, 50 gives
  // 112, 80.
  return kit::Point(p.x + Layout::current().wall.x, p.y + Layout::current().wall.y);
}

const std::optional<kit::Point>& Paper::set_mountPos(const std::optional<kit::Point>& pos) {
  std::string text;
  if (pos) {
    const auto whole = [](double v) {
      // Drops the fraction, so 12.7 is stored as "12". The clamp keeps the value within what
      // int32_t holds, since casting a larger double is undefined.
      return std::isfinite(v) ? Num::formatInt(static_cast<int32_t>(std::clamp(std::trunc(v), -1e9, 1e9)))
                              : "0";
    };
    text = whole(pos->x - Layout::current().wall.x) + " " + whole(pos->y - Layout::current().wall.y);
  }
  // Without a position this stores an empty text, which get_mountPos reads as not on the wall.
  env->applyOp(Op::SETFACT(getMountPosFactPath(), text));
  const std::string listed = scopedText(kMountedReriviPath);
  std::vector<std::string> kinds;
  if (!listed.empty()) kinds = StringUtil::split(listed, ";");
  // The list holds kind ids without an index, each added once, and is written only when it
  // changes.
  const auto at = std::find(kinds.begin(), kinds.end(), def->id);
  if (pos && at == kinds.end()) {
    kinds.push_back(def->id);
    // Sorted, so the stored text does not depend on the order in which documents were mounted.
    std::sort(kinds.begin(), kinds.end(),
              [](const std::string& a, const std::string& b) { return Util::compareStrings(a, b) < 0; });
    env->applyOp(Op::SETFACT(std::string(kMountedReriviPath), StringUtil::join(kinds, ";")));
  } else if (!pos && at != kinds.end()) {
    kinds.erase(at);
    env->applyOp(Op::SETFACT(std::string(kMountedReriviPath), StringUtil::join(kinds, ";")));
  }
  return pos;
}

}  // namespace booth
