#include <gtest/gtest.h>

#include <string>

#include "kit/Ascii.h"

namespace kit::ascii {

// The edges of each class: the bytes just outside it must not count, and
// bytes above 127 (UTF-8 continuation bytes) never do.
TEST(Ascii, ClassesStopAtTheirEdges) {
  for (int c = -128; c < 128; ++c) {
    const char ch = static_cast<char>(c);
    EXPECT_EQ(isSpace(ch), c == 32 || (c >= 9 && c <= 13)) << c;
    EXPECT_EQ(isDigit(ch), c >= '0' && c <= '9') << c;
  }
  const std::string hex = "0123456789abcdefABCDEF";
  for (int c = -128; c < 128; ++c) {
    const auto at = hex.find(static_cast<char>(c));
    const int want = at == std::string::npos ? -1 : static_cast<int>(at < 16 ? at : at - 6);
    EXPECT_EQ(hexValue(static_cast<char>(c)), want) << c;
  }
}

TEST(Ascii, PercentEscapesUseTwoUpperCaseDigits) {
  std::string out = "a";
  for (const unsigned char b : {0x00, 0x2F, 0xAB, 0xFF}) appendPercentEscape(out, b);
  EXPECT_EQ(out, "a%00%2F%AB%FF");
}

}  // namespace kit::ascii
