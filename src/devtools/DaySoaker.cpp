/*
 * Plays the days at the booth without a player and records what came of each visit. A state
 * machine follows the booth's own state: it calls an entrant, plays the visit from the entrant's
 * script or by default rules, and shoots during an attack. Each action either calls the booth and
 * engine directly or, when taps exist, is queued as presses and drags that tick() works through
 * step by step. The visit's action, judgement and citation go into the soaker's day record. Booth
 * and border may be taken down in between, so steps check bound() before they touch them.
 */
#include "devtools/DaySoaker.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <span>
#include <utility>

#include "booth/Booth.h"
#include "booth/desk/DeskItem.h"
#include "booth/furniture/DropButton.h"
#include "booth/furniture/Filer.h"
#include "booth/paper/Paper.h"
#include "booth/scene/StampBarTray.h"
#include "booth/stamps/Stamp.h"
#include "booth/stamps/StampBar.h"
#include "border/Border.h"
#include "core/HandlerKey.h"
#include "core/Node.h"
#include "core/State.h"
#include "core/TimedFunc.h"
#include "core/Tweener.h"
#include "data/Facts.h"
#include "data/Feature.h"
#include "devtools/SoakTaps.h"
#include "devtools/Soaker.h"
#include "entrants/Day.h"
#include "entrants/Traveler.h"
#include "facts/Fact.h"
#include "facts/FactSet.h"
#include "facts/FactValue.h"
#include "facts/GameState.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Stage.h"
#include "papers/Approval.h"
#include "papers/PaperDef.h"
#include "records/Citation.h"
#include "rules/Env.h"
#include "rules/engine/BoothEngine.h"
#include "rules/engine/EngineEvent.h"
#include "shell/Settings.h"
#include "shell/screen/day/DayScreen.h"
#include "ui/Button.h"
#include "ui/Layout.h"

namespace {

std::string lowerAscii(std::string text) {
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which a plain char holds for bytes above 127 where char is signed.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string joined(std::span<const std::string> parts, const std::string& by) {
  std::string out;
  // The separator goes before every part but the first: "a" and "b" by ", " give "a, b", and no
  // parts give an empty string.
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? by : "") + parts[i];
  return out;
}

}  // namespace

DaySoaker::DaySoaker(screen::DayScreen& page, Soaker& run)
    : booth(page.booth.get()),
      border(page.border.get()),
      soaker(run),
      boothRef_(page.booth),
      borderRef_(page.border) {
  Soaker::log("Day " + std::to_string(day().id) + " (" + Settings::formatDate(day().date) + ")");
  if (GameState::instance && GameState::instance->facts) {
    for (const auto& [path, fact] : *GameState::instance->facts) {
      // A fact that is null or has no value yet is logged with nothing after the equals sign, so
      // the list still shows every path.
      Soaker::log("  " + path + " = " + (fact && fact->value() ? fact->value()->text() : std::string()));
    }
  }
  soaker.dayRecord(day().id);
  if (const auto hands = soaker.getTabNode("TAPS");
      hands && hands->params.size() > 1 && hands->params[1] == "yes") {
    // Without a stage there is nothing to tap on; taps stays null and every action takes the
    // direct way, as it does without the "TAPS yes" line.
    if (kit::Stage* stage = booth->get_stage()) taps = std::make_unique<SoakTaps>(*stage);
  }
  stater.addState("idle");
  stater.addState("processing-empty").addFunc(TimedFunc::STEP, [this] {
    tick();
    emptyStep();
  });
  // The first press comes one second into the state. The step function runs beside it, follows the
  // booth once the entrant arrives, and repeats a press that called nobody.
  stater.addState("processing-calling")
      .addFunc(TimedFunc::AT_STEP(1.0), [this] { callNext(); })
      .addFunc(TimedFunc::STEP, [this] {
        tick();
        callingStep();
      });
  stater.addState("processing-working")
      .addFunc(TimedFunc::ENTER, [this] { workingEnter(); })
      .addFunc(TimedFunc::STEP, [this] {
        tick();
        workingStep();
      });
  // Four tries, at 4, 8, 12 and 16 seconds, because the key or the rifles may not be out yet at an
  // earlier one. No step here follows the booth again, so the state lasts until restoredFromStash
  // leaves it.
  stater.addState("processing-sniping")
      .addFunc(TimedFunc::STEP, [this] { tick(); })
      .addFunc(TimedFunc::AT_STEP(4.0), [this] { snipeAll(); })
      .addFunc(TimedFunc::AT_STEP(8.0), [this] { snipeAll(); })
      .addFunc(TimedFunc::AT_STEP(12.0), [this] { snipeAll(); })
      .addFunc(TimedFunc::AT_STEP(16.0), [this] { snipeAll(); });
  stater.addState("processing-done").addFunc(TimedFunc::STEP, [this] {
    tick();
    doneStep();
  });
  stater.go("processing-empty");
}

DaySoaker::~DaySoaker() { stop(); }

void DaySoaker::stop() {
  // May be called more than once: the destructor calls it too, after an owner may already have
  // done so. The timers must be stopped here since their functions hold this object's address.
  if (stopped_) return;
  stopped_ = true;
  stater.dispose();
  if (taps) taps->clear();
  Tweener::stop(HandlerKey(this, "giveAll"));
  Tweener::stop(HandlerKey(this, "giveFingerprints"));
}

