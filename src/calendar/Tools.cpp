/*
 * Converts dates, times of day and names to text and back. format walks its pattern once and
 * builds each directive from the date's fields with the name tables and zeroPadDateNum. The
 * parsers return nullopt for text they do not accept. The conversions between seconds and
 * fractions of a day serve the Julian day arithmetic, and nothing is remembered between calls.
 */
#include "calendar/Tools.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <span>
#include <vector>

#include "calendar/Gregorian.h"
#include "core/Num.h"
#include "core/StringUtil.h"

namespace altdate {

namespace {

// The order is fixed by the callers' numbering: weekdays count from 0 Sunday and months from 0
// January. The first three letters must stay distinct within each table, since the lookup compares
// nothing else.
constexpr std::array<const char*, 7> kDays{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                           "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 12> kMonths{"January",   "February", "March",    "April",
                                              "May",       "June",     "July",     "August",
                                              "September", "October",  "November", "December"};

std::string lowerPrefix(std::string_view text, size_t n) {
  return StringUtil::toLowerAscii(text.substr(0, n));
}

// The index of the day or month name whose first three letters the text
// starts with, in any case.
std::optional<int32_t> indexOfName(std::span<const char* const> names, std::string_view text) {
  // Letters after the third are ignored, so "Tues" reads as Tuesday, while a text of one or two
  // letters matches no name.
  const std::string key = lowerPrefix(text, 3);
  for (size_t i = 0; i < names.size(); ++i) {
    if (key == lowerPrefix(names[i], 3)) return static_cast<int32_t>(i);
  }
  return std::nullopt;
}

// A day or month name, or its first three letters; "" for an index out of
// range.
std::string nameAt(std::span<const char* const> names, int32_t index, bool shortName) {
  if (index < 0 || index >= static_cast<int32_t>(names.size())) return "";
  const std::string name = names[static_cast<size_t>(index)];
  return shortName ? name.substr(0, 3) : name;
}

// A double written in fixed notation with the fewest digits that read back
// the same; no exponent form, so the fraction of a Julian day stays readable.
std::string fixedText(double v) {
  // The largest double has 309 digits before the point and the smallest needs a few hundred after
  // it, so to_chars has room for any value.
  std::array<char, 1200> buffer{};
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), v, std::chars_format::fixed);
  return std::string(buffer.data(), result.ptr);
}

