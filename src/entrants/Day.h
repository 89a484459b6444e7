#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "calendar/Gregorian.h"
#include "data/Attack.h"
#include "data/FaceSpec.h"
#include "data/Feature.h"
#include "data/SaidToday.h"
#include "entrants/Criminal.h"
#include "entrants/Summary.h"
#include "records/AttackResult.h"
#include "records/DayProgress.h"

class CsvTable;
class News;

namespace booth {
class Citation;
class ConfiscatedPaper;
class FactSet;
class TravelerSpec;
}  // namespace booth

namespace endless {
class Endless;
}

namespace stash {
class StashedDay;
}

// The friendly guard's part in a day. The declaration order is the index.
enum class FriendlyGuard : int32_t {
  NONE = 0,
  GUARDING = 1,  // on duty by the booth (GUARDS holds "F")
  CHAT = 2,      // the day's first entrant is the friendly guard
  DEAD = 3,      // killed on an earlier day ("Game/FriendlyGuardDead")
};

// One working day at the checkpoint: what the day is (number and date,
// entrants, shift, rules and features, attack, guards, bulletin, wanted
// criminals, newspaper), built from one column of a day table, and what
// happens during it (entrants made and processed, detentions, citations,
// confiscations, the attack's outcome, tonight's events).
//
// Days are made by DayTables::getDay (story) and getEndlessDay (endless
// runs), a new object for every request. The game object keeps the one it
// plays; the rules environment, the entrant, the scenes and the night read
// and record into it.
//
// Building a day changes nothing outside it: the game calls enter() when
// the player actually starts the day (not when a day is built to look at
// or to be rebuilt for a resumed snapshot).
//
// What happens during the day and its snapshot keeps is the base
// DayProgress (entrants made and processed, detentions, citations,
// confiscations, the attack's outcome, tonight's events), which the
// snapshot's record holds too.
//
// Files: Day.cpp (everything but the snapshot), DayStash.cpp (the
// snapshot: makeStash, restoreFromStash).
class Day : public DayProgress {
 public:
  // The story's day 1 is 23 November 1982; an endless day 1 is 1 January
  // 1983 (months from 0).
  static constexpr int32_t kStoryBaseYear = 1982;
  static constexpr int32_t kStoryBaseMonth = 10;
  static constexpr int32_t kStoryBaseDay = 23;
  static constexpr int32_t kEndlessBaseYear = 1983;
  static constexpr int32_t kEndlessBaseMonth = 0;
  static constexpr int32_t kEndlessBaseDay = 1;
  // The minimum number of entrants of a day without scripted ones, and of
  // a day with the feature SUICIDE_BOMBER (more than a shift holds).
  static constexpr int32_t kMinTravelersWithoutList = 100;
  static constexpr int32_t kMinTravelersSuicideBomber = 10000;
  // The shift's length when the DURATION cell holds no number.
  static constexpr double kDefaultDurationInMinutes = 8;
  // How many wanted criminals the bulletin shows.
  static constexpr int32_t kNumCriminals = 3;
  // The marker between the bulletin's pages in its filled text.
  static constexpr const char* kSplitHere = "{SPLITHERE}";

  // Builds day `id` from its column of `table` (the column whose id is the
  // number in decimal): the story table with no run, or the endless table
  // with the run whose day it is. Reads the game facts "Game/Visitor" + id,
  // "Game/FriendlyGuardDead" and "Night/Ririru" + (id - 1); writes only the
  // day's own facts "Day/Rules", "Day/Id" and "Day/Features". Draws the
  // newspaper's fillers and the random wanted criminals from Random.
  //
  // Throws, and makes no day:
  //   "No feature named \"X\" (FEATURES of day N)"
  //   "FILER feature does not match confiscationId: Day N"
  //   "No attack named \"X\" (ATTACK of day N)"
  //   "No rules for day: N"
  Day(int32_t id, const CsvTable& table, std::shared_ptr<endless::Endless> endless = nullptr);
  ~Day();
  Day(const Day&) = delete;
  Day& operator=(const Day&) = delete;

  // The game enters the day: on a story day the game statistic "Day" is
  // raised to the day number. The game object calls it once when the day
  // screen starts a day (not for a day rebuilt to resume a snapshot whose
  // day was entered already; calling it again changes nothing).
  void enter();

  // --- what the day is (set by the constructor) ------------------------------
  int32_t id = 0;
  altdate::Gregorian date;
  std::string title;
  // The bulletin's pages, final texts.
  std::vector<std::string> bulletin;
  // The rules in list order under "Rule0", "Rule1", ...
  std::map<std::string, std::string> rules;
  int32_t minTravelers = 0;
  double durationInMinutes = kDefaultDurationInMinutes;
  // Bit i: the border's guard i (0 to 4) is on duty.
  int32_t guardFlags = 0;
  Attack attack = Attack::NONE;
  bool hasLeftJailors = false;
  // The first entrant id begins "BOSS".
  bool hasBoss = false;
  // The day's facts ("Day/" paths), owned by the day.
  std::shared_ptr<booth::FactSet> facts;
  // What was said at the booth today, as the facts keep it, read once.
  data::SaidToday saidToday;
  std::shared_ptr<News> news;
  // Documents the rules environment adds at the start of the day.
  std::vector<std::string> extraPaperIds;
  // Pages the rules environment adds to the bulletin.
  std::vector<std::string> extraBulletingPageIds;
  FriendlyGuard friendlyGuard = FriendlyGuard::NONE;
  // The wanted criminals; kNumCriminals of them after construction.
  std::vector<std::shared_ptr<Criminal>> criminals;
  // The day plays given entrants (makeTravelerTest).
  bool testingTraveler = false;
  // What the filer keeps today; none when nothing is confiscated.
  std::optional<std::string> confiscationId;
  int32_t waitingLineLength = 0;
  // The endless run the day belongs to; none on a story day.
  std::shared_ptr<endless::Endless> endless;
  // The rule-book page to open at; none unless set by the parts that use
  // the day.
  std::optional<std::string> openRulebookPage;
  // The entrant ids in order of appearance; the last one comes again once
  // the list is used up.
  std::vector<std::string> travelerIds;
  // The day's ordinary entrant (the FILL row); "" when the table names none.
  std::string fillTravelerId;
  // Bit i: the Feature of index i is in force.
  int32_t featureFlags = 0;

