#include "data/DataLookup.h"

#include <memory>

#include "data/Errors.h"
#include "data/Facts.h"
#include "data/PaperDefs.h"
#include "data/Travelers.h"
#include "rules/steps/Helper.h"

namespace data {

bool DataLookup::hasSpeech(const std::string&) const { return true; }

bool DataLookup::hasPaper(const std::string& paperId) const { return PaperDefs::find(paperId) != nullptr; }

bool DataLookup::hasFact(const std::string& path) const { return Facts::hasFact(path); }

void DataLookup::install() {
  booth::Helper::setValidateLookup(std::make_shared<DataLookup>());
  Errors::checkAgainstData();
  Travelers::checkAgainstData();
}

}  // namespace data
