#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The referee: what a careful inspector decides for one entrant, worked out
// from our story's rules as written (content/STORY.md, the rule book's and
// the bulletins' texts), independently of the rules engine.
//
// It never asks the engine which fact is wrong, which fault an entrant was
// given or what the facts file's groups say. It is handed what the
// inspector can see: the day's rule book, bulletin and clock (`Day`), the
// person in the window, what they said and the documents on the counter as
// printed (`Entrant`), and it states every rule of the story as a plain
// predicate over those (`rules()`, one row per rule id). The whole-day
// driver (tests/support/DayDriver.h) fills both from a running booth.
//
//   referee::Verdict v = referee::verdict(day, entrant);
//   v.decision      APPROVE, DENY, DETAIN, or NONE for someone who leaves
//                   before any stamp (the commandant, the guard)
//   v.keepPassport  the passport goes into the filer envelope
//   v.reasons       the ids of the rules broken, in table order
//   v.questions     pairs of facts a player would point at to ask about
//                   what does not agree (hidden papers, the wanted face)
//   v.takePrints    the fingerprints are to be taken before deciding
//
// A new day of the story that brings a new rule adds one row to the table
// in Referee.cpp and, when the rule reads a document or fact the entrant
// does not carry yet, that field to `Entrant` and to the driver.
namespace referee {

enum class Decision { NONE, APPROVE, DENY, DETAIN };

const char* toString(Decision decision);

// One printed fact as the inspector reads it. Dates are whole days on one
// running count (the same count as `Day::today`); names are "First Last"
// whatever the document's layout.
struct Fact {
  std::string text;
  std::optional<int64_t> day;
  std::optional<std::string> person;
  // A fact of several dates, one a line (the vaccinations), on the same
  // count.
  std::vector<int64_t> days;
};

// A document lying on the counter, by its fact ids ("Name", "UseDate" ...).
struct Paper {
  std::map<std::string, Fact> facts;
  const Fact* get(const std::string& fact) const;
};

// What the inspector has of the day.
struct Day {
  int32_t id = 0;
  // The clock's date.
  int64_t today = 0;
  // The rule ids in the rule book today.
  std::set<std::string> rules;
  // The nation whose passports go into the filer today, if any.
  std::optional<std::string> keepPassportsOf;
  // The faces on the bulletin's page of wanted persons, in page order
  // (face recipes).
  std::vector<std::string> wantedFaces;
  // The rule book's regions page: each nation's issuing cities.
  std::map<std::string, std::vector<std::string>> issuingCities;
  // The rule book's districts page: the districts of Velmora.
  std::vector<std::string> districts;

  bool hasRule(const std::string& id) const { return rules.count(id) > 0; }
};

// One entrant as the inspector meets them.
struct Entrant {
  std::string id;
  // Comes to give orders or to chat and leaves before any stamp.
  bool special = false;
  // Who they are: nation, purpose, "First Last", the face in the window.
  std::string nation;
  // The nation whose cover the passport on the counter wears (each
  // nation's passport has its own); empty without a passport.
  std::string cover;
  std::string purpose;
  std::string person;
  std::string face;
  // What they said at the window, by fact id ("Name", "Purpose",
  // "Duration"); only what was said.
  std::map<std::string, Fact> said;
  // The documents on the counter by kind ("Passport", "EntrySlip" ...);
  // a document kept back is not there. A photograph's fact is the recipe
  // of the face it shows; the search photograph ("Photo") has the sex of
  // the body it shows as its "Gender".
  std::map<std::string, Paper> papers;
  // What the booth's scale shows ("71kg"); empty when nobody read it.
  std::string weight;
  // What the height chart on the wall behind the entrant shows ("171cm");
  // empty when nobody read it.
  std::string height;

  const Paper* paper(const std::string& kind) const;
};

struct Verdict {
  Decision decision = Decision::APPROVE;
  bool keepPassport = false;
  std::vector<std::string> reasons;
  // The rows of rules() that were broken, in table order.
  std::vector<size_t> rows;
  // Each check broken (see Rule::checks): its row and its name.
  std::vector<std::pair<size_t, std::string>> checks;
  std::vector<std::pair<std::string, std::string>> questions;
  // The prints are to be taken (a refuge decree's thumbprint is held
  // against them) and are not on the desk yet.
  bool takePrints = false;
};

// One rule of the story. `inForce` reads the day's rule book; `broken`
// reads the entrant and the day; `outcome` is what breaking it calls for.
struct Rule {
  const char* id;
  // The rule in plain words, for failure messages.
  const char* text;
  bool (*inForce)(const Day& day);
  // For a rule of one check: whether the entrant breaks it.
  bool (*broken)(const Day& day, const Entrant& entrant);
  Decision outcome;
  // What a player points at when it is broken (may be empty).
  std::pair<std::string, std::string> (*question)(const Day& day, const Entrant& entrant);
  // Every check the rule states, each the thing the inspector holds
  // against the rule: a document's field ("WorkCard/Emblem"), what was
  // said ("Speech/Name") or a document on the counter ("EntrySlip").
  std::vector<std::string> checks;
  // For a rule of several checks: those the entrant breaks.
  std::vector<std::string> (*brokenChecks)(const Day& day, const Entrant& entrant) = nullptr;

  // The checks the entrant breaks; none when the rule holds.
  std::vector<std::string> breaches(const Day& day, const Entrant& entrant) const;
};

// The nation whose passports a confiscation id of the day table keeps
// ("Yelvaria", "Dastrevia", and "Citizens" for Velmora); none for another id.
std::optional<std::string> nationKeptFor(const std::string& confiscationId);

// The table, in the order its rows are checked.
const std::vector<Rule>& rules();

// What a careful inspector does: NONE for a special visitor; DETAIN when a
// DETAIN rule is broken; DENY when another rule is broken; APPROVE
// otherwise. The passport is kept when it wears the cover of the nation
// the day's confiscation page names ("the cover decides", whatever nation
// its page prints), whatever the decision.
Verdict verdict(const Day& day, const Entrant& entrant);

}  // namespace referee
