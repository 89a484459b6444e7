/*
 * Drives the visit engine through a whole visit by direct events and draws the result in plain
 * panels. A button or menu click enters through a handler that runs under guarded, calls the
 * engine, and then either ends the visit with nextTraveler or drains the queued steps and redraws.
 * The engine answers through the listener methods, which write speech and rebuild the desk,
 * entrant row and status bar from its present state. Between clicks, onEnterFrame advances the
 * queue one step at a time. The day's news and night events reach the history log through
 * callbacks that unbind must clear before the panels go.
 */
#include "devtools/FastBooth.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "core/MemberDisposal.h"
#include "core/Num.h"
#include "core/Regex.h"
#include "core/StringUtil.h"
#include "core/Trace.h"
#include "data/Days.h"
#include "data/Feature.h"
#include "data/PaperDefs.h"
#include "data/Travelers.h"
#include "devtools/FastBoothFacts.h"
#include "devtools/FastBoothLog.h"
#include "devtools/FastBoothMenu.h"
#include "devtools/FastBoothStatus.h"
#include "devtools/FastBoothTraveler.h"
#include "entrants/Day.h"
#include "entrants/Traveler.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "papers/PaperDef.h"
#include "records/Citation.h"
#include "rules/Env.h"
#include "rules/engine/BoothEngine.h"
#include "shell/Story.h"
#include "shell/screen/ScreenHost.h"
#include "ui/Layout.h"

