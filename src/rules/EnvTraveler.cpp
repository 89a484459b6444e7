// Making the next entrant: the day's next definition, the documents that
// stay, the fault and an additional one, the entrant and its documents, and
// the faults present on everyone they fit.

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Random.h"
#include "data/Error.h"
#include "data/ErrorContext.h"
#include "data/Errors.h"
#include "data/Facts.h"
#include "data/Speeches.h"
#include "data/TravelerSpec.h"
#include "entrants/Day.h"
#include "entrants/DayDraws.h"
#include "entrants/ErrorMaker.h"
#include "entrants/Traveler.h"
#include "facts/Fact.h"
#include "papers/PaperId.h"
#include "rules/Env.h"

namespace booth {

namespace {

bool travelerHolds(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// A chance read from the facts file's misc element: passes when a draw is
// strictly below it; an absent or unreadable chance never passes.
bool chancePasses(const std::string& attribute) {
  const double chance = FactValue::parseFloat(data::Facts::getMiscAttribute(attribute));
  return Random::next() < chance;
}

}  // namespace

std::shared_ptr<TravelerSpec> Env::makeNewTraveler() {
  std::shared_ptr<TravelerSpec> spec = day->makeTravelerSpec();
  // A new voice at the window: what the last one said is the line to
  // steer clear of now.
  day->saidToday.nextEntrant(*day->facts, day->isScriptedTraveler(spec->id.value_or("")),
                             day->hasScriptedTravelerToCome());

  // What stays on the desk keeps its facts and records; the transcript
  // starts anew.
  const std::vector<std::string> staying = data::Facts::getPersistPaperIds();
  // The facts come in path order, so a document's facts follow each other:
  // the decision is made again only where the document changes. The store
  // is kept (nobody else holds it) and loses the others' facts.
  std::optional<std::string> lastDocument;
  bool keepLast = false;
  facts->keepOnly([&](const std::string& path) {
    const std::string_view document = std::string_view(path).substr(0, path.find('/'));
    if (document != lastDocument) {
      const std::string paperId = PaperId::getIdAndIndex(std::string(document)).id;
      keepLast = paperId != "Transcript" && travelerHolds(staying, paperId);
      lastDocument = std::string(document);
    }
    return keepLast;
  });
  hadPaperIds.clear();
  for (auto it = paperInfos.begin(); it != paperInfos.end();) {
    if (travelerHolds(staying, it->second->id)) {
      hadPaperIds.push_back(it->second->id);
      ++it;
    } else {
      it = paperInfos.erase(it);
    }
  }

  factGroups = FactGroupList(data::Facts::getSharedFactGroups(spec->resolve("nation").value_or("")));
  invalidFactPaths.clear();
  invalidFactInfos.clear();
  confusingFactPaths.clear();
  transcriptFactPaths.clear();
  appliedErrors.clear();
  clearedConfusionPaths.clear();
  invalidFactInfoOrder = 0;

  ErrorContext context = ErrorContext::make(
      *day->facts, day->confiscationId, [&spec](const std::string& name) { return spec->resolve(name); },
      spec->initialPaperIds);
  std::shared_ptr<const Error> error;
  if (const auto set = spec->resolve("error")) error = errorMaker->makeError(*set, context);

  traveler = std::make_shared<Traveler>(*spec, error, makeDayDraws(day));
  if (traveler->criminalIndex >= 0 && static_cast<size_t>(traveler->criminalIndex) < day->criminals.size()) {
    day->criminals[static_cast<size_t>(traveler->criminalIndex)]->used = true;
  }
  if (traveler->customFactGroups) {
    for (const FactGroup& group : *traveler->customFactGroups) {
      factGroups.push_back(data::Facts::getExpandedFactGroup(group, traveler->nationality.value_or("")));
    }
  }

  addPaper("Traveler");
  addPaper("Speech");
  addPaper("Booth");
  if (traveler->initialPaperIds) {
    // A copy: adding documents must not be upset by a list that changes.
    const std::vector<std::string> ids = *traveler->initialPaperIds;
    for (const std::string& id : ids) addPaper(id);
  }

  if (const std::shared_ptr<const Error> fault = traveler->modifiedError) {
    applyError(fault);
    const bool mayAddOne = !spec->customError &&
                           spec->resolve("error_setRandomly") == std::optional<std::string>("YES") &&
                           !spec->resolve("preventAdditionalError");
    if (mayAddOne) {
      context.addToFilter("ADDITIONAL");
      context.ignoreGroupIds.push_back(fault->groupId);
      std::shared_ptr<const Error> additional;
      if (const std::optional<std::string> hidden = fault->getHiddenPaperId()) {
        if (chancePasses("hiddenAdditionalErrorPerc")) {
          const ErrorContext onHidden(std::make_shared<std::vector<std::string>>(1, *hidden), context.data);
          additional = errorMaker->makeError("<generic>", onHidden);
        }
      } else if (fault->isSpeechError()) {
        if (chancePasses("speechAdditionalErrorPerc"))
          additional = errorMaker->makeError("<generic>", context);
      }
      applyError(additional);
    }
  }

  for (const auto& always : data::Errors::getAlwaysErrorsForContext(context)) applyError(always);
  return spec;
}

}  // namespace booth
