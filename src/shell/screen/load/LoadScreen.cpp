#include "shell/screen/load/LoadScreen.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "core/BitmapDataUtil.h"
#include "core/HandlerKey.h"
#include "core/MemberDisposal.h"
#include "core/Money.h"
#include "core/MouseCapture.h"
#include "core/Num.h"
#include "core/StringUtil.h"
#include "core/Trace.h"
#include "core/Tweener.h"
#include "core/Util.h"
#include "data/Ends.h"
#include "data/FontDef.h"
#include "data/Fonts.h"
#include "endless/AlltimeStats.h"
#include "entrants/News.h"
#include "facts/FactSet.h"
#include "facts/GameState.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/KeyboardEvent.h"
#include "kit/MouseEvent.h"
#include "kit/Shape.h"
#include "kit/Sprite.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "media/PxBitmapFont.h"
#include "media/PxTextField.h"
#include "night/Family.h"
#include "persistence/SaveManager.h"
#include "persistence/SaveNode.h"
#include "shell/screen/Confirm.h"
#include "shell/screen/Menu.h"
#include "shell/screen/ScreenHost.h"
#include "shell/screen/load/LoadButton.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "ui/TouchScroll.h"

namespace screen {

namespace {

constexpr uint32_t kLoadWhite = 0xFFFFFF;
constexpr int32_t kMaxHeadline = 30;
constexpr uint32_t kLoadRebuildKey = 83;

// The y that puts a field's capitals' top at `capTop` (the field's own y
// is its ascent above that, less the capitals' height).
double capAlignedY(const pxBitmapFont::PxTextField& field, double y) {
  const auto& font = field.get_font();
  return y - font->ascent + font->capHeight;
}

}  // namespace

LoadScreen::LoadScreen(ScreenHost& host) : GameScreen(host), grid(LoadGrid::forLayout()) {
  set_name("loadScreen");
  songId = "Theme";
  // The wall, laid as one picture, and over it the band lines and the
  // endings row, under all the rest.
  addBackdrop();
  bands = std::make_shared<kit::Shape>();
  bands->set_name("bands");
  addChildAt(bands, 1);
  const double w = grid.width;
  const double h = grid.height;

  menu = std::make_shared<Menu>(*this, Layout::fromLandY(300));
  menu->whenClick = [this](const std::string& id) { menu_onClick(id); };
  menu->addPushButton("back", Lang::text.get("menu_back"));

  title = data::Fonts::get("title_tall")->makeTextField();
  title->set_name("title");
  title->set_color(kLoadWhite);
  if (!grid.horizontal) {
    title->setWidth(grid.width - 20);
    title->set_alignment(3);
    title->set_multiLine(true);
  }
  title->set_text(Lang::text.get("load_title"));
  title->set_x(std::floor(w / 2 - title->finalWidth / 2.0));
  title->set_y(capAlignedY(*title, std::floor(grid.scrollerMarginTB / 2.0 - title->finalHeight / 2.0)));
  addChild(title);

  drawEndingsRow();
  // The band lines above and below the scrolling window.
  kit::Graphics& g = bands->get_graphics();
  g.beginFill(LoadGrid::kColorFaded);
  g.drawRect(0, grid.scrollerMarginTB - 1, w, 1);
  g.drawRect(0, h - grid.scrollerMarginTB, w, 1);
  g.endFill();

  scroller = std::make_shared<kit::Sprite>();
  scroller->set_name("scroller");
  scroller->set_y(grid.scrollerMarginTB);
  // A filled background, so that every point of the window takes the mouse
  // (clear: the backdrop shows through).
  kit::Graphics& back = scroller->get_graphics();
  back.beginFill(0x000000, 0);
  if (grid.horizontal) {
    back.drawRect(0, 0, LoadGrid::kMaxDays * grid.cellWidth, grid.scrollerWindowHeight);
  } else {
    back.drawRect(0, 0, w, LoadGrid::kMaxDays * grid.cellHeight);
  }
  back.endFill();
  scroller->set_scrollRect(kit::Rectangle(0, 0, w, grid.scrollerWindowHeight));
  addChild(scroller);

  addDayHeaders();
  addDragHints();

  mouseCapture = std::make_unique<MouseCapture>(
      *scroller, [this](kit::MouseEvent& e) { scroller_onMouseDown(e); },
      [this](kit::MouseEvent& e) { scroller_onMouseUp(e); });
  mouseCapture->whenMouseDrag = [this](kit::MouseEvent& e) { scroller_onMouseDrag(e); };

  const std::shared_ptr<kit::BitmapData> deletePicture = Art::getBitmapData("assets/LoadDelete.png");
  const int32_t dw = deletePicture->get_width();
  const int32_t frame = deletePicture->get_height() / 3;
  const auto deleteFrame = [&](int32_t i) {
    return BitmapDataUtil::copy2(*deletePicture, 0, i * frame, dw, frame);
  };
  deleteButton = ui::Button::create();
  deleteButton->set_name("delete");
  deleteButton->id = "delete";
  deleteButton->addMode("normal", deleteFrame(0), deleteFrame(1));
  deleteButton->addMode("deleting", deleteFrame(2), deleteFrame(1));
  deleteButton->set_x(w - LoadGrid::kDelButtonMarginX - dw);
  deleteButton->set_y(h - grid.delButtonMarginY - frame);
  deleteButton->whenClick = [this](ui::Button&) { deleteButton_onClick(); };
  addChild(deleteButton);

  loadButtonsHolder = std::make_shared<kit::Sprite>();
  loadButtonsHolder->set_name("holder");
  scroller->addChild(loadButtonsHolder);
  const std::shared_ptr<save::SaveNode> root = createLoadButtons();

  // The newest save in the middle of the window, as far as the ends allow.
  const std::string& latest = root->getLatestHeader().id;
  if (const std::shared_ptr<LoadButton> button = findButton(latest)) {
    const double s = grid.horizontal
                         ? button->get_x() + LoadGrid::kButtonWidth / 2.0 - w / 2
                         : button->get_y() + LoadGrid::kButtonHeight / 2.0 - grid.scrollerWindowHeight / 2.0;
    set_scroll(std::max(0.0, std::min(s, get_scrollMax())));
  }

  confirm = Confirm::create();
  confirm->set_name("confirm");
  touchScroll = std::make_unique<ui::TouchScroll>(grid.horizontal, 0.85);
  set_mode(LoadMode::NORMAL);
}

LoadScreen::~LoadScreen() = default;

// --- the parts of the page ------------------------------------------------------

void LoadScreen::drawEndingsRow() {
  const uint32_t bits = static_cast<uint32_t>(AlltimeStats::get("EndBits"));
  if (bits == 0) return;
  const size_t n = data::Ends::getEndIds().size();
  kit::Graphics& g = bands->get_graphics();
  for (size_t i = 0; i < n; ++i) {
    const bool reached = ((bits >> (i % 32)) & 1u) != 0;
    g.beginFill(reached ? kLoadWhite : LoadGrid::kColorFaded);
    g.drawRect(
        static_cast<double>(grid.width) - 4.0 * static_cast<double>(n) - 3 + 4.0 * static_cast<double>(i),
        grid.scrollerMarginTB - 8, 3, 3);
    g.endFill();
  }
}

void LoadScreen::addDayHeaders() {
  const std::shared_ptr<kit::BitmapData> picture = Art::getBitmapData("assets/LoadDay.png");
  for (int32_t u = 0; u < LoadGrid::kMaxDays; ++u) {
    auto header = data::Fonts::get("title_tall")->makeTextField();
    header->set_name("day" + Num::formatInt(u + 1));
    header->set_color(LoadGrid::kColorFaded);
    header->set_text(Num::formatInt(u + 1));
    if (grid.horizontal) {
      const double cx = std::floor(u * grid.cellWidth + grid.gridX + LoadGrid::kButtonWidth / 2.0);
      header->set_x(std::floor(cx - header->finalWidth / 2.0));
      header->set_y(capAlignedY(*header, picture->get_height() + LoadGrid::kDayHeaderY));
    } else {
      header->set_x(std::floor(std::floor(grid.gridX / 2.0) - header->finalWidth / 2.0));
      header->set_y(
          capAlignedY(*header, std::floor(u * grid.cellHeight + grid.gridY + LoadGrid::kButtonHeight / 2.0)));
    }
    auto icon = std::make_shared<kit::Bitmap>(picture);
    icon->set_name("icon");
    icon->set_x(std::floor(header->finalWidth / 2.0 - picture->get_width() / 2.0));
    icon->set_y(2 - picture->get_height());
    header->addChild(icon);
    dayHeaders.push_back(header);
    scroller->addChild(header);
  }
}

void LoadScreen::addDragHints() {
  const std::shared_ptr<kit::BitmapData> picture = Art::getBitmapData("assets/LoadDrag.png");
  const double pw = picture->get_width();
  const double ph = picture->get_height();
  const int32_t copies = grid.horizontal ? 3 : 2;
  for (int32_t i = 0; i < copies; ++i) {
    auto hint = std::make_shared<kit::Bitmap>(picture);
    hint->set_name("drag" + Num::formatInt(i));
    if (grid.horizontal) {
      hint->set_x(grid.width - pw + 12 + i * grid.width);
      hint->set_y(grid.scrollerWindowHeight - ph - 2);
    } else {
      hint->set_rotation(90);
      hint->set_x(grid.width - ph + 4);
      hint->set_y(std::floor(grid.scrollerWindowHeight - pw + i * grid.scrollerWindowHeight));
    }
    dragScrollBitmaps.push_back(hint);
    scroller->addChild(hint);
  }
}

// --- the tree -------------------------------------------------------------------

std::shared_ptr<save::SaveNode> LoadScreen::createLoadButtons() {
  for (const auto& button : loadButtons) {
    if (button->get_parent() == loadButtonsHolder.get()) loadButtonsHolder->removeChild(*button);
  }
  std::vector<std::shared_ptr<LoadButton>> old;
  old.swap(loadButtons);
  const int32_t oldNumTracks = numTracks;
  numTracks = 0;
  highestDay = 0;
  damagedIds.clear();
  outsideStoryDays.clear();

  std::shared_ptr<save::SaveNode> root;
  try {
    root = save::SaveManager::getRoot();
  } catch (const std::exception& e) {
    // The list cannot be read at all: a new game can still be started, and
    // the player is told why the saves are missing.
    Trace::userError(std::string("The saves cannot be listed: ") + e.what());
    root = std::make_shared<save::SaveNode>();
    showMessage(Lang::repl.get("load_list_failed").get(std::string(e.what())));
  }
  const auto tabTemplate = std::make_shared<const LoadTabTemplate>(grid);
  numTracks = addLoadButton(tabTemplate, nullptr, root, 0) + 1;

  for (const auto& button : loadButtons) {
    const auto match =
        std::find_if(old.begin(), old.end(), [&](const auto& o) { return o->getMatches(*button); });
    if (match != old.end()) {
      button->lerpFrom(kit::Point((*match)->get_x(), (*match)->get_y()));
    } else {
      button->lerpFrom(kit::Point(button->get_x(), button->get_y()));
    }
    button->setMode(mode);
  }
  for (const auto& button : old) button->dispose();

  for (size_t i = 0; i < dayHeaders.size(); ++i)
    dayHeaders[i]->set_visible(static_cast<int32_t>(i) < highestDay);
  for (const auto& hint : dragScrollBitmaps) {
    hint->set_visible(false);
    for (const auto& button : loadButtons) {
      if (grid.horizontal ? button->get_x() > hint->get_x() : button->get_y() > hint->get_y()) {
        hint->set_visible(true);
        break;
      }
    }
  }
  const auto& rect = scroller->get_scrollRect();
  set_scroll(rect ? rect->x : 0);

  if (oldNumTracks != 0) {
    const double from = getLoadButtonsHolderX(oldNumTracks);
    const double to = getLoadButtonsHolderX(numTracks);
    Tweener::tween(
        HandlerKey(this, "holderX"),
        [this, from, to](double t) { loadButtonsHolder->set_x(Util::lerp(from, to, t)); },
        LoadButton::kGlideTime);
  } else {
    loadButtonsHolder->set_x(getLoadButtonsHolderX(numTracks));
  }
  return root;
}

int32_t LoadScreen::addLoadButton(const std::shared_ptr<const LoadTabTemplate>& tabTemplate,
                                  const std::shared_ptr<LoadButton>& parentButton,
                                  const std::shared_ptr<save::SaveNode>& saveNode, int32_t track) {
  highestDay = std::max(highestDay, saveNode->header.day);
  bool damaged = false;
  if (!saveNode->header.isNew()) {
    try {
      (void)save::SaveManager::load(saveNode->header.id);
    } catch (const save::SaveOutsideStory& e) {
      damaged = true;
      damagedIds.insert(saveNode->header.id);
      outsideStoryDays[saveNode->header.id] = e.dayText();
    } catch (const save::DamagedSave&) {
      damaged = true;
      damagedIds.insert(saveNode->header.id);
    }
  }
  auto button = std::make_shared<LoadButton>(
      tabTemplate, parentButton, saveNode, track,
      [this](const std::shared_ptr<save::SaveNode>& node) { loadButton_onClick(node); }, damaged);
  loadButtons.push_back(button);
  loadButtonsHolder->addChild(button);
  int32_t t = track;
  for (size_t i = 0; i < saveNode->children.size(); ++i) {
    t = addLoadButton(tabTemplate, button, saveNode->children[i], i == 0 ? t : t + 1);
  }
  return t;
}

double LoadScreen::getLoadButtonsHolderX(int32_t n) const {
  if (grid.horizontal) return 0;
  return std::floor(grid.width / 2.0 - n * grid.cellWidth / 2.0 - grid.gridX);
}

std::shared_ptr<LoadButton> LoadScreen::findButton(const std::string& saveId) const {
  for (const auto& button : loadButtons) {
    if (button->saveNode->header.id == saveId) return button;
  }
  return nullptr;
}

// --- modes and scrolling ----------------------------------------------------------

void LoadScreen::set_mode(LoadMode value) {
  mode = value;
  deleteButton->set_mode(mode == LoadMode::DELETING ? "deleting" : "normal");
  for (const auto& button : loadButtons) button->setMode(mode);
}

double LoadScreen::get_scrollMax() const {
  const int32_t m = std::max(highestDay, 1);
  const double max =
      grid.horizontal
          ? std::floor(static_cast<double>(grid.cellWidth) * m + 2 * grid.gridX) - grid.width
          : std::floor(static_cast<double>(grid.cellHeight) * m + 2 * grid.gridY) - grid.scrollerWindowHeight;
  return std::max(0.0, max);
}

void LoadScreen::set_scroll(double value) {
  scroll = value;
  const int32_t m = std::max(highestDay, 1);
  if (grid.horizontal) {
    scroller->set_scrollRect(kit::Rectangle(
        std::floor(value), 0, std::floor(static_cast<double>(grid.cellWidth) * m + 2 * grid.gridX),
        grid.scrollerWindowHeight));
  } else {
    scroller->set_scrollRect(kit::Rectangle(0, std::floor(value), grid.width, grid.scrollerWindowHeight));
  }
}

kit::Point LoadScreen::pointerOf(const kit::MouseEvent& event) const {
  return globalToLocal(kit::Point(event.stageX, event.stageY));
}

void LoadScreen::scroller_onMouseDown(kit::MouseEvent& event) {
  // A press on a save point is the save point's.
  if (isOnButton(dynamic_cast<const kit::DisplayObject*>(event.get_target()))) return;
  mouseCapture->startDrag(event.get_touchPointID());
  touchScroll->start(pointerOf(event));
}

void LoadScreen::scroller_onMouseDrag(kit::MouseEvent& event) {
  set_scroll(touchScroll->update(pointerOf(event), scroll, 0, get_scrollMax()));
}

void LoadScreen::scroller_onMouseUp(kit::MouseEvent&) { touchScroll->stop(); }

void LoadScreen::onEnterFrame() { set_scroll(touchScroll->applyDecay(scroll, 0, get_scrollMax())); }

void LoadScreen::onKeyDown(kit::KeyboardEvent& event) {
  if ((event.ctrlKey || event.altKey) && event.keyCode == kLoadRebuildKey) createLoadButtons();
}

// --- choosing -------------------------------------------------------------------

std::string LoadScreen::shortHeadline(const std::string& headline) {
  const std::vector<int32_t> codes = StringUtil::utf8ToUtf32(headline);
  if (static_cast<int32_t>(codes.size()) <= kMaxHeadline) return headline;
  // The whole words that leave room for the ellipsis (a word cut in two
  // reads as another word: "ausländis..."), without the comma or colon the
  // last of them ends on; a first word longer than that is cut where the
  // room ends.
  size_t cut = kMaxHeadline - 1;
  for (size_t i = cut; i > 0; --i) {
    if (codes[i] == ' ') {
      cut = i;
      break;
    }
  }
  while (cut > 0 && (codes[cut - 1] == ' ' || codes[cut - 1] == ',' || codes[cut - 1] == ':' ||
                     codes[cut - 1] == ';' || codes[cut - 1] == '-'))
    --cut;
  return StringUtil::utf32ToUtf8(
             std::vector<int32_t>(codes.begin(), codes.begin() + static_cast<ptrdiff_t>(cut))) +
         "\u2026";
}

std::string LoadScreen::summaryText(const save::SaveNode& node,
                                    const std::shared_ptr<const booth::FactSet>& facts) {
  const night::Family::SaveSummary summary = night::Family::getSummary(*facts);
  const int32_t day = facts->getValueInt("Game/Day", 1);
  const News paper(day, facts);
  const std::string headline =
      paper.articles.empty() ? std::string() : paper.articles.front().title.value_or(std::string());
  return Lang::repl.get("load_summary")
      .get(Repl::Map{{"day", Num::formatInt(node.header.day)},
                     {"news", shortHeadline(headline)},
                     {"savings", Money::format(summary.savings)},
                     {"family", Num::formatInt(summary.numFamily)},
                     {"tokens", Num::formatInt(summary.numTokens)},
                     {"apt", summary.apartment}});
}

void LoadScreen::showMessage(const std::string& message) {
  // A box of its own: a question's answer may lead here while the
  // question's box is still taking itself away.
  if (messageBox) {
    if (messageBox->get_parent() != nullptr) messageBox->get_parent()->removeChild(*messageBox);
    messageBox->dispose();
  }
  messageBox = Confirm::create();
  messageBox->set_name("message");
  messageBox->show(*this, nullptr, message, {Confirm::ButtonRecord("ok", Lang::text.get("confirm_ok"))});
}

void LoadScreen::ask(std::function<void(const std::string&)> whenClick, const std::string& message,
                     const std::vector<Confirm::ButtonRecord>& records) {
  // The box's usual large type, or a smaller one when the message (a save's
  // summary has six lines) would run over the box's top edge.
  for (const char* font : {"title_tall", "large", "regular"}) {
    confirm->messageTextField->set_font(data::Fonts::get(font)->get_font());
    confirm->show(*this, whenClick, message, records);
    const auto& shown = *confirm->messageTextField->get_font();
    if (confirm->messageTextField->get_y() + shown.ascent - shown.capHeight >=
        confirm->boxBitmap->get_y() + 8)
      break;
  }
}

void LoadScreen::showDamaged(const save::SaveNode& node) {
  if (!damagedIds.count(node.header.id)) {
    // Found damaged only now: its button says so from here on.
    damagedIds.insert(node.header.id);
    createLoadButtons();
  }
  const auto outside = outsideStoryDays.find(node.header.id);
  if (outside != outsideStoryDays.end() && !outside->second) {
    showMessage(Lang::repl.get("load_no_day_box").get(Num::formatInt(node.header.day)));
    return;
  }
  if (outside != outsideStoryDays.end()) {
    showMessage(
        Lang::repl.get("load_outside_story_box").get(Num::formatInt(node.header.day), *outside->second));
    return;
  }
  showMessage(Lang::repl.get("load_damaged_box").get(Num::formatInt(node.header.day)));
}

void LoadScreen::refuse(const save::SaveNode& node, const save::DamagedSave& why) {
  if (const auto* outside = dynamic_cast<const save::SaveOutsideStory*>(&why)) {
    outsideStoryDays[node.header.id] = outside->dayText();
  }
  showDamaged(node);
}

void LoadScreen::loadButton_onClick(const std::shared_ptr<save::SaveNode>& saveNode) {
  const save::SaveNode& node = *saveNode;
  if (mode == LoadMode::NORMAL) {
    if (damagedIds.count(node.header.id)) {
      showDamaged(node);
      return;
    }
    if (!node.children.empty() && numTracks >= LoadGrid::kMaxTracks) {
      ask(nullptr, Lang::text.get("load_confirm_full"),
          {Confirm::ButtonRecord("ok", Lang::text.get("confirm_ok"))});
      return;
    }
    if (node.header.isNew()) {
      if (GameState::instance) GameState::instance->load(std::string(save::SaveHeader::kNewId));
      host().fadeToScreen("intro");
      return;
    }
    std::shared_ptr<booth::FactSet> facts;
    try {
      facts = save::SaveManager::load(node.header.id);
    } catch (const save::DamagedSave& e) {
      refuse(node, e);
      return;
    }
    confirmingSaveNode = saveNode;
    ask([this](const std::string& id) { confirm_onClick(id); }, summaryText(node, facts),
        {Confirm::ButtonRecord("continue", Lang::text.get("load_continue")),
         Confirm::ButtonRecord("cancel", Lang::text.get("confirm_cancel"))});
    return;
  }
  if (node.header.isNew()) return;
  confirmingSaveNode = saveNode;
  const int32_t day = node.header.day;
  const int32_t deepest = node.getDeepestDay();
  const std::string message =
      deepest != day
          ? Lang::repl.get("load_confirm_delete_multi").get(Num::formatInt(day), Num::formatInt(deepest))
          : Lang::repl.get("load_confirm_delete_single").get(Num::formatInt(day));
  ask([this](const std::string& id) { confirm_onClick(id); }, message,
      {Confirm::ButtonRecord("delete", Lang::text.get("load_delete"), true),
       Confirm::ButtonRecord("cancel", Lang::text.get("confirm_cancel"))});
}

void LoadScreen::confirm_onClick(const std::string& id) {
  if (!confirmingSaveNode) return;
  const std::shared_ptr<save::SaveNode> node = confirmingSaveNode;
  if (id == "delete") {
    try {
      save::SaveManager::deleteSave(node->header.id);
    } catch (const std::exception& e) {
      // Nothing was deleted; the tree below shows what is there.
      Trace::userError(std::string("The save was not deleted: ") + e.what());
      showMessage(Lang::repl.get("load_delete_failed").get(std::string(e.what())));
    }
    createLoadButtons();
    set_mode(LoadMode::NORMAL);
  } else if (id == "continue") {
    try {
      if (GameState::instance) GameState::instance->load(node->header.id);
    } catch (const save::DamagedSave& e) {
      // Damaged since it was summarised: never a new game in its place.
      refuse(*node, e);
      return;
    }
    host().fadeToScreen("news");
  }
}

void LoadScreen::deleteButton_onClick() {
  set_mode(mode == LoadMode::NORMAL ? LoadMode::DELETING : LoadMode::NORMAL);
}

void LoadScreen::menu_onClick(const std::string& id) {
  if (id == "back") host().fadeToScreen("title");
}

// --- the end --------------------------------------------------------------------

void LoadScreen::disposeGameScreen() {
  Tweener::stop(HandlerKey(this, "holderX"));
  if (mouseCapture) mouseCapture->dispose();
  for (const auto& button : loadButtons) button->dispose();
  GameScreen::disposeGameScreen();
}

void LoadScreen::listMembers(MemberDisposal& members) {
  GameScreen::listMembers(members);
  members.member("menu", menu);
  members.member("confirm", confirm);
  members.member("messageBox", messageBox);
  members.member("deleteButton", deleteButton);
  members.member("scroller", scroller);
  members.member("title", title);
}

}  // namespace screen
