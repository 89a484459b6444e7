#include "persistence/stash/StashedCriminal.h"

#include <vector>

#include "persistence/stash/SerialFields.h"

namespace stash {

namespace {

using kit::SerialValue;

// The criminal's kept part and its face, key by key, in the order of the
// text.
const std::vector<fields::Row<StashedCriminal>>& criminalRows() {
  using C = StashedCriminal;
  using W = WantedPersonFields;
  static const std::vector<fields::Row<C>> rows = {
      fields::row<C>("index", &W::index),
      fields::row("faceSpec", &C::faceSpec),
      fields::row<C>("forTravelerId", &W::forTravelerId),
      fields::row<C>("used", &W::used),
  };
  return rows;
}

}  // namespace

SerialValue::Fields StashedCriminal::serialFields() const {
  SerialValue::Fields out;
  fields::writeRows(criminalRows(), *this, out);
  return out;
}

void StashedCriminal::setSerialFields(const SerialValue::Fields& in) {
  fields::readRows(criminalRows(), in, *this);
}

}  // namespace stash
