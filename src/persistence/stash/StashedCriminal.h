#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kit/SerialRecord.h"

namespace stash {

// One wanted criminal of a day in progress, so that a resumed day shows the
// bulletin's faces it showed before ("stash.StashedCriminal").
class StashedCriminal : public kit::SerialRecord {
 public:
  static constexpr const char* kClassName = "stash.StashedCriminal";

  int32_t index = 0;
  // The face recipe's text form.
  std::string faceSpec;
  std::optional<std::string> forTravelerId;
  bool used = false;

  std::string serialClassName() const override { return kClassName; }
  kit::SerialValue::Fields serialFields() const override;
  void setSerialFields(const kit::SerialValue::Fields& fields) override;
};

}  // namespace stash
