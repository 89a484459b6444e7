#pragma once

// A zone with the records a test gives it, for offsets and summer time that
// the game's own zone never has.

#include <string>
#include <utility>
#include <vector>

#include "calendar/tz/Zone.h"

class RecordZone : public tz::Zone {
 public:
  RecordZone(std::string zoneName, std::vector<std::string> abbrev, std::vector<tz::ChangeRecord> changes)
      : Zone(std::move(zoneName)), abbrev_(std::move(abbrev)), changes_(std::move(changes)) {}

  const std::vector<std::string>& getAbbrev() const override { return abbrev_; }
  const std::vector<tz::ChangeRecord>& getChanges() const override { return changes_; }

 private:
  std::vector<std::string> abbrev_;
  std::vector<tz::ChangeRecord> changes_;
};
