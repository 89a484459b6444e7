/*
 * Plays the game unattended by watching which screen is up and calling the handlers a player's
 * clicks would reach. start switches to a save folder of its own, reads the script and makes the
 * run; from then on the stage's frame event notices screen changes, and a timer later lets
 * onScreenChanged act on the new page. Days are handed to a DaySoaker, nights are played here and
 * recorded in days. The log, the clock speed and the snapshot hook are shared by the whole
 * process, so stop and reset have to put them back.
 */
#include "devtools/Soaker.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <exception>
#include <utility>

#include "booth/Booth.h"
#include "border/Border.h"
#include "core/Clock.h"
#include "core/HandlerKey.h"
#include "core/Money.h"
#include "core/Node.h"
#include "core/TabParser.h"
#include "core/Trace.h"
#include "core/Tweener.h"
#include "devtools/DaySoaker.h"
#include "endless/AlltimeStats.h"
#include "entrants/Day.h"
#include "kit/Event.h"
#include "kit/Files.h"
#include "kit/Stage.h"
#include "kit/Steam.h"
#include "media/Art.h"
#include "media/loc/Importer.h"
#include "night/Budget.h"
#include "night/Family.h"
#include "night/FamilyMember.h"
#include "night/Line.h"
#include "persistence/SaveFolders.h"
#include "persistence/SaveNode.h"
#include "persistence/stash/StashedGame.h"
#include "rules/engine/BoothEngine.h"
#include "shell/DevHost.h"
#include "shell/GameSnapshots.h"
#include "shell/screen/GameScreen.h"
#include "shell/screen/day/DayScreen.h"
#include "shell/screen/end/EndScreen.h"
#include "shell/screen/intro/IntroScreen.h"
#include "shell/screen/load/LoadButton.h"
#include "shell/screen/load/LoadScreen.h"
#include "shell/screen/news/NewsScreen.h"
#include "shell/screen/night/NightScreen.h"
#include "shell/screen/title/TitleScreen.h"
#include "ui/Button.h"
#include "ui/UnstashOverlay.h"

