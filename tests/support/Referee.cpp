#include "support/Referee.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace referee {

namespace rulebook {

const std::string kHome = "Velmora";

// The kinds of document that carry a fact, and the kinds under each rule.
const std::vector<std::string> kPersonalPapers = {"Passport",    "EntrySlip",    "VisitPermit",
                                                  "WorkCard",    "ResidentCard", "HealthCert",
                                                  "EnvoyLetter", "RefugeDecree"};
// The papers that carry the seal of an office or a nation besides the
// passport (whose seal goes with its nation).
const std::vector<std::string> kSealedPapers = {"EntrySlip", "VisitPermit", "WorkCard", "EnvoyLetter",
                                                "RefugeDecree"};
// Three years, in days: how long a grey-fever vaccination holds.
constexpr int64_t kVaccineDays = 3 * 365;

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

// The fingerprints taken at the counter are the ones the record on file
// holds for the passport's name.
bool printsOnRecord(const Entrant& e) {
  const Fact* taken = factOf(e, "Fingerprints", "Fingerprints");
  const Fact* record = factOf(e, "IdentityRecord", "Fingerprints");
  return taken && record && taken->text == record->text;
}

// The names on the papers and the name said that are not the person's. A
// passport in another name of the same person (a married name, an old
// spelling) is no fault once the prints match the record.
std::vector<std::string> otherNames(const Day&, const Entrant& e) {
  std::vector<std::string> out;
  for (const auto& [path, f] : everywhere(e, "Name")) {
    if (path == "Passport/Name" && printsOnRecord(e)) continue;
    if (f->person && *f->person != e.person) out.push_back(path);
  }
  const auto said = e.said.find("Name");
  if (said != e.said.end() && said->second.person && *said->second.person != e.person) {
    out.emplace_back("Speech/Name");
  }
  return out;
}
std::pair<std::string, std::string> askName(const Day&, const Entrant& e) {
  for (const auto& [path, f] : everywhere(e, "Name")) {
    if (path == "Passport/Name" && printsOnRecord(e)) continue;
    if (f->person && *f->person != e.person) return {path, "Speech/Name"};
  }
  return {"Passport/Name", "Speech/Name"};
}

// The photographs that do not show the face in the window.
std::vector<std::string> otherFaces(const Day&, const Entrant& e) {
  std::vector<std::string> out;
  for (const auto& [path, f] : everywhere(e, "Face")) {
    if (f->text != e.face) out.push_back(path);
  }
  return out;
}
std::pair<std::string, std::string> askFace(const Day&, const Entrant& e) {
  for (const auto& [path, f] : everywhere(e, "Face")) {
    if (f->text != e.face) return {path, "Booth/Face"};
  }
  return {};
}

// The passport's sex is not the one the person in the window shows; the
// search photograph, which shows the body, settles a face that only
// seems the other.
bool otherSex(const Day&, const Entrant& e) {
  const Fact* passport = factOf(e, "Passport", "Gender");
  if (!passport) return false;
  if (const Fact* photo = factOf(e, "Photo", "Gender")) return photo->text != passport->text;
  return e.face.substr(0, 1) != passport->text;
}
std::pair<std::string, std::string> askSex(const Day&, const Entrant&) {
  return {"Passport/Gender", "Booth/Face"};
}

// The papers whose date of birth or document number is not the one the
// passport gives (or, with no passport on the counter, the first paper).
std::vector<std::string> disagreeing(const Entrant& e, const std::string& fact) {
  std::vector<std::string> out;
  const auto all = everywhere(e, fact);
  for (const auto& [path, f] : all) {
    if (f->text != all.front().second->text) out.push_back(path);
  }
  return out;
}
std::vector<std::string> otherBirthDates(const Day&, const Entrant& e) { return disagreeing(e, "BirthDate"); }
std::vector<std::string> otherIdNumbers(const Day&, const Entrant& e) { return disagreeing(e, "IdNumber"); }

// The passport names another nation than the one it was issued for; or
// it names the right one, and its seal is not the nation's.
std::vector<std::string> wrongNation(const Day&, const Entrant& e) {
  const Fact* nation = factOf(e, "Passport", "Nation");
  const Fact* seal = factOf(e, "Passport", "Emblem");
  if (nation && nation->text != upper(e.nation)) return {"Passport/Nation"};
  if (seal && seal->text != "VALID") return {"Passport/Emblem"};
  return {};
}

// The passport's city is not one of the nation's issuing cities.
bool unknownCity(const Day& d, const Entrant& e) {
  const Fact* city = factOf(e, "Passport", "IssuingCity");
  if (!city) return false;
  const auto cities = d.issuingCities.find(e.nation);
  if (cities == d.issuingCities.end()) return true;
  return std::find(cities->second.begin(), cities->second.end(), city->text) == cities->second.end();
}

// The entries of the entry slip and the visit permit that are not what the
// entrant said about the visit.
std::vector<std::string> saidOtherwise(const Day&, const Entrant& e) {
  std::vector<std::string> out;
  for (const char* kind : {"EntrySlip", "VisitPermit"}) {
    for (const char* fact : {"Purpose", "Duration"}) {
      const auto said = e.said.find(fact);
      const Fact* paper = factOf(e, kind, fact);
      if (said != e.said.end() && paper && said->second.text != paper->text) {
        out.push_back(std::string(kind) + "/" + fact);
      }
    }
  }
  return out;
}

// The seals on the papers that are not the true ones (the rule book shows
// them).
std::vector<std::string> falseSeals(const Day&, const Entrant& e) {
  std::vector<std::string> out;
  for (const std::string& kind : kSealedPapers) {
    const Fact* seal = factOf(e, kind, "Emblem");
    if (seal && seal->text != "VALID") out.push_back(kind + "/Emblem");
  }
  return out;
}

// The resident card's or the refuge decree's weight, where the scale does
// not show it.
std::vector<std::string> otherWeights(const Day&, const Entrant& e) {
  std::vector<std::string> out;
  if (e.weight.empty()) return out;
  for (const char* kind : {"ResidentCard", "RefugeDecree"}) {
    const Fact* weight = factOf(e, kind, "Weight");
    if (weight && weight->text != e.weight) out.push_back(std::string(kind) + "/Weight");
  }
  return out;
}

// The resident card's or the refuge decree's height, where the chart on
// the wall behind the entrant does not show it.
std::vector<std::string> otherHeights(const Day&, const Entrant& e) {
  std::vector<std::string> out;
  if (e.height.empty()) return out;
  for (const char* kind : {"ResidentCard", "RefugeDecree"}) {
    const Fact* height = factOf(e, kind, "Height");
    if (height && height->text != e.height) out.push_back(std::string(kind) + "/Height");
  }
  return out;
}
std::pair<std::string, std::string> askHeight(const Day&, const Entrant& e) {
  for (const char* kind : {"ResidentCard", "RefugeDecree"}) {
    const Fact* height = factOf(e, kind, "Height");
    if (height && height->text != e.height) return {"Booth/Height", std::string(kind) + "/Height"};
  }
  return {};
}

// The scale against the paper it disagrees with: the bulletin of the
// search says to search them, and asking brings the search's button.
std::pair<std::string, std::string> askWeight(const Day&, const Entrant& e) {
  for (const char* kind : {"ResidentCard", "RefugeDecree"}) {
    const Fact* weight = factOf(e, kind, "Weight");
    if (weight && weight->text != e.weight) return {"Booth/Weight", std::string(kind) + "/Weight"};
  }
  return {};
}

// A day of the running count (whole Julian days) as year, month (1-12)
// and day, and back.
struct Civil {
  int64_t year;
  int64_t month;
  int64_t day;
};
Civil civilOf(int64_t jdn) {
  const int64_t a = jdn + 32044;
  const int64_t b = (4 * a + 3) / 146097;
  const int64_t c = a - 146097 * b / 4;
  const int64_t d = (4 * c + 3) / 1461;
  const int64_t e = c - 1461 * d / 4;
  const int64_t m = (5 * e + 2) / 153;
  return {100 * b + d - 4800 + m / 10, m + 3 - 12 * (m / 10), e - (153 * m + 2) / 5 + 1};
}
int64_t dayOf(const Civil& date) {
  const int64_t a = (14 - date.month) / 12;
  const int64_t y = date.year + 4800 - a;
  const int64_t m = date.month + 12 * a - 3;
  return date.day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

// The last day of a stay of so many months from today: the same day of
// the month that many months on (the month's last day when it is shorter),
// and a part of a month as thirty days to the month.
int64_t stayEnds(int64_t today, double months) {
  const auto whole = static_cast<int64_t>(months);
  Civil date = civilOf(today);
  const int64_t index = date.year * 12 + (date.month - 1) + whole;
  const Civil first{index / 12, index % 12 + 1, 1};
  const int64_t next = (index + 1);
  const int64_t length = dayOf(Civil{next / 12, next % 12 + 1, 1}) - dayOf(first);
  date = Civil{first.year, first.month, std::min(date.day, length)};
  return dayOf(date) + static_cast<int64_t>((months - static_cast<double>(whole)) * 30);
}

bool expiredPaper(const Day& d, const Entrant& e, const char* kind) {
  const Fact* until = factOf(e, kind, "ExpirationDate");
  return until && until->day && *until->day < d.today;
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

// The work on the work card ends before the stay is over: the stay the
// entry slip gives, else the one the entrant said (the DOCUMENTS page).
bool workEndsBeforeStay(const Day& d, const Entrant& e) {
  const Fact* end = factOf(e, "WorkCard", "WorkEndDate");
  if (!end || !end->day) return false;
  const Fact* stay = factOf(e, "EntrySlip", "Duration");
  const auto said = e.said.find("Duration");
  if (!stay && said != e.said.end()) stay = &said->second;
  if (!stay) return false;
  char* rest = nullptr;
  const double months = std::strtod(stay->text.c_str(), &rest);
  if (rest == stay->text.c_str()) return false;
  return *end->day < stayEnds(d.today, months);
}

// The resident card names a district that is not on the rule book's list.
bool unknownDistrict(const Day& d, const Entrant& e) {
  const Fact* district = factOf(e, "ResidentCard", "District");
  return district && std::find(d.districts.begin(), d.districts.end(), district->text) == d.districts.end();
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

bool visitPermit(const Day& d) { return d.hasRule("RuleVisitPermit"); }
bool visitorWithoutPermit(const Day&, const Entrant& e) {
  return foreigner(e) && e.purpose == "visit" && e.paper("VisitPermit") == nullptr;
}
std::pair<std::string, std::string> askPermit(const Day&, const Entrant&) {
  return {"Booth/Counter", "Rules/RuleVisitPermit"};
}
bool permitExpired(const Day& d, const Entrant& e) { return expiredPaper(d, e, "VisitPermit"); }

bool health(const Day& d) { return d.hasRule("RuleHealth"); }
bool noHealthCert(const Day&, const Entrant& e) { return e.paper("HealthCert") == nullptr; }
std::pair<std::string, std::string> askHealthCert(const Day&, const Entrant&) {
  return {"Booth/Counter", "Rules/RuleHealth"};
}
bool noGreyFeverVaccine(const Day&, const Entrant& e) {
  const Fact* drugs = factOf(e, "HealthCert", "VaccineDrugs");
  return drugs && drugs->text.find("POLIO") == std::string::npos;
}
bool vaccineTooOld(const Day& d, const Entrant& e) {
  const Fact* dates = factOf(e, "HealthCert", "VaccineDates");
  if (!dates) return false;
  for (const int64_t day : dates->days) {
    if (day < d.today - kVaccineDays) return true;
  }
  return false;
}

bool envoy(const Day& d) { return d.hasRule("RuleEnvoy"); }
bool envoyWithoutLetter(const Day&, const Entrant& e) {
  return e.purpose == "diplomat" && e.paper("EnvoyLetter") == nullptr;
}
std::pair<std::string, std::string> askLetter(const Day&, const Entrant&) {
  return {"Booth/Counter", "Rules/RuleEnvoy"};
}
bool notAccreditedHere(const Day&, const Entrant& e) {
  const Fact* access = factOf(e, "EnvoyLetter", "AccessNations");
  return access && access->text.find(upper(kHome)) == std::string::npos;
}
bool letterExpired(const Day& d, const Entrant& e) { return expiredPaper(d, e, "EnvoyLetter"); }

bool refuge(const Day& d) { return d.hasRule("RuleRefuge"); }
bool seekerWithoutDecree(const Day&, const Entrant& e) {
  return e.purpose == "asylum" && e.paper("RefugeDecree") == nullptr;
}
std::pair<std::string, std::string> askDecree(const Day&, const Entrant&) {
  return {"Booth/Counter", "Rules/RuleRefuge"};
}
bool decreeExpired(const Day& d, const Entrant& e) { return expiredPaper(d, e, "RefugeDecree"); }
// The decree's thumbprint (the first finger) is not the thumb of the prints
// taken at the counter.
bool otherThumb(const Day&, const Entrant& e) {
  const Fact* thumb = factOf(e, "RefugeDecree", "Thumbprint");
  const Fact* taken = factOf(e, "Fingerprints", "Fingerprints");
  return thumb && taken && thumb->text.substr(0, 1) != taken->text.substr(0, 1);
}
std::pair<std::string, std::string> askThumb(const Day&, const Entrant&) {
  return {"RefugeDecree/Thumbprint", "Fingerprints/Fingerprints"};
}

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

std::vector<std::string> Rule::breaches(const Day& day, const Entrant& entrant) const {
  if (brokenChecks) return brokenChecks(day, entrant);
  if (broken && broken(day, entrant)) return {checks.front()};
  return {};
}

const std::vector<Rule>& rules() {
  using namespace rulebook;
  static const std::vector<Rule> table = {
      // Every day: the papers are the person's and agree with each other.
      {"Passport",
       "Every entrant shows a passport.",
       always,
       noPassport,
       Decision::DENY,
       askPassport,
       {"Passport"}},
      {"SameName",
       "Every paper, and the entrant, give the same name.",
       always,
       nullptr,
       Decision::DENY,
       askName,
       {"Passport/Name", "EntrySlip/Name", "VisitPermit/Name", "WorkCard/Name", "ResidentCard/Name",
        "HealthCert/Name", "EnvoyLetter/Name", "RefugeDecree/Name", "Speech/Name"},
       otherNames},
      {"SameFace",
       "The photographs show the face in the window.",
       always,
       nullptr,
       Decision::DENY,
       askFace,
       {"Passport/Face", "ResidentCard/Face", "RefugeDecree/Face"},
       otherFaces},
      {"SameSex",
       "The passport gives the sex the entrant shows, or the search photograph shows.",
       always,
       otherSex,
       Decision::DENY,
       askSex,
       {"Passport/Gender"}},
      {"SameBirthDate",
       "The papers give one date of birth.",
       always,
       nullptr,
       Decision::DENY,
       none,
       {"ResidentCard/BirthDate"},
       otherBirthDates},
      {"SameIdNumber",
       "The papers give one document number.",
       always,
       nullptr,
       Decision::DENY,
       none,
       {"EntrySlip/IdNumber", "VisitPermit/IdNumber", "HealthCert/IdNumber", "EnvoyLetter/IdNumber",
        "RefugeDecree/IdNumber"},
       otherIdNumbers},
      {"PassportNation",
       "The passport is the nation's own, with its seal.",
       always,
       nullptr,
       Decision::DENY,
       none,
       {"Passport/Nation", "Passport/Emblem"},
       wrongNation},
      {"IssuingCity",
       "The passport comes from one of the nation's issuing cities.",
       always,
       unknownCity,
       Decision::DENY,
       none,
       {"Passport/IssuingCity"}},
      {"SaidAsWritten",
       "The entrant says what the entry slip and the permit say.",
       always,
       nullptr,
       Decision::DENY,
       none,
       {"EntrySlip/Purpose", "EntrySlip/Duration", "VisitPermit/Purpose", "VisitPermit/Duration"},
       saidOtherwise},
      {"TrueSeals",
       "Every seal on the papers is a true one.",
       always,
       nullptr,
       Decision::DENY,
       none,
       {"EntrySlip/Emblem", "VisitPermit/Emblem", "WorkCard/Emblem", "EnvoyLetter/Emblem",
        "RefugeDecree/Emblem"},
       falseSeals},
      {"SameWeight",
       "The scale shows the weight on the card or the decree.",
       always,
       nullptr,
       Decision::DENY,
       askWeight,
       {"ResidentCard/Weight", "RefugeDecree/Weight"},
       otherWeights},
      {"SameHeight",
       "The chart behind the entrant shows the height on the card or the decree.",
       always,
       nullptr,
       Decision::DENY,
       askHeight,
       {"ResidentCard/Height", "RefugeDecree/Height"},
       otherHeights},
      // The rule book, day by day.
      {"RuleCitizensOnly",
       "Only citizens of Velmora may enter.",
       citizensOnly,
       notACitizen,
       Decision::DENY,
       askCitizen,
       {"Passport/Nation"}},
      {"RulePassportValid",
       "Every entrant must show a valid passport.",
       passportValid,
       passportExpired,
       Decision::DENY,
       none,
       {"Passport/ExpirationDate"}},
      {"RuleEntrySlip",
       "Foreigners must show an entry slip.",
       entrySlip,
       noEntrySlip,
       Decision::DENY,
       none,
       {"EntrySlip"}},
      {"RuleEntrySlip",
       "The entry slip is dated for the day of entry.",
       entrySlip,
       slipNotForToday,
       Decision::DENY,
       none,
       {"EntrySlip/UseDate"}},
      {"RuleResidentCard",
       "Citizens of Velmora must show a resident card.",
       residentCard,
       noResidentCard,
       Decision::DENY,
       none,
       {"ResidentCard"}},
      {"RuleResidentCard",
       "The resident card has not expired.",
       residentCard,
       residentCardExpired,
       Decision::DENY,
       none,
       {"ResidentCard/ExpirationDate"}},
      {"RuleResidentCard",
       "A resident card names one of the districts of Velmora.",
       residentCard,
       unknownDistrict,
       Decision::DENY,
       none,
       {"ResidentCard/District"}},
      {"RuleWorkCard",
       "Foreign workers must show a work card.",
       workCard,
       workerWithoutCard,
       Decision::DENY,
       none,
       {"WorkCard"}},
      {"RuleWorkCard",
       "The work may not end before the stay.",
       workCard,
       workEndsBeforeStay,
       Decision::DENY,
       none,
       {"WorkCard/WorkEndDate"}},
      {"RuleNoDastrevians",
       "No citizen of Dastrevia may enter.",
       noDastrevians,
       dastrevian,
       Decision::DENY,
       none,
       {"Passport/Nation"}},
      {"RuleVisitPermit",
       "Visitors must show a visit permit.",
       visitPermit,
       visitorWithoutPermit,
       Decision::DENY,
       askPermit,
       {"VisitPermit"}},
      {"RuleVisitPermit",
       "The visit permit has not expired.",
       visitPermit,
       permitExpired,
       Decision::DENY,
       none,
       {"VisitPermit/ExpirationDate"}},
      {"RuleHealth",
       "Every entrant must show a health certificate.",
       health,
       noHealthCert,
       Decision::DENY,
       askHealthCert,
       {"HealthCert"}},
      {"RuleHealth",
       "The certificate shows a grey-fever vaccination.",
       health,
       noGreyFeverVaccine,
       Decision::DENY,
       none,
       {"HealthCert/VaccineDrugs"}},
      {"RuleHealth",
       "No vaccination is older than three years.",
       health,
       vaccineTooOld,
       Decision::DENY,
       none,
       {"HealthCert/VaccineDates"}},
      {"RuleEnvoy",
       "Envoys must show a letter of accreditation.",
       envoy,
       envoyWithoutLetter,
       Decision::DENY,
       askLetter,
       {"EnvoyLetter"}},
      {"RuleEnvoy",
       "The letter names Velmora.",
       envoy,
       notAccreditedHere,
       Decision::DENY,
       none,
       {"EnvoyLetter/AccessNations"}},
      {"RuleEnvoy",
       "The letter has not expired.",
       envoy,
       letterExpired,
       Decision::DENY,
       none,
       {"EnvoyLetter/ExpirationDate"}},
      {"RuleRefuge",
       "Refuge seekers must show a refuge decree.",
       refuge,
       seekerWithoutDecree,
       Decision::DENY,
       askDecree,
       {"RefugeDecree"}},
      {"RuleRefuge",
       "The decree has not expired.",
       refuge,
       decreeExpired,
       Decision::DENY,
       none,
       {"RefugeDecree/ExpirationDate"}},
      {"RuleRefuge",
       "The decree's thumbprint is the entrant's.",
       refuge,
       otherThumb,
       Decision::DENY,
       askThumb,
       {"RefugeDecree/Thumbprint"}},
      {"RuleDetainWanted",
       "Detain the wanted persons shown on the bulletin.",
       detainWanted,
       wanted,
       Decision::DETAIN,
       askWanted,
       {"Booth/Face"}},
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
      day.keepPassportsOf && *day.keepPassportsOf == entrant.cover && entrant.paper("Passport") != nullptr;
  // The refuge page: the decree's thumbprint is held against the prints.
  v.takePrints = day.hasRule("RuleRefuge") &&
                 rulebook::factOf(entrant, "RefugeDecree", "Thumbprint") != nullptr &&
                 entrant.paper("Fingerprints") == nullptr;
  const std::vector<Rule>& table = rules();
  for (size_t row = 0; row < table.size(); ++row) {
    const Rule& rule = table[row];
    if (!rule.inForce(day)) continue;
    const std::vector<std::string> broken = rule.breaches(day, entrant);
    if (broken.empty()) continue;
    v.reasons.push_back(rule.id);
    v.rows.push_back(row);
    for (const std::string& check : broken) v.checks.emplace_back(row, check);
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