void DaySoaker::restoredFromStash(screen::DayScreen& page) {
  // The raw pointers and the references that bound() tests must change together; otherwise bound()
  // would answer for the old booth while the steps use the new one, or the other way round.
  booth = page.booth.get();
  border = page.border.get();
  boothRef_ = page.booth;
  borderRef_ = page.border;
  Soaker::log("Restored (numMadeTravelers = " + std::to_string(day().numMadeTravelers) + ")");
  // The snapshot was written between two visits with no attack on: an
  // attack that began after it (its timer runs from the last call) is not
  // in the day put back, which comes again at a later call. A soaker left
  // watching it would wait for the rifles for ever: it follows the booth
  // again.
  if (stater.isInState("processing-sniping")) stater.go("processing-empty");
}

// These accessors follow the booth pointer unchecked, so a step that may run after the day screen
// has gone has to ask bound() first.
Day& DaySoaker::day() const { return booth->get_day(); }
booth::BoothEngine& DaySoaker::engine() const { return *booth->get_engine(); }
const Stater& DaySoaker::boothStater() const { return booth->get_stater(); }

bool DaySoaker::bound() const { return !boothRef_.expired() && !borderRef_.expired() && booth->get_engine(); }

bool DaySoaker::fullShift() const {
  // "SHIFT_<day>" for one day, else "SHIFT" for every day.
  auto node = soaker.getTabNode("SHIFT_" + std::to_string(day().id));
  // The day's own line wins even when it does not say "full": with "SHIFT full" and "SHIFT_3
  // short", day 3 is not a full shift while the other days are.
  if (!node) node = soaker.getTabNode("SHIFT");
  return node && node->params.size() > 1 && node->params[1] == "full";
}

bool DaySoaker::boothIs(const char* state) const { return booth->get_stater().isInState(state); }

void DaySoaker::travLog(const std::string& message) { Soaker::log("  > " + message); }

// --- following the booth ----------------------------------------------------------

void DaySoaker::emptyStep() {
  if (!bound()) return;
  // The booth may be in any state when the soaker starts or comes back from a stash, so this step
  // joins it wherever it is. In a state not named here it waits.
  if (boothIs("empty")) stater.go("processing-calling");
  if (boothIs("working")) stater.go("processing-working");
  if (boothIs("busy-with-border")) stater.go("processing-sniping");
}

void DaySoaker::callingStep() {
  if (!bound()) return;
  // The state is tested again further down because these two lines may just have left
  // "processing-calling". The test for more than one second leaves the first press to the timed
  // function, and the test for busy taps keeps a second click from being queued behind one still
  // under way.
  if (boothIs("working")) stater.go("processing-working");
  if (boothIs("busy-with-border")) stater.go("processing-sniping");
  // A press made before the border could call anybody called nobody: the
  // button is pressed again once the border is ready (else the day would
  // stand still).
  if (stater.isInState("processing-calling") && stater.get_stateTime() > 1.0 && boothIs("empty") &&
      border->get_stater().isInState("ready-to-call") && !(taps && taps->busy())) {
    callNext();
  }
}

void DaySoaker::doneStep() {
  if (!bound()) return;
  // The shift is closing and no more visits are played; an attack is the one thing still followed.
  if (boothIs("busy-with-border")) stater.go("processing-sniping");
}

void DaySoaker::workingEnter() {
  if (!bound()) return;
  const booth::Env& env = *engine().env;
  // A copy, since interrogateNext takes paths off this list as it goes and the engine's own list
  // must stay as it is.
  debugNonInterrogatedFactPaths = env.invalidFactPaths;
  // These belong to one visit. Left over from the entrant before, a script would be played on the
  // wrong person, a judgement would be skipped, or the wait for prints would be cut short.
  commandQue.reset();
  judged_ = false;
  printsWaits_ = 0;
  const std::string specId = env.traveler ? env.traveler->specId : std::string();
  if (const auto node = soaker.getTabNode(specId); node && !specId.empty()) {
    // The lines below the entrant's id become the commands. An id with no lines still gets a
    // queue, an empty one, and so workingStep leaves that entrant alone and the default play does
    // not step in.
    commandQue.emplace(node->nodes.begin(), node->nodes.end());
  }
  nextActionTime = 1.0;
  SoakDay& record = soaker.dayRecord(day().id);
  SoakVisit visit;
  visit.entrant = specId;
  // "CITED_<day> <entrant id> ...": the script means to be cited for it.
  if (const auto cited = soaker.getTabNode("CITED_" + std::to_string(day().id)); cited && !specId.empty()) {
    // The search starts at the second parameter because the first is the line's own name. "CITED_4
    // anna boris" marks the visits of anna and boris on day 4 and no others.
    visit.meantCitation =
        std::find(cited->params.begin() + 1, cited->params.end(), specId) != cited->params.end();
  }
  record.visits.push_back(std::move(visit));
  // The index is kept and not a pointer, since a later push_back can move the visits in memory.
  visit_ = record.visits.size() - 1;
  if (env.traveler) Soaker::log(env.traveler->getDescription());
  travLog("Invalid facts: " + joined(debugNonInterrogatedFactPaths, ", "));
}

