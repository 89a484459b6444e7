/*
 * Draws a fault in two steps, first a group and then a member, and records the group in
 * recentErrorGroupIds, which the next draw reads.
 */
#include "entrants/ErrorMaker.h"

#include <algorithm>

#include "core/Num.h"
#include "core/Random.h"
#include "data/Error.h"
#include "data/Errors.h"

namespace booth {

namespace {

struct Group {
  std::string id;
  std::vector<ErrorMaker::ErrorPtr> errors;
};

template <class T>
const T& drawFrom(const std::vector<T>& items) {
  // Needs a non-empty list, since size() - 1 would wrap round at zero. With 3 items a draw of 0.7
  // gives floor(2.1), index 2.
  const int32_t index = Num::floorToInt(Random::next() * static_cast<double>(items.size()));
  return items[std::min(static_cast<size_t>(std::max(index, 0)), items.size() - 1)];
}

}  // namespace

ErrorMaker::ErrorPtr ErrorMaker::makeError(const std::string& setId, const ErrorContext& context) {
  return chooseError(data::Errors::getErrorsForContext(setId, context));
}

ErrorMaker::ErrorPtr ErrorMaker::chooseError(const std::vector<ErrorPtr>& candidates) {
  std::vector<Group> groups;
  for (const ErrorPtr& error : candidates) {
    if (!error) continue;
    auto group =
        std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.id == error->groupId; });
    if (group == groups.end()) {
      groups.push_back(Group{error->groupId, {}});
      // push_back may move the vector's storage, so the iterator is taken anew.
      group = groups.end() - 1;
    }
    group->errors.push_back(error);
  }
  if (groups.empty()) return nullptr;

  for (const std::string& recent : recentErrorGroupIds) {
    // Keeps one group to draw from: with groups A and B and both recent, newest A, A goes and B
    // stays.
    if (groups.size() < 2) break;
    const auto group =
        std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.id == recent; });
    if (group != groups.end()) groups.erase(group);
  }

  const Group& group = drawFrom(groups);
  const ErrorPtr error = drawFrom(group.errors);

  recentErrorGroupIds.insert(recentErrorGroupIds.begin(), error->groupId);
  // The oldest choice is forgotten, even when its group was chosen again
  // since: the list always holds the last four choices.
  if (recentErrorGroupIds.size() > kNumRecent) recentErrorGroupIds.pop_back();
  return error;
}

}  // namespace booth
