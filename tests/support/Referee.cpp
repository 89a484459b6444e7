#include "support/Referee.h"

#include <algorithm>
#include <cctype>

namespace referee {

namespace rulebook {

const std::string kHome = "Velmora";

// The kinds of document that carry a fact, and the kinds under each rule.
const std::vector<std::string> kPersonalPapers = {"Passport", "EntrySlip", "VisitPermit", "WorkCard",
                                                  "ResidentCard"};

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool foreigner(const Entrant& e) { return e.nation != kHome; }

const Fact* factOf(const Entrant& e, const std::string& kind, const std::string& fact) {
  const Paper* paper = e.paper(kind);
  return paper ? paper->get(fact) : nullptr;
}

bool always(const Day&) { return true; }

// The values of one fact on every document that has it.
std::vector<std::pair<std::string, const Fact*>> everywhere(const Entrant& e, const std::string& fact) {
  std::vector<std::pair<std::string, const Fact*>> out;
  for (const std::string& kind : kPersonalPapers) {
    if (const Fact* f = factOf(e, kind, fact)) out.emplace_back(kind + "/" + fact, f);
  }
  return out;
}

// ---- the basics: one person, one story, on every paper ----

bool noPassport(const Day&, const Entrant& e) { return e.paper("Passport") == nullptr; }
std::pair<std::string, std::string> askPassport(const Day&, const Entrant&) {
  return {"Booth/Counter", "Rules/RulePassportValid"};
}

// A name on a paper or the name said is not the person's.
bool otherName(const Day&, const Entrant& e) {
  for (const auto& [path, f] : everywhere(e, "Name")) {
    if (f->person && *f->person != e.person) return true;
  }
  const auto said = e.said.find("Name");
  return said != e.said.end() && said->second.person && *said->second.person != e.person;
}
std::pair<std::string, std::string> askName(const Day&, const Entrant& e) {
  for (const auto& [path, f] : everywhere(e, "Name")) {
    if (f->person && *f->person != e.person) return {path, "Speech/Name"};
  }
  return {"Passport/Name", "Speech/Name"};
}

// A photograph does not show the face in the window.
bool otherFace(const Day&, const Entrant& e) {
  for (const auto& [path, f] : everywhere(e, "Face")) {
    if (f->text != e.face) return true;
  }
  return false;
}
std::pair<std::string, std::string> askFace(const Day&, const Entrant& e) {
  for (const auto& [path, f] : everywhere(e, "Face")) {
    if (f->text != e.face) return {path, "Booth/Face"};
  }
  return {};
}

// Two papers with different dates of birth or document numbers.
bool disagree(const Entrant& e, const std::string& fact) {
  const auto all = everywhere(e, fact);
  for (const auto& [path, f] : all) {
    if (f->text != all.front().second->text) return true;
  }
  return false;
}
bool otherBirthDate(const Day&, const Entrant& e) { return disagree(e, "BirthDate"); }
bool otherIdNumber(const Day&, const Entrant& e) { return disagree(e, "IdNumber"); }

// The passport names another nation than the one it was issued for, or
// its seal is not the nation's.
bool wrongNation(const Day&, const Entrant& e) {
  const Fact* nation = factOf(e, "Passport", "Nation");
  const Fact* seal = factOf(e, "Passport", "Emblem");
  return (nation && nation->text != upper(e.nation)) || (seal && seal->text != "VALID");
}

// The passport's city is not one of the nation's issuing cities.
bool unknownCity(const Day& d, const Entrant& e) {
  const Fact* city = factOf(e, "Passport", "IssuingCity");
  if (!city) return false;
  const auto cities = d.issuingCities.find(e.nation);
  if (cities == d.issuingCities.end()) return true;
  return std::find(cities->second.begin(), cities->second.end(), city->text) == cities->second.end();
}

// What the entrant said about the visit is not what the entry slip says.
bool saidOtherwise(const Day&, const Entrant& e) {
  for (const char* fact : {"Purpose", "Duration"}) {
    const auto said = e.said.find(fact);
    const Fact* slip = factOf(e, "EntrySlip", fact);
    if (said != e.said.end() && slip && said->second.text != slip->text) return true;
  }
  return false;
}

// ---- the rule book ----

bool citizensOnly(const Day& d) { return d.hasRule("RuleCitizensOnly"); }
bool notACitizen(const Day&, const Entrant& e) { return foreigner(e); }
std::pair<std::string, std::string> askCitizen(const Day&, const Entrant&) {
  return {"Passport/Nation", "Rules/RuleCitizensOnly"};
}

bool passportValid(const Day& d) { return d.hasRule("RulePassportValid"); }
bool passportExpired(const Day& d, const Entrant& e) {
  const Fact* until = factOf(e, "Passport", "ExpirationDate");
  return until && until->day && *until->day < d.today;
}

bool entrySlip(const Day& d) { return d.hasRule("RuleEntrySlip"); }
bool noEntrySlip(const Day&, const Entrant& e) { return foreigner(e) && e.paper("EntrySlip") == nullptr; }
bool slipNotForToday(const Day& d, const Entrant& e) {
  const Fact* date = factOf(e, "EntrySlip", "UseDate");
  return foreigner(e) && date && date->day && *date->day != d.today;
}

bool residentCard(const Day& d) { return d.hasRule("RuleResidentCard"); }
bool noResidentCard(const Day&, const Entrant& e) {
  return !foreigner(e) && e.paper("ResidentCard") == nullptr;
}
bool residentCardExpired(const Day& d, const Entrant& e) {
  const Fact* until = factOf(e, "ResidentCard", "ExpirationDate");
  return until && until->day && *until->day < d.today;
}

bool workCard(const Day& d) { return d.hasRule("RuleWorkCard"); }
bool workerWithoutCard(const Day&, const Entrant& e) {
  return foreigner(e) && e.purpose == "work" && e.paper("WorkCard") == nullptr;
}

bool detainWanted(const Day& d) { return d.hasRule("RuleDetainWanted"); }
int32_t wantedIndex(const Day& d, const Entrant& e) {
  const auto found = std::find(d.wantedFaces.begin(), d.wantedFaces.end(), e.face);
  return found == d.wantedFaces.end() ? -1 : static_cast<int32_t>(found - d.wantedFaces.begin());
}
bool wanted(const Day& d, const Entrant& e) { return wantedIndex(d, e) >= 0; }
std::pair<std::string, std::string> askWanted(const Day& d, const Entrant& e) {
  return {"Bulletin/Criminal" + std::to_string(wantedIndex(d, e)), "Booth/Face"};
}

bool noDastrevians(const Day& d) { return d.hasRule("RuleNoDastrevians"); }
bool dastrevian(const Day&, const Entrant& e) { return e.nation == "Dastrevia"; }

std::pair<std::string, std::string> none(const Day&, const Entrant&) { return {}; }

}  // namespace rulebook

const char* toString(Decision decision) {
  switch (decision) {
    case Decision::NONE:
      return "none";
    case Decision::APPROVE:
      return "approve";
    case Decision::DENY:
      return "deny";
    case Decision::DETAIN:
      return "detain";
  }
  return "?";
}

std::optional<std::string> nationKeptFor(const std::string& confiscationId) {
  if (confiscationId == "Yelvaria" || confiscationId == "Dastrevia") return confiscationId;
  if (confiscationId == "Citizens") return rulebook::kHome;
  return std::nullopt;
}

const Fact* Paper::get(const std::string& fact) const {
  const auto found = facts.find(fact);
  return found == facts.end() ? nullptr : &found->second;
}

const Paper* Entrant::paper(const std::string& kind) const {
  const auto found = papers.find(kind);
  return found == papers.end() ? nullptr : &found->second;
}

const std::vector<Rule>& rules() {
  using namespace rulebook;
  static const std::vector<Rule> table = {
      // Every day: the papers are the person's and agree with each other.
      {"Passport", "Every entrant shows a passport.", always, noPassport, Decision::DENY, askPassport},
      {"SameName", "Every paper, and the entrant, give the same name.", always, otherName, Decision::DENY,
       askName},
      {"SameFace", "The photographs show the face in the window.", always, otherFace, Decision::DENY,
       askFace},
      {"SameBirthDate", "The papers give one date of birth.", always, otherBirthDate, Decision::DENY, none},
      {"SameIdNumber", "The papers give one document number.", always, otherIdNumber, Decision::DENY, none},
      {"PassportNation", "The passport is the nation's own, with its seal.", always, wrongNation,
       Decision::DENY, none},
      {"IssuingCity", "The passport comes from one of the nation's issuing cities.", always, unknownCity,
       Decision::DENY, none},
      {"SaidAsWritten", "The entrant says what the entry slip says.", always, saidOtherwise, Decision::DENY,
       none},
      // The rule book, day by day.
      {"RuleCitizensOnly", "Only citizens of Velmora may enter.", citizensOnly, notACitizen, Decision::DENY,
       askCitizen},
      {"RulePassportValid", "Every entrant must show a valid passport.", passportValid, passportExpired,
       Decision::DENY, none},
      {"RuleEntrySlip", "Foreigners must show an entry slip.", entrySlip, noEntrySlip, Decision::DENY, none},
      {"RuleEntrySlip", "The entry slip is dated for the day of entry.", entrySlip, slipNotForToday,
       Decision::DENY, none},
      {"RuleResidentCard", "Citizens of Velmora must show a resident card.", residentCard, noResidentCard,
       Decision::DENY, none},
      {"RuleResidentCard", "The resident card has not expired.", residentCard, residentCardExpired,
       Decision::DENY, none},
      {"RuleWorkCard", "Foreign workers must show a work card.", workCard, workerWithoutCard, Decision::DENY,
       none},
      {"RuleNoDastrevians", "No citizen of Dastrevia may enter today.", noDastrevians, dastrevian,
       Decision::DENY, none},
      {"RuleDetainWanted", "Detain the wanted persons shown on the bulletin.", detainWanted, wanted,
       Decision::DETAIN, askWanted},
  };
  return table;
}

Verdict verdict(const Day& day, const Entrant& entrant) {
  Verdict v;
  if (entrant.special) {
    v.decision = Decision::NONE;
    return v;
  }
  v.keepPassport =
      day.keepPassportsOf && *day.keepPassportsOf == entrant.nation && entrant.paper("Passport") != nullptr;
  for (const Rule& rule : rules()) {
    if (!rule.inForce(day) || !rule.broken(day, entrant)) continue;
    v.reasons.push_back(rule.id);
    const auto asked = rule.question(day, entrant);
    if (!asked.first.empty()) v.questions.push_back(asked);
    if (rule.outcome == Decision::DETAIN) {
      v.decision = Decision::DETAIN;
    } else if (v.decision != Decision::DETAIN) {
      v.decision = Decision::DENY;
    }
  }
  return v;
}

}  // namespace referee