namespace test {

namespace {

using booth::EngineEvent;

constexpr uint32_t kSeparatorColor = 0x8080FF;
constexpr uint32_t kNewsColor = 0x20FF20;
constexpr uint32_t kNightColor = 0xFF8020;
constexpr uint32_t kProblemColor = 0xFF0000;

// Both sides are clamped to at least 1, so a very small canvas still gives a valid bitmap. The
// colour constant has no alpha byte, so it is added here: 0x404040 becomes 0xFF404040.
std::shared_ptr<kit::Bitmap> dividerLine(const std::string& name, int32_t width, int32_t height) {
  auto line = std::make_shared<kit::Bitmap>(kit::BitmapData::create(
      std::max(1, width), std::max(1, height), false, 0xFF000000u | FastBooth::kDividerColor));
  line->set_name(name);
  return line;
}

}  // namespace

FastBooth::FastBooth(screen::ScreenHost& host, std::shared_ptr<Day> dayIn)
    : day(std::move(dayIn)), host_(host) {
  if (!day) throw std::runtime_error("The fast booth needs a day");
  set_name("fastBooth");
  const double W = Layout::current().pixelWidth;
  const double H = Layout::current().pixelHeight;
  // Width of either column. With W = 640 it is 316: the left column covers 0 to 316, the vertical
  // divider stands at 318, and the right column runs from 324 to 640.
  const double half = W * 0.5 - kPad;

  engine = std::make_unique<booth::BoothEngine>(day, true);
  day->whenAddNews = [this](const std::string& id) { day_onAddNews(id); };
  day->whenAddNightEvent = [this](const std::string& id) { day_onAddNightEvent(id); };
  engine->setListener(this);

  std::vector<std::string> days;
  for (int32_t n = 1; n <= data::Days::getNumDays(); ++n) days.push_back("Day " + std::to_string(n));
  std::vector<std::string> travelers;
  for (const std::string& id : data::Travelers::getAllTravelerIds()) {
    // The menu leaves out the default entrant and the ids that contain "_APPEARANCE".
    if (id.find("_APPEARANCE") == std::string::npos && id != data::Travelers::kDefaultId)
      travelers.push_back(id);
  }
  std::vector<std::string> papers;
  for (const auto& def : data::PaperDefs::get_defs()) papers.push_back(def->id);
  // The tab names must match the strings compared in menu_onClickItem. HISTORY and FACTS have no
  // item list, because there the tab alone decides what is shown.
  const std::vector<MenuTab> tabs = {
      {"DAYS", days},          {"TRAVELERS", travelers}, {"RERIVI", papers}, {"HISTORY", std::nullopt},
      {"FACTS", std::nullopt},
  };
  menu = std::make_shared<FastBoothMenu>(
      tabs, [this](const std::string& tab, const std::string& item) { menu_onClickItem(tab, item); }, W);
  menu->canvasSpace = host_.root();
  addChild(menu);

  status = std::make_shared<FastBoothStatus>(day);
  status->set_y(H - kBarHeight);
  addChild(status);

  // Space between the two bars, less one gap at each end. With H = 360 it is 360 - 20 - 8 = 332,
  // so the divider runs from 14 to 346 and stops 4 above the status bar at 350.
  const auto columnHeight = static_cast<int32_t>(H - 2 * kBarHeight - 2 * kPad);
  dividers = {dividerLine("divider0", static_cast<int32_t>(half), 1),
              dividerLine("divider1", static_cast<int32_t>(half), 1),
              dividerLine("divider2", 1, columnHeight)};
  for (const auto& line : dividers) addChild(line);
  dividers[2]->set_x(half + kPad * 0.5);
  dividers[2]->set_y(kBarHeight + kPad);

  speechLog = std::make_shared<FastBoothLog>(kit::Point(half, 100));
  speechLog->set_name("speechLog");
  // The left column is stacked from here: speech log at 10, first divider at 114, second at 214,
  // and the desk at 214 + 1 + 4 = 219. The entrant row is placed later, at 119.
  speechLog->set_y(kBarHeight);
  dividers[0]->set_y(speechLog->get_y() + 100 + kPad);
  dividers[1]->set_y(dividers[0]->get_y() + 100);
  deskSprite = std::make_shared<FastBoothDesk>(*engine, half);
  deskSprite->set_y(dividers[1]->get_y() + dividers[1]->get_height() + kPad);
  addChild(speechLog);
  addChild(deskSprite);

  const double rightHeight = H - 2 * (kBarHeight + kPad);
  dayLog = std::make_shared<FastBoothLog>(kit::Point(half, rightHeight));
  dayLog->set_name("dayLog");
  dayLog->set_x(W * 0.5 + kPad);
  dayLog->set_y(kBarHeight);
  // The history and the facts panel occupy the same place, so one is hidden whenever the other is
  // shown; the screen opens with the facts.
  dayLog->set_visible(false);
  addChild(dayLog);

  facts =
      std::make_shared<FastBoothFacts>(static_cast<int32_t>(half), false, static_cast<int32_t>(rightHeight));
  facts->set_x(dayLog->get_x());
  facts->set_y(dayLog->get_y());
  facts->whenProblem = [this](const std::string& problem) { reportProblem(problem); };
  facts->host = &host_;
  facts->menu->canvasSpace = host_.root();
  addChild(facts);

  // Must stay last: it writes to the speech log and redraws the desk, row and status bar through
  // the pointers filled above, and it needs the menu and dividers to place the row.
  nextTraveler();
}

FastBooth::~FastBooth() { unbind(); }

// The callbacks hold a bare pointer to this screen, so a day or engine that fired one after the
// screen was gone would call into freed memory. Calling it again changes nothing, which matters
// because both listMembers and the destructor do so.
void FastBooth::unbind() {
  if (day) {
    day->whenAddNews = nullptr;
    day->whenAddNightEvent = nullptr;
  }
  if (engine) engine->setListener(nullptr);
  if (facts) facts->whenProblem = nullptr;
}

void FastBooth::listMembers(MemberDisposal& members) {
  // Comes before the panels are handed over, so that no callback reaches a panel already disposed
  // of.
  unbind();
  members.member("menu", menu);
  members.member("travelerSprite", travelerSprite);
  members.member("deskSprite", deskSprite);
  members.member("speechLog", speechLog);
  members.member("status", status);
  members.member("dayLog", dayLog);
  members.member("facts", facts);
}

// The action stops at the throw and what it had done until then stays done. A failure during
// SEARCH, for example, appears in the history as "ERROR SEARCH: " and the exception's text.
void FastBooth::guarded(const std::string& what, const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    reportProblem(what + ": " + e.what());
  }
}

void FastBooth::reportProblem(const std::string& text) {
  // Traced first, so the problem is recorded even when there is no day log to show it in.
  Trace::userError("Fast booth: " + text);
  if (!dayLog) return;
  dayLog->addLine("ERROR " + text, kProblemColor);
  dayLog->set_visible(true);
  if (facts) facts->set_visible(false);
}

// --- frames and the visit -----------------------------------------------------------

void FastBooth::onEnterFrame() {
  // An exception in the step is caught here, so the facts panel is still refreshed in the same
  // frame.
  guarded("step", [this] { engine->applyNextQuedOp(0); });
  if (facts) facts->update();
}

// The condition does the work: each call runs one step, and the loop ends when the engine returns
// false.
void FastBooth::applyAllQuedOps() {
  while (engine->applyNextQuedOp(0)) {
  }
}

