#include "devtools/DaySoaker.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

#include "booth/Booth.h"
#include "booth/furniture/DropButton.h"
#include "booth/paper/Paper.h"
#include "border/Border.h"
#include "core/Clock.h"
#include "core/HandlerKey.h"
#include "core/Node.h"
#include "core/State.h"
#include "core/TimedFunc.h"
#include "core/Tweener.h"
#include "data/Facts.h"
#include "devtools/Soaker.h"
#include "entrants/Day.h"
#include "entrants/Feature.h"
#include "entrants/GameState.h"
#include "entrants/Traveler.h"
#include "facts/Fact.h"
#include "facts/FactSet.h"
#include "facts/FactValue.h"
#include "papers/Approval.h"
#include "papers/PaperDef.h"
#include "records/Citation.h"
#include "rules/Env.h"
#include "rules/engine/BoothEngine.h"
#include "rules/engine/EngineEvent.h"
#include "shell/Settings.h"
#include "shell/screen/day/DayScreen.h"

namespace {

std::string lowerAscii(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string joined(const std::vector<std::string>& parts, const std::string& by) {
  std::string out;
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
      Soaker::log("  " + path + " = " + (fact && fact->value() ? fact->value()->text() : std::string()));
    }
  }
  soaker.dayRecord(day().id);
  stater.addState("idle");
  stater.addState("processing-empty").addFunc(TimedFunc::STEP, [this] { emptyStep(); });
  stater.addState("processing-calling")
      .addFunc(TimedFunc::AT_STEP(1.0), [this] { border->outerBoothButton_onClick(); })
      .addFunc(TimedFunc::STEP, [this] { callingStep(); });
  stater.addState("processing-working")
      .addFunc(TimedFunc::ENTER, [this] { workingEnter(); })
      .addFunc(TimedFunc::STEP, [this] { workingStep(); });
  stater.addState("processing-sniping")
      .addFunc(TimedFunc::AT_STEP(4.0), [this] { snipeAll(); })
      .addFunc(TimedFunc::AT_STEP(8.0), [this] { snipeAll(); })
      .addFunc(TimedFunc::AT_STEP(12.0), [this] { snipeAll(); })
      .addFunc(TimedFunc::AT_STEP(16.0), [this] { snipeAll(); });
  stater.addState("processing-done").addFunc(TimedFunc::STEP, [this] { doneStep(); });
  stater.go("processing-empty");
}

DaySoaker::~DaySoaker() { stop(); }

void DaySoaker::stop() {
  if (stopped_) return;
  stopped_ = true;
  stater.dispose();
  Tweener::stop(HandlerKey(this, "giveAll"));
  Tweener::stop(HandlerKey(this, "giveFingerprints"));
}

void DaySoaker::restoredFromStash(screen::DayScreen& page) {
  booth = page.booth.get();
  border = page.border.get();
  boothRef_ = page.booth;
  borderRef_ = page.border;
  Soaker::log("Restored (numMadeTravelers = " + std::to_string(day().numMadeTravelers) + ")");
}

Day& DaySoaker::day() const { return *booth->day; }
booth::BoothEngine& DaySoaker::engine() const { return *booth->engine; }
Stater& DaySoaker::boothStater() const { return booth->stater; }
Clock& DaySoaker::boothClock() const { return booth->clock; }

bool DaySoaker::bound() const { return !boothRef_.expired() && !borderRef_.expired() && booth->engine; }

bool DaySoaker::fullShift() const {
  // "SHIFT_<day>" for one day, else "SHIFT" for every day.
  auto node = soaker.getTabNode("SHIFT_" + std::to_string(day().id));
  if (!node) node = soaker.getTabNode("SHIFT");
  return node && node->params.size() > 1 && node->params[1] == "full";
}

bool DaySoaker::boothIs(const char* state) const { return booth->stater.isInState(state); }

void DaySoaker::travLog(const std::string& message) { Soaker::log("  > " + message); }

// --- following the booth ----------------------------------------------------------

void DaySoaker::emptyStep() {
  if (!bound()) return;
  if (boothIs("empty")) stater.go("processing-calling");
  if (boothIs("working")) stater.go("processing-working");
  if (boothIs("busy-with-border")) stater.go("processing-sniping");
}

void DaySoaker::callingStep() {
  if (!bound()) return;
  if (boothIs("working")) stater.go("processing-working");
  if (boothIs("busy-with-border")) stater.go("processing-sniping");
  // A press made before the border could call anybody called nobody: the
  // button is pressed again once the border is ready (else the day would
  // stand still).
  if (stater.isInState("processing-calling") && stater.get_stateTime() > 1.0 && boothIs("empty") &&
      border->stater.isInState("ready-to-call")) {
    border->outerBoothButton_onClick();
  }
}

