#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/Facts.h"
#include "entrants/Day.h"
#include "entrants/Feature.h"
#include "entrants/Traveler.h"
#include "rules/Env.h"
#include "rules/engine/BoothEngine.h"

// Plays a working day on the visit engine without a window, the way the
// booth does: it binds every callback, keeps the desk as the engine
// announces it, sends each visit's events in order, stamps, files and hands
// documents back, and empties the timed queue with applyNextQuedOp(0) (the
// engine runs in fast mode). Tests and the visits benchmark use it.
class DayDriver {
 public:
  // How the inspector handles one entrant.
  enum class Play {
    // Approve exactly the entrants without a noticeable error, give a
    // reason with every denial, keep the passport when the day's rule asks.
    CORRECT,
    // The opposite decision (a planted mistake), otherwise correct.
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
    // A decision stamp went onto one of the entrant's documents.
    bool stamped = false;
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

  // One whole visit, from EMPTY_START to PROCESSING_FINISH and an empty
  // queue.
  Visit playVisit(Play play);
  // `count` visits, each played as `choose` says for its position.
  std::vector<Visit> playVisits(int32_t count, const std::function<Play(int32_t index)>& choose);

  booth::BoothEngine& engine() { return *engine_; }
  // The ids with index of the documents on the desk, in order of arrival.
  const std::vector<std::string>& desk() const { return desk_; }
  // Every line said today, the inspector's with "@" in front.
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  void drain();

  std::shared_ptr<Day> day_;
  std::unique_ptr<booth::BoothEngine> engine_;
  std::vector<std::string> desk_;
  std::vector<std::string> lines_;
};

inline DayDriver::DayDriver(std::shared_ptr<Day> day) : day_(std::move(day)) {
  engine_ = std::make_unique<booth::BoothEngine>(day_, true);
  booth::BoothEngine& e = *engine_;
  e.whenSpeak = [this](const std::string& text, bool fromInspector) {
    lines_.push_back(fromInspector ? "@" + text : text);
  };
  e.whenReriviAdded = [this](const std::vector<booth::EnginePaperPtr>& records) {
    for (const auto& r : records) desk_.push_back(r->idWithIndex);
  };
  e.whenPaperRemoved = [this](const std::string& idWithIndex) {
    desk_.erase(std::remove(desk_.begin(), desk_.end(), idWithIndex), desk_.end());
  };
  e.start();
}

inline void DayDriver::drain() {
  while (engine_->applyNextQuedOp(0)) {
  }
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

  // Discrepancies are asked about, as the fast booth does.
  if (v.hadErrors) {
    e.interrogateFactPaths(env.invalidFactPaths);
    drain();
  }
  // Prints asked for are taken, and the blank card traded for the prints.
  if (e.getEnabled(booth::EngineAction::FINGERPRINT)) {
    e.clickAction(booth::EngineAction::FINGERPRINT);
    drain();
    if (e.canGivePaperToTraveler("FingerprintsBlank")) e.givePaperToTraveler("FingerprintsBlank");
    drain();
  }

  bool approve = !v.hadErrors;
  if (play == Play::WRONG_DECISION) approve = !approve;
  const std::vector<booth::EnginePaperPtr> records = e.engineRerivi;
  for (const auto& record : records) {
    if (!record->def->fromTraveler || !record->def->stampable) continue;
    v.stamped = true;
    e.stampPaper(record->idWithIndex, approve ? booth::ApprovalType::APPROVED : booth::ApprovalType::DENIED,
                 true);
    if (!approve && day_->hasFeature(Feature::DENIAL_REASON) && play != Play::NO_REASON) {
      e.stampPaper(record->idWithIndex, booth::ApprovalType::REASONED, true);
    }
  }
  // The day's confiscation rule decides whether the passport goes into the
  // filer.
  if (day_->hasFeature(Feature::FILER) && e.findEnginePaper("Passport")) {
    bool required = false;
    if (day_->confiscationId) {
      const auto when = data::Facts::getConfiscationWhen(*day_->confiscationId);
      required = when && env.testExpression(*when);
    }
    if (required != (play == Play::WRONG_CONFISCATION)) {
      e.putPaperInFiler("Passport", true);
      drain();
    }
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
