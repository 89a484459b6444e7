#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/NightEvent.h"
#include "data/Speeches.h"
#include "entrants/Summary.h"
#include "facts/FactAdaptorInt.h"
#include "facts/FactAdaptorString.h"
#include "facts/FactAdaptorStringArray.h"
#include "night/Budget.h"
#include "night/Calendar.h"
#include "night/FamilyMember.h"

namespace booth {
class FactSet;
}

namespace night {

// The model of one night: the inspector's family, its budget, the lines of
// the night report and the ending the night leads to. The night screen makes
// one from the summary of the day that just ended; the constructor runs the
// whole evening, and applyBudget, when the player goes to sleep, closes the
// night. All that lasts lives in the game's fact store (GameState::instance)
// under "Night/": the family object itself is never saved.
//
// The evening, in this order: the night facts are bound; the calendar and
// the members are read back and who is not at home is stored (kAbsentPath);
// the day's attack result is stored, with how the attack went (kAttackPath
// and after) and whether there was a poisoning (kPoisoningPath); the budget
// gets its lines (savings, salary, penalties, bribes, rent, food, heat,
// medicine per sick member); the attack and poisoning events, the day's
// night messages, the after-hours warning, who died last night and who is
// sick are told; the escape passports and the profit are stored; then the
// day's night events, the calendar's events for tonight and, in easy mode,
// EASY_MODE are applied. Events may add lines, messages, calendar entries
// and facts, or choose an ending.
//
// Stored data never stops a night: a day's night event or a calendar entry
// that the night events no longer define is skipped, a member's stored
// counters are held to their ranges and an unknown stored mood is dropped;
// each is logged and described in `repairs`. Errors in the night events
// themselves (an undefined fixed event, a bad budget item or condition)
// still stop the night with the reader's text, as the content test catches
// them first.
//
// Files: Family.cpp (the members, the budget, the events, the summary and
// its repairs), FamilySteps.cpp (the night meaning of a night event's
// steps), FamilyMessages.cpp (the report sentences about members).
class Family {
 public:
  using Members = std::vector<std::shared_ptr<FamilyMember>>;

  // The game fact that lists, ";"-separated in member order, the ids of the
  // members who are not at home: those who died, and the niece until she
  // has come. The evening stores it before the night's events apply, and
  // the night stores it again after its deaths, so that the conditions of
  // the night's events and of the next day's entrants can keep a line
  // about a member to the nights and days that member is at home
  // ("? Night/Absent !has niece"). A game before its first night has no
  // such fact, which reads as nobody away (and no entrant speaks of the
  // niece before she has come).
  static constexpr const char* kAbsentPath = "Night/Absent";
  // How the day's attack went, stored with its result before the night's
  // events apply, for their conditions: the attack's kind ("NONE",
  // "RUNNER" ... "TRUCK"), the guards an explosion killed (a count),
  // whether the runner got away into the town ("YES" or "NO"), and which
  // rifles put a shot into an attacker ("TRANQ", "RIFLE", "BOTH" or
  // "NONE"), so that the night names the weapon that fired.
  static constexpr const char* kAttackPath = "Night/Attack";
  static constexpr const char* kGuardsLostPath = "Night/GuardsLost";
  static constexpr const char* kRunnerThroughPath = "Night/RunnerThrough";
  static constexpr const char* kAttackerHitByPath = "Night/AttackerHitBy";
  // How many of the attack's men fell to the player's shots (0 where none
  // did, and after a day whose snapshot did not count them).
  static constexpr const char* kAttackersDownPath = "Night/AttackersDown";
  // "YES" when the marked man ran through the broken wall into the town.
  static constexpr const char* kMarkedManThroughPath = "Night/MarkedManThrough";
  // Whether the day's poisoner fell to his own powder ("YES" or "NO"),
  // stored with them, so that the day's events agree with the poisoning's.
  static constexpr const char* kPoisoningPath = "Night/Poisoning";

  // The record the load screen shows for a save point.
  struct SaveSummary {
    int32_t numFamily = 4;
    int32_t savings = 30;
    int32_t numTokens = 0;
    std::string apartment = "C8";
  };

  // Runs the evening. Throws "The night needs a game state" without
  // GameState::instance, and what the night events' errors throw.
  explicit Family(const ::Summary& daySummary);
  Family(const Family&) = delete;
  Family& operator=(const Family&) = delete;