void DaySoaker::doneStep() {
  if (!bound()) return;
  if (boothIs("busy-with-border")) stater.go("processing-sniping");
}

void DaySoaker::workingEnter() {
  if (!bound()) return;
  const booth::Env& env = *engine().env;
  debugNonInterrogatedFactPaths = env.invalidFactPaths;
  commandQue.reset();
  judged_ = false;
  const std::string specId = env.traveler ? env.traveler->specId : std::string();
  if (const auto node = soaker.getTabNode(specId); node && !specId.empty()) {
    commandQue.emplace(node->nodes.begin(), node->nodes.end());
  }
  nextActionTime = 1.0;
  SoakDay& record = soaker.dayRecord(day().id);
  SoakVisit visit;
  visit.entrant = specId;
  // "CITED_<day> <entrant id> ...": the script means to be cited for it.
  if (const auto cited = soaker.getTabNode("CITED_" + std::to_string(day().id)); cited && !specId.empty()) {
    visit.meantCitation =
        std::find(cited->params.begin() + 1, cited->params.end(), specId) != cited->params.end();
  }
  record.visits.push_back(std::move(visit));
  visit_ = record.visits.size() - 1;
  if (env.traveler) Soaker::log(env.traveler->getDescription());
  travLog("Invalid facts: " + joined(debugNonInterrogatedFactPaths, ", "));
}

void DaySoaker::workingStep() {
  if (!bound()) return;
  if (boothIs("busy-with-border")) {
    attackInterruptedVisit();
    stater.go("processing-sniping");
    return;
  }
  if (engine().getOpQueHasItems()) return;
  if (stater.get_stateTime() < nextActionTime) return;
  if (boothIs("working")) {
    if (!noteOpened_ && booth->debugHasPaper("CorvaneNote")) {
      // The note is read once; then the visit goes on.
      noteOpened_ = true;
      booth->debugClickLink("CorvaneNote", "#custom-open");
      Tweener::timer(
          HandlerKey(this, "giveAll"), [this] { giveAll(); }, 2.0);
      return;
    }
    if (commandQue) {
      if (commandQue->empty()) return;
      const std::shared_ptr<Node> line = commandQue->front();
      commandQue->pop_front();
      nextActionTime = boothStater().get_stateTime() + 2.0;
      travLog("Command: " + joined(line->params, " "));
      perform(*line);
      return;
    }
    defaultPlay();
    return;
  }
  if (boothIs("resisting")) {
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
    if (!fullShift() && day().numMadeTravelers > day().minTravelers) {
      boothClock().setTime(day().durationInMinutes * 60 - 0.5);
      border->outerBoothButton_onClick();
      stater.go("processing-done");
    } else {
      stater.go("processing-empty");
    }
  }
}

SoakVisit* DaySoaker::visitInPlay() {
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
    if (traveler && traveler->detained) v->action = "detained";
    v->citation = e.justMadeMistake;
    if (v->citation && !day().citations.empty()) travLog("Citation: " + day().citations.back()->message);
  }
  visit_.reset();
}

// --- the default play -----------------------------------------------------------------

void DaySoaker::defaultPlay() {
  if (interrogateNext()) {
    nextActionTime = boothStater().get_stateTime() + 2.0;
    return;
  }
  booth::BoothEngine& e = engine();
  if (e.getEnabled(booth::EngineAction::FINGERPRINT) && booth->fingerprintButton) {
    travLog("Fingerprint");
    booth->dropButton_onClick(*booth->fingerprintButton);
    Tweener::timer(
        HandlerKey(this, "giveFingerprints"), [this] { booth->debugGive("FingerprintsBlank"); }, 2.0);
    nextActionTime = boothStater().get_stateTime() + 8.0;
    return;
  }
  if (e.getEnabled(booth::EngineAction::SEARCH) && booth->searchButton) {
    travLog("Search");
    booth->dropButton_onClick(*booth->searchButton);
    nextActionTime = boothStater().get_stateTime() + 12.0;
    return;
  }
  if (e.getEnabled(booth::EngineAction::DETAIN) && booth->detainButton) {
    travLog("Detain");
    judgeOnce();
    confiscatePassport(false);
    detain();
    nextActionTime = boothStater().get_stateTime() + 2.0;
    return;
  }
  judgeOnce();
  // The passport goes into the filer first, and the seizure slip it brings
  // is stamped and handed over with the rest a moment later.
  if (confiscatePassport(false)) {
    nextActionTime = boothStater().get_stateTime() + 2.0;
    return;
  }
  const bool hasErrors = e.env->hasErrors();
  travLog(hasErrors ? "Denied" : "Approved");
  stampAll(!hasErrors);
  giveAll();
  nextActionTime = boothStater().get_stateTime() + 2.0;
}

