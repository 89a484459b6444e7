/*
 * Binds an entrant's draws to its day; the criminal list is read at each draw, not when the
 * callbacks are made, so a list replaced by Day::restoreFromStash is the one later draws use.
 */
#include "entrants/DayDraws.h"

#include "entrants/Day.h"

booth::Traveler::DayDraws makeDayDraws(const std::shared_ptr<Day>& day) {
  booth::Traveler::DayDraws draws;
  draws.nextFaceSpec = [](bool male) { return Day::getNextFaceSpec(male); };
  draws.selectCriminal = [day](const std::string& specId, bool forceSex,
                               bool male) -> std::optional<booth::Traveler::CriminalPick> {
    const std::shared_ptr<Criminal> criminal = Criminal::selectRandom(specId, day->criminals, forceSex, male);
    if (!criminal) return std::nullopt;
    return booth::Traveler::CriminalPick{criminal->index, criminal->faceSpec};
  };
  return draws;
}
