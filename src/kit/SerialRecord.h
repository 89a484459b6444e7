#pragma once

#include <string>

#include "kit/SerialValue.h"

namespace kit {

// A class whose instances the value-serialisation format writes by class
// name and field names and rebuilds through a SerialRegistry. The owning
// code implements the three operations and registers the class; nothing is
// ever built from a name that was not registered.
class SerialRecord {
 public:
  virtual ~SerialRecord() = default;
  // The class name written into the text, such as "stash.StashedGame".
  virtual std::string serialClassName() const = 0;
  // The fields in their declared order.
  virtual SerialValue::Fields serialFields() const = 0;
  // Takes the fields back from a text. Throws std::runtime_error for a
  // missing field or a value of the wrong type (SerialValue's accessors do).
  virtual void setSerialFields(const SerialValue::Fields& fields) = 0;
};

}  // namespace kit