void DaySoaker::workingStep() {
  if (!bound()) return;
  // Looked at before the waits below, so that an attack is followed at once even while the
  // engine's queue, the taps or the clock would hold the visit back.
  if (boothIs("busy-with-border")) {
    attackInterruptedVisit();
    stater.go("processing-sniping");
    return;
  }
  // Nothing new is started while the engine still works through its queue or the hands are busy;
  // the checks below would otherwise decide on a booth about to change.
  if (engine().getOpQueHasItems()) return;
  if (taps && taps->busy()) return;
  if (stater.get_stateTime() < nextActionTime) return;
  if (boothIs("working")) {
    if (!noteOpened_ && booth->debugHasPaper("CorvaneNote")) {
      // The note is read once; then the visit goes on.
      noteOpened_ = true;
      if (taps) {
        tapLink("CorvaneNote", "#custom-open");
        // The condition never comes true, so this wait runs its full count and leaves the note
        // open for a while before the papers go back.
        taps->waitFor([] { return false; }, 60);
        taps->then([this] { giveAll(); });
        return;
      }
      booth->debugClickLink("CorvaneNote", "#custom-open");
      Tweener::timer(
          HandlerKey(this, "giveAll"), [this] { giveAll(); }, 2.0);
      return;
    }
    if (commandQue) {
      // With the script played out, the soaker does nothing more and waits for the booth to leave
      // "working".
      if (commandQue->empty()) return;
      const std::shared_ptr<Node> line = commandQue->front();
      commandQue->pop_front();
      // Set before the command is performed so that "wait" can replace it. At 12 seconds any
      // command puts the next one at 14; "wait 5" then moves it to 17.
      nextActionTime = boothStater().get_stateTime() + 2.0;
      travLog("Command: " + joined(line->params, " "));
      perform(*line);
      return;
    }
    defaultPlay();
    return;
  }
  if (boothIs("resisting")) {
    // Detaining comes first where the engine allows it. Otherwise the papers are handed back, and
    // the try is repeated for as long as the entrant resists.
    if (engine().getEnabled(booth::EngineAction::DETAIN)) {
      travLog("Detain (Resisting)");
      detain();
      nextActionTime = boothStater().get_stateTime() + 8.0;
    } else {
      travLog("Give all (Resisting)");
      giveAll();
      nextActionTime = boothStater().get_stateTime() + 2.0;
    }
    return;
  }
  if (boothIs("empty")) {
    visitEnded();
    // The comparison is strict: with minTravelers at 8 the shift is ended once numMadeTravelers
    // reaches 9. On a full shift this never happens here and the next entrant is called as usual.
    if (!fullShift() && day().numMadeTravelers > day().minTravelers) {
      booth->debugEndShiftIn(0.5);
      callNext();
      stater.go("processing-done");
    } else {
      stater.go("processing-empty");
    }
  }
}

SoakVisit* DaySoaker::visitInPlay() {
  // Null when no visit is under way or the index lies past the day's record. Use the pointer at
  // once, because a new visit may move the list it points into.
  if (!visit_) return nullptr;
  SoakDay& record = soaker.dayRecord(day().id);
  return *visit_ < record.visits.size() ? &record.visits[*visit_] : nullptr;
}

void DaySoaker::attackInterruptedVisit() {
  SoakVisit* v = visitInPlay();
  // The attack ends the day with the entrant still at the window: nobody
  // decided, and there is nothing to judge.
  if (v && v->action.empty() && v->expected) {
    travLog("The attack came before a decision");
    v->expected.reset();
    v->expectedKeep.reset();
    v->why.clear();
  }
}

void DaySoaker::visitEnded() {
  if (SoakVisit* v = visitInPlay()) {
    const booth::BoothEngine& e = engine();
    const auto& traveler = e.env->traveler;
    // A detention overrides what was noted before, so an entrant stamped "denied" and then
    // detained is recorded as "detained".
    if (traveler && traveler->detained) v->action = "detained";
    v->citation = e.justMadeMistake;
    if (v->citation && !day().citations.empty()) travLog("Citation: " + day().citations.back()->message);
  }
  // From here on visitInPlay gives null, so a late noteAction or judgement cannot change a
  // finished visit.
  visit_.reset();
}

// --- the default play -----------------------------------------------------------------

