#pragma once

#include "calendar/tz/Zone.h"

namespace tz::zones::etc {

// "Etc/UTC": one record, offset 0, abbreviation "UTC", from Julian day
// -100000 on. The zone of every date of the game. Its tables are built once
// and shared by all its objects, so any two of them are interchangeable.
class UTC : public tz::Zone {
 public:
  UTC();

  const std::vector<std::string>& getAbbrev() const override;
  const std::vector<ChangeRecord>& getChanges() const override;

  // Builds the shared tables (again, after reset).
  static void initialize();
  static void inits_0();
  static bool isInitialized();
  // Empties the shared tables so that the next use builds them again; the
  // vectors themselves stay where they are. For tests.
  static void reset();
};

}  // namespace tz::zones::etc