namespace {

// The soak ids of the snapshots restored once (Soaker::restoredStashes).
std::vector<std::string>& restoredSoakIds() {
  static std::vector<std::string> ids;
  return ids;
}

// The snapshot writer's hook while a run is active: while the run tests
// snapshots, each valid one is restored once by its soak id.
bool restoreOnce(const stash::StashedGame& stash) {
  if (!Soaker::active || !Soaker::testStash || !stash.isValid()) return false;
  std::vector<std::string>& ids = restoredSoakIds();
  const std::string soakId = stash.getSoakId();
  if (std::find(ids.begin(), ids.end(), soakId) != ids.end()) return false;
  // Noted before the restore happens: the restored game can store the same snapshot again, and
  // without the note it would be restored over and over.
  ids.push_back(soakId);
  return true;
}

// The soak log of this process: opened at the first line, never closed
// while a run may still write.
struct SoakLogFile {
  std::FILE* file = nullptr;
  std::string path;
};

SoakLogFile& soakLogFile() {
  static SoakLogFile log;
  return log;
}

void closeSoakLog() {
  SoakLogFile& log = soakLogFile();
  if (log.file != nullptr) std::fclose(log.file);
  log.file = nullptr;
  log.path.clear();
}

// Expects a folder ending in "/", since the name is simply appended. An empty folder stays empty,
// and one that is already the soak folder comes back unchanged, so a second run doesn't nest
// inside the first.
std::string soakFolderFor(const std::string& saveDir) {
  if (saveDir.empty()) return saveDir;
  const std::string own = std::string(Soaker::kFolderName) + "/";
  // The slash in front of the name is compared too, so a folder whose name merely ends in the same
  // letters isn't taken for the soak folder.
  if (saveDir.size() >= own.size() + 1 &&
      saveDir.compare(saveDir.size() - own.size() - 1, std::string::npos, "/" + own) == 0) {
    return saveDir;
  }
  return saveDir + own;
}

// The run's own save folder: saves, snapshots, statistics and log. What
// the player's statistics had queued is written to the player's folder
// first.
void moveToSoakFolder() {
  const std::string from = save::SaveFolders::saveDir();
  const std::string to = soakFolderFor(from);
  if (to.empty() || to == from) return;
  // Must come before the folder changes, or the player's queued statistics would land among the
  // run's.
  if (AlltimeStats::isSaveScheduled()) AlltimeStats::save();
  kit::Files::makeFolders(to);
  save::SaveFolders::set(to, to + "backups/", false);
  // Started afresh only after the switch, so that they belong to the new folder.
  AlltimeStats::reset();
  AlltimeStats::init();
}

// The override wins over the packed script even when its text is empty. Without either, an empty
// node is returned rather than null, so lookups simply find nothing.
std::shared_ptr<Node> readScript() {
  std::string text;
  if (Soaker::scriptOverride) {
    text = *Soaker::scriptOverride;
  } else if (Art::has(Soaker::kScriptPath)) {
    text = Art::getText(Soaker::kScriptPath);
  } else {
    Soaker::log(std::string("No soak script ") + Soaker::kScriptPath +
                ": every entrant gets the default play");
    return std::make_shared<Node>();
  }
  TabParser parser(text);
  return parser.root;
}

// Gives the number with the word: "1 citation", but "0 citations" and "3 citations".
std::string plural(int32_t n, const std::string& word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

}  // namespace

// --- the record of a run ------------------------------------------------------

int32_t SoakDay::count(const std::string& action) const {
  int32_t n = 0;
  for (const SoakVisit& v : visits) n += v.action == action ? 1 : 0;
  return n;
}

std::string SoakDay::line() const {
  const auto n = static_cast<int32_t>(visits.size());
  // Whatever ended some other way: 8 visits with 4 approved, 2 denied and 1 detained leave 1
  // other.
  const int32_t other = n - count("approved") - count("denied") - count("detained");
  std::string out = "Day " + std::to_string(day) + ": " + plural(n, "entrant") + " (" +
                    std::to_string(count("approved")) + " approved, " + std::to_string(count("denied")) +
                    " denied, " + std::to_string(count("detained")) + " detained";
  if (other > 0) out += ", " + std::to_string(other) + " other";
  out += "), " + plural(citations, "citation");
  // Set once the night has been applied, so the line of a day that ended earlier has no sum.
  if (money) out += ", " + Money::format(*money);
  out += ", alive:";
  if (alive.empty()) out += " nobody";
  for (const std::string& id : alive) out += " " + id;
  if (escapePassports > 0) out += ", " + plural(escapePassports, "passport") + " for the boat";
  if (ending) out += ", ending " + *ending;
  return out;
}

// --- start and the script -------------------------------------------------------

std::shared_ptr<Soaker> Soaker::start(const std::shared_ptr<DevHost>& game, const std::string& soakId) {
  // Has to be first: reading the script and the constructor both log, and the first line fixes
  // where the log file is opened.
  moveToSoakFolder();
  // Nothing of a run is awarded or published.
  kit::Steam::shutdown();
  auto run = std::make_shared<Soaker>(game, soakId, readScript());
  instance = run;
  return run;
}

// Takes over the global speed, the active flag and the snapshot hook, then listens for frames. The
// game is held weakly, so the run doesn't keep it alive; without a game there is no listener, and
// the run only has its script and log.
Soaker::Soaker(const std::shared_ptr<DevHost>& game, std::string id, std::shared_ptr<Node> script)
    : soakId(std::move(id)), game_(game), script_(std::move(script)) {
  Clock::globalSpeed = kSpeed;
  active = true;
  GameSnapshots::restoreAfterStore = restoreOnce;
  if (script_) {
    commandsRoot_ = script_->findNode(soakId);
    defaultsRoot_ = script_->findNode("default");
  }
  log("Soak run \"" + soakId + "\"");
  if (game) {
    frameHandle_ = game->stage().addEventListener(kit::Event::ENTER_FRAME, [this](kit::Event&) {
      // Errors are handed to the game here instead of escaping into the stage's event dispatch.
      try {
        stage_onEnterFrame();
      } catch (const std::exception& e) {
        if (const auto running = game_.lock()) running->reportError(e.what());
      }
    });
  }
}

// The timers are stopped by stop(): a run that outlives the game (a static
// torn down at the program's end) must not reach the timers' own statics.
Soaker::~Soaker() { frameHandle_.remove(); }

// Looks in the soak id's own part of the script, then in "default". The node found first is used
// whole; the two are not merged, so an own "NIGHT" hides all of the default one.
std::shared_ptr<Node> Soaker::getTabNode(const std::string& name) const {
  if (commandsRoot_) {
    if (auto node = commandsRoot_->findNode(name)) return node;
  }
  if (defaultsRoot_) return defaultsRoot_->findNode(name);
  return nullptr;
}

// --- the log -------------------------------------------------------------------

std::string Soaker::logPath() {
  const std::string& folder = save::SaveFolders::saveDir();
  return folder.empty() ? std::string() : folder + kLogName;
}

void Soaker::log(const std::string& message) {
  // Counted before the file is touched, so lines show as progress even when there is no folder or
  // the file can't be opened. The headless loop judges a stuck run by this number.
  if (instance) ++instance->progress;
  SoakLogFile& log = soakLogFile();
  if (log.file == nullptr) {
    log.path = logPath();
    if (log.path.empty()) return;
    // Appends, so earlier runs stay in the file; the dated heading below marks where this opening
    // begins.
    log.file = std::fopen(log.path.c_str(), "a");
    if (log.file == nullptr) {
      Trace::userError("The soak log " + log.path + " cannot be written");
      // The file stays null, so the next line tries to open it again.
      log.path.clear();
      return;
    }
    const std::string rule(70, '-');
    char when[32] = {0};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(when, sizeof when, "%Y.%m.%d %H:%M", &local);
    std::fprintf(log.file, "%s\n%s\n%s\n", rule.c_str(), when, rule.c_str());
  }
  std::fprintf(log.file, "%s\n", message.c_str());
  // Flushed line by line so the log is complete up to the last message if the program dies.
  std::fflush(log.file);
}

// --- the frame watch -------------------------------------------------------------

std::string Soaker::screenName() const {
  const auto game = game_.lock();
  return game ? game->currentScreenName() : std::string();
}

screen::GameScreen* Soaker::gameScreen() const {
  const auto game = game_.lock();
  return game ? game->currentScreen() : nullptr;
}

void Soaker::stage_onEnterFrame() {
  if (stopped_ || game_.expired()) return;
  const std::string name = screenName();
  // Only a change of name counts. A day screen rebuilt under the same name is caught further down
  // by its booth.
  if (name != prevScreenName_) {
    if (daySoaker_) {
      // Stopped at once rather than when the timer fires, because it works on the booth and border
      // of the page that has gone.
      daySoaker_->stop();
      daySoaker_.reset();
    }
    // The handler looks up the screen again when it runs, so it acts on what is up by then. The
    // key lets stop cancel it.
    Tweener::timer(
        HandlerKey(this, "onScreenChanged"), [this] { onScreenChanged(); }, 1.0);
    prevScreenName_ = name;
  }
  screen::GameScreen* now = gameScreen();
  // A day screen built again from a snapshot: the same day soaker goes on
  // with its booth and border.
  if (daySoaker_ && now != nullptr) {
    // A different booth address on the day page means the page was rebuilt; the same address means
    // there is nothing to do.
    if (auto* page = dynamic_cast<screen::DayScreen*>(now);
        page && page->booth && page->border && page->booth.get() != daySoaker_->booth) {
      log("--- Restored from stash ---");
      daySoaker_->restoredFromStash(*page);
    }
  }
  prevGameScreen_ = now;
  // A restored game resumes at once.
  if (now != nullptr && now->unstashOverlay && now->unstashOverlay->resumeButton) {
    now->unstashOverlay->resumeButton_onClick(*now->unstashOverlay->resumeButton);
  }
}

void Soaker::onScreenChanged() {
  if (stopped_) return;
  const std::string name = screenName();
  log("---- " + name + " " + std::string(37, '-'));
  screen::GameScreen* now = gameScreen();
  if (now == nullptr) return;
  if (name == "day") {
    auto* page = dynamic_cast<screen::DayScreen*>(now);
    // Both parts must exist, as the day soaker plays the booth and watches the border; otherwise
    // the day goes unplayed.
    if (page && page->booth && page->border) {
      daySoaker_ = std::make_unique<DaySoaker>(*page, *this);
    }
  } else if (name == "end") {
    if (auto* page = dynamic_cast<screen::EndScreen*>(now)) {
      // Seen by the headless loop before its next frame, which then ends the run.
      endId = page->endId;
      log(page->endId);
      // An ending the night already recorded is left alone. Otherwise the last day is reported
      // with its ending, which can be a second call of whenDayDone for that day after the one in
      // sleepNow.
      if (!days.empty() && !days.back().ending) {
        days.back().ending = page->endId;
        if (whenDayDone) whenDayDone(days.back());
      }
      if (const auto game = game_.lock(); game && quitAtEnd) game->quit();
    }
  } else if (name == "intro") {
    if (auto* page = dynamic_cast<screen::IntroScreen*>(now)) page->intro_onDone();
  } else if (name == "load") {
    if (auto* page = dynamic_cast<screen::LoadScreen*>(now)) loadFirstGame(*page);
  } else if (name == "news") {
    if (auto* page = dynamic_cast<screen::NewsScreen*>(now)) page->goButton_onClick();
  } else if (name == "night") {
    soakNight();
  } else if (name == "title") {
    if (auto* page = dynamic_cast<screen::TitleScreen*>(now)) page->menu_onClick("story");
  }
}

// A new game, or the first time with fromDay, the newest save of that day.
void Soaker::loadFirstGame(screen::LoadScreen& page) {
  if (!fromDay || fromDayLoaded_) {
    // An empty save node stands for a new game.
    page.loadButton_onClick(std::make_shared<save::SaveNode>());
    return;
  }
  // Set before the search, so any later visit to the load screen starts a new game instead of
  // going back to this day.
  fromDayLoaded_ = true;
  std::shared_ptr<save::SaveNode> newest;
  for (const auto& button : page.buttons()) {
    const std::shared_ptr<save::SaveNode>& node = button->saveNode;
    // Among saves of the wanted day the latest date wins; on equal dates the first button's save
    // stays.
    if (node && !node->header.isNew() && node->header.day == *fromDay &&
        (!newest || node->header.date > newest->header.date)) {
      newest = node;
    }
  }
  if (!newest) {
    const std::string message = "No save of day " + std::to_string(*fromDay) + " in " +
                                save::SaveFolders::saveDir() + " to go on from";
    log(message);
    // Stopped before the error is reported, so the run takes no further part while the game deals
    // with it.
    stop();
    if (const auto game = game_.lock()) game->reportError(message);
    return;
  }
  log("From the save of day " + std::to_string(*fromDay) + " (" + newest->header.id + ")");
  // The page asks before it loads: the run says go on.
  page.loadButton_onClick(newest);
  page.confirm_onClick("continue");
}

// --- the night -------------------------------------------------------------------

SoakDay& Soaker::dayRecord(int32_t dayNumber) {
  // A record with money has had its night, so playing the same day again opens a second record
  // instead of overwriting the first.
  if (days.empty() || days.back().day != dayNumber || days.back().money) {
    days.emplace_back();
    days.back().day = dayNumber;
  }
  return days.back();
}

// Switches the budget lines as the script's "NIGHT" node says, logs the result and sets the timer
// for sleep. Without that node the lines stay as the page has them.
void Soaker::soakNight() {
  auto* page = dynamic_cast<screen::NightScreen*>(gameScreen());
  if (page == nullptr) return;
  night::Family& family = page->family();
  const int32_t dayNumber = family.daySummary.id;
  if (const auto night = getTabNode("NIGHT")) {
    // Budget lines carry localized names, so the script's words are localized too before they are
    // compared.
    const std::string heat = loc::Importer::localizeFromAnyContext("HEAT");
    const std::string food = loc::Importer::localizeFromAnyContext("FOOD");
    for (const auto& line : family.budget.lines) {
      for (const auto& choice : night->nodes) {
        if (choice->params.empty()) continue;
        if (loc::Importer::localizeFromAnyContext(choice->params[0]) != line->name) continue;
        // The first choice that names the line decides. Anything but "YES", even a missing value,
        // switches it off.
        line->enabled = choice->params.size() > 1 && choice->params[1] == "YES";
        break;
      }
      // "NIGHT free" leaves heat and food to the children above.
      if (night->params.size() > 1 && night->params[1] == "free") continue;
      // Overrules the choices above for heat and food: day 4 pays for heat only, day 5 for food
      // only.
      if (line->name == heat) line->enabled = dayNumber % 2 == 0;
      if (line->name == food) line->enabled = dayNumber % 2 != 0;
    }
  }
  // The switches were set directly on the lines, so the total has to be worked out again before it
  // is logged.
  page->updateBudgetTotal();
  log(family.toString());
  log(family.budget.toString());
  Tweener::timer(
      HandlerKey(this, "sleep"), [this] { sleepNow(); }, 10.0);
}

void Soaker::sleepNow() {
  auto* page = dynamic_cast<screen::NightScreen*>(gameScreen());
  // The screen may have changed since the timer was set, or sleep may not be allowed; the night is
  // then left unrecorded.
  if (page == nullptr || !page->canSleep()) return;
  night::Family& family = page->family();
  SoakDay& day = dayRecord(family.daySummary.id);
  // The day's own counts, before sleep makes the next day the game's.
  const auto game = game_.lock();
  // Counts are copied only when the game's current day is the one this night belongs to; otherwise
  // the record keeps its own.
  if (const std::shared_ptr<Day> played = game ? game->currentDay() : nullptr;
      played && played->id == day.day) {
    day.citations = played->get_numCitations();
    day.processedPaid = played->numProcessedTravelersPaid;
    day.processedUnpaid = played->numProcessedTravelersUnpaid;
  }
  page->sleepButton_onClick();
  // The night is applied now: what the family has left and who lives.
  day.money = family.budget.get_total();
  day.alive.clear();
  for (const auto& member : family.members) {
    if (member->get_isAlive()) day.alive.push_back(member->id);
  }
  day.escapePassports = family.numEscapePassports.get();
  // Copied only when the night decided on an ending, so one already in the record isn't wiped.
  if (family.wantEndId) day.ending = family.wantEndId;
  log("Summary: " + day.line());
  if (whenDayDone) whenDayDone(day);
}

// Adds up what the run was waiting on, for the report of a stuck run; the parts about booth and
// border appear only while a day is being played.
std::string Soaker::describe() const {
  std::string out = "screen " + screenName();
  if (daySoaker_ && daySoaker_->booth) {
    const booth::Booth& b = *daySoaker_->booth;
    out += ", booth " + b.get_stateName() + ", soaker " +
           (daySoaker_->stater.curState ? daySoaker_->stater.curState->name : std::string("-")) +
           (b.get_engine() && b.get_engine()->getOpQueHasItems() ? ", entrant busy" : "");
    if (const border::Border* street = daySoaker_->border; street && street->get_stater().curState) {
      out += ", border " + street->get_stater().curState->name;
    }
  }
  return out;
}

// --- stopping ----------------------------------------------------------------------

void Soaker::stop() {
  if (stopped_) return;
  stopped_ = true;
  if (daySoaker_) {
    daySoaker_->stop();
    daySoaker_.reset();
  }
  frameHandle_.remove();
  Tweener::stop(HandlerKey(this, "onScreenChanged"));
  Tweener::stop(HandlerKey(this, "sleep"));
  Clock::globalSpeed = 1.0;
  log("Stopped");
  // A run that has already been replaced must not switch off the flag and the hook of the one
  // after it.
  if (instance.get() == this) {
    active = false;
    GameSnapshots::restoreAfterStore = nullptr;
  }
}

// Clears what a run leaves in the statics, also when none is going, so that the next one starts
// from the defaults.
void Soaker::reset() {
  if (instance) instance->stop();
  instance.reset();
  active = false;
  GameSnapshots::restoreAfterStore = nullptr;
  restoredSoakIds().clear();
  testStash = false;
  scriptOverride.reset();
  fromDay.reset();
  Clock::globalSpeed = 1.0;
  // Has to follow stop, whose "Stopped" line would otherwise open the file again. The next run
  // then opens its log in whatever folder is set by then.
  closeSoakLog();
}

const std::vector<std::string>& Soaker::restoredStashes() { return restoredSoakIds(); }