bool DaySoaker::interrogateNext() {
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
  if (!today.hasFeature(Feature::FILER) || !today.confiscationId) return false;
  const auto when = data::Facts::getConfiscationWhen(*today.confiscationId);
  return when && engine().env->testExpression(*when);
}

bool DaySoaker::kept(const std::string& idWithIndex) const {
  const auto& ids = engine().confiscatedPaperIds;
  return std::find(ids.begin(), ids.end(), idWithIndex) != ids.end();
}

bool DaySoaker::confiscatePassport(bool force) {
  for (const auto& paper : booth->rerivi) {
    if (paper->def->id != "Passport" || !paper->deskItem || kept(paper->idWithIndex)) continue;
    if (!force && !confiscationRequired()) return false;
    // What the filer does with a document dropped into it.
    travLog("Confiscate");
    booth->deskItem_onPutInFiler(*paper->deskItem, true);
    if (SoakVisit* v = visitInPlay()) v->kept = true;
    return true;
  }
  return false;
}

void DaySoaker::giveAll(const std::string& except) {
  std::vector<std::string> ids;
  for (const auto& paper : booth->rerivi) {
    if (!paper->def->fromTraveler || paper->def->id == except || kept(paper->idWithIndex)) continue;
    ids.push_back(paper->idWithIndex);
  }
  for (const auto& id : ids) booth->debugGive(id);
}

void DaySoaker::stampAll(bool approve) {
  // Every document of the entrant but those in the filer; the decision
  // counts for the visit when there is one to carry it.
  std::vector<std::string> ids;
  for (const auto& paper : booth->rerivi) {
    if (paper->def->fromTraveler && paper->def->stampable && !kept(paper->idWithIndex))
      ids.push_back(paper->idWithIndex);
  }
  if (!ids.empty()) noteAction(approve ? "approved" : "denied");
  for (const auto& id : ids) {
    if (approve) {
      engine().stampPaper(id, booth::ApprovalType::APPROVED, true);
    } else {
      engine().stampPaper(id, booth::ApprovalType::DENIED, true);
      engine().stampPaper(id, booth::ApprovalType::REASONED, true);
    }
  }
}

void DaySoaker::detain() {
  if (!booth->detainButton) return;
  noteAction("detained");
  booth->dropButton_onClick(*booth->detainButton);
}

void DaySoaker::noteAction(const std::string& action) {
  if (SoakVisit* v = visitInPlay()) v->action = action;
}

void DaySoaker::judgeOnce() {
  if (judged_ || !soaker.judge || !visit_) return;
  judged_ = true;
  SoakJudgement said = soaker.judge(*booth);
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
  const std::string command = lowerAscii(line.params[0]);
  const std::string a1 = line.params.size() > 1 ? line.params[1] : std::string();
  const std::string a2 = line.params.size() > 2 ? line.params[2] : std::string();
  if (command == "click") {
    booth->debugClickLink(a1, "#" + a2);
  } else if (command == "confiscate") {
    confiscatePassport(true);
  } else if (command == "keep") {
    // Judged with the passport still on the desk.
    judgeOnce();
    confiscatePassport(false);
  } else if (command == "detain") {
    judgeOnce();
    detain();
  } else if (command == "fingerprint") {
    if (booth->fingerprintButton) booth->dropButton_onClick(*booth->fingerprintButton);
  } else if (command == "give") {
    booth->debugGive(a1);
  } else if (command == "giveall") {
    giveAll();
  } else if (command == "giveallexcept") {
    giveAll(a1);
  } else if (command == "interrogate") {
    interrogateNext();
  } else if (command == "poison") {
    engine().setPaperPoisoned(std::string("Passport"));
  } else if (command == "search") {
    if (booth->searchButton) booth->dropButton_onClick(*booth->searchButton);
  } else if (command == "stamp") {
    if (!engine().env->hasPaper("Passport")) interrogateNext();
    judgeOnce();
    stampAll(lowerAscii(a1) == "approved");
  } else if (command == "wait") {
    char* end = nullptr;
    const double seconds = std::strtod(a1.c_str(), &end);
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
  const bool kill = node && node->params.size() > 3 && lowerAscii(node->params[3]) == "kill";
  if (!engine().env->hasPaper(kill ? "KeyKill" : "KeyTranq") || !border->get_snipingEnabled()) return;
  travLog("Snipe: " + who + (kill ? " (rifle)" : " (tranquilliser)"));
  shotFired_ = border->debugSnipe(who, kill) && who != "attacker";
}
