#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Numbers and text: the one integer parser and the one float parser that
// every reader of the game uses, the text forms numbers are written in, and
// the guarded conversion of floats to integers.
class Num {
 public:
  // Optional leading white space (codes 9-13 and 32) and sign, then either
  // "0x"/"0X" and hexadecimal digits (their 32-bit pattern, so 0xFFFFFFFF is
  // -1; longer ones read as 0xFFFFFFFF) or decimal digits, up to the first
  // character that does not fit. A decimal number out of the int32 range
  // reads as its nearest end ("99999999999" is 2147483647), never wrapped.
  // Gives 0 when the text does not start with a number.
  static int32_t parseInt(std::string_view text);
  // As parseInt, but tells "no number" apart from 0.
  static std::optional<int32_t> tryParseInt(std::string_view text);
  // Optional leading white space and sign, digits with an optional decimal
  // point, an optional exponent; whatever follows is ignored. NaN when the
  // text does not start with a number.
  static double parseFloat(std::string_view text);

  // Decimal, with a leading "-" when negative.
  static std::string formatInt(int32_t value);
  // The printf form "%.15g": up to 15 significant digits, no trailing
  // zeros, a whole number without a decimal point ("1"), exponent form for
  // very large or small values; "nan", "inf" and "-inf" for the others.
  static std::string formatFloat(double value);

  // The whole part of a float (towards zero), as an Int: NaN gives 0 and
  // values beyond the Int range give its nearest end, so no conversion is
  // ever undefined.
  static int32_t truncToInt(double value);
  // The largest whole number not above the value, as an Int, guarded the
  // same way.
  static int32_t floorToInt(double value);
  // A wide integer as an Int: values beyond the Int range give its nearest
  // end. Sums of Ints taken in 64 bits and passed through here never wrap.
  static int32_t clampToInt(int64_t value);
};
