/*
 * Writes one desk paper as named snapshot fields and reads them back. Writing nests the place as a
 * SerialPoint record, the two enumerations by constructor name and the imprints as plain objects.
 * Reading runs the pages and places through the range checks of SerialFields.h, which throw for a
 * value out of range.
 */
#include "persistence/stash/RerivItate.h"

#include "persistence/stash/SerialFields.h"

namespace stash {

using kit::SerialValue;

// A name's position must equal its enumerator's value: enumValue indexes this table by the value
// and enumFrom casts the position back. State 2 is written as "NORMAL", and "NORMAL" reads as 2.
const char* const RerivItate::kStateNames[8] = {"NONE",   "REVEALING", "NORMAL", "RETURNINGTODOCK",
                                                "HIDING", "HIDDEN",    "GIVING", "GIVEN"};
const char* const RerivItate::kPlacementNames[4] = {"OUTER", "INNER", "FILER", "MOUNT"};

SerialValue::Fields RerivItate::serialFields() const {
  std::vector<SerialValue> kept;
  for (const Imprint& imprint : imprints) {
    kept.push_back(SerialValue::object({{"ink", SerialValue::text(imprint.ink)},
                                        {"page", SerialValue::integer(imprint.page)},
                                        {"x", SerialValue::number(imprint.pos.x)},
                                        {"y", SerialValue::number(imprint.pos.y)}}));
  }
  return {
      {"id", SerialValue::text(id)},
      {"pos", SerialValue::instance(std::make_shared<SerialPoint>(pos))},
      {"page", SerialValue::integer(page)},
      {"state", fields::enumValue("booth.State", kStateNames, state)},
      {"placement", fields::enumValue("booth.Placement", kPlacementNames, placement)},
      {"imprints", SerialValue::array(std::move(kept))},
      {"depth", SerialValue::integer(depth)},
  };
}

void RerivItate::setSerialFields(const SerialValue::Fields& in) {
  id = SerialValue::field(in, "id").asString();
  // A place on the desk and a page index; the booth checks the page
  // against the paper's pages.
  const auto place = [](double v, std::string_view key) {
    // The bounds are -1000000 to 1000000, and NaN throws too.
    return fields::numberIn(v, kClassName, key, -fields::kMaxPlace, fields::kMaxPlace);
  };
  // A null place reads as a default-made point, but a missing field throws.
  const auto point = fields::typedRecordOf<SerialPoint>(SerialValue::field(in, "pos"));
  pos = point ? kit::Point(place(point->point.x, "pos.x"), place(point->point.y, "pos.y")) : kit::Point();
  page = fields::intIn(SerialValue::field(in, "page").asInt(), kClassName, "page", 0, fields::kMaxCount);
  state = fields::enumFrom<booth::State>(SerialValue::field(in, "state"), "booth.State", kStateNames);
  placement = fields::enumFrom<booth::Placement>(SerialValue::field(in, "placement"), "booth.Placement",
                                                 kPlacementNames);
  // Looked up with find, since field() would throw for a text without it; a null also gives -1.
  const SerialValue* stacked = SerialValue::find(in, "depth");
  depth = stacked && !stacked->isNull() ? stacked->asInt() : -1;
  // Cleared before the lookup, so a record read into twice keeps none of its earlier imprints,
  // even when the field is missing or null.
  imprints.clear();
  if (const SerialValue* kept = SerialValue::find(in, "imprints"); kept && !kept->isNull()) {
    for (const SerialValue& item : kept->asArray()) {
      const SerialValue::Fields& f = item.asObject();
      imprints.push_back({SerialValue::field(f, "ink").asString(),
                          fields::intIn(SerialValue::field(f, "page").asInt(), kClassName, "imprints.page", 0,
                                        fields::kMaxCount),
                          kit::Point(place(SerialValue::field(f, "x").asFloat(), "imprints.x"),
                                     place(SerialValue::field(f, "y").asFloat(), "imprints.y"))});
    }
  }
}

}  // namespace stash
