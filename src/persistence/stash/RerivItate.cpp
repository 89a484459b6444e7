#include "persistence/stash/RerivItate.h"

#include "persistence/stash/SerialFields.h"

namespace stash {

using kit::SerialValue;

const char* const RerivItate::kStateNames[8] = {"NONE",   "REVEALING", "NORMAL", "RETURNINGTODOCK",
                                                "HIDING", "HIDDEN",    "GIVING", "GIVEN"};
const char* const RerivItate::kPlacementNames[4] = {"OUTER", "INNER", "FILER", "MOUNT"};

SerialValue::Fields SerialPoint::serialFields() const {
  return {{"x", SerialValue::number(point.x)}, {"y", SerialValue::number(point.y)}};
}

void SerialPoint::setSerialFields(const SerialValue::Fields& fields) {
  point = kit::Point(SerialValue::field(fields, "x").asFloat(), SerialValue::field(fields, "y").asFloat());
}

SerialValue::Fields RerivItate::serialFields() const {
  return {
      {"id", SerialValue::text(id)},
      {"pos", SerialValue::instance(std::make_shared<SerialPoint>(pos))},
      {"page", SerialValue::integer(page)},
      {"state", fields::enumValue("booth.State", kStateNames, state)},
      {"placement", fields::enumValue("booth.Placement", kPlacementNames, placement)},
  };
}

void RerivItate::setSerialFields(const SerialValue::Fields& in) {
  id = SerialValue::field(in, "id").asString();
  const auto point = fields::typedRecordOf<SerialPoint>(SerialValue::field(in, "pos"));
  pos = point ? point->point : kit::Point();
  page = SerialValue::field(in, "page").asInt();
  state = fields::enumFrom<booth::State>(SerialValue::field(in, "state"), "booth.State", kStateNames);
  placement = fields::enumFrom<booth::Placement>(SerialValue::field(in, "placement"), "booth.Placement",
                                                 kPlacementNames);
}

}  // namespace stash
