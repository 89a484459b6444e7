/*
 * Checks the calendar helpers of Tools: names and their numbers, times of day as seconds and text,
 * and number formatting. The larger sets of cases sit in tables that pair an input with its
 * result. Text that cannot be read must give an empty optional, not a number that could pass for a
 * real result.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "calendar/Tools.h"

using altdate::Tools;

TEST(Tools, NamesAndTheirNumbers) {
  EXPECT_EQ(Tools::dayToString(0), "Sunday");
  EXPECT_EQ(Tools::dayToString(3, true), "Wed");
  EXPECT_EQ(Tools::dayToString(6), "Saturday");
  EXPECT_EQ(Tools::dayToString(7), "");
  EXPECT_EQ(Tools::dayToString(-1, true), "");
  EXPECT_EQ(Tools::monthToString(0), "January");
  EXPECT_EQ(Tools::monthToString(4, true), "May");
  EXPECT_EQ(Tools::monthToString(8, true), "Sep");
  EXPECT_EQ(Tools::monthToString(11), "December");
  EXPECT_EQ(Tools::monthToString(12), "");
  for (int32_t i = 0; i < 7; ++i) EXPECT_EQ(Tools::dayToInt(Tools::dayToString(i)), i);
  for (int32_t i = 0; i < 12; ++i) EXPECT_EQ(Tools::monthToInt(Tools::monthToString(i, true)), i);

  // The first three letters decide, in either case: "satellite" gives Saturday as 6 and "MAYBE"
  // gives May as 4, while "Ju" is too short to name a month.
  const struct {
    const char* text;
    std::optional<int32_t> day, month;
  } cases[] = {
      {"Tuesday", 2, std::nullopt},       {"TUE", 2, std::nullopt},         {"Sept", std::nullopt, 8},
      {"Ju", std::nullopt, std::nullopt}, {"", std::nullopt, std::nullopt}, {"MAYBE", std::nullopt, 4},
      {"satellite", 6, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Tools::dayToInt(c.text), c.day) << c.text;
    EXPECT_EQ(Tools::monthToInt(c.text), c.month) << c.text;
  }
  EXPECT_EQ(Tools::MAY, 4);
  EXPECT_EQ(Tools::JUNE, 5);
  EXPECT_EQ(Tools::DEC, Tools::DECEMBER);
}

TEST(Tools, TimesOfDayAsSecondsAndText) {
  // With pm, 1:30 is 13.5 hours or 48600 s, and 12:15 am is 900 s because hour 12 counts as 0. An
  // unknown suffix is ignored, but 13 with pm is refused, as are hours whose seconds overflow 32
  // bits.
  const struct {
    const char* text;
    std::optional<int32_t> seconds;
  } cases[] = {
      {"1:02:03", 3723},         {"1:30 pm", 48600},
      {"12:15 pm", 44100},       {"13:00 pm", std::nullopt},
      {"x:10", std::nullopt},    {"10:x", std::nullopt},
      {"10:00:x", std::nullopt}, {"7", 25200},
      {"7 PM", 68400},           {"12:15 am", 900},
      {"11:59:59 am", 43199},    {"1:30 xm", 5400},
      {"", std::nullopt},        {"99999999:00", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(Tools::timeToSeconds(c.text), c.seconds) << c.text;

  EXPECT_EQ(Tools::secondsToTime(3725), "01:02:05");
  EXPECT_EQ(Tools::secondsToTime(-59), "-00:00:59");
  EXPECT_EQ(Tools::secondsToTime(0), "00:00:00");
  EXPECT_EQ(Tools::secondsToTime(360000), "100:00:00");
  // The lowest int32_t has no positive counterpart in 32 bits: its 2147483648 s are 596523 h, 14
  // min and 8 s.
  EXPECT_EQ(Tools::secondsToTime(std::numeric_limits<int32_t>::min()), "-596523:14:08");
  EXPECT_EQ(Tools::secondsToDecimalDay(43200), 0.5);
}

TEST(Tools, NumberHelpers) {
  EXPECT_EQ(Tools::zeroPadDateNum(7), "07");
  EXPECT_EQ(Tools::zeroPadDateNum(7, true), " 7");
  EXPECT_EQ(Tools::zeroPadDateNum(12), "12");
  // The pad goes before the minus sign.
  EXPECT_EQ(Tools::zeroPadDateNum(-3), "0-3");

  // The day fraction loses its sign and is rounded to the nearest second, so -2.5 gives 43200 and
  // half a second gives 1. Whole days stop at the int32_t limits, and NaN gives 0.
  const struct {
    double x;
    int32_t whole, seconds;
  } cases[] = {
      {2.5, 2, 43200},
      {-2.5, -2, 43200},
      {0.75, 0, 64800},
      {1.0 / 86400 * 0.49, 0, 0},
      {1.0 / 86400 * 0.5, 0, 1},
      {3e9, std::numeric_limits<int32_t>::max(), 0},
      {-3e9, std::numeric_limits<int32_t>::min(), 0},
      {std::numeric_limits<double>::quiet_NaN(), 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Tools::int_(c.x), c.whole) << c.x;
    EXPECT_EQ(Tools::decimalDayTimeToSeconds(c.x), c.seconds) << c.x;
  }

  // Whole numbers keep a ".0", and small or large values are written without an exponent.
  const struct {
    double f;
    const char* text;
  } texts[] = {
      {2445296.5, "2445296.5"},
      {2445296, "2445296.0"},
      {-1.5, "-1.5"},
      {-0.5, "-0.5"},
      {0.25, "0.25"},
      {0, "0.0"},
      {1e-7, "0.0000001"},
      {3e10, "30000000000.0"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {-std::numeric_limits<double>::infinity(), "-Infinity"},
  };
  for (const auto& c : texts) EXPECT_EQ(Tools::floatToString(c.f), c.text) << c.f;
}
