#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calendar/Gregorian.h"
#include "core/StringUtil.h"
#include "data/Facts.h"
#include "data/Feature.h"
#include "data/WorldDef.h"
#include "entrants/Criminal.h"
#include "entrants/Day.h"
#include "entrants/Traveler.h"
#include "facts/FactValue.h"
#include "persistence/stash/StashedEngine.h"
#include "rules/Env.h"
#include "rules/engine/BoothEngine.h"
#include "support/Referee.h"

// Plays a working day on the visit engine without a window, the way the
// booth does: it binds every callback, keeps the desk as the engine
// announces it, sends each visit's events in order, stamps, files and hands
// documents back, and empties the timed queue with applyNextQuedOp(0) (the
// engine runs in fast mode). Tests and the visits benchmark use it.
//
// What to do with each entrant is the referee's word (support/Referee.h),
// never the engine's: the driver reads the desk as the inspector sees it
// (the person in the window, what they said, the documents on the counter,
// the rule book and the bulletin), asks about what the referee finds
// wrong, reads the desk again and acts on the referee's verdict.
class DayDriver : private booth::EngineListener {
 public:
  // How the inspector handles one entrant.
  enum class Play {
    // As the referee says: approve, deny (with the reason stamp), or
    // detain; the passport into the filer when the day's rule asks.
    CORRECT,
    // The opposite decision (a planted mistake), otherwise correct: deny
    // for approve, approve for deny or detain.
    WRONG_DECISION,
    // Correct, but the passport goes into the filer although no rule asks
    // (on a filer day) or stays out although the rule asks.
    WRONG_CONFISCATION,
    // Correct, but a denial without the reason stamp.
    NO_REASON,
  };

  // What one visit came to.
  struct Visit {
    std::string travelerId;
    Play play = Play::CORRECT;
    // What the referee said before any question, and after the questions
    // were asked, with the entrant as the inspector then read them.
    referee::Verdict firstVerdict;
    referee::Verdict verdict;
    referee::Entrant entrant;
    // A decision stamp went onto one of the entrant's documents.
    bool stamped = false;
    // The engine's own view, for information only: it decides nothing.
    bool hadErrors = false;
    bool approved = false;
    bool forceDeny = false;
    // The entrant held a passport during the visit.
    bool hadPassport = false;
    bool special = false;
    bool detained = false;
    bool citation = false;
    std::vector<std::string> said;
  };

  explicit DayDriver(std::shared_ptr<Day> day);
  // The day resumed from a snapshot of its engine (the day itself restored
  // from its own snapshot first), as the booth resumes it: the documents
  // that stayed come back onto the desk.
  DayDriver(std::shared_ptr<Day> day, const stash::StashedEngine& resumeFrom);

  // One whole visit, from EMPTY_START to PROCESSING_FINISH and an empty
  // queue.
  Visit playVisit(Play play);
  // `count` visits, each played as `choose` says for its position.
  std::vector<Visit> playVisits(int32_t count, const std::function<Play(int32_t index)>& choose);

  booth::BoothEngine& engine() { return *engine_; }
  // Questions asked of every entrant besides the referee's, as inspect
  // mode puts them (two facts), before the referee reads the desk: a test
  // of what entrants answer. A question about facts that nothing made
  // wrong brings no answer.
  std::vector<std::pair<std::string, std::string>> alsoAsk;
  // What the inspector does once the decision is stamped, before anything
  // goes back (the powder of a special visit shaken onto a paper, say);
  // nothing when unset.
  std::function<void(booth::BoothEngine&)> beforeHandingBack;
  // Told of every line as it is said (the inspector's with "@" in front),
  // while the desk is as the line finds it; nothing when unset.
  std::function<void(const std::string& line)> eachLine;
  // The ids with index of the documents on the desk, in order of arrival.
  const std::vector<std::string>& desk() const { return desk_; }
  // Every line said today, the inspector's with "@" in front.
  const std::vector<std::string>& lines() const { return lines_; }

