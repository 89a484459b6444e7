/*
 * Holds the values and paper ids that a choice of faults is tested against; a null paper list
 * counts as holding none.
 */
#include "entrants/ErrorContext.h"

#include <algorithm>
#include <utility>


namespace booth {

ErrorContext::ErrorContext(std::shared_ptr<std::vector<std::string>> paperIds_, Data data_)
    : paperIds(std::move(paperIds_)), data(std::move(data_)) {}

void ErrorContext::addToFilter(const std::string& word) {
  // Indexing creates the entry when absent, and each word brings its own semicolon: adding A, then
  // B, gives ";A;B".
  std::optional<std::string>& filter = data["FILTER"];
  filter = filter.value_or(std::string()) + ";" + word;
}

std::optional<std::string> ErrorContext::expandExpressionLhs(const std::string& lhs) const {
  const auto found = data.find(lhs);
  if (found != data.end()) return found->second;
  return lhs;
}

bool ErrorContext::hasPaperId(const std::string& id) const {
  return paperIds && std::find(paperIds->begin(), paperIds->end(), id) != paperIds->end();
}

}  // namespace booth
