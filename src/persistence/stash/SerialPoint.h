#pragma once

#include <string>

#include "kit/Point.h"
#include "kit/SerialRecord.h"

namespace stash {

// A point in a snapshot, written as the class "kit.Point" with x and y.
class SerialPoint : public kit::SerialRecord {
 public:
  static constexpr const char* kClassName = "kit.Point";
  SerialPoint() = default;
  explicit SerialPoint(kit::Point p) : point(p) {}

  kit::Point point;

  std::string serialClassName() const override { return kClassName; }
  kit::SerialValue::Fields serialFields() const override;
  void setSerialFields(const kit::SerialValue::Fields& fields) override;
};

}  // namespace stash
