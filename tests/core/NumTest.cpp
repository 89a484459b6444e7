/*
 * Runs tables of values through the number conversions: text to numbers, numbers to text, and
 * doubles or 64-bit integers to int32. Parsing skips leading blanks, reads the number at the start
 * of the text and ignores what follows it. Decimal text, doubles and wide integers beyond the
 * int32 range are held at the nearest limit.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/Num.h"

TEST(Num, ParseIntReadsTheNumberAtTheStart) {
  const struct {
    const char* text;
    int32_t value;
  } cases[] = {
      {"42abc", 42},  {" -7", -7}, {"0xff", 255}, {"0XFFFFFFFF", -1}, {"abc", 0}, {"", 0},      {"\t+12", 12},
      {"-0x10", -16}, {"0x", 0},   {"0xg", 0},    {"- 5", 0},         {"007", 7}, {"12.9", 12},
  };
  for (const auto& c : cases) EXPECT_EQ(Num::parseInt(c.text), c.value) << c.text;
  // Out of range: the nearest int32, as the fact store reads it; never
  // wrapped round.
  const struct {
    const char* text;
    int32_t value;
  } far[] = {
      {"2147483647", 2147483647},    {"2147483648", 2147483647},
      {"99999999999", 2147483647},   {"4294967297", 2147483647},
      {"-2147483648", INT32_MIN},    {"-2147483649", INT32_MIN},
      {"-99999999999x", INT32_MIN},  {"0x1FFFFFFFF", -1},
      {"000000000000000000012", 12}, {"99999999999999999999999999999999999999", 2147483647},
  };
  // Hexadecimal text keeps its low 32 bits instead: 0x1FFFFFFFF leaves 0xFFFFFFFF, which is -1 as
  // an int32. Leading zeros do not count towards the range.
  for (const auto& c : far) EXPECT_EQ(Num::parseInt(c.text), c.value) << c.text;
  // tryParseInt tells "no number" from a real 0; parseInt gives 0 for both.
  EXPECT_FALSE(Num::tryParseInt("x1").has_value());
  EXPECT_EQ(Num::tryParseInt("0").value(), 0);
}

TEST(Num, ParseFloatReadsTheDecimalNumberAtTheStart) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"3.5kg", 3.5}, {"1e3", 1000}, {" -2.5e-1x", -0.25}, {".5", 0.5},  {"5.", 5},
      {"1e", 1},      {"+7", 7},     {"1e400", INFINITY},  {"-0", -0.0},
  };
  for (const auto& c : cases) EXPECT_EQ(Num::parseFloat(c.text), c.value) << c.text;
  // NaN equals nothing, itself included, so these need isnan. The words "inf" and "nan" are not
  // read as numbers.
  for (const char* text : {"kg", "", ".", "-", "e5", "inf", "nan"}) {
    EXPECT_TRUE(std::isnan(Num::parseFloat(text))) << text;
  }
}

TEST(Num, NumbersWrittenAsText) {
  const struct {
    double value;
    const char* text;
  } floats[] = {
      {0.5, "0.5"},
      {1.0, "1"},
      {-2.0, "-2"},
      {0.1 + 0.2, "0.3"},
      {1e21, "1e+21"},
      {1e-7, "1e-07"},
      {123456789012345678.0, "1.23456789012346e+17"},
      {NAN, "nan"},
      {INFINITY, "inf"},
      {-0.0, "-0"},
  };
  // Fifteen significant digits are written, which hides the rounding error in 0.1 + 0.2, and a
  // whole number gets no decimal point.
  for (const auto& c : floats) EXPECT_EQ(Num::formatFloat(c.value), c.text) << c.text;
  // Written as a subtraction because 2147483648 does not fit in an int.
  EXPECT_EQ(Num::formatInt(-2147483647 - 1), "-2147483648");
  EXPECT_EQ(Num::formatInt(7), "7");
}

TEST(Num, FloatsBecomeIntegersWithoutUndefinedConversions) {
  const struct {
    double value;
    int32_t trunc;
    int32_t floor;
  } cases[] = {
      {2.7, 2, 2},
      {-2.7, -2, -3},
      {NAN, 0, 0},
      {1e10, 2147483647, 2147483647},
      {-1e10, -2147483647 - 1, -2147483647 - 1},
      {INFINITY, 2147483647, 2147483647},
      {-INFINITY, -2147483647 - 1, -2147483647 - 1},
      {-0.5, 0, -1},
  };
  for (const auto& c : cases) {
    // The two differ below zero: -2.7 truncates to -2 but floors to -3. NaN gives 0 for both.
    EXPECT_EQ(Num::truncToInt(c.value), c.trunc) << c.value;
    EXPECT_EQ(Num::floorToInt(c.value), c.floor) << c.value;
  }
}

TEST(Num, WideIntegersAreHeldToTheIntRange) {
  const struct {
    int64_t value;
    int32_t clamped;
  } cases[] = {
      {0, 0},
      {-5, -5},
      {2147483647, 2147483647},
      {2147483648LL, 2147483647},
      {int64_t{2147483647} * 3, 2147483647},
      {-2147483648LL, -2147483647 - 1},
      {-2147483649LL, -2147483647 - 1},
      {INT64_MIN, -2147483647 - 1},
  };
  for (const auto& c : cases) EXPECT_EQ(Num::clampToInt(c.value), c.clamped) << c.value;
}
