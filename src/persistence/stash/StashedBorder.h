#pragma once

#include <string>

#include "kit/SerialRecord.h"

namespace stash {

// The border scene in a snapshot of the day: where its view was panned.
class StashedBorder : public kit::SerialRecord {
 public:
  static constexpr const char* kClassName = "stash.StashedBorder";

  double borderPan = 0;

  std::string serialClassName() const override { return kClassName; }
  kit::SerialValue::Fields serialFields() const override;
  void setSerialFields(const kit::SerialValue::Fields& fields) override;
};

}  // namespace stash
