#pragma once

#include <string>
#include <vector>

#include "booth/Booth.h"
#include "booth/desk/DeskItem.h"
#include "booth/paper/Paper.h"
#include "devtools/Soaker.h"
#include "papers/PaperDef.h"
#include "support/DayDriver.h"
#include "support/Referee.h"

// The referee's word on a soak run: what a careful inspector would do
// with the entrant at the window (asked by the day soaker before its
// decision), and whether a played day agrees with it.
namespace soakjudge {

// The decision as the soak records it.
inline std::string actionOf(referee::Decision decision) {
  switch (decision) {
    case referee::Decision::APPROVE:
      return "approved";
    case referee::Decision::DENY:
      return "denied";
    case referee::Decision::DETAIN:
      return "detained";
    case referee::Decision::NONE:
      break;
  }
  return "";
}

// The referee reads the entrant's documents in the booth (all that were
// handed over and not given back, the search photograph and the identity
// record) and the
// day's rules. The why names the rules it found broken, who the entrant is
// and the papers it read.
inline SoakJudgement judge(booth::Booth& booth) {
  std::vector<std::string> desk;
  for (const auto& paper : booth.get_rerivi()) {
    // The search photograph and the identity record (the prints on file
    // for the passport's name) are the booth's, not the entrant's, but they
    // lie on the desk for the inspector to read like the rest.
    const bool read =
        paper->def->fromTraveler || paper->def->id == "Photo" || paper->def->id == "IdentityRecord";
    if (read && paper->deskItem && !paper->deskItem->wasGiven()) desk.push_back(paper->idWithIndex);
  }
  const referee::Day day = DayDriver::refereeDayOf(booth.get_day());
  const referee::Entrant entrant = DayDriver::readEntrantOf(*booth.get_engine(), desk);
  const referee::Verdict verdict = referee::verdict(day, entrant);
  std::string why = entrant.nation + ", " + entrant.purpose + "; papers:";
  for (const auto& [kind, paper] : entrant.papers) why += " " + kind;
  if (!entrant.weight.empty()) why += "; scale " + entrant.weight;
  if (!verdict.reasons.empty()) {
    why += "; broken:";
    for (const std::string& reason : verdict.reasons) why += " " + reason;
  }
  if (verdict.keepPassport) why += "; passport kept";
  return SoakJudgement{actionOf(verdict.decision), why, verdict.keepPassport};
}

// What is wrong with a played day: each visit whose decision or keeping of
// the passport is not the referee's (unless the script meant it to be
// cited), each visit the script meant to be cited that the referee finds
// right, and a citation count other than the number of visits that were
// not the referee's (each earns one, a right one none). Empty when the day
// agrees.
inline std::vector<std::string> problems(const SoakDay& day) {
  std::vector<std::string> out;
  int32_t wrong = 0;
  const std::string on = "Day " + std::to_string(day.day) + ", ";
  for (const SoakVisit& v : day.visits) {
    if (!v.expected) continue;
    const bool otherDecision = *v.expected != v.action;
    const bool otherKeeping = v.expectedKeep && *v.expectedKeep != v.kept;
    const std::string why = v.why.empty() ? std::string() : " (" + v.why + ")";
    if (otherDecision || otherKeeping) ++wrong;
    if (v.meantCitation) {
      if (!otherDecision && !otherKeeping) {
        out.push_back(on + v.entrant +
                      ": the script means it to be cited, but the soak did as the referee says" + why);
      }
      continue;
    }
    if (otherDecision) {
      out.push_back(on + v.entrant + ": the soak " +
                    (v.action.empty() ? std::string("decided nothing") : v.action) + ", the referee says " +
                    (v.expected->empty() ? std::string("no stamp") : *v.expected) + why);
    }
    if (otherKeeping) {
      out.push_back(on + v.entrant + ": the soak " + (v.kept ? "kept" : "did not keep") +
                    " the passport, the referee says " + (*v.expectedKeep ? "keep it" : "give it back") +
                    why);
    }
  }
  if (day.citations != wrong) {
    out.push_back("Day " + std::to_string(day.day) + ": " + std::to_string(day.citations) +
                  " citations, the referee expects " + std::to_string(wrong));
  }
  return out;
}

}  // namespace soakjudge
