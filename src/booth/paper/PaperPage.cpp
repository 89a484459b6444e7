// Drawing a document's page onto its desk item: the page's picture, then
// each mark as a display object named "MARK#<k>" after its index: a text
// from the page or the document's facts, a picture, or an emblem.
#include <algorithm>
#include <cmath>

#include "booth/desk/DeskItem.h"
#include "booth/paper/Paper.h"
#include "core/Random.h"
#include "core/ScreenSettings.h"
#include "core/StringUtil.h"
#include "core/Util.h"
#include "data/EmblemIndex.h"
#include "data/Emblems.h"
#include "data/FontDef.h"
#include "data/Fonts.h"
#include "entrants/Traveler.h"
#include "facts/GameState.h"
#include "facts/Upgrade.h"
#include "kit/BitmapData.h"
#include "kit/Sprite.h"
#include "media/PxBitmapFont.h"
#include "media/PxTextField.h"
#include "rules/EmblemStatus.h"
#include "rules/Env.h"

namespace booth {

namespace {

// Most spaces a fact text is padded with for larger touch targets.
constexpr int32_t kMaxTouchPadding = 64;

}  // namespace

bool Paper::linkIsShown(const Mark& mark) const {
  if (!mark.link) return true;
  const std::string& link = *mark.link;
  if (link == "#next") return getNextPageIndex() >= 0;
  if (link == "#prev") return getPrevPageIndex() >= 0;
  // The book's own links ("#home", "#back") and the links the booth
  // handles name no page, so a page mask has nothing to say about them.
  if (link.starts_with("#")) return true;
  return getExistingPageId(link).has_value();
}

void Paper::drawPage(int32_t i) {
  const Page& page = *def->pages[i];
  // The page's picture is the one its kind shares among the documents
  // showing it (copied by the desk item before a stamp prints into it), and
  // is held only while the page lies open.
  const BitmapDataAndMarkPositions drawn = page.getSharedInnerBitmapDataAndMarkPositions();
  deskItem->setInnerBitmapData(drawn.bitmapData, def->oddShape, i, [pageOfKind = def->pages[i]] {
    return pageOfKind->getSharedInnerBitmapData();
  });
  kit::Point flow(0, 0);
  for (size_t k = 0; k < page.marks.size() && k < drawn.markPositions.size(); ++k) {
    const Mark& mark = *page.marks[k];
    if (!linkIsShown(mark)) continue;
    const std::optional<std::string> factId = getRemappedFactId(mark.getFactId());
    std::shared_ptr<kit::DisplayObject> shown;
    switch (mark.type) {
      case MarkType::TEXT:
        shown = makeTextMark(mark, factId, drawn.markPositions[k], flow);
        break;
      case MarkType::IMAGE:
        shown = makeImageMark(mark, factId, drawn.markPositions[k], flow);
        break;
      case MarkType::EMBLEM:
        shown = makeEmblemMark(mark, factId);
        break;
      case MarkType::NONE:
        break;
    }
    if (!shown) continue;
    if (mark.clipHeight != 0) {
      shown->set_scrollRect(kit::Rectangle(0, 0, shown->get_width(), mark.clipHeight));
    }
    shown->set_name(kMarkNamePrefix + std::to_string(k));
    deskItem->addInnerChild(shown);
    if (mark.link && shown->kind() == kit::DisplayKind::SPRITE) {
      auto& sprite = static_cast<kit::Sprite&>(*shown);
      sprite.set_buttonMode(true);
      sprite.set_useHandCursor(true);
    }
  }
}

std::shared_ptr<kit::DisplayObject> Paper::makeTextMark(const Mark& mark,
                                                        const std::optional<std::string>& factId,
                                                        const kit::Point& pos, kit::Point& flow) const {
  std::optional<std::string> text = factId ? env->getLocalizedText(idWithIndex, *factId) : mark.text;
  if (!text || text->empty()) return nullptr;
  std::string shown = StringUtil::replaceAll(*text, "\\n", "\n");
  const auto fontDef = data::Fonts::get(mark.fontName);
  const auto& font = fontDef->get_font();
  auto field = fontDef->makeTextField();
  field->set_color(mark.textColor);
  field->set_alignment(mark.textAlignment);
  double x = pos.x;
  double y = pos.y + 1 - font->ascent;
  if (mark.flow == Flow::DOWN) {
    y = flow.y + mark.flowPad;
  } else if (mark.flow == Flow::RIGHT) {
    x = flow.x + mark.flowPad;
  }
  if (mark.link) {
    field->set_background(true);
    field->set_backgroundColor(mark.textColor);
    field->set_color(mark.backColor);
    field->set_paddingX(1);
    field->set_paddingY(1);
  } else if (mark.backColor != 0) {
    field->set_background(true);
    field->set_backgroundColor(mark.backColor);
    field->set_paddingX(1);
  }
  // A text with a line break shows all its lines, wrapped or not.
  if (shown.find('\n') != std::string::npos) field->set_multiLine(true);
  if (mark.wrapWidth != 0) {
    field->set_multiLine(true);
    field->set_wordWrap(true);
    // A paragraph does not end on a word alone where its words can be
    // broken otherwise ("Kelmstad checkpoint opens / again").
    field->set_keepLastWordsTogether(true);
    field->setWidth(mark.wrapWidth);
  }
  if (shown.starts_with("@")) {
    const int32_t fore = field->get_color();
    const int32_t back = field->get_backgroundColor();
    field->set_backgroundColor(fore);
    field->set_color(back);
    shown = shown.substr(1);
  }
  field->set_text(shown);
  if (factId && ScreenSettings::largerTouchTargets() && field->finalWidth < kTouchTextMinWidth) {
    const int32_t need = kTouchTextMinWidth - field->finalWidth;
    const int32_t space = font->spaceWidth;
    const int32_t spacing = field->get_letterSpacing();
    int32_t n = 1;
    // A font whose spaces take no room can pad nothing: give up at the cap.
    while (n * space + (n - 1) * spacing < need && n < kMaxTouchPadding) ++n;
    if (mark.textAlignment == Mark::kAlignCenter) {
      const std::string half(static_cast<size_t>(n / 2), ' ');
      shown = half + shown + half;
    } else if (mark.textAlignment == Mark::kAlignRight) {
      shown = std::string(static_cast<size_t>(n), ' ') + shown;
    } else {
      shown += std::string(static_cast<size_t>(n), ' ');
    }
    field->set_text(shown);
  }
  if (mark.textAlignment == Mark::kAlignCenter) {
    x = std::floor(x - field->finalWidth / 2.0);
  } else if (mark.textAlignment == Mark::kAlignRight) {
    x = std::floor(x - field->finalWidth);
  }
  field->set_x(x);
  field->set_y(y);
  if (mark.link) {
    // Two bars widen the inverted box by a pixel a side, its corners open.
    const double w = field->get_width();
    const double h = field->get_height();
    auto& g = field->get_graphics();
    g.beginFill(static_cast<uint32_t>(mark.textColor) & 0xFFFFFF);
    g.drawRect(-1, 1, 1, h - 2);
    g.drawRect(w, 1, 1, h - 2);
    g.endFill();
  }
  flow = kit::Point(x + field->finalWidth, y + field->finalHeight);
  return field;
}

std::shared_ptr<kit::DisplayObject> Paper::makeImageMark(const Mark& mark,
                                                         const std::optional<std::string>& factId,
                                                         const kit::Point& pos, kit::Point& flow) const {
  if (mark.imageName && mark.imageName->starts_with("RulesTab") &&
      !(GameState::instance && GameState::instance->hasUpgrade(Upgrade::RULEBOOK_TABS))) {
    return nullptr;
  }
  const std::shared_ptr<kit::BitmapData> picture =
      factId ? env->getImageBitmapData(idWithIndex, *factId, mark.imageScale,
                                       static_cast<uint32_t>(mark.textColor),
                                       static_cast<uint32_t>(mark.backColor))
             : mark.getImageBitmapData();
  if (!picture) return nullptr;
  auto sprite = std::make_shared<kit::Sprite>();
  Util::drawBitmapDataOffsetIntoGraphics(sprite->get_graphics(), picture);
  double x = pos.x;
  double y = pos.y;
  if (mark.flow == Flow::DOWN) {
    y = flow.y + mark.flowPad;
  } else if (mark.flow == Flow::RIGHT) {
    x = flow.x + mark.flowPad;
  }
  const double width = picture->get_width();
  const double height = picture->get_height();
  if (mark.textAlignment == Mark::kAlignCenter) {
    x = std::floor(x - width / 2);
  } else if (mark.textAlignment == Mark::kAlignRight) {
    x = std::floor(x - width);
  }
  sprite->set_x(x);
  sprite->set_y(y);
  flow = kit::Point(x + width, y + height);
  return sprite;
}

std::shared_ptr<kit::DisplayObject> Paper::makeEmblemMark(const Mark& mark,
                                                          const std::optional<std::string>& factId) const {
  if (!factId || !mark.emblemId) return nullptr;
  const EmblemStatus status = env->getEmblemStatus(idWithIndex, *factId);
  if (status == EmblemStatus::NONE) return nullptr;
  const std::string nation = env->traveler && env->traveler->nationality ? *env->traveler->nationality : "";
  const auto picture = data::Emblems::getEmblemBitmapData(
      *mark.emblemId, nation,
      status == EmblemStatus::VALID ? data::EmblemIndex::ANY_VALID() : data::EmblemIndex::ANY_INVALID());
  if (!picture) return nullptr;
  const double w = picture->get_width();
  const double h = picture->get_height();
  const kit::Rectangle& area = mark.emblemRect;
  const double r1 = Random::next();
  const double r2 = Random::next();
  const double cx = Util::lerp(area.x + w / 2, area.x + area.width - w / 2, r1);
  const double cy = Util::lerp(area.y + h / 2, area.y + area.height - h / 2, r2);
  auto sprite = std::make_shared<kit::Sprite>();
  Util::drawBitmapDataOffsetIntoGraphics(
      sprite->get_graphics(), picture,
      kit::Point(std::floor(cx) - std::floor(w / 2), std::floor(cy) - std::floor(h / 2)));
  sprite->set_alpha(0.5);
  return sprite;
}

}  // namespace booth
