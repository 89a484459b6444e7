#include "facts/FactAdaptorString.h"

namespace booth {

std::optional<std::string> FactAdaptorString::get() const { return factSet->getValueText(path, def); }

std::optional<std::string> FactAdaptorString::set(const std::optional<std::string>& value) {
  // A missing text is stored as the empty text: a fact always has one.
  factSet->setValueText(path, value.value_or(std::string()));
  return value;
}

}  // namespace booth
