#pragma once

#include <cstdint>

namespace altdate {

// Calendar fields on their way between a Julian day and a date. Months count
// from 0. Nothing is checked: a struct read from a Julian day can say 24:00:00
// when the time of day rounded up to the next midnight.
struct TimeStruct {
  int32_t year = 0;
  int32_t month = 0;
  int32_t day = 0;
  int32_t hours = 0;
  int32_t minutes = 0;
  int32_t seconds = 0;
};

}  // namespace altdate
