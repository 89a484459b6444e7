/*
 * Reads and writes one path of a shared store as a double.
 */
#include "facts/FactAdaptorFloat.h"

namespace booth {

double FactAdaptorFloat::get() const { return factSet->getValueFloat(path, def); }

double FactAdaptorFloat::set(double value) {
  factSet->setValueFloat(path, value);
  return value;
}

}  // namespace booth
