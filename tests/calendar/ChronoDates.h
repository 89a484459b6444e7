#pragma once

// The independent side of the calendar tests: the proleptic Gregorian
// calendar of std::chrono, in the calendar's own conventions (months from 0,
// weekdays from Sunday 0).

#include <chrono>
#include <cstdint>
#include <string>

namespace chrono_dates {

struct Fields {
  int32_t year = 0;
  int32_t month = 0;
  int32_t day = 0;
};

inline std::chrono::sys_days toSysDays(int32_t year, int32_t month, int32_t day) {
  using namespace std::chrono;
  return sys_days(std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month + 1)} /
                  std::chrono::day{static_cast<unsigned>(day)});
}

inline Fields fieldsOf(std::chrono::sys_days d) {
  const std::chrono::year_month_day ymd(d);
  return {static_cast<int32_t>(static_cast<int>(ymd.year())), static_cast<int32_t>(unsigned(ymd.month())) - 1,
          static_cast<int32_t>(unsigned(ymd.day()))};
}

// Julian day of midnight at the start of the day.
inline double julianDayOf(std::chrono::sys_days d) {
  return static_cast<double>(d.time_since_epoch().count()) + 2440587.5;
}

inline int32_t weekdayOf(std::chrono::sys_days d) {
  return static_cast<int32_t>(std::chrono::weekday(d).c_encoding());
}

inline int64_t epochSecondsOf(std::chrono::sys_days d, int64_t secondsOfDay) {
  return int64_t{d.time_since_epoch().count()} * 86400 + secondsOfDay;
}

inline std::string two(int64_t n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// "1982-11-23", as the calendar writes a plain date.
inline std::string dateText(const Fields& f) {
  return std::to_string(f.year) + "-" + two(f.month + 1) + "-" + two(f.day);
}

}  // namespace chrono_dates