void DaySoaker::defaultPlay() {
  // Each call takes one step, sets the time of the next and returns; the next call starts again
  // from the top. Interrogation comes first, then prints, search and detention, and stamps come
  // last, when none of the earlier steps applies any more.
  if (interrogateNext()) {
    nextActionTime = boothStater().get_stateTime() + 2.0;
    return;
  }
  booth::BoothEngine& e = engine();
  if (e.getEnabled(booth::EngineAction::FINGERPRINT) &&
      booth->get_actionButton(booth::EngineAction::FINGERPRINT)) {
    travLog("Fingerprint");
    pressButton(booth->get_actionButton(booth::EngineAction::FINGERPRINT));
    if (taps) {
      // The blank card printed and lying still, then over the counter.
      taps->waitFor(
          [this] {
            booth::Paper* card = booth->findPaper("FingerprintsBlank");
            return card && card->deskItem->isSettled();
          },
          60 * 10);
      taps->then([this] { tapGive("FingerprintsBlank"); });
      // The entrant's time to press his fingers counts from the card in
      // his hands.
      taps->then([this] { nextActionTime = boothStater().get_stateTime() + 6.0; });
    } else {
      Tweener::timer(
          HandlerKey(this, "giveFingerprints"), [this] { booth->debugGive("FingerprintsBlank"); }, 2.0);
    }
    // With taps this is a first value only; the last queued step above replaces it with six
    // seconds from the moment the card has been handed over.
    nextActionTime = boothStater().get_stateTime() + 8.0;
    return;
  }
  if (e.getEnabled(booth::EngineAction::SEARCH) && booth->get_actionButton(booth::EngineAction::SEARCH)) {
    travLog("Search");
    pressButton(booth->get_actionButton(booth::EngineAction::SEARCH));
    nextActionTime = boothStater().get_stateTime() + 12.0;
    // Counted from the press.
    if (taps) taps->then([this] { nextActionTime = boothStater().get_stateTime() + 12.0; });
    return;
  }
  if (e.getEnabled(booth::EngineAction::DETAIN) && booth->get_actionButton(booth::EngineAction::DETAIN)) {
    travLog("Detain");
    // Judged before the passport goes into the filer, while the judge can still see it among the
    // papers; the seizure in turn comes before the press that detains its holder.
    judgeOnce();
    confiscatePassport(false);
    detain();
    nextActionTime = boothStater().get_stateTime() + 2.0;
    return;
  }
  // Prints that were taken come back on a card; the decision waits for it
  // (a refuge decree's thumb is held against it), a while at most.
  if (booth->debugHasPaper("IdentityRecord") && !booth->debugHasPaper("Fingerprints") && printsWaits_ < 30) {
    // One second each and at most 30 times a visit, so a card that never comes holds the decision
    // up for about half a minute and no longer.
    ++printsWaits_;
    nextActionTime = boothStater().get_stateTime() + 1.0;
    return;
  }
  judgeOnce();
  // The passport goes into the filer first, and the seizure slip it brings
  // is stamped and handed over with the rest a moment later.
  if (confiscatePassport(false)) {
    // The next pass comes through here again. Once the passport's id stands in
    // confiscatedPaperIds, kept() passes over it, confiscatePassport returns false and the visit
    // goes on to the stamps.
    nextActionTime = boothStater().get_stateTime() + 2.0;
    return;
  }
  // The environment's errors decide the stamp, not the judge's answer, which is recorded beside it
  // as the expected action.
  const bool hasErrors = e.env->hasErrors();
  travLog(hasErrors ? "Denied" : "Approved");
  stampAll(!hasErrors);
  giveAll();
  nextActionTime = boothStater().get_stateTime() + 2.0;
}

bool DaySoaker::interrogateNext() {
  // Takes the first path off the list on each call, so a fact is raised once a visit at most. An
  // empty path is taken off as well but counts as nothing raised, and the caller goes on to its
  // next step.
  if (debugNonInterrogatedFactPaths.empty()) return false;
  const std::string path = debugNonInterrogatedFactPaths.front();
  debugNonInterrogatedFactPaths.erase(debugNonInterrogatedFactPaths.begin());
  if (path.empty()) return false;
  travLog("Interrogate: " + path);
  engine().interrogateFactPaths({}, engine().env->debugGetInvalidFactPathOp(path));
  return true;
}

bool DaySoaker::confiscationRequired() const {
  const Day& today = day();
  // Three things must hold: the day has the filer, it names a confiscation, and that
  // confiscation's condition is true for this entrant. A confiscation without a condition asks for
  // nothing.
  if (!today.hasFeature(Feature::FILER) || !today.confiscationId) return false;
  const auto when = data::Facts::getConfiscationWhen(*today.confiscationId);
  return when && engine().env->testExpression(*when);
}

bool DaySoaker::kept(const std::string& idWithIndex) const {
  const auto& ids = engine().confiscatedPaperIds;
  return std::find(ids.begin(), ids.end(), idWithIndex) != ids.end();
}

bool DaySoaker::confiscatePassport(bool force) {
  for (const auto& paper : booth->get_rerivi()) {
    if (paper->def->id != "Passport" || !paper->deskItem || kept(paper->idWithIndex)) continue;
    // With force, for the script's "confiscate", the day's rule is not asked. True means a seizure
    // was carried out or queued; false means there is no passport left to take or none is called
    // for.
    if (!force && !confiscationRequired()) return false;
    travLog("Confiscate");
    if (SoakVisit* v = visitInPlay()) v->kept = true;
    if (taps) {
      // Taken onto the desk and dropped into the drawer under it.
      const std::string id = paper->idWithIndex;
      tapTakeOntoDesk();
      tapUncover(id);
      taps->drag(
          [this, id]() -> std::optional<kit::Point> {
            // The step keeps the id and looks the paper up when the drag is due, since it may have
            // gone by then. No paper means no point to grip.
            booth::Paper* p = booth->findPaper(id);
            return p ? SoakTaps::gripOf(*booth->get_stage(), *p) : std::nullopt;
          },
          [this]() -> std::optional<kit::Point> {
            const std::optional<kit::Rectangle> filer = booth->get_filerBounds();
            if (!filer) return std::nullopt;
            const kit::Rectangle& drawer = *filer;
            // The middle of the drawer, 12 below its upper edge: a drawer at x 100, y 500 and 81
            // wide gives 140, 512.
            return kit::Point(std::floor(drawer.x + drawer.width / 2), std::floor(drawer.y + 12));
          });
      return true;
    }
    // What the filer does with a document dropped into it.
    booth->deskItem_onPutInFiler(*paper->deskItem, true);
    return true;
  }
  return false;
}

void DaySoaker::giveAll(const std::string& except) {
  if (taps) {
    // Whatever may go back by the time the hands get to it.
    taps->then([this, except] {
      for (const auto& paper : booth->get_rerivi()) {
        // The exception is compared with the definition's id, so "giveallexcept Passport" holds
        // back every passport whatever its index, while kept() goes by the indexed id.
        if (!paper->def->fromTraveler || paper->def->id == except || kept(paper->idWithIndex)) continue;
        if (!engine().canGivePaperToTraveler(paper->idWithIndex)) continue;
        tapUncover(paper->idWithIndex);
        tapGive(paper->idWithIndex);
      }
    });
    return;
  }
  // The ids are gathered before anything is given, so that handing a paper over cannot disturb the
  // list while it is walked.
  std::vector<std::string> ids;
  for (const auto& paper : booth->get_rerivi()) {
    if (!paper->def->fromTraveler || paper->def->id == except || kept(paper->idWithIndex)) continue;
    ids.push_back(paper->idWithIndex);
  }
  for (const auto& id : ids) booth->debugGive(id);
}

