#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/EventDispatcher.h"

class DaySoaker;
class DevHost;
class Node;

namespace booth {
class Booth;
}
namespace screen {
class GameScreen;
class LoadScreen;
class NightScreen;
}  // namespace screen

// One visit as a soak run played it.
struct SoakVisit {
  std::string entrant;
  // What the soaker did: "approved", "denied", "detained", or "" when the
  // visit ended without a decision of the soaker (a special visitor, a
  // script that decided nothing).
  std::string action;
  // Whether the engine handed out a citation for it.
  bool citation = false;
  // What a judge of the run said should be done ("approved", "denied",
  // "detained", "" for no stamp), when a judge is set.
  std::optional<std::string> expected;
  // Why the judge said so (the rules it found broken, the papers it read).
  std::string why;
  // Whether the soaker put the passport into the filer, and whether the
  // judge said it should have (when a judge is set).
  bool kept = false;
  std::optional<bool> expectedKeep;
  // The script means this visit to be cited ("CITED_<day> <entrant id>"):
  // the soaker does on purpose what the judge would not.
  bool meantCitation = false;
};

// A judge's word on the entrant at the window: what should be done
// ("approved", "denied", "detained", "" for no stamp), whether the
// passport goes into the filer, and why.
struct SoakJudgement {
  std::string action;
  std::string why;
  bool keep = false;
};

// One day of a soak run: its visits, the day's own counts, and the night
// after it.
struct SoakDay {
  int32_t day = 0;
  std::vector<SoakVisit> visits;
  int32_t citations = 0;
  int32_t processedPaid = 0;
  int32_t processedUnpaid = 0;
  // The savings after the night; none until the family slept.
  std::optional<int32_t> money;
  // The ids of the family members alive after the night.
  std::vector<std::string> alive;
  // The Yelvarian passports in the envelope for Roe's boat after the night;
  // none before a day that keeps them.
  int32_t escapePassports = 0;
  // The ending the night led to.
  std::optional<std::string> ending;

  int32_t count(const std::string& action) const;
  // One line: "Day 3: 9 entrants (6 approved, 2 denied, 1 detained),
  // 1 citation, $45, alive: wife son mother uncle", and from the first day
  // that keeps passports for the boat ", 3 passports for the boat".
  std::string line() const;
};

// The soak tester: plays the story by itself for as long as the process
// lives, from the title through the load screen, the intro, each morning's
// paper, each day at the booth (DaySoaker) and each night, to an ending. It
// presses nothing with the pointer: it calls the handlers the screens'
// buttons call, after the game's own frame, so the game runs exactly as for
// a player, three times as fast (Clock::globalSpeed).
//
// The soak script "assets/data/Soak.txt" (a TabParser tree in the asset
// pack) tailors a run: under a top-level node named by the soak id (else
// under "default"), an entrant's id (as Travelers.txt names it) holds the commands to
// play for that entrant (DaySoaker), "NIGHT" the night's budget choices
// (a budget line's English label and YES to pay it), and "ATTACK_<day>"
// "shoot" lets the day's attackers be shot.
//
// A run is a development tool and keeps to itself: its saves, snapshots,
// statistics and log ("Soak.log") go to a save folder of its own ("soak/"
// below the player's), the achievements and leaderboards layer is shut
// down so nothing is awarded or published, and stop() ends it (the game
// then stays in the run's save folder until the program ends).
class Soaker {
 public:
  static constexpr const char* kScriptPath = "assets/data/Soak.txt";
  static constexpr const char* kLogName = "Soak.log";
  static constexpr const char* kFolderName = "soak";
  // Every clock runs this much faster than the system's during a run.
  static constexpr double kSpeed = 3.0;