  // The day as the referee reads it: the rule book, the clock, the
  // bulletin's wanted faces and the confiscation.
  referee::Day refereeDay() const { return refereeDayOf(*day_); }
  static referee::Day refereeDayOf(const Day& day);
  // The current entrant as the inspector sees them.
  referee::Entrant readEntrant() const { return readEntrantOf(*engine_, desk_); }
  // The same for any engine, with the ids with index of the documents on
  // the counter (a tool other than this driver keeps its own desk).
  static referee::Entrant readEntrantOf(const booth::BoothEngine& engine,
                                        const std::vector<std::string>& desk);
  // Dates printed one a line as "yy.mm.dd" (the settings' first short
  // form), as the referee counts days.
  static std::vector<int64_t> shortDates(const std::string& text) {
    std::vector<int64_t> days;
    for (const std::string& line : StringUtil::split(text, "\n")) {
      const std::vector<std::string> parts = StringUtil::split(line, ".");
      if (parts.size() != 3) continue;
      altdate::Gregorian date;
      date.set(false, nullptr, 1900 + std::stoi(parts[0]), std::stoi(parts[1]) - 1, std::stoi(parts[2]));
      days.push_back(dayNumber(date));
    }
    return days;
  }
  // A date as the referee counts days: whole calendar days.
  static int64_t dayNumber(const altdate::Gregorian& date) {
    return static_cast<int64_t>(std::floor(date.get_value() + 0.5));
  }

 private:
  void drain();
  // What the engine tells: the lines said, the documents on the counter.
  void engine_onSpeak(const std::string& text, bool fromInspector) override {
    lines_.push_back(fromInspector ? "@" + text : text);
    if (eachLine) eachLine(lines_.back());
  }
  void engine_onReriviAdded(const std::vector<booth::EnginePaperPtr>& records) override {
    for (const auto& r : records) desk_.push_back(r->idWithIndex);
  }
  void engine_onPaperRemoved(const std::string& idWithIndex) override {
    desk_.erase(std::remove(desk_.begin(), desk_.end(), idWithIndex), desk_.end());
  }

  std::shared_ptr<Day> day_;
  std::unique_ptr<booth::BoothEngine> engine_;
  std::vector<std::string> desk_;
  std::vector<std::string> lines_;
  // The referee's day, read at the first visit.
  std::optional<referee::Day> today_;
};

inline DayDriver::DayDriver(std::shared_ptr<Day> day) : day_(std::move(day)) {
  engine_ = std::make_unique<booth::BoothEngine>(day_, true);
  engine_->setListener(this);
  engine_->start();
}

inline DayDriver::DayDriver(std::shared_ptr<Day> day, const stash::StashedEngine& resumeFrom)
    : day_(std::move(day)) {
  engine_ = std::make_unique<booth::BoothEngine>(day_, true);
  engine_->setListener(this);
  if (!engine_->restoreFromStash(resumeFrom)) throw std::runtime_error("DayDriver: the snapshot is refused");
}

inline void DayDriver::drain() {
  while (engine_->applyNextQuedOp(0)) {
  }
}

inline referee::Day DayDriver::refereeDayOf(const Day& day) {
  referee::Day d;
  d.id = day.id;
  d.today = dayNumber(day.date);
  for (const auto& [key, rule] : day.rules) d.rules.insert(rule);
  if (day.hasFeature(Feature::FILER) && day.confiscationId) {
    d.keepPassportsOf = referee::nationKeptFor(*day.confiscationId);
  }
  if (day.hasFeature(Feature::CRIMINALS)) {
    for (const auto& criminal : day.criminals) d.wantedFaces.push_back(criminal->faceSpec.toString());
  }
  for (const auto& node : data::Facts::getWorldDef()->districtNodes) {
    d.districts.push_back(node.attribute("val").value());
  }
  for (const auto& node : data::Facts::getWorldDef()->nationNodes) {
    d.issuingCities[node.attribute("name").value()] =
        StringUtil::split(node.attribute("cities").value(), ";");
  }
  return d;
}