void DaySoaker::stampAll(bool approve) {
  // Every document of the entrant but those in the filer; the decision
  // counts for the visit when there is one to carry it.
  std::vector<std::string> ids;
  for (const auto& paper : booth->get_rerivi()) {
    if (paper->def->fromTraveler && paper->def->stampable && !kept(paper->idWithIndex))
      ids.push_back(paper->idWithIndex);
  }
  // With nothing to stamp no action is noted. The visit's action then stays empty, which is also
  // how the judge says "no stamp".
  if (!ids.empty()) noteAction(approve ? "approved" : "denied");
  if (taps) {
    tapStampAll(approve);
    return;
  }
  for (const auto& id : ids) {
    if (approve) {
      engine().stampPaper(id, booth::ApprovalType::APPROVED, true);
    } else {
      // The denial goes on before its reason, the same order in which tapStampAll queues the two.
      engine().stampPaper(id, booth::ApprovalType::DENIED, true);
      engine().stampPaper(id, booth::ApprovalType::REASONED, true);
    }
  }
}

void DaySoaker::detain() {
  // Without the button nothing is noted, so the record does not claim a detention that could not
  // be asked for.
  if (!booth->get_actionButton(booth::EngineAction::DETAIN)) return;
  noteAction("detained");
  // A drawer left open over the desk by a passport kept would take the next
  // entrant's papers as they are laid on the desk; no stamp shuts it after
  // a detention, so the hand shuts it with a press where nothing lies over
  // it.
  if (taps) {
    taps->then([this] {
      if (!booth->get_filerOpen()) return;
      taps->click([this]() -> std::optional<kit::Point> { return filerGrip(); });
      taps->waitFor([this] { return !booth->get_filerOpen(); }, 60);
    });
  }
  pressButton(booth->get_actionButton(booth::EngineAction::DETAIN));
}

std::optional<kit::Point> DaySoaker::filerGrip() const {
  const kit::DisplayObject* filer = booth->get_filer();
  const std::optional<kit::Rectangle> drawer = booth->get_filerBounds();
  kit::Stage* stage = booth->get_stage();
  if (filer == nullptr || !drawer || stage == nullptr || !booth->get_filerOpen()) return std::nullopt;
  // From the drawer's foot up: the first point the drawer itself takes.
  for (double y = std::floor(drawer->bottom() - 3); y > drawer->y; y -= 4) {
    // Rows go up in steps of 4 and those off the stage are passed over. A drawer from 500 to 600
    // on a stage 580 high starts at 597, skips down to 581 and first tries 577.
    if (y >= stage->get_stageHeight()) continue;
    for (double x = std::floor(drawer->x + 3); x < drawer->right() - 1; x += 4) {
      // The topmost target is often a child of the drawer, so its parents are climbed until the
      // drawer itself turns up. A point where something else lies on top never gets there.
      for (const kit::DisplayObject* t = stage->findMouseTarget(x, y); t != nullptr; t = t->get_parent()) {
        if (t == filer) return kit::Point(x, y);
      }
    }
  }
  return std::nullopt;
}

void DaySoaker::noteAction(const std::string& action) {
  if (SoakVisit* v = visitInPlay()) v->action = action;
}

void DaySoaker::judgeOnce() {
  // Once a visit, as workingEnter clears the flag. The flag is set before the judge is asked, and
  // nothing is judged without a judge or an open visit.
  if (judged_ || !soaker.judge || !visit_) return;
  judged_ = true;
  SoakJudgement said = soaker.judge(*booth);
  // Logged before the strings are moved into the visit below.
  travLog("Judge: " + (said.action.empty() ? std::string("no stamp") : said.action) +
          (said.keep ? std::string(", passport kept") : std::string()) +
          (said.why.empty() ? std::string() : " (" + said.why + ")"));
  if (SoakVisit* v = visitInPlay()) {
    v->expected = std::move(said.action);
    v->expectedKeep = said.keep;
    v->why = std::move(said.why);
  }
}

// --- the script ------------------------------------------------------------------------