// Rounds down where / rounds towards zero: for the year -50, a division by 100 gives -1, not 0.
int64_t floorDivTools(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

std::optional<int32_t> Tools::dayToInt(std::string_view text) { return indexOfName(kDays, text); }

std::string Tools::dayToString(int32_t day, bool shortName) { return nameAt(kDays, day, shortName); }

// Takes the fraction of x as a time of day, rounded half up: 23.25 gives 21600. The sign is
// dropped. A fraction just below 1 can round up to 86400, as 23.999999 does, which JulianDay then
// reads as 24:00:00.
int32_t Tools::decimalDayTimeToSeconds(double x) {
  if (!std::isfinite(x)) return 0;
  const double a = std::fabs(x);
  return int_(std::floor(a * 86400.0 - std::floor(a) * 86400.0 + 0.5));
}

std::string Tools::floatToString(double f) {
  if (std::isnan(f)) return "NaN";
  if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
  const double whole = std::trunc(f);
  // trunc keeps the sign of a value between -1 and 0 in its -0.
  std::string text = fixedText(whole) + "." + fixedText(std::fabs(f) - std::fabs(whole));
  // The fraction brings its own leading "0.", so 2.5 is first "2.0.5" and the ".0." shrinks to a
  // single point. A whole number such as 2 gives "2.0", which has no second point and stays as it
  // is.
  for (size_t at = text.find(".0."); at != std::string::npos; at = text.find(".0.", at + 1)) {
    text.replace(at, 3, ".");
  }
  return text;
}

int32_t Tools::int_(double x) { return Num::truncToInt(x); }

std::optional<int32_t> Tools::monthToInt(std::string_view text) { return indexOfName(kMonths, text); }

std::string Tools::monthToString(int32_t month, bool shortName) { return nameAt(kMonths, month, shortName); }

// Accepts hours with optional minutes and seconds, and an "am" or "pm" after a space behind the
// last part: "2:07:09 pm" gives 50829. Minutes and seconds are not held below 60, so "1:90" gives
// 9000. Parts after the third and other words after the space are ignored.
std::optional<int32_t> Tools::timeToSeconds(std::string_view text) {
  std::vector<std::string> parts = StringUtil::split(text, ":");
  std::optional<std::string> marker;
  const std::vector<std::string> pieces = StringUtil::split(parts.back(), " ");
  // Cuts the marker off, so that "09 pm" leaves "09" for the number parser.
  parts.back() = pieces[0];
  if (pieces.size() > 1) {
    const std::string piece = StringUtil::toLowerAscii(pieces[1]);
    if (piece == "am" || piece == "pm") marker = piece;
  }
  const std::optional<int32_t> h = Num::tryParseInt(parts[0]);
  if (!h) return std::nullopt;
  int64_t hours = *h;
  if (marker) {
    if (hours > 12) return std::nullopt;
    // 12 pm is already noon on the 24-hour clock, so only 1 to 11 move.
    if (*marker == "pm" && hours >= 1 && hours <= 11) hours += 12;
    // 12 am is the hour after midnight, not noon.
    if (*marker == "am" && hours == 12) hours = 0;
  }
  int64_t minutes = 0;
  int64_t seconds = 0;
  if (parts.size() > 1) {
    const std::optional<int32_t> m = Num::tryParseInt(parts[1]);
    if (!m) return std::nullopt;
    minutes = *m;
  }
  if (parts.size() > 2) {
    const std::optional<int32_t> s = Num::tryParseInt(parts[2]);
    if (!s) return std::nullopt;
    seconds = *s;
  }
  // Summed in 64 bits, because a large hour count times 3600 would overflow int32_t before the
  // range check.
  const int64_t total = hours * 3600 + minutes * 60 + seconds;
  if (total < std::numeric_limits<int32_t>::min() || total > std::numeric_limits<int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int32_t>(total);
}

double Tools::secondsToDecimalDay(int32_t s) { return s / 86400.0; }

std::string Tools::secondsToTime(int32_t s) {
  // Widened first, because the lowest int32_t has no positive counterpart. Hours are not wrapped
  // at 24: 90000 gives "25:00:00", and -3661 gives "-01:01:01".
  const int64_t t = std::llabs(int64_t{s});
  return std::string(s < 0 ? "-" : "") + zeroPadDateNum(t / 3600) + ":" + zeroPadDateNum(t % 3600 / 60) +
         ":" + zeroPadDateNum(t % 60);
}

std::string Tools::format(const Gregorian& date, std::string_view pattern) {
  std::string out;
  const int64_t year = date.year;
  const int64_t month = date.month;
  const int64_t hours = date.hours;
  const int64_t hour12 = hours <= 12 ? hours : hours - 12;
  size_t i = 0;
  while (i < pattern.size()) {
    const char ch = pattern[i];
    // A "%" at the very end has no letter after it and is copied as text.
    if (ch != '%' || i + 1 >= pattern.size()) {
      out += ch;
      ++i;
      continue;
    }
    const char c = pattern[i + 1];
    switch (c) {
      case '%':
        out += '%';
        break;
      // These letters are not filled in: "%j" comes out as "%j".
      case '+':
      case 'E':
      case 'G':
      case 'O':
      case 'U':
      case 'V':
      case 'W':
      case 'X':
      case 'g':
      case 'j':
      case 'x':
        out += '%';
        out += c;
        break;
      case 'A':
        out += dayToString(date.dayOfWeek());
        break;
      case 'B':
        out += monthToString(date.month);
        break;
      case 'C':
        out += std::to_string(floorDivTools(year, 100));
        break;
      case 'D':
        out += zeroPadDateNum(month + 1) + "/" + zeroPadDateNum(date.day) + "/" + zeroPadDateNum(year % 100);
        break;
      case 'F':
        out += std::to_string(year) + "-" + zeroPadDateNum(month + 1) + "-" + zeroPadDateNum(date.day);
        break;
      case 'H':
        out += zeroPadDateNum(hours);
        break;
      case 'I':
        out += zeroPadDateNum(hour12);
        break;
      case 'M':
        out += zeroPadDateNum(date.minutes);
        break;
      case 'P':
        out += hours < 12 ? "am" : "pm";
        break;
      case 'R':
        out += zeroPadDateNum(hours) + ":" + zeroPadDateNum(date.minutes);
        break;
      case 'S':
        out += zeroPadDateNum(date.seconds);
        break;
      case 'T':
        out +=
            zeroPadDateNum(hours) + ":" + zeroPadDateNum(date.minutes) + ":" + zeroPadDateNum(date.seconds);
        break;
      case 'Y':
        out += std::to_string(year);
        break;
      case 'Z':
        // A date whose zone offered no abbreviation prints the word "null" here.
        out += date.tzabbrev.value_or("null");
        break;
      case 'a':
        out += dayToString(date.dayOfWeek(), true);
        break;
      case 'b':
      case 'h':
        out += monthToString(date.month, true);
        break;
      case 'd':
        out += zeroPadDateNum(date.day);
        break;
      case 'e':
        out += zeroPadDateNum(date.day, true);
        break;
      case 'k':
        out += zeroPadDateNum(hours, true);
        break;
      case 'l':
        out += zeroPadDateNum(hour12, true);
        break;
      case 'm':
        out += zeroPadDateNum(month + 1);
        break;
      case 'n':
        out += '\n';
        break;
      case 'p':
        out += hours < 12 ? "AM" : "PM";
        break;
      case 'r':
        out += zeroPadDateNum(hour12) + ":" + zeroPadDateNum(date.minutes) + ":" +
               zeroPadDateNum(date.seconds) + (hours < 12 ? " AM" : " PM");
        break;
      case 's':
        // The one directive that goes through the Julian day: it may fill the date's cached value,
        // and it throws when that has to be computed for a date without a zone. fixedText writes
        // the whole number without decimals or an exponent.
        out += fixedText(std::floor(date.getTime()));
        break;
      case 't':
        out += '\t';
        break;
      case 'u': {
        const int32_t weekday = date.dayOfWeek();
        // This directive counts Monday as 1 to Sunday as 7, so only Sunday's 0 changes.
        out += std::to_string(weekday == 0 ? 7 : weekday);
        break;
      }
      case 'w':
        out += std::to_string(date.dayOfWeek());
        break;
      case 'y':
        out += zeroPadDateNum(year % 100);
        break;
      case 'z': {
        // The sign is taken from the sum, not from each part: an offset of -18000 with a save of
        // 3600 is -14400 seconds and prints "-0400".
        const int64_t d = int64_t{date.offset} + date.save;
        const int64_t a = d < 0 ? -d : d;
        out += (d < 0 ? "-" : "+") + zeroPadDateNum(a / 3600) + zeroPadDateNum(a % 3600 / 60);
        break;
      }
      default:
        // Not a directive: the "%" is copied and the character after it is
        // read as ordinary text.
        out += '%';
        i += 1;
        // Continues the while loop and so skips the step of two below.
        continue;
    }
    i += 2;
  }
  return out;
}

std::string Tools::zeroPadDateNum(int64_t n, bool space) {
  // Pads to two characters but never cuts: 7 gives "07", or " 7" with space, and 125 stays "125".
  if (n < 10) return (space ? " " : "0") + std::to_string(n);
  return std::to_string(n);
}

}  // namespace altdate
