#include "core/Num.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "kit/Ascii.h"

namespace {

using kit::ascii::hexValue;
using kit::ascii::isDigit;
using kit::ascii::isSpace;

}  // namespace

std::optional<int32_t> Num::tryParseInt(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && isSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  // A number too long for 32 bits reads as the nearest one that fits, as
  // the fact store reads it: decimal numbers clamp to the int32 range, and
  // hexadecimal ones (bit patterns, such as colours) to 0xFFFFFFFF.
  int64_t value = 0;
  if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
      hexValue(text[i + 2]) >= 0) {
    for (i += 2; i < text.size() && hexValue(text[i]) >= 0; ++i) {
      value = std::min<int64_t>(value * 16 + hexValue(text[i]), 0xFFFFFFFFll);
    }
    const uint32_t bits = static_cast<uint32_t>(value);
    return static_cast<int32_t>(negative ? 0u - bits : bits);
  }
  if (i >= text.size() || !isDigit(text[i])) return std::nullopt;
  const int64_t limit = negative ? int64_t{2147483648} : int64_t{2147483647};
  for (; i < text.size() && isDigit(text[i]); ++i)
    value = std::min<int64_t>(value * 10 + (text[i] - '0'), limit);
  return static_cast<int32_t>(negative ? -value : value);
}

int32_t Num::parseInt(std::string_view text) { return tryParseInt(text).value_or(0); }

double Num::parseFloat(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && isSpace(text[i])) ++i;
  const size_t start = i;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  size_t digits = 0;
  while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return std::numeric_limits<double>::quiet_NaN();
  // The exponent counts only when it has digits ("1e" reads as 1).
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '-' || text[j] == '+')) ++j;
    if (j < text.size() && isDigit(text[j])) {
      while (j < text.size() && isDigit(text[j])) ++j;
      i = j;
    }
  }
  std::string_view number = text.substr(start, i - start);
  bool negative = false;
  if (number.front() == '+' || number.front() == '-') {
    negative = number.front() == '-';
    number.remove_prefix(1);
  }
  double value = 0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // from_chars leaves the value alone on overflow and underflow; strtod
    // gives the infinity or the (sub)normal that the text rounds to.
    value = std::strtod(std::string(number).c_str(), nullptr);
  }
  return negative ? -value : value;
}

std::string Num::formatInt(int32_t value) { return std::to_string(value); }

std::string Num::formatFloat(double value) {
  if (std::isnan(value)) return "nan";
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  return buffer;
}

int32_t Num::truncToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

int32_t Num::floorToInt(double value) { return truncToInt(std::floor(value)); }

int32_t Num::clampToInt(int64_t value) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