void DaySoaker::perform(const Node& line) {
  if (line.params.empty()) return;
  // Only the command is lowered. The arguments keep their case because paper ids are compared as
  // written.
  const std::string command = lowerAscii(line.params[0]);
  const std::string a1 = line.params.size() > 1 ? line.params[1] : std::string();
  const std::string a2 = line.params.size() > 2 ? line.params[2] : std::string();
  if (command == "click") {
    if (taps) {
      // The script writes the link without its mark: "click CorvaneNote custom-open" looks for
      // "#custom-open".
      tapLink(a1, "#" + a2);
    } else {
      booth->debugClickLink(a1, "#" + a2);
    }
  } else if (command == "confiscate") {
    // Forced and without a judgement, unlike "keep" below, which judges first and takes the
    // passport only when the day's rule asks for it.
    confiscatePassport(true);
  } else if (command == "keep") {
    // Judged with the passport still on the desk.
    judgeOnce();
    confiscatePassport(false);
  } else if (command == "detain") {
    judgeOnce();
    detain();
  } else if (command == "fingerprint") {
    pressButton(booth->get_actionButton(booth::EngineAction::FINGERPRINT));
  } else if (command == "give") {
    if (taps) {
      tapGive(a1);
    } else {
      booth->debugGive(a1);
    }
  } else if (command == "giveall") {
    giveAll();
  } else if (command == "giveallexcept") {
    giveAll(a1);
  } else if (command == "interrogate") {
    interrogateNext();
  } else if (command == "poison") {
    // The powder onto the passport, as a player shakes it from the packet
    // that only Sorel brings: without his packet on the desk there is no
    // powder, and nobody else falls to it.
    const booth::Env& env = *engine().env;
    if (env.hasPaper("Poison") && env.hasPaper("Passport")) {
      engine().setPaperPoisoned(std::string("Passport"));
    } else {
      travLog("Poison: no powder on the desk");
    }
  } else if (command == "search") {
    pressButton(booth->get_actionButton(booth::EngineAction::SEARCH));
  } else if (command == "stamp") {
    // When there is no passport, the next invalid fact is raised before the judgement and the
    // stamps.
    if (!engine().env->hasPaper("Passport")) interrogateNext();
    judgeOnce();
    // Anything but "approved", in whatever case, is a denial, and so is "stamp" with no word after
    // it.
    stampAll(lowerAscii(a1) == "approved");
  } else if (command == "wait") {
    char* end = nullptr;
    const double seconds = std::strtod(a1.c_str(), &end);
    // When no number could be read, end stays at the start of the text and the usual two seconds
    // remain in force.
    if (end != a1.c_str()) nextActionTime = boothStater().get_stateTime() + seconds;
  }
}

void DaySoaker::snipeAll() {
  if (!bound() || shotFired_) return;
  const auto node = soaker.getTabNode("ATTACK_" + std::to_string(day().id));
  // A day the script names shoots only with "shoot"; any other day does.
  if (node && (node->params.size() < 2 || node->params[1] != "shoot")) return;
  // As a player: only with the rifle's key on the desk and while the
  // rifles are out.
  const std::string who = node && node->params.size() > 2 ? lowerAscii(node->params[2]) : "attacker";
  // "ATTACK_5 shoot runner kill" aims at "runner" with the rifle and needs KeyKill on the desk.
  // Without the last word the shot needs KeyTranq, and without a name it goes to "attacker".
  const bool kill = node && node->params.size() > 3 && lowerAscii(node->params[3]) == "kill";
  if (!engine().env->hasPaper(kill ? "KeyKill" : "KeyTranq") || !border->get_snipingEnabled()) return;
  travLog("Snipe: " + who + (kill ? " (rifle)" : " (tranquilliser)"));
  // A successful shot at a named target ends the shooting. For "attacker" the flag stays false, so
  // each of the remaining tries may shoot again.
  shotFired_ = border->debugSnipe(who, kill) && who != "attacker";
}

// --- the hands (with "TAPS yes") --------------------------------------------------------

void DaySoaker::tick() {
  // The processing states run this before their own step, so the queue moves on first and the step
  // then sees whether the hands are still busy.
  if (taps && bound()) taps->step();
}

void DaySoaker::callNext() {
  // The booth's second in "processing-calling" may come after the day
  // screen was taken down under the black cover of a change.
  if (!bound()) return;
  if (!taps) {
    border->outerBoothButton_onClick();
    return;
  }
  taps->click(
      [this]() -> std::optional<kit::Point> { return SoakTaps::middleOf(border->get_outerBoothButton()); });
}

void DaySoaker::pressButton(booth::DropButton* button) {
  // A button the booth does not have is passed over, which lets the script name an action whose
  // button is not there.
  if (button == nullptr) return;
  if (!taps) {
    booth->dropButton_onClick(*button);
    return;
  }
  // Once it has come all the way down.
  taps->waitFor([button] { return button->get_dropped() && button->stater.get_stateTime() > 0.6; }, 60 * 3);
  taps->click([button]() -> std::optional<kit::Point> {
    // The wait above may run out with the button still up; no point then means no press on an
    // empty place.
    if (!button->get_dropped()) return std::nullopt;
    return SoakTaps::middleOf(*button);
  });
}

namespace {

// Lying still on the desk or the counter, in no hand.
bool still(const booth::Paper* paper) {
  // A paper that has gone counts as still, so a wait for it ends at once.
  return paper == nullptr || (paper->deskItem->isAtRest() && !paper->deskItem->isDragging());
}

}  // namespace

void DaySoaker::tapTakeOntoDesk(int32_t n) {
  // One at a time, each a little lower and to the right of the one before;
  // of documents lying on each other on the counter the top one goes first.
  taps->then([this, n] {
    // At most twelve drags, n from 0 to 11, so a paper that refuses to move cannot keep the hands
    // going without end.
    if (n >= 12) return;
    std::string id;
    for (const auto& paper : booth->get_rerivi()) {
      const booth::DeskItem& item = *paper->deskItem;
      if (!paper->def->fromTraveler || item.get_placement() != booth::Placement::OUTER || item.wasGiven() ||
          !item.closedLook().get_visible() || !SoakTaps::gripOf(*booth->get_stage(), *paper))
        continue;
      id = paper->idWithIndex;
      break;
    }
    if (id.empty()) return;
    const kit::Rectangle desk = booth->get_deskBounds();
    // On a desk at 200, 100 that is 400 wide and 300 high the first paper goes to 320, 220 and the
    // third, with n at 2, to 344, 236.
    const kit::Point to(std::floor(desk.x + desk.width * 0.3) + 12 * n,
                        std::floor(desk.y + desk.height * 0.4) + 8 * n);
    taps->drag(
        [this, id]() -> std::optional<kit::Point> {
          booth::Paper* p = booth->findPaper(id);
          return p ? SoakTaps::gripOf(*booth->get_stage(), *p) : std::nullopt;
        },
        [to]() -> std::optional<kit::Point> { return to; });
    taps->waitFor([this, id] { return still(booth->findPaper(id)); }, 60 * 2);
    // The search starts afresh for each paper, because moving one may have uncovered another. It
    // ends when no paper on the counter can be gripped.
    tapTakeOntoDesk(n + 1);
  });
}

