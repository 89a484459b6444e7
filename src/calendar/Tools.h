#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace altdate {

class Gregorian;

// The calendar's static helpers: English names of weekdays and months and
// their numbers, padded numbers, times of day as text and seconds, and the
// strftime-like date formatting. Nothing here is translated.
class Tools {
 public:
  static constexpr int32_t JAN = 0, FEB = 1, MAR = 2, APR = 3, MAY = 4, JUN = 5, JUL = 6, AUG = 7, SEP = 8,
                           OCT = 9, NOV = 10, DEC = 11;
  // There is no long form of May: MAY serves both.
  static constexpr int32_t JANUARY = 0, FEBRUARY = 1, MARCH = 2, APRIL = 3, JUNE = 5, JULY = 6, AUGUST = 7,
                           SEPTEMBER = 8, OCTOBER = 9, NOVEMBER = 10, DECEMBER = 11;

  static constexpr std::string_view FMT_COOKIE = "%A, %d-%b-%y %H:%M:%S %Z";
  static constexpr std::string_view FMT_RFC_822 = "%a, %d %b %y %H:%M:%S %z";
  static constexpr std::string_view FMT_RFC_850 = "%A, %d-%b-%y %H:%M:%S %Z";
  static constexpr std::string_view FMT_USENET = "%A, %d-%b-%y %H:%M:%S %Z";
  static constexpr std::string_view FMT_RFC_1123 = "%a, %d %b %Y %H:%M:%S %z";

  // "sun" ... "sat" by the first three letters, any case.
  static std::optional<int32_t> dayToInt(std::string_view text);
  // Empty for an index outside 0-6.
  static std::string dayToString(int32_t day, bool shortName = false);
  // Seconds of the fraction of |x|, rounded half up.
  static int32_t decimalDayTimeToSeconds(double x);
  static std::string floatToString(double f);
  // x with its fraction dropped toward zero. `int` in the calendar's own
  // vocabulary; NaN gives 0 and values beyond 32 bits give the nearest end.
  static int32_t int_(double x);
  // "jan" ... "dec" by the first three letters, any case.
  static std::optional<int32_t> monthToInt(std::string_view text);
  // Empty for an index outside 0-11.
  static std::string monthToString(int32_t month, bool shortName = false);
  // "h", "h:m" or "h:m:s", optionally followed by a blank and "am" or "pm".
  static std::optional<int32_t> timeToSeconds(std::string_view text);
  static double secondsToDecimalDay(int32_t s);
  // "hh:mm:ss", "-" first for a negative s.
  static std::string secondsToTime(int32_t s);
  // The date as text by a pattern of strftime-like "%" directives.
  static std::string format(const Gregorian& date, std::string_view pattern);
  // n in decimal, with a leading "0" (or blank) when below 10.
  static std::string zeroPadDateNum(int64_t n, bool space = false);
};

}  // namespace altdate
