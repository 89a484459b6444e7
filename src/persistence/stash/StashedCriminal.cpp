#include "persistence/stash/StashedCriminal.h"

#include "persistence/stash/SerialFields.h"

namespace stash {

using kit::SerialValue;

SerialValue::Fields StashedCriminal::serialFields() const {
  return {
      {"index", SerialValue::integer(index)},
      {"faceSpec", SerialValue::text(faceSpec)},
      {"forTravelerId", fields::optionalText(forTravelerId)},
      {"used", SerialValue::boolean(used)},
  };
}

void StashedCriminal::setSerialFields(const SerialValue::Fields& in) {
  index = SerialValue::field(in, "index").asInt();
  faceSpec = SerialValue::field(in, "faceSpec").asString();
  forTravelerId = fields::readOptionalText(in, "forTravelerId");
  used = SerialValue::field(in, "used").asBool();
}

}  // namespace stash