// Closes the visit in play, if there is one, and then sends the engine the events of a new one up
// to the start of work. The order of the events is the order of a visit's phases and must be kept.
// A detained entrant gets no documents back and skips the two leaving events, but the visit is
// still finished and logged.
void FastBooth::nextTraveler() {
  booth::Env& env = *engine->env;
  if (env.traveler) {
    if (!env.traveler->detained) {
      // The documents as they lie now, each once: one handed back leaves
      // the engine's list at once.
      const std::vector<booth::EnginePaperPtr> papers = engine->engineRerivi;
      for (const auto& paper : papers) {
        // A document in the filer stays there and is not handed back.
        if (FastBoothTraveler::isFiled(*engine, paper->idWithIndex)) continue;
        if (engine->canGivePaperToTraveler(paper->idWithIndex))
          engine->givePaperToTraveler(paper->idWithIndex);
      }
      engine->handleEvent(EngineEvent::WORKING_FINISH());
      engine->handleEvent(EngineEvent::WAITINGTOLEAVE_START());
    }
    engine->handleEvent(EngineEvent::PROCESSING_FINISH());
    // Written after the finishing event and before the next entrant enters, because it reads the
    // entrant, the count and the mistake flags of the visit just ended. The queue is then drained
    // so that no leftover step runs during the next visit.
    writeVisitLine();
    applyAllQuedOps();
  }
  speechLog->addLine("------------", kSeparatorColor);
  engine->handleEvent(EngineEvent::EMPTY_START());
  // Every entrant of the fast booth comes within the shift.
  engine->handleEvent(EngineEvent::ENTERING_START(true));
  engine->handleEvent(EngineEvent::ENTERING_FINISH());
  engine->handleEvent(EngineEvent::WELCOMING_START());
  engine->handleEvent(EngineEvent::WORKING_START());
  engine->handleEvent(EngineEvent::WORKING_INTRO());
  updateReriviLog();
}

void FastBooth::writeVisitLine() {
  const booth::Env& env = *engine->env;
  const int32_t n = engine->numTravelers;
  const int32_t least = day->minTravelers;
  // With a minimum of 8, the eighth visit reads "* <id> - OK" in white, and the ninth "<id> - OK"
  // in grey.
  std::string line = n == least ? "* " : "";
  line += env.traveler ? env.traveler->specId : std::string("?");
  // What was wrong: the decision against the documents, else whatever
  // else the visit was cited for (a passport the day's rule keeps, a
  // denial without its reason).
  std::string wrong;
  if (engine->mistakeCaught) {
    wrong = env.getCiteText();
  } else if (engine->justMadeMistake && !day->citations.empty()) {
    wrong = day->citations.back()->message;
  }
  if (!wrong.empty()) {
    // Line breaks in the citation become " / ", so a visit remains a single entry: "A\nB" is
    // logged as "A / B".
    line += " - " + StringUtil::replaceAll(wrong, "\n", " / ");
    dayLog->addLine(line, n <= least ? 0xFF0000 : 0xC00000);
  } else {
    line += " - OK";
    dayLog->addLine(line, n <= least ? 0xFFFFFF : 0xC0C0C0);
  }
}

void FastBooth::stampAllPossibleRerivi(booth::ApprovalType type) {
  const bool reason = type == booth::ApprovalType::DENIED && day->hasFeature(Feature::DENIAL_REASON);
  // Works on a copy, so the loop does not depend on the engine's own list staying unchanged while
  // it stamps.
  const std::vector<booth::EnginePaperPtr> papers = engine->engineRerivi;
  for (const auto& paper : papers) {
    if (!paper->def->stampable || FastBoothTraveler::isFiled(*engine, paper->idWithIndex)) continue;
    engine->stampPaper(paper->idWithIndex, type, true);
    // The reason stamp says why; the decision was checked with the denial.
    if (reason) engine->stampPaper(paper->idWithIndex, booth::ApprovalType::REASONED, false);
  }
}

void FastBooth::interrogate() {
  booth::Env& env = *engine->env;
  const std::vector<std::string> paths = env.invalidFactPaths;
  // Each fault asked about once, through the step that made its fact
  // wrong: the engine finds that step by itself only for a pair of facts.
  std::vector<booth::OpPtr> asked;
  for (const std::string& path : paths) {
    const booth::OpPtr op = env.debugGetInvalidFactPathOp(path);
    // Steps are compared by pointer. If two wrong facts come from one step and a third from
    // another, the engine is asked twice, each time with the full list of paths.
    if (!op || std::find(asked.begin(), asked.end(), op) != asked.end()) continue;
    asked.push_back(op);
    engine->interrogateFactPaths(paths, op);
  }
  // Reached when no path led to a step, and also when there are no wrong facts; the engine then
  // gets the paths alone.
  if (asked.empty()) engine->interrogateFactPaths(paths);
}