inline referee::Entrant DayDriver::readEntrantOf(const booth::BoothEngine& engine,
                                                 const std::vector<std::string>& desk) {
  const booth::Env& env = *engine.env;
  const booth::Traveler& t = *env.traveler;
  referee::Entrant e;
  e.id = t.specId;
  e.special = t.get_isSpecial();
  e.nation = t.nationality.value_or("");
  e.purpose = t.purpose.value_or("");
  e.person = t.name.first + " " + t.name.last;
  e.face = t.face->spec.toString();
  const auto toFact = [](const booth::FactValue& value) {
    referee::Fact f;
    f.text = value.text();
    if (value.date()) f.day = dayNumber(*value.date());
    if (value.name()) f.person = value.name()->first + " " + value.name()->last;
    return f;
  };
  const auto read = [&env, &toFact](const std::string& path) -> std::optional<referee::Fact> {
    const auto value = env.getFactValue(path);
    if (!value) return std::nullopt;
    return toFact(*value);
  };
  for (const char* said : {"Name", "Purpose", "Duration"}) {
    const std::string path = std::string("Speech/") + said;
    const auto& lines = env.transcriptFactPaths;
    if (std::find(lines.begin(), lines.end(), path) == lines.end()) continue;
    if (const auto f = read(path)) e.said[said] = *f;
  }
  if (const auto weight = read("Booth/Weight")) e.weight = weight->text;
  if (const auto height = read("Booth/Height")) e.height = height->text;
  // The passport's cover, as its look on the desk shows it.
  if (const auto passport = engine.findEnginePaper("Passport")) e.cover = passport->def->nation;
  // The search photograph shows the body the documents were made for.
  if (env.hasPaper("Photo") && std::find(desk.begin(), desk.end(), "Photo") != desk.end()) {
    e.papers["Photo"].facts["Gender"].text = t.male ? "M" : "F";
  }
  // The facts printed on the documents, by id.
  static const std::set<std::string, std::less<>> printed = {
      "Name",         "BirthDate",  "IssuingCity", "ExpirationDate", "IdNumber",     "Face",
      "Nation",       "Emblem",     "Purpose",     "Duration",       "UseDate",      "WorkEndDate",
      "Job",          "Weight",     "Height",      "VaccineDrugs",   "VaccineDates", "AccessNations",
      "Fingerprints", "Thumbprint", "Gender",      "District"};
  std::string prefix;
  for (const char* kind : {"Passport", "EntrySlip", "VisitPermit", "WorkCard", "ResidentCard", "HealthCert",
                           "EnvoyLetter", "RefugeDecree", "IdentityRecord", "Fingerprints"}) {
    // Only what the booth has put on the counter: a document kept back is
    // not there until it is asked for.
    if (std::find(desk.begin(), desk.end(), kind) == desk.end() || !env.hasPaper(kind)) continue;
    referee::Paper& paper = e.papers[kind];
    // The document's facts in one walk (its paths share the prefix) rather
    // than one look-up for each fact a document may print.
    prefix.assign(kind).append("/");
    const auto [first, last] = env.facts->withPrefix(prefix);
    for (auto it = first; it != last; ++it) {
      const std::string_view fact = std::string_view(it->first).substr(prefix.size());
      if (!printed.contains(fact)) continue;
      auto f = toFact(*it->second->value());
      // Vaccination dates are printed one a line, in the short form.
      if (fact == "VaccineDates") f.days = shortDates(f.text);
      // A photograph shows the entrant's own face, or the one its value
      // describes.
      if (fact == "Face" && f.text == "VALID") f.text = e.face;
      paper.facts.emplace(std::string(fact), std::move(f));
    }
  }
  return e;
}

