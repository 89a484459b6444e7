/*
 * Reads and writes one path of a shared store as a list, with the same separator both ways.
 */
#include "facts/FactAdaptorStringArray.h"

namespace booth {

std::vector<std::string> FactAdaptorStringArray::get() const {
  return factSet->getValueStringArray(path, separator);
}

std::vector<std::string> FactAdaptorStringArray::set(const std::vector<std::string>& value) {
  factSet->setValueStringArray(path, value, separator);
  return value;
}

}  // namespace booth