  // Closes the night when the player goes to sleep: the day's tokens and
  // the after-hours flag are kept, the total becomes the savings, unpaid
  // heat and food make everyone colder and hungrier (paid ones warmer and
  // fed), paid medicine makes its member less sick, every line's choice
  // runs its "YES" or "NO" steps, sickness and deaths follow, the
  // calendar, the number alive, who is not at home and every member are
  // stored, the last day of the story applies FINAL, and an ending is
  // chosen when none was: "in-debt" for a negative total, else
  // "family-dead" when nobody is alive. Runs once: a second call does
  // nothing.
  void applyBudget();

  // Applies one step of a night event with its night meaning (see
  // FamilySteps.cpp), then the steps of a condition that held.
  void applyOp(const booth::OpPtr& op);
  void applyEvent(const Event& event);
  // Throws "<file>: Night event not found: <id>" for an undefined event.
  void applyEventWithId(const std::string& id);
  // adjustStat on every member, dead ones included (they ignore it).
  void adjustAllStats(const std::string& statName, int32_t delta);
  // The text of the game fact at the path, the left side of a night
  // condition. A night fact that the family reads with a default (savings,
  // rent, heat, apartment, flags, passports, niece) reads as that default
  // while absent, as it does on the budget; any other absent fact, or no
  // path, gives none.
  std::optional<std::string> expandExpressionLhs(const std::optional<std::string>& lhs) const;

  // The template `prefix` + the number of members (Lang::repl), filled
  // with their message names ($0, $1 ...), with each member's [mN]...[/mN]
  // and [fN]...[/fN] spans kept or removed by that member's sex, then the
  // group spans [m], [f], [x] by the sex of the whole list. The empty text
  // when there is no such template.
  static std::string buildMessage(const std::string& prefix, const Members& members);
  static data::Gender getSpeechGender(const FamilyMember& member);
  // MALE when no member is female (an empty list too), FEMALE when none is
  // male, else MIXED.
  static data::Gender getGroupGender(const Members& members);
  // Reads the four facts of the record from a save point's store; writes
  // nothing.
  static SaveSummary getSummary(const booth::FactSet& facts);

  // The first member of that id; null when none (or no id).
  std::shared_ptr<FamilyMember> getMember(const std::optional<std::string>& id) const;
  int32_t getNumMembersAlive() const;
  bool getEveryoneIsDead() const;
  int32_t debugGetSavings() const { return savings.get(); }
  // Every member's description, each followed by a line feed.
  std::string toString() const;

  // Where the night reads whether easy mode is on (the settings live above
  // the night); off while none is set.
  static void setEasyModeSource(std::function<bool()> source);
  // No easy-mode source (for tests).
  static void reset();

  // Wife, son, mother-in-law, uncle and, once adopted, the niece.
  Members members;
  Budget budget;
  // The night report's lines, in order, as display texts.
  std::vector<std::string> messages;
  booth::FactAdaptorInt numEscapePassports;
  booth::FactAdaptorInt haveFamilyPassports;
  booth::FactAdaptorInt haveNiece;
  booth::FactAdaptorStringArray tokenIds;
  booth::FactAdaptorString apartmentClass;
  // The ending the night leads to; none while none.
  std::optional<std::string> wantEndId;
  booth::FactAdaptorInt savings;
  booth::FactAdaptorInt rent;
  booth::FactAdaptorInt heat;
  booth::FactAdaptorInt flags;
  Calendar calendar;
  booth::FactAdaptorString calendarAdaptor;
  ::Summary daySummary;
  // What the night skipped or put right in the stored state, one line each
  // (also logged).
  std::vector<std::string> repairs;

 private:
  void makeMembers();
  void addBudgetLines();
  void tellSickness();
  // Stores at kAbsentPath who is not at home.
  void storeAbsent();
  void applyOps(const booth::OpListPtr& ops);
  void addBudgetItem(const booth::OpPtr& op);
  void command(const std::string& text);
  void escape(int32_t numPassports);
  void repaired(const std::string& note);
  // The default the family reads the night fact at `path` with; none for a
  // path it does not read.
  std::optional<std::string> defaultOf(const std::string& path) const;

  std::shared_ptr<booth::FactSet> facts_;
  // The events being applied through Include, innermost last: an event
  // that would include itself again is skipped.
  std::vector<std::string> including_;
  bool applied_ = false;
};

}  // namespace night
