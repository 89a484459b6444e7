// The visit engine: creation, document records, action bits, the decision,
// speech, the snapshot, and running lists of steps with the engine words.
#include "rules/engine/BoothEngine.h"

#include <algorithm>

#include "core/ExpressionTester.h"
#include "core/StringUtil.h"
#include "data/Feature.h"
#include "data/PaperDefs.h"
#include "data/Travelers.h"
#include "entrants/Day.h"
#include "entrants/Traveler.h"
#include "papers/PaperId.h"
#include "persistence/stash/StashedEngine.h"
#include "rules/ActionResult.h"
#include "rules/Env.h"
#include "rules/engine/EngineWord.h"
#include "steps/Helper.h"

namespace booth {

// The environment is built from the member day, because day_ has already been moved from.
BoothEngine::BoothEngine(std::shared_ptr<Day> day_, bool fast_)
    : day(std::move(day_)), opQue(fast_ ? 0.0 : 1.5), fast(fast_) {
  env = std::make_unique<Env>(day);
}

// Defined here, where Env is a complete type; the header only forward-declares it, and unique_ptr
// needs the full type to delete it.
BoothEngine::~BoothEngine() = default;

EngineListener& BoothEngine::tell() const {
  static EngineListener nobody;
  return listener_ ? *listener_ : nobody;
}

bool BoothEngine::set_wantResist(bool value) {
  wantResist = value;
  setFactDirect("Traveler/Resisting", value ? "YES" : "NO");
  return value;
}

// Takes only the count and the environment. Queued steps, pending trades and button bits are left
// out, and get_canStash is not asked here, so that is up to the caller.
std::shared_ptr<stash::StashedEngine> BoothEngine::makeStash() const {
  auto stash = std::make_shared<stash::StashedEngine>();
  stash->numTravelers = numTravelers;
  stash->env = env->makeStash();
  return stash;
}

// Document records are not in the snapshot: they are built anew from the restored environment. A
// snapshot without an environment also gives false, and then nothing is announced.
bool BoothEngine::restoreFromStash(const stash::StashedEngine& stash) {
  numTravelers = stash.numTravelers;
  if (!stash.env || !env->restoreFromStash(*stash.env)) return false;
  addNewEnvRerivi();
  return true;
}

void BoothEngine::start() { addNewEnvRerivi(); }

bool BoothEngine::getEnabled(EngineAction action) const {
  return (enabledActions & engineActionBit(action)) != 0;
}

void BoothEngine::setEnabled(EngineAction action, bool on) {
  if (on) {
    enabledActions |= engineActionBit(action);
  } else {
    enabledActions &= ~engineActionBit(action);
  }
  tell().engine_onActionEnabledOrDisabled(action, on);
}

// New records are gathered first, then put in both engineRerivi and the index, and only then
// announced, so a listener can already look them up with findEnginePaper.
void BoothEngine::addNewEnvRerivi() {
  std::vector<EnginePaperPtr> added;
  const std::string nation = env->traveler && env->traveler->nationality ? *env->traveler->nationality : "";
  // The documents to put on the desk (Env::getPaperIdWithIndexes), in byte
  // order, without asking again about those already there: a day's
  // citations pile up, and each asks for two facts.
  for (const auto& [idWithIndex, info] : env->paperInfos) {
    if (findEnginePaper(idWithIndex) || !env->getPaperIsOnDesk(idWithIndex)) continue;
    const PaperId::IdAndIndex split = PaperId::getIdAndIndex(idWithIndex);
    const PaperDefPtr def = data::PaperDefs::find(split.id, nation);
    if (!def) continue;
    added.push_back(std::make_shared<EnginePaper>(def, split.index));
  }
  engineRerivi.insert(engineRerivi.end(), added.begin(), added.end());
  for (const EnginePaperPtr& record : added) reriviById_.emplace(record->idWithIndex, record);
  tell().engine_onReriviAdded(added);
}

bool BoothEngine::getOpQueHasItems() const { return opQue.get_hasItems(); }

bool BoothEngine::applyNextQuedOp(double time) {
  // A trade handed back earlier comes when its pause is over.
  for (size_t i = 0; i < pendingTrades_.size();) {
    // A trade handed back at 10.0 is due at 12.0 (kTradeDelay): a call at 11.9 passes it over, one
    // at 12.0 runs it, and time 0 runs it whatever its due time.
    if (time == 0 || time >= pendingTrades_[i].due) {
      // Taken out of the list before it runs, since its steps reach the listener, which may call
      // back into the engine. The index stays put because the next trade has moved into its place.
      const OpList ops = std::move(pendingTrades_[i].ops);
      pendingTrades_.erase(pendingTrades_.begin() + static_cast<std::ptrdiff_t>(i));
      applyOps(ops, true);
    } else {
      ++i;
    }
  }
  // Passed as coming from the queue; otherwise applyOps would put a popped speech straight back
  // and it would never be spoken.
  if (const OpPtr op = opQue.pop(time)) applyOps(OpList{op}, true);
  return opQue.get_hasItems() || !pendingTrades_.empty();
}

void BoothEngine::speak(const std::string& text, bool fromInspector) {
  tell().engine_onSpeak(text, fromInspector);
}

EnginePaperPtr BoothEngine::findEnginePaper(const std::string& idWithIndex) const {
  const auto found = reriviById_.find(idWithIndex);
  return found == reriviById_.end() ? nullptr : found->second;
}

Approval BoothEngine::get_givenApproval() const {
  return Approval::fromString(env->getFactValueText("Traveler/Approval"));
}

const Approval& BoothEngine::set_givenApproval(const Approval& approval) {
  setFactDirect("Traveler/Approval", approval.toString());
  return approval;
}

// Goes round applyOps: it neither waits for the queue nor tells the listener that a page changed.
// Steps whose result the listener must hear of go through runQueued.
void BoothEngine::setFactDirect(const std::string& path, const std::string& value) {
  env->applyOp(Op::SETFACT(path, value));
}

// Runs the steps now, ahead of whatever still waits, by treating them as already taken from the
// queue.
void BoothEngine::runQueued(OpList ops) { applyOps(ops, true); }

void BoothEngine::report(const std::string& problem) { problems_.push_back(problem); }

bool BoothEngine::hasFeature(Feature feature) const { return day->hasFeature(feature); }

// ---- response steps ----

bool BoothEngine::applyTravelerResponseOps(const std::string& key) {
  if (!env->traveler) return false;
  const OpListPtr ops = env->traveler->getResponseRunOps(key);
  if (!ops) return false;
  // Not marked as from the queue, so these steps line up behind waiting speech. True means a
  // response exists, not that its steps have run.
  applyOps(*ops, false);
  return true;
}

bool BoothEngine::applyDefaultResponseOps(const std::string& key) {
  if (!env->traveler) return false;
  const OpListPtr ops = data::Travelers::getDefaultRunOps(
      [this](const std::string& lhs) { return env->expandExpressionLhs(lhs); }, key);
  if (!ops) return false;
  applyOps(*ops, false);
  return true;
}

void BoothEngine::askForHeldPapers() {
  if (!applyTravelerResponseOps(kWantBackKey)) applyDefaultResponseOps(kWantBackKey);
}

// Flattens nested blocks whose condition holds into one list. applyOps does this before running
// anything, so a condition does not see a fact set by an earlier step of the same list.
OpList BoothEngine::expandConditionalOps(const OpList& ops) const {
  OpList result;
  for (const OpPtr& op : ops) {
    if (op->kind() != Op::Kind::RUNSTEPS) {
      result.push_back(op);
      continue;
    }
    const std::optional<std::string>& text = op->text();
    if (!text || !text->starts_with('?')) continue;  // a named block runs only by its key
    // The value texts stay in their stores while the condition is read.
    const bool holds = ExpressionTester::testWithGlueInPlace(
        op->conditionTokens(), 0, [this](const std::string& lhs) -> std::string_view {
          const std::shared_ptr<FactValue> value = env->getFactValue(lhs);
          return value ? std::string_view(value->text()) : std::string_view();
        });
    if (holds && op->ops()) {
      const OpList inner = expandConditionalOps(*op->ops());
      result.insert(result.end(), inner.begin(), inner.end());
    }
  }
  return result;
}

namespace {

bool isLeaveWord(const OpPtr& op) { return op->kind() == Op::Kind::ENABLEBUTTON && op->word() == "Leave"; }

}  // namespace

// Expands the conditions, runs or queues each step, and tells the listener about pages, additions
// and removals only at the end. With fromQue the steps run at once; without it, speech and
// whatever follows it wait for applyNextQuedOp.
void BoothEngine::applyOps(const OpList& ops, bool fromQue) {
  std::vector<std::string> addedIds;
  std::vector<std::string> removedIds;
  std::vector<std::string> updatedIds;
  const OpList list = expandConditionalOps(ops);
  // "Leave" takes the buttons away at once, even when its steps wait in
  // the queue.
  for (const OpPtr& op : list) {
    if (isLeaveWord(op)) {
      setEnabled(EngineAction::FINGERPRINT, false);
      setEnabled(EngineAction::DETAIN, false);
      setEnabled(EngineAction::SEARCH, false);
    }
  }
  const bool slow = env->traveler && env->traveler->slow;
  const auto noteUpdated = [&](const std::string& id) {
    if (std::find(updatedIds.begin(), updatedIds.end(), id) == updatedIds.end()) updatedIds.push_back(id);
  };
  for (const OpPtr& op : list) {
    if (!fromQue) {
      // Keeps the order once something waits. With an empty queue, a fact, a speech and a document
      // in one list go like this: the fact is set now, the speech is queued, and the document is
      // queued because the speech is there.
      if (opQue.get_hasItems()) {
        opQue.push(op, slow ? std::optional<double>(3.0) : std::nullopt);
        continue;
      }
      if (Helper::isSay(op)) {
        opQue.push(op);
        continue;
      }
    }
    if (op->kind() == Op::Kind::ENABLEBUTTON) {
      // Drops the rest of this list only; steps already in the queue stay, and what has been
      // gathered so far is still announced below.
      if (applyEngineWord(op->word().value_or(""))) break;
      continue;
    }
    const ActionResult result = env->applyOp(op);
    switch (result.kind()) {
      case ActionResult::Kind::ADDEDPAPER:
        addedIds.push_back(result.paperId());
        break;
      case ActionResult::Kind::REMOVEDPAPER:
        removedIds.push_back(result.paperId());
        break;
      case ActionResult::Kind::UPDATEDFACTS:
        noteUpdated(result.paperId());
        break;
      case ActionResult::Kind::SPEAK:
        updatedIds.push_back("Transcript");
        speak(result.text(), !result.saidByEntrant());
        if (result.pauseAfter()) opQue.delay(slow ? 3.0 : 1.5);
        break;
      case ActionResult::Kind::NONE:
        break;
    }
  }
  for (const std::string& id : updatedIds) {
    // A copy, because a listener told of an update may add or remove documents. The id is compared
    // without its index, so each copy of a multi document is told.
    const std::vector<EnginePaperPtr> records = engineRerivi;
    for (const EnginePaperPtr& record : records) {
      if (record->get_id() == id) tell().engine_onPaperPageUpdated(record->idWithIndex);
    }
  }
  // After the updates, so a document added in this run is announced as new and not as changed as
  // well.
  if (!addedIds.empty()) addNewEnvRerivi();
  for (const std::string& id : removedIds) {
    for (size_t i = 0; i < engineRerivi.size();) {
      // Here the id carries its index, so one copy goes and not all of its kind. It leaves the
      // list and the index before the listener hears of it, and findEnginePaper gives null by
      // then.
      if (engineRerivi[i]->idWithIndex == id) {
        engineRerivi.erase(engineRerivi.begin() + static_cast<std::ptrdiff_t>(i));
        reriviById_.erase(id);
        tell().engine_onPaperRemoved(id);
      } else {
        ++i;
      }
    }
  }
}

// Answers whether the current run of steps ends: BREAK and END do so, LEAVE does when the listener
// says so, and the other words let it go on.
bool BoothEngine::applyEngineWord(const std::string& text) {
  const EngineWord word = EngineWord::parse(text);
  Traveler* traveler = env->traveler.get();
  switch (word.kind) {
    case EngineWord::Kind::FINGERPRINT:
      if (hasFeature(Feature::FINGERPRINT) && !env->hasPaper("Fingerprints") &&
          !env->hasPaper("FingerprintsBlank")) {
        setEnabled(EngineAction::FINGERPRINT, true);
        applyTravelerResponseOps("Enable-Fingerprint");
      }
      return false;
    case EngineWord::Kind::DETAIN:
      // The button is offered once per entrant; the mark on the entrant outlasts the button's own
      // bit, which clickAction clears.
      if (hasFeature(Feature::DETAIN) && traveler && !traveler->haveDroppedDetainButton &&
          traveler->canDetain) {
        setEnabled(EngineAction::DETAIN, true);
        applyTravelerResponseOps("Enable-Detain");
        traveler->haveDroppedDetainButton = true;
      }
      return false;
    case EngineWord::Kind::SEARCH:
      if (hasFeature(Feature::SEARCH) && !env->hasPaper("Photo")) {
        setEnabled(EngineAction::SEARCH, true);
        applyTravelerResponseOps("Enable-Search");
      }
      return false;
    case EngineWord::Kind::CUSTOM:
      tell().engine_onWantCustomAction(word.rest);
      return false;
    case EngineWord::Kind::LEAVE:
      // LEFT adds a reasoned denial to the decision so far, RIGHT replaces it with an approval,
      // and a leave without either keeps what was given.
      if (word.side == EngineWord::Side::LEFT) {
        Approval denied(ApprovalType::DENIED);
        denied.applyType(ApprovalType::REASONED);
        set_givenApproval(Approval::combine(get_givenApproval(), denied));
      } else if (word.side == EngineWord::Side::RIGHT) {
        set_givenApproval(Approval(ApprovalType::APPROVED));
      }
      if (wantResist) applyTravelerResponseOps("Leave");
      wantLeaveEarly = true;
      return tell().engine_onWantLeaveEarly();
    case EngineWord::Kind::RESIST:
      set_wantResist(true);
      tell().engine_onWantResist();
      return false;
    case EngineWord::Kind::UNRESIST:
      set_wantResist(false);
      return false;
    case EngineWord::Kind::NEWS:
      day->addTravelerNews(word.rest);
      return false;
    case EngineWord::Kind::WANT:
      if (traveler) traveler->addWantPaperId(word.rest);
      tell().engine_onWantedReriviChanged();
      return false;
    case EngineWord::Kind::REJECT:
      if (traveler) traveler->addRejectPaperId(word.rest);
      tell().engine_onWantedReriviChanged();
      return false;
    case EngineWord::Kind::NIGHT:
      day->addNightEvent(word.rest);
      return false;
    case EngineWord::Kind::BREAK:
      return true;
    case EngineWord::Kind::TOMORROW:
      day->addTomorrowVisitor(word.rest);
      return false;
    case EngineWord::Kind::END:
      tell().engine_onWantEnd(word.rest);
      return true;
    case EngineWord::Kind::IGNORED:
      return false;
  }
  return false;
}

}  // namespace booth
