// The visit engine: the player's actions on documents, the action buttons,
// interrogation, the shutter, links, the time bomb, poison and the way out.
#include <algorithm>

#include "data/Facts.h"
#include "data/Feature.h"
#include "entrants/Day.h"
#include "entrants/Traveler.h"
#include "facts/GameState.h"
#include "papers/PaperId.h"
#include "records/ConfiscatedPaper.h"
#include "rules/Env.h"
#include "rules/engine/BoothEngine.h"
#include "rules/engine/GiveRules.h"
#include "rules/engine/LeaveDir.h"
#include "steps/Helper.h"

namespace booth {

namespace {

void incActionStat(const std::string& name) {
  if (GameState::instance) GameState::instance->incStat(name);
}

}  // namespace

// ---- documents ----

Approval BoothEngine::getPaperApproval(const std::string& idWithIndex) const {
  const EnginePaperPtr record = findEnginePaper(idWithIndex);
  return record ? record->getApproval(*env) : Approval();
}

void BoothEngine::setPaperApproval(const std::string& idWithIndex, const Approval& approval) {
  if (const EnginePaperPtr record = findEnginePaper(idWithIndex)) record->setApproval(approval, *env);
}

void BoothEngine::stampPaper(const std::string& idWithIndex, ApprovalType type, bool checkDecision) {
  if (checkDecision) {
    const bool denial = type == ApprovalType::DENIED;
    // Denying an entrant without errors sets the mark, and so does approving one with errors. Any
    // type but DENIED counts as no denial, and a later correct stamp does not clear the mark.
    if (denial != env->hasErrors()) mistakeCaught = true;
  }
  Approval approval = getPaperApproval(idWithIndex);
  approval.applyType(type);
  if (const EnginePaperPtr record = findEnginePaper(idWithIndex)) record->setApproval(approval, *env);
  haveStampedSomething = true;
  incActionStat("NumStamps");
}

bool BoothEngine::canGivePaperToTraveler(const std::string& idWithIndex) const {
  GiveRules::Question q;
  // Waiting speech alone does not count as busy; a waiting step of another kind does, since it may
  // still change what is on the desk.
  q.queueBusy = opQue.get_hasItems() && !opQue.hasOnlySayOps();
  const EnginePaperPtr record = findEnginePaper(idWithIndex);
  q.def = record ? record->def.get() : nullptr;
  for (const auto& confiscated : day->confiscatedRerivi) {
    if (confiscated->envelopePaperIdWithIndex == idWithIndex) q.envelopeOfIds.push_back(confiscated->id);
  }
  if (const Traveler* traveler = env->traveler.get()) {
    q.travelerAccepts = [traveler](const std::string& id) { return traveler->canGivePaper(id); };
  }
  q.haveStampedSomething = haveStampedSomething;
  // Reads the record without a check, so the rules may call it only when def is set.
  q.approval = [&] { return record->getApproval(*env); };
  return GiveRules::canGive(q);
}

// Works in a fixed order: decision, poison, trade, removal, response. The Give response thus
// starts with the decision already written and the document gone from the records.
void BoothEngine::givePaperToTraveler(const std::string& idWithIndex) {
  const EnginePaperPtr record = findEnginePaper(idWithIndex);
  if (!record) return;
  Traveler* traveler = env->traveler.get();
  if (record->def->stampable) {
    Approval decision = Approval::combine(record->getApproval(*env), get_givenApproval());
    set_givenApproval(decision);
    if (traveler && traveler->forceDeny) {
      set_givenApproval(Approval::combine(decision, Approval(ApprovalType::DENIED)));
    }
  }
  if (getPaperPoisoned(idWithIndex) && traveler) {
    traveler->poisoned = true;
    // Said as a fact too, before any response runs: the reaction to the
    // decision, run once all is handed back, tells of it by its condition
    // (the papers of the next morning among it).
    setFactDirect("Traveler/Poisoned", "YES");
    applyTravelerResponseOps("Poisoned");
  }
  if (record->def->tradeForPaperId) {
    const std::string traded = *record->def->tradeForPaperId;
    if (fast) {
      runQueued({Op::ADDPAPER(traded)});
    } else {
      OpList ops{Op::ADDPAPER(traded)};
      if (const auto speech = data::Facts::getRerivIayTrade(traded)) ops.push_back(Op::SAY(*speech));
      // The engine keeps the trade itself, timed by the booth's clock, so
      // nothing outside it (a screen change stopping timers) can lose it.
      pendingTrades_.push_back({opQue.get_curTime() + kTradeDelay, std::move(ops)});
    }
  }
  removePaper(idWithIndex);
  std::string key = day->findConfiscatedIdForPaperIdWithIndex(idWithIndex);
  // The record has left the engine by now, but the local pointer keeps it alive. An envelope
  // answers with the id made in confiscatePaper, another document with its kind.
  if (key.empty()) key = record->get_id();
  applyTravelerResponseOps("Give-" + key);
}

std::string BoothEngine::confiscatePaper(const std::string& idWithIndex) {
  const EnginePaperPtr record = findEnginePaper(idWithIndex);
  if (!record) return "";
  // The index is worked out before the envelope exists, and ADDPAPER below must arrive at the same
  // one, so no other FilerEnvelope may be added in between.
  const std::string envelope =
      PaperId::makeIdWithIndex("FilerEnvelope", env->getNextMultiPaperIndex("FilerEnvelope"));
  const Traveler* traveler = env->traveler.get();
  const std::string nation = traveler && traveler->nationality ? *traveler->nationality : "";
  const std::string first = traveler ? traveler->name.first : "";
  const std::string last = traveler ? traveler->name.last : "";
  // The id joins kind, first name, last name and nation. Missing parts leave their hyphens: a
  // Passport taken with no entrant present becomes Passport---. The name in the filer is asked
  // here, while the document is still present.
  auto confiscated = std::make_shared<ConfiscatedPaper>(
      record->get_id() + "-" + first + "-" + last + "-" + nation, env->getPaperNameInFiler(idWithIndex),
      idWithIndex, envelope, nation);
  confiscatedPaperIds.push_back(idWithIndex);
  day->addConfiscatedPaper(confiscated);
  removePaper(idWithIndex);
  // The title is written first, so the envelope already has it when it is announced.
  runQueued({Op::SETFACT(envelope + "/Title", confiscated->title), Op::ADDPAPER("FilerEnvelope")});
  return envelope;
}

void BoothEngine::putPaperInFiler(const std::string& idWithIndex, bool respond) {
  // One seizure slip for the passport of a visit, however often it goes in.
  if (idWithIndex == "Passport" && !haveMadeSeizureSlip) {
    // Set before the step runs, so a call coming back through the listener cannot add a second
    // slip.
    haveMadeSeizureSlip = true;
    runQueued({Op::ADDPAPER("SeizureSlip")});
  }
  // The document keeps its record here, unlike in confiscatePaper, so it can be taken out again.
  confiscatedPaperIds.push_back(idWithIndex);
  if (respond) applyTravelerResponseOps("Confiscated-" + idWithIndex);
}

// The response is started while the id is still listed; then one entry goes, the first, even if
// the id was put in twice.
void BoothEngine::removePaperFromFiler(const std::string& idWithIndex, bool respond) {
  if (respond) applyTravelerResponseOps("Unconfiscated-" + idWithIndex);
  const auto it = std::find(confiscatedPaperIds.begin(), confiscatedPaperIds.end(), idWithIndex);
  if (it != confiscatedPaperIds.end()) confiscatedPaperIds.erase(it);
}

bool BoothEngine::visitorAtWindow() const { return env->traveler && env->traveler->get_isSpecial(); }

bool BoothEngine::shouldAutoConfiscatePaper(const PaperDef& def) const {
  // A visitor is "approved" by his own leaving, not by a stamp: nothing of
  // his is kept.
  if (visitorAtWindow()) return false;
  return get_givenApproval().isApprovedOrDenied() && hasFeature(Feature::FILER) &&
         def.filerType == FilerType::CANFILER && def.stay == Stay::NONE;
}

void BoothEngine::removePaper(const std::string& idWithIndex) { runQueued({Op::REMOVEPAPER(idWithIndex)}); }

void BoothEngine::debugAddPaper(const std::string& paperId) { runQueued({Op::ADDPAPER(paperId)}); }

void BoothEngine::printSearchPhoto() { runQueued({Op::ADDPAPER("Photo")}); }

// ---- buttons, interrogation, links ----

void BoothEngine::clickAction(EngineAction action) {
  // A click counts only while the button's bit is set. The first three cases clear it at once, so
  // a second click is ignored unless a response enables the button again.
  if (!getEnabled(action)) return;
  switch (action) {
    case EngineAction::FINGERPRINT:
      setEnabled(EngineAction::FINGERPRINT, false);
      runQueued({Op::ADDPAPER("IdentityRecord"), Op::ADDPAPER("FingerprintsBlank")});
      break;
    case EngineAction::DETAIN:
      setEnabled(EngineAction::DETAIN, false);
      if (env->traveler) env->traveler->detained = true;
      // A Replace response takes the place of everything below, the Before and After responses
      // too; detained is already set in both cases.
      if (applyTravelerResponseOps("Detain-Replace")) break;
      applyTravelerResponseOps("Detain-Before");
      applyOps({Op::SAY("ask-detain"), Op::SAY("detain")}, false);
      applyTravelerResponseOps("Detain-After");
      break;
    case EngineAction::SEARCH:
      setEnabled(EngineAction::SEARCH, false);
      if (applyTravelerResponseOps("Search-Replace")) break;
      applyTravelerResponseOps("Search-Before");
      // Queued directly, behind what Search-Before left waiting. The queue is then not empty, so
      // the steps of Search-After wait until this has been taken out.
      opQue.push(Op::SAY("ask-search"));
      applyTravelerResponseOps("Search-After");
      break;
    case EngineAction::DENIALREASON:
      break;
  }
}

// Does nothing, not even the Before response, unless a step with an Interrogate block is given or
// found for the facts. The After responses run even when a Replace response took the block's
// place.
void BoothEngine::interrogateFactPaths(const std::vector<std::string>& factPaths, OpPtr op) {
  if (!op) op = env->getOpForInvalidFactPaths(factPaths);
  if (!op) return;
  const OpListPtr block = Helper::getRunOps(op, std::string("Interrogate"));
  if (!block) return;
  if (hasFeature(Feature::DENIAL_REASON)) setEnabled(EngineAction::DENIALREASON, true);
  // These words name the finer responses: a block with the word Search also looks for
  // Interrogate-Search-Before, Interrogate-Search-Replace and Interrogate-Search-After.
  const std::vector<std::string> words = Helper::getEnableButtonIds(*block);
  const auto own = [this](const std::string& key) {
    return env->traveler && env->traveler->getResponseRunOps(key) != nullptr;
  };
  applyTravelerResponseOps("Interrogate-Before");
  for (const std::string& word : words) {
    if (own("Interrogate-" + word + "-Before")) applyTravelerResponseOps("Interrogate-" + word + "-Before");
  }
  // The first replacement found wins: the general one, then the words in block order. Later ones
  // are not tried.
  bool replaced = applyTravelerResponseOps("Interrogate-Replace");
  for (size_t i = 0; !replaced && i < words.size(); ++i) {
    replaced = applyTravelerResponseOps("Interrogate-" + words[i] + "-Replace");
  }
  if (!replaced) applyOps(*block, false);
  applyTravelerResponseOps("Interrogate-After");
  for (const std::string& word : words) {
    if (own("Interrogate-" + word + "-After")) applyTravelerResponseOps("Interrogate-" + word + "-After");
  }
}

void BoothEngine::closeShutter() {
  Traveler* traveler = env->traveler.get();
  if (!traveler || traveler->haveClosedShutter) return;
  traveler->haveClosedShutter = true;
  applyTravelerResponseOps("ShutterClose");
}

void BoothEngine::handlePaperCustomLinkClicked(const std::string& paperId, const std::string& linkId) {
  applyTravelerResponseOps("LinkClicked-" + paperId + "-" + linkId);
}

// ---- the time bomb and poison ----

namespace {

bool holdsText(const Env& env, const std::string& path) {
  const auto value = env.getFactValue(path);
  return value && !value->text().empty();
}

}  // namespace

bool BoothEngine::handleTimeBombUnscrew(int32_t screw) {
  runQueued({Op::SETFACT("TimeBomb/Screw" + std::to_string(screw), "")});
  // The screws are 0 to 3; one that still holds text means not yet open, whichever was turned
  // last.
  for (int32_t n = 0; n < 4; ++n) {
    if (holdsText(*env, "TimeBomb/Screw" + std::to_string(n))) return false;
  }
  applyTravelerResponseOps("TimeBomb-Opened");
  return true;
}

TimeBombWireResult BoothEngine::handleTimeBombCutWire(int32_t wire) {
  // There is no wire below the first: nothing to cut, nothing written.
  if (wire < 0) return TimeBombWireResult::NONE;
  runQueued({Op::SETFACT("TimeBomb/Wire" + std::to_string(wire), "")});
  // The wires must go in order from 0. Cutting wire 2 looks at 0, 1 and 2, and text left in 0 or 1
  // gives EXPLODE. Wire 3 disarms only when none of 0 to 3 holds text.
  for (int32_t n = 0; n <= wire; ++n) {
    if (holdsText(*env, "TimeBomb/Wire" + std::to_string(n))) return TimeBombWireResult::EXPLODE;
  }
  if (wire == 3) {
    applyTravelerResponseOps("TimeBomb-Disarmed");
    return TimeBombWireResult::DISARM;
  }
  return TimeBombWireResult::NONE;
}

void BoothEngine::setPaperPoisoned(const std::optional<std::string>& idWithIndex) {
  // The powder facts go through runQueued, which passes page changes on to the listener; the mark
  // on the document is written without telling it.
  runQueued({Op::SETFACT("Poison/Powder1", ""), Op::SETFACT("Poison/Powder2", "")});
  if (idWithIndex) setFactDirect(*idWithIndex + "/Poisoned", "YES");
}

bool BoothEngine::getPaperPoisoned(const std::string& idWithIndex) const {
  const auto value = env->getFactValue(idWithIndex + "/Poisoned");
  return value && value->text() == "YES";
}

std::string BoothEngine::getLeaveDir() {
  const LeaveDir::Answer answer = LeaveDir::get(get_givenApproval().isApproved(), env->traveler.get());
  // An answer with a count replaces the old one and so changes what get_canStash says, which needs
  // 0 or less; without one the count stays as it is.
  if (answer.preventStashCount) preventStashCount = *answer.preventStashCount;
  return answer.dir;
}

}  // namespace booth