void DaySoaker::tapUncover(const std::string& idWithIndex, int32_t tries) {
  // Documents lying over it are carried aside, one by one, until a part of
  // it shows.
  taps->then([this, idWithIndex, tries] {
    booth::Paper* paper = booth->findPaper(idWithIndex);
    kit::Stage* stage = booth->get_stage();
    // Done as soon as some part of the paper can be gripped, or when it has gone; after six tries
    // it is left as it lies.
    if (paper == nullptr || stage == nullptr || tries >= 6 || SoakTaps::gripOf(*stage, *paper)) return;
    const booth::DeskItem& item = *paper->deskItem;
    // On the desk a paper shows its open page and elsewhere its closed look, so the middle has to
    // be taken from whichever is showing.
    const kit::Point middle = SoakTaps::middleOf(
        item.isOnDesk() ? static_cast<const kit::DisplayObject&>(item.openPage()) : item.closedLook());
    std::string over;
    for (const kit::DisplayObject* t = stage->findMouseTarget(middle.x, middle.y);
         t != nullptr && over.empty(); t = t->get_parent()) {
      for (const auto& other : booth->get_rerivi()) {
        if (other.get() != paper && t == other->deskItem.get()) over = other->idWithIndex;
      }
    }
    // Whatever covers the middle is no document and cannot be carried away, so there is no point
    // in trying again.
    if (over.empty()) return;
    const kit::Rectangle desk = booth->get_deskBounds();
    // Near the right edge and below the middle: the desk from 200 to 600, at y 100 and 300 high,
    // gives 540, 280.
    const kit::Point aside(std::floor(desk.right() - desk.width * 0.15),
                           std::floor(desk.y + desk.height * 0.6));
    taps->drag(
        [this, over]() -> std::optional<kit::Point> {
          booth::Paper* p = booth->findPaper(over);
          return p ? SoakTaps::gripOf(*booth->get_stage(), *p) : std::nullopt;
        },
        [aside]() -> std::optional<kit::Point> { return aside; });
    taps->waitFor([this, over] { return still(booth->findPaper(over)); }, 60 * 2);
    tapUncover(idWithIndex, tries + 1);
  });
}

void DaySoaker::tapGive(const std::string& idWithIndex) {
  taps->drag(
      [this, idWithIndex]() -> std::optional<kit::Point> {
        booth::Paper* p = booth->findPaper(idWithIndex);
        // Asked when the drag is due, not when it is queued, since the engine may allow the paper
        // back only after earlier steps, or it may already have been given.
        if (p == nullptr || p->deskItem->wasGiven() || !engine().canGivePaperToTraveler(idWithIndex))
          return std::nullopt;
        return SoakTaps::gripOf(*booth->get_stage(), *p);
      },
      [this]() -> std::optional<kit::Point> {
        // Up over the counter to the entrant's side, where the give icon
        // shows.
        const kit::Rectangle& give = Layout::current().give;
        // The give area is laid out in the desk's coordinates while the hands work in the stage's,
        // hence the conversion.
        return booth->deskToStage(
            kit::Point(std::floor(give.x + give.width / 2), std::floor(give.y + give.height * 0.4)));
      });
}

void DaySoaker::tapLink(const std::string& paperId, const std::string& link) {
  taps->then([this, paperId, link] {
    booth::Paper* paper = nullptr;
    for (const auto& p : booth->get_rerivi()) {
      // The link is asked for by definition id; where several papers share it, the last in the
      // list is taken and from then on followed by its indexed id.
      if (p->def->id == paperId) paper = p.get();
    }
    if (paper == nullptr) return;
    const std::string id = paper->idWithIndex;
    // Laid open on the desk first, above the rest.
    if (!paper->deskItem->isOnDesk() || !SoakTaps::gripOf(*booth->get_stage(), *paper)) {
      const kit::Rectangle desk = booth->get_deskBounds();
      taps->drag(
          [this, id]() -> std::optional<kit::Point> {
            booth::Paper* p = booth->findPaper(id);
            return p ? SoakTaps::gripOf(*booth->get_stage(), *p) : std::nullopt;
          },
          [desk]() -> std::optional<kit::Point> {
            return kit::Point(std::floor(desk.x + desk.width * 0.6), std::floor(desk.y + desk.height * 0.3));
          });
      taps->waitFor(
          [this, id] {
            booth::Paper* p = booth->findPaper(id);
            return p == nullptr || p->deskItem->isSettled();
          },
          60 * 3);
    }
    taps->click([this, id, link]() -> std::optional<kit::Point> {
      booth::Paper* p = booth->findPaper(id);
      if (p == nullptr || !p->deskItem->openLook().get_visible()) return std::nullopt;
      for (const auto& child : p->deskItem->openLook().children()) {
        // The link's place is found through the open page's children: the one whose mark carries
        // this very link is pressed in its middle. A paper gone or not showing its open look gives
        // no press.
        const auto mark = p->getMarkFromName(child->get_name());
        if (mark && mark->link && *mark->link == link) return SoakTaps::middleOf(*child);
      }
      return std::nullopt;
    });
  });
}

