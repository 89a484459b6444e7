#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace booth {

class Error;
class ErrorContext;

// The day's chooser of faults: draws one fitting fault of a set for each
// entrant while avoiding the groups of the last few choices, so that the
// same kind of fault does not come again and again. Each fitting group is
// equally likely, however many faults it holds.
class ErrorMaker {
 public:
  using ErrorPtr = std::shared_ptr<const Error>;

  // The groups of the most recent choices, newest first.
  std::vector<std::string> recentErrorGroupIds;

  // A fault of the set (data::Errors) that fits the context, or null when
  // none does (the recent groups are then left as they were).
  ErrorPtr makeError(const std::string& setId, const ErrorContext& context);
  // The choice among fitting candidates, in file order: groups by first
  // appearance; recent groups left out newest first while two or more
  // groups remain; a group, then one of its faults, drawn uniformly from
  // the general random source; its group becomes the newest recent one.
  ErrorPtr chooseError(const std::vector<ErrorPtr>& candidates);

  // How many recent groups are remembered.
  static constexpr size_t kNumRecent = 4;
};

}  // namespace booth
