// The rules environment's part of the snapshot of a day in progress, and
// the documents that stay from day to day ("Game/StayingRerivi").

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/ScopedFlag.h"
#include "core/StringUtil.h"
#include "core/Trace.h"
#include "data/Facts.h"
#include "entrants/Day.h"
#include "facts/Fact.h"
#include "papers/PaperId.h"
#include "persistence/stash/StashedEnv.h"
#include "rules/Env.h"

namespace booth {

namespace {

bool stashHolds(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

std::shared_ptr<stash::StashedEnv> Env::makeStash() const {
  auto stashed = std::make_shared<stash::StashedEnv>();
  stashed->dayId = day->id;
  const std::vector<std::string> staying = data::Facts::getPersistPaperIds();
  for (const auto& [path, fact] : *facts) {
    const std::string paperId = PaperId::getIdAndIndex(Fact::getPaperId(path)).id;
    // A copy: the snapshot must not change with the visit that follows.
    if (paperId != "Transcript" && stashHolds(staying, paperId)) stashed->facts->add(fact->clone());
  }
  for (const auto& [key, info] : paperInfos) {
    if (stashHolds(staying, info->id) && !data::Facts::getPaperPersistsForGame(info->id)) {
      stashed->dayPaperIds.push_back(info->id);
    }
  }
  return stashed;
}

bool Env::restoreFromStash(const stash::StashedEnv& stashed) {
  if (stashed.dayId && *stashed.dayId != day->id) {
    Trace::userError("The snapshot of day " + std::to_string(*stashed.dayId) + " does not belong to day " +
                     std::to_string(day->id) + ": not restored");
    return false;
  }
  const ScopedFlag restoring(restoring_);
  for (const std::string& id : stashed.dayPaperIds) addPaper(id);
  facts = stashed.facts ? stashed.facts->clone() : std::make_shared<FactSet>();
  return true;
}

std::vector<std::string> Env::getStayingPaperIds() const {
  std::vector<std::string> ids;
  // The copies of a multi document follow each other and share the answer.
  const std::string* lastId = nullptr;
  bool lastStays = false;
  for (const auto& [key, info] : paperInfos) {
    if (!lastId || *lastId != info->id) {
      lastId = &info->id;
      lastStays = data::Facts::getPaperPersistsForGame(info->id);
    }
    if (lastStays) ids.push_back(info->id);
  }
  return ids;
}

void Env::saveStayingPaperIds() {
  setFactValue(kStayingPapersPath, std::make_shared<FactValue>(StringUtil::join(getStayingPaperIds(), ";")));
}

}  // namespace booth