void DaySoaker::tapStampAll(bool approve) {
  // Another kind of tray, or one without a bar, has no stamps to press, and nothing is queued.
  const auto real = std::dynamic_pointer_cast<booth::StampBarTray>(booth->get_stampTray());
  if (!real || !real->get_bar()) return;
  const std::shared_ptr<booth::StampBar> bar = real->get_bar();
  tapTakeOntoDesk();
  taps->then([this, bar, approve] {
    // Gathered when this step runs, after the papers were taken onto the desk; one that did not
    // get there is left out, as no stamp can reach it.
    std::vector<std::string> ids;
    for (const auto& paper : booth->get_rerivi()) {
      if (paper->def->fromTraveler && paper->def->stampable && paper->deskItem->isOnDesk() &&
          !kept(paper->idWithIndex))
        ids.push_back(paper->idWithIndex);
    }
    if (ids.empty()) return;
    // The tray opened with a click on its bar's end.
    if (!bar->get_open()) {
      taps->click([bar]() -> std::optional<kit::Point> {
        const kit::Rectangle b = bar->approveDenySprite->getBounds(nullptr);
        return kit::Point(std::floor(b.x + 4), std::floor(b.y + b.height / 2));
      });
    }
    taps->waitFor(
        [bar] {
          // Open is not enough, as the bar still slides: it has arrived when its right edge meets
          // the layout's x. With that at 800 and a width of 300 its own x must be 500.
          return bar->get_open() && bar->approveDenySprite->get_x() ==
                                        Layout::current().stampBar.x - bar->approveDenySprite->get_width();
        },
        60 * 3);
    const bool reason = !approve && day().hasFeature(Feature::DENIAL_REASON);
    for (const std::string& id : ids) {
      tapStamp(id, approve ? booth::ApprovalType::APPROVED : booth::ApprovalType::DENIED);
      if (reason) tapStamp(id, booth::ApprovalType::REASONED);
    }
    // And shut again.
    taps->click([bar]() -> std::optional<kit::Point> {
      // The same spot opens and shuts the bar, so a press on one already shut would open it again.
      if (!bar->get_open()) return std::nullopt;
      const kit::Rectangle b = bar->approveDenySprite->getBounds(nullptr);
      return kit::Point(std::floor(b.x + 4), std::floor(b.y + b.height / 2));
    });
    taps->waitFor([bar] { return !bar->get_open(); }, 60 * 3);
  });
}

void DaySoaker::tapStamp(const std::string& idWithIndex, booth::ApprovalType type) {
  const auto real = std::dynamic_pointer_cast<booth::StampBarTray>(booth->get_stampTray());
  const std::shared_ptr<booth::StampBar> bar = real ? real->get_bar() : nullptr;
  if (!bar) return;
  const std::shared_ptr<booth::Stamp> stamp = type == booth::ApprovalType::APPROVED   ? bar->approvedStamp
                                              : type == booth::ApprovalType::REASONED ? bar->reasonStamp
                                                                                      : bar->deniedStamp;
  // The reason stamp only once the booth offers it.
  if (type == booth::ApprovalType::REASONED) {
    taps->waitFor([bar] { return bar->get_reasonStampEnabled() && bar->reasonSprite->get_visible(); }, 60);
  }
  const auto inkMiddle = [stamp]() {
    // Worked out when the drag needs it and not when it is queued, so that it follows the bar to
    // wherever it has come to rest.
    const kit::Point corner = stamp->get_parent()->localToGlobal(stamp->inkCorner());
    return kit::Point(std::floor(corner.x + stamp->inkBitmapData->get_width() / 2),
                      std::floor(corner.y + stamp->inkBitmapData->get_height() / 2));
  };
  // Held near its middle where nothing covers it, carried under the stamp.
  tapUncover(idWithIndex);
  taps->drag(
      [this, idWithIndex, bar, stamp, type]() -> std::optional<kit::Point> {
        booth::Paper* p = booth->findPaper(idWithIndex);
        // A reason stamp that is still not offered after the wait gives no drag here and no press
        // below, and the paper keeps its denial alone.
        if (p == nullptr || (type == booth::ApprovalType::REASONED && !bar->get_reasonStampEnabled()))
          return std::nullopt;
        return SoakTaps::gripOf(*booth->get_stage(), *p, bar->approveDenySprite->getBounds(nullptr),
                                SoakTaps::middleOf(p->deskItem->openPage()));
      },
      [inkMiddle]() -> std::optional<kit::Point> { return inkMiddle(); });
  taps->waitFor(
      [this, idWithIndex] {
        booth::Paper* p = booth->findPaper(idWithIndex);
        return p == nullptr || (p->deskItem->isAtRest());
      },
      60 * 2);
  // The stamp's handle pressed; it comes down and goes up again.
  taps->click([this, idWithIndex, stamp, bar, type]() -> std::optional<kit::Point> {
    // With the paper gone the stamp is not pressed, since it would come down on whatever lies
    // there instead.
    if (booth->findPaper(idWithIndex) == nullptr) return std::nullopt;
    if (type == booth::ApprovalType::REASONED && !bar->get_reasonStampEnabled()) return std::nullopt;
    return SoakTaps::middleOf(*stamp->topBitmap);
  });
  // The next paper is carried under the bar only after the stamp has gone up again.
  taps->waitFor([stamp] { return !stamp->isDown(); }, 60 * 2);
}
