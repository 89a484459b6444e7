/*
 * Writes a point as number fields x and y and reads both back unbounded; RerivItate checks their
 * range after reading.
 */
#include "persistence/stash/SerialPoint.h"

namespace stash {

using kit::SerialValue;

SerialValue::Fields SerialPoint::serialFields() const {
  return {{"x", SerialValue::number(point.x)}, {"y", SerialValue::number(point.y)}};
}

void SerialPoint::setSerialFields(const SerialValue::Fields& fields) {
  point = kit::Point(SerialValue::field(fields, "x").asFloat(), SerialValue::field(fields, "y").asFloat());
}

}  // namespace stash