inline DayDriver::Visit DayDriver::playVisit(Play play) {
  booth::BoothEngine& e = *engine_;
  Visit v;
  v.play = play;
  e.handleEvent(booth::EngineEvent::EMPTY_START());
  drain();
  e.handleEvent(booth::EngineEvent::ENTERING_START(true));
  e.handleEvent(booth::EngineEvent::ENTERING_FINISH());
  e.handleEvent(booth::EngineEvent::WELCOMING_START());
  e.handleEvent(booth::EngineEvent::WORKING_START());
  e.handleEvent(booth::EngineEvent::WORKING_INTRO());
  drain();
  booth::Env& env = *e.env;
  booth::Traveler* traveler = env.traveler.get();
  v.travelerId = traveler ? traveler->specId : "";
  v.forceDeny = traveler && traveler->forceDeny;
  v.special = traveler && traveler->get_isSpecial();
  v.hadErrors = env.hasErrors();

  for (const auto& [a, b] : alsoAsk) {
    e.interrogateFactPaths({a, b});
    drain();
  }
  // The day's rule book, clock and bulletin stay as they are all day.
  if (!today_) today_ = refereeDay();
  const referee::Day& today = *today_;
  v.entrant = readEntrant();
  v.verdict = referee::verdict(today, v.entrant);
  v.firstVerdict = v.verdict;
  // What does not agree is asked about; a paper kept back then comes out,
  // a wanted face calls the guards' button up, a name asked about may
  // call for the fingerprints and a sex asked about for the search. Prints
  // asked for (or wanted by the referee, for a refuge decree's thumb) are
  // taken when the booth offers them, and the blank card traded for the
  // prints; a search asked for prints its photograph. Then the desk is
  // read again.
  if (!v.verdict.questions.empty() || v.verdict.takePrints) {
    for (const auto& [a, b] : v.verdict.questions) {
      e.interrogateFactPaths({a, b});
      drain();
    }
    if (e.getEnabled(booth::EngineAction::FINGERPRINT)) {
      e.clickAction(booth::EngineAction::FINGERPRINT);
      drain();
      if (e.canGivePaperToTraveler("FingerprintsBlank")) e.givePaperToTraveler("FingerprintsBlank");
      drain();
    }
    if (e.getEnabled(booth::EngineAction::SEARCH)) {
      e.clickAction(booth::EngineAction::SEARCH);
      e.printSearchPhoto();
      drain();
    }
    v.entrant = readEntrant();
    v.verdict = referee::verdict(today, v.entrant);
  }
  const referee::Decision said = v.verdict.decision;
  referee::Decision act = said;
  if (play == Play::WRONG_DECISION) {
    if (said == referee::Decision::APPROVE) act = referee::Decision::DENY;
    if (said == referee::Decision::DENY || said == referee::Decision::DETAIN)
      act = referee::Decision::APPROVE;
  }
  // The referee decides whether the passport goes into the filer; the
  // seizure receipt it brings is stamped with the rest and carries the
  // decision back.
  if (day_->hasFeature(Feature::FILER) && e.findEnginePaper("Passport")) {
    if (v.verdict.keepPassport != (play == Play::WRONG_CONFISCATION)) {
      e.putPaperInFiler("Passport", true);
      drain();
    }
  }
  if (act == referee::Decision::DETAIN) {
    e.clickAction(booth::EngineAction::DETAIN);
    drain();
  } else if (act != referee::Decision::NONE) {
    const bool approve = act == referee::Decision::APPROVE;
    const std::vector<booth::EnginePaperPtr> records = e.engineRerivi;
    for (const auto& record : records) {
      if (!record->def->fromTraveler || !record->def->stampable) continue;
      const auto& kept = e.confiscatedPaperIds;
      if (std::find(kept.begin(), kept.end(), record->idWithIndex) != kept.end()) continue;
      v.stamped = true;
      e.stampPaper(record->idWithIndex, approve ? booth::ApprovalType::APPROVED : booth::ApprovalType::DENIED,
                   true);
      if (!approve && day_->hasFeature(Feature::DENIAL_REASON) && play != Play::NO_REASON) {
        e.stampPaper(record->idWithIndex, booth::ApprovalType::REASONED, true);
      }
    }
  }
  if (beforeHandingBack) {
    beforeHandingBack(e);
    drain();
  }
  e.handleEvent(booth::EngineEvent::WORKING_FINISH());
  // Everything the entrant takes goes back, until nothing more can.
  for (bool gave = true; gave;) {
    gave = false;
    drain();
    const std::vector<booth::EnginePaperPtr> now = e.engineRerivi;
    for (const auto& record : now) {
      if (std::find(e.confiscatedPaperIds.begin(), e.confiscatedPaperIds.end(), record->idWithIndex) !=
          e.confiscatedPaperIds.end()) {
        continue;
      }
      if (e.findEnginePaper(record->idWithIndex) && e.canGivePaperToTraveler(record->idWithIndex)) {
        e.givePaperToTraveler(record->idWithIndex);
        gave = true;
      }
    }
  }
  e.handleEvent(booth::EngineEvent::WAITINGTOLEAVE_START());
  drain();
  v.approved = e.get_givenApproval().isApproved();
  v.detained = traveler && traveler->detained;
  v.hadPassport = env.hadPaper("Passport");
  e.handleEvent(booth::EngineEvent::PROCESSING_FINISH());
  drain();
  v.citation = e.justMadeMistake;
  return v;
}

inline std::vector<DayDriver::Visit> DayDriver::playVisits(int32_t count,
                                                           const std::function<Play(int32_t)>& choose) {
  std::vector<Visit> visits;
  for (int32_t i = 0; i < count; ++i) visits.push_back(playVisit(choose(i)));
  return visits;
}
