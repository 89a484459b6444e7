#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace altdate {

// Weekdays of a year's dates by the doomsday rule, without Julian days.
// Weekdays are 0 Sunday ... 6 Saturday, months count from 0.
class Doomsday {
 public:
  explicit Doomsday(int32_t year);

  // The year's doomsday, 0-6.
  int32_t doomsday = 0;
  // For months 0-13 (12 and 13 are January and February of the next year):
  // the month's doomsday date minus 1, remainder by 7.
  std::array<int32_t, 14> doomsdayInMonth{};
  std::array<int32_t, 12> daysPerMonth{};

  // Doomsdays of the centuries by their number modulo 4.
  static constexpr std::array<int32_t, 4> anchorDays{2, 7, 5, 3};

  int32_t weekday(int32_t month, int32_t day) const;

  static int32_t dayOfWeek(int32_t year, int32_t month, int32_t day);
  // 0 for a month outside 0-11.
  static int32_t daysInMonth(int32_t year, int32_t month);
  // The days of the month that fall on the weekday, in increasing order.
  static std::vector<int32_t> weekdates(int32_t year, int32_t month, int32_t weekday);
};

}  // namespace altdate
