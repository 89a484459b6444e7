/*
 * Shows the running game's facts as text lines that follow the store, and carries out the choices
 * made in the menu above them. On each update every line re-reads its own fact by path, lines
 * whose fact is gone are dropped, unseen facts get a line, and the stack is laid out again. A menu
 * choice arrives by callback, acts on the game state or the host, and ends in the same update, so
 * its effect shows at once. The list of lines and the set of paths describe the same facts and
 * must change together.
 */
#include "devtools/FastBoothFacts.h"

#include <algorithm>
#include <exception>

#include "core/StringUtil.h"
#include "core/Trace.h"
#include "core/Tweener.h"
#include "data/FontDef.h"
#include "data/Fonts.h"
#include "data/TestScenarios.h"
#include "data/Travelers.h"
#include "devtools/FastBooth.h"
#include "devtools/FastBoothMenu.h"
#include "facts/Fact.h"
#include "facts/FactSet.h"
#include "facts/FactValue.h"
#include "facts/GameState.h"
#include "kit/Graphics.h"
#include "kit/MouseEvent.h"
#include "kit/Rectangle.h"
#include "media/PxTextField.h"
#include "persistence/DevSaves.h"
#include "persistence/SaveManager.h"
#include "persistence/SaveNode.h"
#include "shell/Story.h"
#include "shell/screen/ScreenHost.h"

