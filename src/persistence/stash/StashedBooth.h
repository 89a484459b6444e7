#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/SerialRecord.h"

namespace stash {

class RerivItate;

// The booth scene in a snapshot of the day: the visit engine, the papers on
// the desk in the booth's order, the shutter and the booth clock.
//
// The visit engine's record (StashedEngine, "stash.Engine") belongs to the
// day's part of the snapshot, which the wiring registers apart from the
// frame, so it is held here by its serialisation interface and checked by
// class name; a text that puts a record of another class there does not
// read.
class StashedBooth : public kit::SerialRecord {
 public:
  static constexpr const char* kClassName = "stash.StashedBooth";
  static constexpr const char* kEngineClassName = "stash.Engine";
  // Seconds a restored booth clock is set back, so the player gets them
  // again after resuming.
  static constexpr double kGraceTime = 2;

  StashedBooth();
  ~StashedBooth() override;

  std::shared_ptr<kit::SerialRecord> engine;
  std::vector<std::shared_ptr<RerivItate>> rerivItates;
  bool shutterOpen = false;
  double time = 0;

  std::string serialClassName() const override { return kClassName; }
  kit::SerialValue::Fields serialFields() const override;
  void setSerialFields(const kit::SerialValue::Fields& fields) override;
};

}  // namespace stash
