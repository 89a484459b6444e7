/*
 * Answers the step language's questions about ids by asking the data readers, and install puts
 * these answers in place.
 */
#include "data/DataLookup.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "data/Errors.h"
#include "data/Facts.h"
#include "data/PaperDefs.h"
#include "data/Speeches.h"
#include "data/Travelers.h"
#include "steps/Helper.h"

namespace data {

bool DataLookup::hasSpeech(const std::string& key) const {
  std::string_view id = key;
  // "$ask-gender" is looked up as "ask-gender"; a key starting with "${" keeps its "$", fails the
  // id form and so counts as known.
  if (id.size() >= 2 && id[0] == '$' && id[1] != '{') id.remove_prefix(1);
  const bool idForm = !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
  return !idForm || Speeches::hasSpeech(std::string(id));
}

bool DataLookup::hasPaper(const std::string& paperId) const { return PaperDefs::find(paperId) != nullptr; }

bool DataLookup::hasFact(const std::string& path) const { return Facts::hasFact(path); }

void DataLookup::install() {
  // Set before the two checks below, which are to judge by it.
  booth::Helper::setValidateLookup(std::make_shared<DataLookup>());
  Errors::checkAgainstData();
  Travelers::checkAgainstData();
}

}  // namespace data
