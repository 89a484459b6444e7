#pragma once

#include <memory>
#include <string>

#include "kit/SerialRecord.h"

namespace stash {

class StashedBooth;
class StashedBorder;

// The day screen in a snapshot of the day: its booth and border scenes.
class StashedDayScreen : public kit::SerialRecord {
 public:
  static constexpr const char* kClassName = "stash.StashedDayScreen";

  StashedDayScreen();
  ~StashedDayScreen() override;

  std::shared_ptr<StashedBooth> booth;
  std::shared_ptr<StashedBorder> border;

  std::string serialClassName() const override { return kClassName; }
  kit::SerialValue::Fields serialFields() const override;
  void setSerialFields(const kit::SerialValue::Fields& fields) override;
};

}  // namespace stash
