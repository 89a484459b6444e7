/*
 * Reads and writes one path of a shared store as an integer.
 */
#include "facts/FactAdaptorInt.h"

namespace booth {

int32_t FactAdaptorInt::get() const { return factSet->getValueInt(path, def); }

int32_t FactAdaptorInt::set(int32_t value) {
  factSet->setValueInt(path, value);
  return value;
}

}  // namespace booth
