/*
 * Finds weekdays from small tables instead of Julian days. The constructor works out the weekday
 * that all doomsday dates of the year share and picks the ordinary or leap month tables; weekday
 * then counts from the month's doomsday to the wanted day. The static functions build a temporary
 * Doomsday for the year they are given.
 */
#include "calendar/Doomsday.h"

#include <cstddef>

namespace altdate {

namespace {

// Remainders and quotients rounded down, so that years before 0 and days
// before the first of the month follow the same cycle as the others.
int64_t floorMod(int64_t a, int64_t b) {
  const int64_t r = a % b;
  // % takes the sign of a, so for a = -1 and b = 12 the remainder -1 becomes 11.
  return (r != 0 && (r < 0) != (b < 0)) ? r + b : r;
}
int64_t floorDiv(int64_t a, int64_t b) { return (a - floorMod(a, b)) / b; }

constexpr std::array<int32_t, 14> kOrdinaryDoomsdays{2, 6, 6, 3, 1, 5, 3, 0, 4, 2, 6, 4, 1, 5};
constexpr std::array<int32_t, 14> kLeapDoomsdays{3, 0, 6, 3, 1, 5, 3, 0, 4, 2, 6, 4, 1, 5};
constexpr std::array<int32_t, 12> kOrdinaryLengths{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr std::array<int32_t, 12> kLeapLengths{31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

template <std::size_t N>
int32_t entry(const std::array<int32_t, N>& table, int32_t index) {
  return index >= 0 && static_cast<std::size_t>(index) < N ? table[static_cast<std::size_t>(index)] : 0;
}

}  // namespace

Doomsday::Doomsday(int32_t year) {
  const int64_t century = floorDiv(year, 100);
  const int32_t anchor = anchorDays[static_cast<std::size_t>(floorMod(century, 4))];
  const int64_t y = floorMod(year, 100);
  const int64_t r = y % 12;
  const int64_t q = y / 12;
  const int64_t t = r / 4;
  doomsday = static_cast<int32_t>((anchor + (q + r + t) % 7) % 7);
  // 1900 has y = 0 and leaves 300 by 400, so it is ordinary; 2000 leaves 0 and is leap.
  const bool leap = floorMod(year, 4) == 0 && (y != 0 || floorMod(year, 400) == 0);
  doomsdayInMonth = leap ? kLeapDoomsdays : kOrdinaryDoomsdays;
  daysPerMonth = leap ? kLeapLengths : kOrdinaryLengths;
}

int32_t Doomsday::weekday(int32_t month, int32_t day) const {
  const int64_t e = entry(doomsdayInMonth, month);
  // The table entry is the doomsday date minus 1, and + 6 equals - 1 modulo 7. For 23 November
  // 1982 the entry is 6 and the doomsday 0: 23 - 6 + 6 leaves 2, a Tuesday.
  return static_cast<int32_t>(floorMod(floorMod(int64_t{day} - e + 6, 7) + doomsday, 7));
}

int32_t Doomsday::dayOfWeek(int32_t year, int32_t month, int32_t day) {
  // Months outside the year move the year; the weekdays repeat every 400
  // years, which keeps the year in range.
  const int64_t y = floorMod(int64_t{year} + floorDiv(month, 12), 400);
  const int32_t m = static_cast<int32_t>(floorMod(month, 12));
  return Doomsday(static_cast<int32_t>(y)).weekday(m, day);
}

int32_t Doomsday::daysInMonth(int32_t year, int32_t month) {
  return entry(Doomsday(year).daysPerMonth, month);
}

std::vector<int32_t> Doomsday::weekdates(int32_t year, int32_t month, int32_t weekday) {
  const Doomsday d(year);
  const int64_t e = entry(d.doomsdayInMonth, month);
  const int64_t g = (7 - e) % 7;
  // The weekday of the 1st. November 1982 gives g = 1 and w1 = 1, a Monday, so its Tuesdays start
  // on the 2nd and run to the 30th.
  const int64_t w1 = (g + d.doomsday) % 7;
  const int32_t first = static_cast<int32_t>(floorMod(int64_t{weekday} + 7 - w1, 7) + 1);
  const int32_t length = entry(d.daysPerMonth, month);
  std::vector<int32_t> days{first};
  for (int32_t day = first + 7; day <= length; day += 7) days.push_back(day);
  return days;
}

}  // namespace altdate
