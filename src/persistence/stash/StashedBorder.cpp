/*
 * Keeps the border's pan as one number field; a value outside -1000000 to 1000000, or NaN, throws
 * on reading and leaves borderPan unchanged.
 */
#include "persistence/stash/StashedBorder.h"

#include "persistence/stash/SerialFields.h"

namespace stash {

using kit::SerialValue;

SerialValue::Fields StashedBorder::serialFields() const {
  return {{"borderPan", SerialValue::number(borderPan)}};
}

void StashedBorder::setSerialFields(const SerialValue::Fields& fields) {
  borderPan = fields::numberIn(SerialValue::field(fields, "borderPan").asFloat(), kClassName, "borderPan",
                               -fields::kMaxPlace, fields::kMaxPlace);
}

}  // namespace stash
