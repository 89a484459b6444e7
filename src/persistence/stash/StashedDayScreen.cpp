/*
 * Stores the day screen's two scenes as nested records under the keys "booth" and "border", and
 * takes each back under the same key.
 */
#include "persistence/stash/StashedDayScreen.h"

#include "persistence/stash/SerialFields.h"
#include "persistence/stash/StashedBooth.h"
#include "persistence/stash/StashedBorder.h"

namespace stash {

using kit::SerialValue;

StashedDayScreen::StashedDayScreen() = default;
StashedDayScreen::~StashedDayScreen() = default;

SerialValue::Fields StashedDayScreen::serialFields() const {
  return {{"booth", SerialValue::instance(booth)}, {"border", SerialValue::instance(border)}};
}

void StashedDayScreen::setSerialFields(const SerialValue::Fields& fields) {
  // Assigned as it is read, so a throw at "border" leaves booth already replaced.
  booth = fields::typedRecordOf<StashedBooth>(SerialValue::field(fields, "booth"));
  border = fields::typedRecordOf<StashedBorder>(SerialValue::field(fields, "border"));
}

}  // namespace stash
