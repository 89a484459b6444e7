#include "persistence/stash/StashedBorder.h"

namespace stash {

using kit::SerialValue;

SerialValue::Fields StashedBorder::serialFields() const {
  return {{"borderPan", SerialValue::number(borderPan)}};
}

void StashedBorder::setSerialFields(const SerialValue::Fields& fields) {
  borderPan = SerialValue::field(fields, "borderPan").asFloat();
}

}  // namespace stash
