#include "data/DataCheck.h"

#include <stdexcept>

#include "core/Num.h"
#include "data/Days.h"
#include "media/loc/Importer.h"

namespace data {

std::vector<std::string> DataCheck::findErrors() {
  std::vector<std::string> errors;
  const auto add = [&errors](std::vector<std::string> more) {
    for (std::string& error : more) errors.push_back(std::move(error));
  };
  add(Days::checkPlayable());
  return errors;
}

void DataCheck::run() {
  const std::vector<std::string> errors = findErrors();
  loc::Importer::addReloadFunc(&DataCheck::run);
  if (errors.empty()) return;
  std::string text = "The game cannot play its data files:";
  for (size_t i = 0; i < errors.size() && i < kMaxShown; ++i) text += "\n" + errors[i];
  if (errors.size() > kMaxShown) {
    text += "\n(and " + Num::formatInt(static_cast<int32_t>(errors.size() - kMaxShown)) + " more)";
  }
  throw std::runtime_error(text);
}

}  // namespace data