  // --- what happens during the day (besides DayProgress) ---------------------
  // The fast test booth's listeners; none in normal play.
  std::function<void(const std::string& newsId)> whenAddNews;
  std::function<void(const std::string& eventId)> whenAddNightEvent;

  // --- queries -----------------------------------------------------------------
  bool hasFeature(Feature feature) const { return ::hasFeature(featureFlags, feature); }
  // One of the day's own people rather than its ordinary entrant.
  bool isScriptedTraveler(const std::string& travelerId) const { return travelerId != fillTravelerId; }
  // One of the day's own people is still to be made.
  bool hasScriptedTravelerToCome() const;
  bool hasGuard(int32_t i) const { return i >= 0 && i < 5 && (guardFlags & (1 << i)) != 0; }
  // One of the rules is exactly this text.
  bool hasRule(const std::string& rule) const;
  bool get_hasFriendlyGuard() const {
    return friendlyGuard == FriendlyGuard::GUARDING || friendlyGuard == FriendlyGuard::CHAT;
  }
  // The id at min(numMadeTravelers, last); none when the list is empty.
  std::optional<std::string> getNextTravelerId() const;
  // Plays exactly these entrants (the development jump to one entrant).
  void makeTravelerTest(std::vector<std::string> ids);
  bool getFirstTravelerIsSecretPolice() const;
  bool getNextTravelerIsChattyPrisonGuard() const;
  // GameState::instance->incStat; nothing without a game state.
  void incStat(const std::string& name, int32_t amount = 1);

  // The next recipe from the face cycler that every day and entrant share.
  static face::Spec getNextFaceSpec(bool male);
  // Drops the shared face cycler (for tests).
  static void reset();

  // --- run state -----------------------------------------------------------------
  // The definition of the next entrant (data::Travelers::makeTravelerSpec
  // with the next id and the day's facts), counting it as made. Passes the
  // entrant scripts' errors on; with no entrant id at all it throws
  // "Day N has no entrants".
  std::shared_ptr<booth::TravelerSpec> makeTravelerSpec();
  // Records the next citation and returns it: a WARNING, then a
  // LASTWARNING, then PENALTYs costing 5 x max(1, n - 2) with n the
  // citations already given today (0, 0, 5, 5, 10, 15, ...). Raises
  // "Game/NumCitations".
  std::shared_ptr<booth::Citation> addCitation(const std::string& message);
  int32_t get_numCitations() const { return static_cast<int32_t>(citations.size()); }
  int32_t get_numPenalties() const;
  int32_t get_penaltyCost() const;
  // One more detention today and in "Game/NumDetains".
  void addDetain();
  // Keeps the record and appends its id to the ";" list "Day/Confiscated".
  void addConfiscatedPaper(std::shared_ptr<booth::ConfiscatedPaper> paper);
  // The id of the first confiscated paper whose envelope is that document;
  // empty when none is.
  std::string findConfiscatedIdForPaperIdWithIndex(const std::string& paperIdWithIndex) const;
  // Adds a night event once (and tells whenAddNightEvent when it is new).
  void addNightEvent(const std::string& eventId);
  // Adds a news id once to the game's list for tomorrow's paper (and tells
  // whenAddNews every time).
  void addTravelerNews(const std::string& newsId);
  // Records in the game's facts the fillers of this story day's front page
  // (News::getPage, the page the newspaper screen prints) as printed today
  // (News::recordPrinted); the day does it when it draws its paper and
  // again when a snapshot gives it back the paper the player saw.
  void recordPrintedFillers() const;
  // Books the entrant to come first tomorrow ("Game/Visitor" + (id + 1)).
  void addTomorrowVisitor(const std::string& travelerId);
  // "Game/FriendlyGuardDead" = "YES": days made from now on have a dead
  // friendly guard; this one stays as it is.
  void killFriendlyGuard();
  // Takes the result when it outranks the current one (a higher index).
  void setAttackResultWithPriority(const AttackResult& result);
  // The night's summary, with its own copies of the lists.
  Summary getSummary() const;

  // Whether the game may take a snapshot of the day now: never on an
  // endless day; after the second entrant on a day that opens with a
  // special one (secret police, the chatting friendly guard, the boss);
  // else after the first.
  bool get_canStash() const;
  // A snapshot of the run state, with a copy of the day's facts, the
  // wanted criminals and the newspaper, so that a resumed day shows the
  // same ones.
  std::shared_ptr<stash::StashedDay> makeStash() const;
  // Puts a snapshot's run state back into this day, rebuilt from the day
  // table. False, and nothing changed, for a snapshot of another day.
  bool restoreFromStash(const stash::StashedDay& stashed);

 private:
  void buildBulletin(const std::string& bulletin0, const std::string& bulletin1);
};
