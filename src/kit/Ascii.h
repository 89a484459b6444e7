#pragma once

// Byte classes of the game's text formats. They look at ASCII only and
// never at the locale, unlike <cctype>, so every reader of numbers and
// escapes agrees on what a space or a digit is.

#include <string>

namespace kit::ascii {

// Space, tab, line feed, vertical tab, form feed, carriage return.
inline bool isSpace(char c) { return c == ' ' || (c >= 9 && c <= 13); }
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
// The value of a hexadecimal digit of either case, or -1.
inline int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

inline constexpr char kUpperHexDigits[] = "0123456789ABCDEF";
inline constexpr char kLowerHexDigits[] = "0123456789abcdef";

// Appends "%" and the byte in two upper-case hexadecimal digits.
inline void appendPercentEscape(std::string& out, unsigned char byte) {
  out += '%';
  out += kUpperHexDigits[byte >> 4];
  out += kUpperHexDigits[byte & 15];
}

}  // namespace kit::ascii