// --- what the screen shows --------------------------------------------------------------

void FastBooth::updateReriviLog() {
  deskSprite->update();
  updateTravelerSprite();
  status->update();
}

// Builds a new row each time instead of changing the old one, so its buttons are made afresh from
// the engine's state.
void FastBooth::updateTravelerSprite() {
  if (travelerSprite) {
    if (travelerSprite->get_parent() == this) removeChild(*travelerSprite);
    travelerSprite->dispose();
  }
  travelerSprite = std::make_shared<FastBoothTraveler>(
      *engine, [this](const std::string& name) { travelerRow_onButtonClick(name); });
  addChild(travelerSprite);
  // The new row was added on top; swapping it with the menu puts the menu frontmost again, so the
  // row cannot cover it.
  swapChildren(*travelerSprite, *menu);
  travelerSprite->set_y(dividers[0]->get_y() + dividers[0]->get_height() + kPad);
}

// --- handlers ------------------------------------------------------------------------------

void FastBooth::day_onAddNews(const std::string& newsId) { dayLog->addLine("NEWS: " + newsId, kNewsColor); }

void FastBooth::day_onAddNightEvent(const std::string& eventId) {
  dayLog->addLine("NIGHT: " + eventId, kNightColor);
}

// The arguments of the document events are ignored, since the panels are redrawn from the engine
// itself.
void FastBooth::engine_onReriviAdded(const std::vector<booth::EnginePaperPtr>&) { updateReriviLog(); }

void FastBooth::engine_onPaperRemoved(const std::string&) { updateReriviLog(); }

bool FastBooth::engine_onWantLeaveEarly() {
  updateTravelerSprite();
  return true;
}

void FastBooth::engine_onWantedReriviChanged() { updateReriviLog(); }

void FastBooth::engine_onSpeak(const std::string& text, bool fromInspector) {
  speechLog->addLine(text, fromInspector ? 0x808080 : 0xFFFFFF);
}

void FastBooth::menu_onClickItem(const std::string& tab, const std::string& item) {
  guarded(tab, [this, &tab, &item] {
    if (tab == "DAYS") {
      // Reads the number back out of the label built in the constructor, so "Day 12" gives 12; a
      // change to either format needs the same change in the other.
      Regex pattern("Day (\\d+)", "i");
      if (pattern.match(item)) host_.jumpToDay(Num::parseInt(pattern.matched(1).value_or("0")));
    } else if (tab == "TRAVELERS") {
      host_.testTraveler(item);
    } else if (tab == "RERIVI") {
      engine->debugAddPaper(item);
    } else {
      // Exactly one of the two panels ends up visible, which also brings the facts back after
      // reportProblem has hidden them.
      facts->set_visible(tab == "FACTS");
      dayLog->set_visible(tab == "HISTORY");
    }
  });
}

// The button names are the contract with the entrant row. The four that end a visit call
// nextTraveler, which drains the queue and redraws by itself; the others must do both here, or
// their effects would appear only as later frames run the steps.
void FastBooth::travelerRow_onButtonClick(const std::string& name) {
  guarded(name, [this, &name] {
    const auto drainAndRefresh = [this] {
      applyAllQuedOps();
      updateReriviLog();
    };
    if (name == "APPROVE") {
      stampAllPossibleRerivi(booth::ApprovalType::APPROVED);
      nextTraveler();
    } else if (name == "DENY") {
      stampAllPossibleRerivi(booth::ApprovalType::DENIED);
      nextTraveler();
    } else if (name == "DETAIN") {
      engine->clickAction(booth::EngineAction::DETAIN);
      nextTraveler();
    } else if (name == "LEAVE") {
      nextTraveler();
    } else if (name == "FINGERPRINT") {
      engine->clickAction(booth::EngineAction::FINGERPRINT);
      drainAndRefresh();
    } else if (name == "INTERROGATE") {
      interrogate();
      drainAndRefresh();
    } else if (name == "SEARCH") {
      engine->clickAction(booth::EngineAction::SEARCH);
      engine->printSearchPhoto();
      // Also runs the steps queued by the search and the photo, so their results show at once.
      drainAndRefresh();
    } else if (name.rfind("GIVE ", 0) == 0) {
      engine->givePaperToTraveler(name.substr(5));
      drainAndRefresh();
    } else if (name.rfind("FILE ", 0) == 0) {
      engine->putPaperInFiler(name.substr(5), true);
      drainAndRefresh();
    } else {
      // Any other name just runs the waiting steps at once and redraws.
      drainAndRefresh();
    }
  });
}

}  // namespace test
