#pragma once

#include <string>

#include "kit/SerialRecord.h"
#include "records/WantedPersonFields.h"

namespace stash {

// One wanted criminal of a day in progress, so that a resumed day shows the
// bulletin's faces it showed before ("stash.StashedCriminal"): its kept
// part whole (WantedPersonFields) and its face.
class StashedCriminal : public kit::SerialRecord, public WantedPersonFields {
 public:
  static constexpr const char* kClassName = "stash.StashedCriminal";

  // The face recipe's text form.
  std::string faceSpec;

  std::string serialClassName() const override { return kClassName; }
  kit::SerialValue::Fields serialFields() const override;
  void setSerialFields(const kit::SerialValue::Fields& fields) override;
};

}  // namespace stash
