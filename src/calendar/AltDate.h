#pragma once

namespace altdate {

// What a calendar date and a bare Julian day share: whether the time of day
// counts. A plain date keeps its time at 0:00:00.
class AltDate {
 public:
  bool is_date_time = false;

  bool isDateTime() const { return is_date_time; }
};

}  // namespace altdate