namespace test {

namespace {

// Where the lines start: just below the menu bar and its line.
constexpr double kFactLinesTop = FastBooth::kBarHeight + 1;

std::string factLineText(const std::string& path, const std::string& value) { return path + " = " + value; }

// Looked up on each call and not kept, so a replaced game state is picked up by the next update.
// Null without a game or a store; every line then reports its fact as gone and the panel empties.
booth::FactSet* panelGameFacts() {
  return GameState::instance && GameState::instance->facts ? GameState::instance->facts.get() : nullptr;
}

}  // namespace

// --- a line -------------------------------------------------------------------

FastBoothFactLine::FastBoothFactLine(const booth::Fact& fact, int32_t width)
    : factPath(fact.path()), factValueText(fact.value()->text()) {
  textField = data::Fonts::get("regular_short")->makeTextField();
  textField->set_name(factPath);
  textField->set_color(static_cast<int32_t>(kNewColor));
  textField->setWidth(width);
  textField->set_x(4);
  textField->set_text(factLineText(factPath, factValueText));
  armTimer();
}

// The pending timer holds a raw this, so it must be stopped before the line goes.
FastBoothFactLine::~FastBoothFactLine() { Tweener::stop(HandlerKey(this, "resetColor")); }

void FastBoothFactLine::armTimer() {
  // Re-arming replaces the pending timer of this line.
  Tweener::timer(
      HandlerKey(this, "resetColor"), [this] { resetColor(); }, kHighlightSeconds);
}

bool FastBoothFactLine::update() {
  booth::FactSet* facts = panelGameFacts();
  const std::shared_ptr<booth::Fact> fact = facts ? facts->get(factPath) : nullptr;
  if (!fact) return false;
  const std::string& text = fact->value()->text();
  // Returning here leaves a running highlight alone; re-arming for an unchanged value on each
  // frame would keep the colour from ever ending.
  if (text == factValueText) return true;
  factValueText = text;
  textField->set_text("");
  textField->set_color(static_cast<int32_t>(kChangedColor));
  textField->set_text(factLineText(factPath, factValueText));
  armTimer();
  return true;
}

void FastBoothFactLine::resetColor() { textField->set_color(static_cast<int32_t>(kNormalColor)); }

// --- the panel ------------------------------------------------------------------

FastBoothFacts::FastBoothFacts(int32_t targetWidth, bool overlay, int32_t height)
    : targetWidth(targetWidth), height_(height) {
  set_name("facts");
  linesParent = std::make_shared<kit::Sprite>();
  linesParent->set_name("lines");
  addChild(linesParent);

  std::vector<MenuTab> items = {{"LOAD", std::nullopt}, {"SAVE", std::nullopt}, {"CLEAR", std::nullopt}};
  if (overlay) {
    std::vector<std::string> travelers;
    for (const std::string& id : data::Travelers::getAllTravelerIds()) {
      if (id.find("_APPEARANCE") == std::string::npos && id != data::Travelers::kDefaultId)
        travelers.push_back(id);
    }
    // Both inserts go to the front, so the later one ends up first: SCEN, TRAV, LOAD, SAVE, CLEAR.
    items.insert(items.begin(), MenuTab{"TRAV", travelers});
    items.insert(items.begin(), MenuTab{"SCEN", data::TestScenarios::getScenarioIds()});
  }
  // The bar is 4 narrower than the panel, which leaves the overlay 2 on each side once the menu is
  // moved to x 2. The overlay draws its own frame and gets no divider.
  menu = std::make_shared<FastBoothMenu>(
      items, [this](const std::string& name, const std::string& item) { menu_onClickItem(name, item); },
      targetWidth - 4, !overlay);
  addChild(menu);

  if (overlay) {
    kit::Graphics& g = get_graphics();
    g.beginFill(0x000000, 0.75);
    g.drawRect(0, 0, targetWidth, height);
    g.endFill();
    g.lineStyle(1, 0xFFFFFF);
    g.moveTo(0, 0);
    g.lineTo(targetWidth, 0);
    g.lineTo(targetWidth, height);
    g.lineTo(0, height);
    g.lineTo(0, 0);
    menu->set_x(2);
    menu->set_y(2);
  }
  if (height_ > 0) {
    // The clip starts at the first line's y and is drawn from the parent's origin, so the parent
    // moves down by the same amount to keep the lines below the bar. Without a height, the lines'
    // own y does this.
    linesParent->set_y(kFactLinesTop);
    applyScroll();
    addMouseListener(kit::MouseEvent::MOUSE_WHEEL,
                     [this](kit::MouseEvent& e) { lines_onMouseWheel(e.delta); });
  }
}

FastBoothFacts::~FastBoothFacts() = default;

bool FastBoothFacts::hasLine(const booth::Fact& fact) const { return paths_.count(fact.path()) != 0; }

void FastBoothFacts::update() {
  for (auto it = lines.begin(); it != lines.end();) {
    if ((*it)->update()) {
      ++it;
      continue;
    }
    if ((*it)->textField->get_parent() == linesParent.get()) linesParent->removeChild(*(*it)->textField);
    // Done before the erase, since factPath lives in the line. Were the path left in paths_, a
    // fact that came back later would get no line.
    paths_.erase((*it)->factPath);
    it = lines.erase(it);
  }
  if (booth::FactSet* facts = panelGameFacts()) {
    for (const auto& [path, fact] : *facts) {
      if (!fact || hasLine(*fact)) continue;
      lines.push_back(std::make_unique<FastBoothFactLine>(*fact, targetWidth));
      paths_.insert(path);
      linesParent->addChild(lines.back()->textField);
    }
  }
  double y = kFactLinesTop;
  for (const auto& line : lines) {
    line->textField->set_y(y);
    y += line->textField->finalHeight;
  }
  if (height_ > 0) applyScroll();
}

void FastBoothFacts::applyScroll() {
  const double visible = std::max(0.0, height_ - kFactLinesTop);
  double bottom = kFactLinesTop;
  if (!lines.empty()) bottom = lines.back()->textField->get_y() + lines.back()->textField->finalHeight;
  // The furthest scroll is the content height less the visible height, but at least 0. With the
  // top at 11, a height of 111 shows 100; lines ending at 161 are 150 tall, so scrollY_ stays
  // within 0 to 50.
  scrollY_ = std::clamp(scrollY_, 0.0, std::max(0.0, bottom - kFactLinesTop - visible));
  linesParent->set_scrollRect(kit::Rectangle(0, kFactLinesTop + scrollY_, targetWidth + 4, visible));
}

void FastBoothFacts::lines_onMouseWheel(int32_t delta) {
  if (height_ <= 0) return;
  scrollY_ -= delta * FastBoothMenu::kWheelStep;
  applyScroll();
}

void FastBoothFacts::menu_onClickItem(const std::string& name, const std::string& item) {
  const auto problem = [this](const std::string& text) {
    Trace::userError(text);
    if (whenProblem) whenProblem(text);
  };
  // A std::exception from an action is reported with the tab's name and goes no further, so the
  // update at the end still runs.
  try {
    if (name == "LOAD") {
      if (GameState::instance) {
        DevSaves::inFolder([] {
          // A save written in the millisecond its folder was made ties with
          // the folder's root, and the root then counts as the newest; the
          // save this session wrote there is the one meant.
          std::string id = save::SaveManager::getLatestId();
          const std::string& written = GameState::instance->saveId;
          if (id == GameState::kNewSaveId && written != GameState::kNewSaveId &&
              save::SaveManager::getRoot()->find(written)) {
            id = written;
          }
          GameState::instance->load(id);
        });
      }
    } else if (name == "SAVE") {
      if (GameState::instance) DevSaves::inFolder([] { GameState::instance->save(); });
    } else if (name == "CLEAR") {
      if (GameState::instance) GameState::instance->clear();
    } else if (name == "TRAV") {
      if (host != nullptr) host->testTraveler(item);
    } else if (name == "SCEN") {
      data::TestScenarios::run(item);
    } else if (name == "SET") {
      // SET is not a tab of this bar; it comes from a direct call. The first word is the path and
      // the third the value, which is why fewer than three cannot be stored.
      const std::vector<std::string> words = StringUtil::splitQuoted(item);
      if (words.size() < 3) {
        problem("SET needs a fact path, = and a value: \"" + item + "\"");
      } else if (booth::FactSet* facts = panelGameFacts()) {
        facts->set(words[0], std::make_shared<booth::FactValue>(words[2]));
      }
    }
  } catch (const std::exception& e) {
    problem(name + ": " + e.what());
  }
  update();
}

void FastBoothFacts::dispose() {
  if (host != nullptr) {
    // Only a panel standing directly on the host's root is taken off; under another parent it
    // stays in place and just its menu stops listening.
    if (const auto root = host->root(); root && get_parent() == root.get()) root->removeChild(*this);
  }
  if (menu) menu->eventDisposer.dispose();
}

}  // namespace test
