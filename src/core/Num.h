#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Reading numbers from text: the one integer parser and the one float
// parser that every reader of the game uses.
class Num {
 public:
  // Optional leading white space (codes 9-13 and 32) and sign, then either
  // "0x"/"0X" and hexadecimal digits (their 32-bit pattern, so 0xFFFFFFFF is
  // -1) or decimal digits, up to the first character that does not fit.
  // Gives 0 when the text does not start with a number.
  static int32_t parseInt(std::string_view text);
  // As parseInt, but tells "no number" apart from 0.
  static std::optional<int32_t> tryParseInt(std::string_view text);
  // Optional leading white space and sign, digits with an optional decimal
  // point, an optional exponent; whatever follows is ignored. NaN when the
  // text does not start with a number.
  static double parseFloat(std::string_view text);
};
