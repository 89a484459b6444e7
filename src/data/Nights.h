#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/NightEvent.h"

namespace data {

// The night events of "assets/data/Nights.txt": scripted happenings that
// the night applies by id. A static database, read on the first query
// through the language-pack path, and again after a change of language.
//
// The file is a tab-indented text tree. Each top-level line is one event:
// its first token is the id, its indented lines are steps of the step
// language, which the night reads in its own way:
//   " text                a line of the night report
//   + n EVENT             schedules EVENT for the night n days later
//   = Path value          sets a game fact ("++n" and "--n" add and subtract)
//   ? condition           the indented lines apply when it holds
//   > name | cost | mode  a budget line (mode MUSTPAY, YES or NO); its
//                         indented "> YES" and "> NO" blocks apply when the
//                         line is paid or not
//   @ command             a family command: AdoptNiece, MakeSonHappy,
//                         MakeSonSad, RemoveSavings, TakeFamilyPassports,
//                         Upgrade-NAME, GivePaper id, News id (tomorrow's
//                         paper prints it), TakePaper id, End id,
//                         Include EVENT, Achievement id, Escape n
// A later event with the id of an earlier one replaces it.
class Nights {
 public:
  static constexpr const char* kPath = "assets/data/Nights.txt";

  // The events the night applies by name (night::Family), whatever the day
  // table and the events say.
  static constexpr const char* kAttackDidNothing = "ATTACK_DIDNOTHING";
  static constexpr const char* kAttackFiredGun = "ATTACK_FIREDGUN";
  static constexpr const char* kAttackSolved = "ATTACK_SOLVED";
  static constexpr const char* kPoisoning = "POISONING";
  static constexpr const char* kAfterSix = "AFTER_6PM";
  static constexpr const char* kEasyMode = "EASY_MODE";
  static constexpr const char* kFinal = "FINAL";
  struct NamedEvent {
    const char* id;
    const char* when;  // when the night applies it, for errors
  };
  // Each of them, in that order, with when the night applies it.
  static const std::vector<NamedEvent>& eventsTheNightApplies();
  // The most passports an Escape can take: the inspector's and one for
  // each of the five members of the family.
  static constexpr int32_t kMaxEscapePassports = 6;

  // Reads the file (again) and replaces every event. A file that does not
  // parse fails the load with the file and line named, and the events stay
  // as they were.
  static void load();
  // The same from a text; `fileName` names it in errors and problems.
  static void loadText(const std::string& text, const std::string& fileName = kPath);

  // The event; throws "<file>: Night event not found: <id>" when there is
  // none (the file as the last load named it).
  static night::EventPtr findEvent(const std::string& id);
  static bool hasEvent(const std::string& id);
  // The text findEvent throws for an id without an event, for a caller
  // that reports the id without throwing.
  static std::string eventNotFound(const std::string& id);
  // The id of every event, in file order (a replaced id where it first
  // stood).
  static std::vector<std::string> getAllEventIds();
  // The argument of every family command that begins with `word`
  // ("GivePaper", "End", "RenameSleepButton" ...), in file order, for the
  // checks of what the events name.
  static std::vector<std::string> getCommandArguments(const std::string& word);
  // The same with where each stands: "file:line: night event ID" (the
  // file as the last load named it), for errors about what it names.
  struct CommandPlace {
    std::string argument;
    std::string where;
  };
  static std::vector<CommandPlace> getCommandPlaces(const std::string& word);

  // What the last load found amiss, one line each with the file and line:
  // a step the night gives no meaning (a requirement, a document removal,
  // a wrong or right fact), a budget line without a name and a cost, a
  // scheduled or included event the file does not define, an event that
  // includes itself (directly or through others, so that applying it would
  // never end), a command the night does not know. The events are kept
  // all the same.
  static const std::vector<std::string>& getProblems();
  // The problems that would stop a night half-way (each also a problem): a
  // scheduled or included event the file does not define, a budget line
  // without a name and a cost, a condition that cannot be read, an Escape
  // whose count of passports is not a number from 0 to
  // kMaxEscapePassports. And, for the check at start-up, every event the
  // night applies by name that the file lacks: "file: Night event not
  // found: ID (the night applies it when ...)".
  static const std::vector<std::string>& getErrors();
  static std::vector<std::string> getMissingNamedEvents();

  // Forgets the events (for tests); the next query reads the file again.
  static void reset();

 private:
  static void loadIfNeeded();
};

}  // namespace data
