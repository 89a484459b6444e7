// The visit engine: the events of a visit and the judging of a visit.
#include <algorithm>

#include "core/StringUtil.h"
#include "data/Facts.h"
#include "data/Feature.h"
#include "entrants/Day.h"
#include "entrants/Traveler.h"
#include "facts/GameState.h"
#include "media/Lang.h"
#include "papers/PaperId.h"
#include "records/Citation.h"
#include "rules/Env.h"
#include "rules/engine/BoothEngine.h"
#include "rules/engine/CitationLines.h"
#include "rules/engine/EndlessRun.h"

namespace booth {

namespace {

void incEventStat(const std::string& name) {
  if (GameState::instance) GameState::instance->incStat(name);
}

// The text of an id; a missing one still reads "null", and is reported.
// Text ids: unauth_confiscation missing_reason citation_warning citation_lastwarning citation_nowage
std::string textOf(const std::string& id, std::vector<std::string>& problems) {
  if (!Lang::text.resolve(id)) problems.push_back("Text not found: " + id);
  return Lang::text.get(id);
}

}  // namespace

// Dispatches one step of the visit; each case depends on state left by the earlier ones, so the
// steps must arrive in the order of EngineEvent::Kind. handleEmptyStart clears what the last visit
// left, the working steps run the entrant's scripts, and judgeVisit closes the visit using the
// decision and flags gathered on the way.
void BoothEngine::handleEvent(const EngineEvent& event) {
  switch (event.kind()) {
    case EngineEvent::Kind::EMPTY_START:
      handleEmptyStart();
      break;
    case EngineEvent::Kind::ENTERING_START:
      env->makeNewTraveler();
      // The flag belongs to the entrant just made, so it can only be set after makeNewTraveler;
      // judgeVisit later reads it to choose between paid and unpaid.
      if (env->traveler) env->traveler->enteredBefore6PM = event.withinShift();
      tell().engine_onPaperPageUpdated("Transcript");
      break;
    case EngineEvent::Kind::ENTERING_FINISH:
      // The verdict judgeVisit stored on the previous entrant stays readable until the next one
      // has finished entering.
      justMadeMistake = false;
      tell().engine_onWantShutterOpenOrClosed(true);
      break;
    case EngineEvent::Kind::WELCOMING_START:
      // A visitor is not called with this line but still counts in numTravelers.
      if (!visitorAtWindow()) speak(Lang::text.get("kestrova"), true);
      ++numTravelers;
      break;
    case EngineEvent::Kind::WORKING_START: {
      addNewEnvRerivi();
      opQue.clear();
      // Whether papers of the entrant's own now lie on the counter: one who
      // holds back all he carries does not greet with "Here are my
      // documents".
      const bool handed =
          std::any_of(engineRerivi.begin(), engineRerivi.end(),
                      [](const EnginePaperPtr& record) { return record->def->stay == Stay::NONE; });
      const char* const said = handed ? "YES" : "NO";
      // The fact is written only when its value changes, so an unchanged answer causes no extra
      // write.
      if (env->getFactValueText(kHandedPapersPath) != said)
        env->setFactValue(kHandedPapersPath, std::make_shared<FactValue>(said));
      break;
    }
    case EngineEvent::Kind::WORKING_INTRO:
      applyTravelerResponseOps("Intro-Before");
      // Only an "Intro-Replace" response suppresses the default intro; "Intro-Before" and
      // "Intro-After" are run in either case.
      if (!applyTravelerResponseOps("Intro-Replace")) applyDefaultResponseOps("Intro");
      applyTravelerResponseOps("Intro-After");
      break;
    case EngineEvent::Kind::WORKING_FINISH:
      setEnabled(EngineAction::FINGERPRINT, false);
      setEnabled(EngineAction::DETAIN, false);
      setEnabled(EngineAction::SEARCH, false);
      setEnabled(EngineAction::DENIALREASON, false);
      break;
    case EngineEvent::Kind::WAITINGTOLEAVE_START:
      handleWaitingToLeave();
      break;
    case EngineEvent::Kind::PROCESSING_FINISH:
      judgeVisit();
      break;
  }
}

// Brings the booth back to its state between visits. The flags cleared here are those that
// handleWaitingToLeave and judgeVisit read, so one entrant's stamps, confiscations or resisting do
// not count against the next.
void BoothEngine::handleEmptyStart() {
  // Every copy of a document that leaves with its entrant goes, the extra
  // copies of a multi document as well as the first.
  std::vector<std::string> leaving;
  // The ids are collected first so that no removal step runs while engineRerivi is being iterated.
  for (const EnginePaperPtr& record : engineRerivi) {
    if (record->def->stay == Stay::NONE) leaving.push_back(record->idWithIndex);
  }
  for (const std::string& idWithIndex : leaving) runQueued({Op::REMOVEPAPER(idWithIndex)});
  setFactDirect("Traveler/Approval", Approval().toString());
  haveStampedSomething = false;
  mistakeCaught = false;
  wantLeaveEarly = false;
  wantResist = false;
  setFactDirect("Traveler/Resisting", "NO");
  confiscatedPaperIds.clear();
  haveRunApprovedDeniedResponses = false;
  haveMadeSeizureSlip = false;
  // Counts down one per emptied booth and stops at zero: 2 becomes 1, then 0, and stays there.
  if (preventStashCount > 0) --preventStashCount;
}

// Runs the entrant's parting responses: first those for the decision, once per visit, then
// "Leave". An entrant who resists gets no "Leave" response.
void BoothEngine::handleWaitingToLeave() {
  if (std::find(confiscatedPaperIds.begin(), confiscatedPaperIds.end(), "Passport") !=
      confiscatedPaperIds.end()) {
    runQueued({Op::SETFACT("Traveler/PassportConfiscated", "YES")});
  }
  if (wantResist) return;
  if (!haveRunApprovedDeniedResponses) {
    // Set before the responses are run, so a second WAITINGTOLEAVE_START in the same visit skips
    // them; handleEmptyStart clears it.
    haveRunApprovedDeniedResponses = true;
    const bool special = visitorAtWindow();
    if (get_givenApproval().isApproved()) {
      // Both results are stored before they are tested so that both response sets run; joining the
      // calls with || would skip "ApprovedDenied" whenever "Approved" had answered.
      const bool a = applyTravelerResponseOps("Approved");
      const bool b = applyTravelerResponseOps("ApprovedDenied");
      // An approved visitor without a scripted response gets no default one, while a denied
      // visitor does.
      if (!a && !b && !special) applyDefaultResponseOps("Approved");
    } else {
      const bool a = applyTravelerResponseOps("Denied");
      const bool b = applyTravelerResponseOps("ApprovedDenied");
      if (!a && !b) applyDefaultResponseOps("Denied");
    }
  }
  // Tested again because the responses run above can themselves turn the entrant to resisting.
  if (wantResist) return;
  applyTravelerResponseOps("Leave");
}

// Collects the reasons for a citation, then either counts the entrant as processed or issues the
// citation, and last updates the statistics. An empty list of reasons is what makes a visit
// correct.
void BoothEngine::judgeVisit() {
  Traveler* traveler = env->traveler.get();
  const bool detained = traveler && traveler->detained;
  std::vector<std::string> reasons;
  // An entrant with forceDeny set skips every check below, so the visit cannot count as a mistake.
  if (!traveler || !traveler->forceDeny) {
    const bool hadPassport = env->hadPaper("Passport");
    const bool keptPassport = std::find(confiscatedPaperIds.begin(), confiscatedPaperIds.end(), "Passport") !=
                              confiscatedPaperIds.end();
    if (hasFeature(Feature::FILER)) {
      bool required = false;
      // A visitor is not asked for his passport, whatever the filer's rule
      // of the day (keeping it is still a mistake).
      if (day->confiscationId && !visitorAtWindow()) {
        const auto when = data::Facts::getConfiscationWhen(*day->confiscationId);
        // Without a condition for the day's confiscation id nothing is required, so a kept
        // passport then counts as unauthorised.
        required = when && env->testExpression(*when);
      }
      // Only a mismatch is a mistake: required but not kept, or kept but not required. An entrant
      // who had no passport passes both tests.
      if (required && hadPassport && !keptPassport) {
        reasons.push_back(data::Facts::getConfiscationErrorDesc(*day->confiscationId).value_or(""));
      } else if (!required && hadPassport && keptPassport) {
        reasons.push_back(textOf("unauth_confiscation", problems_));
      }
    }
    bool wrongDecision = false;
    if (mistakeCaught && !detained) {
      // The decision is wrong when both sides agree: approved with errors (true == true), or not
      // approved without errors (false == false). A missing decision counts as not approved.
      wrongDecision = get_givenApproval().isApproved() == env->hasErrors();
      if (wrongDecision) {
        // Each line of the cite text becomes a reason of its own, because CitationLines::make
        // counts reasons to decide whether the head line fits.
        for (const std::string& line : StringUtil::splitAndTrim(env->getCiteText(), "\n"))
          reasons.push_back(line);
      }
    }
    // A missing denial reason is cited only when the decision itself was not already cited as
    // wrong.
    if (!wrongDecision && hasFeature(Feature::DENIAL_REASON)) {
      const Approval given = get_givenApproval();
      if (given.isDenied() && !given.isReasoned()) reasons.push_back(textOf("missing_reason", problems_));
    }
  }
  const bool mistake = !reasons.empty();
  if (!mistake) {
    if (traveler && traveler->enteredBefore6PM) {
      ++day->numProcessedTravelersPaid;
    } else {
      ++day->numProcessedTravelersUnpaid;
    }
  } else {
    // The count is read before addCitation records this one. With a count of 0 the id is plain
    // "Citation", with 2 it is "Citation_2".
    const std::string citationId = PaperId::makeIdWithIndex("Citation", day->get_numCitations());
    CitationLines::Result text = CitationLines::make(reasons);
    for (const std::string& problem : text.problems) report(problem);
    std::string message;
    for (size_t i = 0; i < text.lines.size(); ++i) message += (i ? "\n" : "") + text.lines[i];
    const auto citation = day->addCitation(message);
    if (citation->type == CitationType::PENALTY && !Lang::repl.resolve("citation_penalty")) {
      report("Text not found: citation_penalty");
    } else if (citation->type != CitationType::PENALTY) {
      // Called only to have a missing text reported; the returned text is not used.
      textOf(citation->type == CitationType::WARNING ? "citation_warning" : "citation_lastwarning",
             problems_);
    }
    // The slip says that the entrant earns no wage: only those processed
    // without a citation are paid. An endless run pays no wage.
    const std::string wage = day->endless ? std::string() : textOf("citation_nowage", problems_);
    // The facts are set ahead of ADDPAPER, so the slip's texts are in place when the document
    // appears.
    runQueued({Op::SETFACT(citationId + "/Message", citation->message),
               Op::SETFACT(citationId + "/Penalty", citation->penaltyMessage),
               Op::SETFACT(citationId + "/Wage", wage), Op::ADDPAPER("Citation")});
  }
  justMadeMistake = mistake;
  incEventStat("NumProcessed");
  if (mistake) incEventStat("NumCitations");
  // A detained entrant counts as neither approved nor denied, and neither does a visitor who is
  // not detained. For the rest, anything short of approval counts as denied.
  if (detained) {
    incEventStat("NumDetained");
  } else if (!visitorAtWindow()) {
    incEventStat(get_givenApproval().isApproved() ? "NumApproved" : "NumDenied");
  }
  // A mistake outranks a detention: a detained entrant whose passport was wrongly kept scores
  // "mistake", not "detain".
  if (day->endless && endlessRun)
    endlessRun->handleAction(mistake ? "mistake" : detained ? "detain" : "process");
}

}  // namespace booth