  // True from the first run started on (stop() clears it).
  static inline bool active = false;
  // While a run is active: every stored snapshot is restored once, to
  // exercise snapshot and restore.
  static inline bool testStash = false;
  // The newest run, or null.
  static inline std::shared_ptr<Soaker> instance;
  // The script text to use instead of the asset pack's (tests).
  static inline std::optional<std::string> scriptOverride;
  // The day the run goes on from: at its first load page it loads the
  // newest save of that day instead of starting a new game (the command
  // line's "from"). None: a new game.
  static inline std::optional<int32_t> fromDay;

  // Starts a run for that soak id on the game: the save folder of the
  // runs, no achievements layer, the clocks' speed, the script, and the
  // frame watch on the game's stage (after the game's own). It becomes the
  // instance. The run plays only while the game lives (none: it never
  // plays).
  static std::shared_ptr<Soaker> start(const std::shared_ptr<DevHost>& game, const std::string& soakId);

  Soaker(const std::shared_ptr<DevHost>& game, std::string soakId, std::shared_ptr<Node> script);
  ~Soaker();
  Soaker(const Soaker&) = delete;
  Soaker& operator=(const Soaker&) = delete;

  const std::string soakId;

  // The second-level node of that name under the run's node, else under
  // "default"; null when neither has one.
  std::shared_ptr<Node> getTabNode(const std::string& name) const;

  // Appends one line (or several) to the soak log, opening it (with its
  // header) at the first call of the process.
  static void log(const std::string& message);
  // The log's file name (in the run's save folder); "" before a run.
  static std::string logPath();

  // The frame watch: a change of screen name acts 1 s (game time) later;
  // a day screen rebuilt from a snapshot rebinds the day soaker; a resume
  // overlay is resumed at once.
  void stage_onEnterFrame();
  // The action on the screen now shown.
  void onScreenChanged();
  // At a load page: a new game, or once, the save fromDay asks for; an
  // error when there is none.
  void loadFirstGame(screen::LoadScreen& page);
  // The night: the script's budget choices, the heat on even and the food
  // on odd days, the budget balanced, and sleep 10 s later.
  void soakNight();
  // Ends the run: no more presses, clocks at their own speed, the log says
  // so. The game stays where it is, in the run's save folder.
  void stop();

  // What the run played, a day per entry; the last is the day in play.
  std::vector<SoakDay> days;
  // The ending reached, once the end screen shows.
  std::optional<std::string> endId;
  // Grows with every log line: a watch of the run sees it move.
  int64_t progress = 0;
  // Quit the program once the ending is reached (headless runs).
  bool quitAtEnd = false;
  // Asked at each decision of the day soaker, before any stamp: what
  // should be done with the entrant at the window ("approved", "denied",
  // "detained", "" for no stamp). Kept with the visit; none: not asked.
  std::function<SoakJudgement(booth::Booth& booth)> judge;
  // Told each day line as it is complete (after the night) and the
  // ending.
  std::function<void(const SoakDay& day)> whenDayDone;

  // No run, no log file, clocks at their own speed, no snapshot restored
  // yet (for tests).
  static void reset();
  // The soak ids of the snapshots restored once while testing snapshots,
  // oldest first.
  static const std::vector<std::string>& restoredStashes();

  DaySoaker* daySoaker() const { return daySoaker_.get(); }
  // Where the run stands, for a report: the screen, and at the booth its
  // state, the soaker's and whether the entrant is still busy.
  std::string describe() const;
  // The day being recorded, made for that day when it is not the last.
  SoakDay& dayRecord(int32_t dayNumber);

 private:
  void sleepNow();
  std::string screenName() const;
  screen::GameScreen* gameScreen() const;

  std::weak_ptr<DevHost> game_;
  std::unique_ptr<DaySoaker> daySoaker_;
  std::string prevScreenName_;
  std::shared_ptr<Node> script_;
  std::shared_ptr<Node> commandsRoot_;
  std::shared_ptr<Node> defaultsRoot_;
  const void* prevGameScreen_ = nullptr;
  kit::ListenerHandle frameHandle_;
  bool stopped_ = false;
  bool fromDayLoaded_ = false;
};
