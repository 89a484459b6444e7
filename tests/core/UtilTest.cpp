/*
 * Pins down the exact results of the Util helpers for interpolation, integers, shuffling, text,
 * time, parsing and colours. Most tests walk a table of inputs and expected results. Values are
 * compared with EXPECT_EQ, without a tolerance, so a changed rounding counts as a failure; NaN
 * goes through std::isnan, since it equals nothing. Only the shuffling test sets shared state, the
 * source of Random's draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Random.h"
#include "core/Util.h"

namespace {

struct UtilTest : ::testing::Test {};

// Its magnitude, 2147483648, is one above kMax, so it has no positive int32_t counterpart.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

TEST_F(UtilTest, InterpolationAndClamping) {
  EXPECT_EQ(Util::lerp(2, 4, 0.5), 3);
  // The factor is not held to 0 to 1: 2 + (4 - 2) * 2 = 6.
  EXPECT_EQ(Util::lerp(2, 4, 2), 6);
  const struct {
    double x, inMin, inMax, outMin, outMax, result;
  } scales[] = {
      {5, 0, 10, 100, 200, 150}, {-3, 0, 10, 100, 200, 100}, {12, 0, 10, 100, 200, 200},
      {2, 0, 4, 1, 0, 0.5},      {7, 10, 0, 5, 9, 5},        {-7, 10, 0, 5, 9, 5},
  };
  // Input beyond the range stops at the nearer output end: -3 gives 100, 12 gives 200. With inMin
  // above inMax, 7 and -7 both give outMin, 5, where plain interpolation would make 6.2 of the 7.
  for (const auto& c : scales)
    EXPECT_EQ(Util::lerpScale(c.x, c.inMin, c.inMax, c.outMin, c.outMax), c.result);
  EXPECT_TRUE(std::isnan(Util::lerpScale(NAN, 0, 10, 100, 200)));

  EXPECT_EQ(Util::clamp(5, 0, 3), 3);
  EXPECT_EQ(Util::clamp(-1, 0, 3), 0);
  EXPECT_EQ(Util::clamp(2, 0, 3), 2);
  EXPECT_TRUE(std::isnan(Util::clamp(NAN, 0, 3)));

  const struct {
    double x, smooth, smoother;
  } steps[] = {{0.5, 0.5, 0.5}, {0.25, 0.15625, 0.103515625}, {2, 1, 1}, {-1, 0, 0}, {1, 1, 1}};
  // At 0.25 smoothstep is 3 * 0.0625 - 2 * 0.015625 = 0.15625, which a double holds exactly.
  for (const auto& c : steps) {
    EXPECT_EQ(Util::smoothstep(0, 1, c.x), c.smooth) << c.x;
    EXPECT_EQ(Util::smootherstep(0, 1, c.x), c.smoother) << c.x;
  }
  EXPECT_EQ(Util::smoothstep(1, 1, 1), 1);
  EXPECT_EQ(Util::smoothstep(1, 1, 2), 1);
  EXPECT_EQ(Util::smoothstep(1, 1, 0), 0);
}

TEST_F(UtilTest, IntegerHelpers) {
  EXPECT_EQ(Util::mini(3, -4), -4);
  EXPECT_EQ(Util::maxi(3, -4), 3);
  EXPECT_EQ(Util::getHalfPointScale(), 0.5);
  const struct {
    int32_t a, b, gcd;
  } cases[] = {
      {12, 18, 6},        {0, 7, 7},       {7, 0, 7},       {0, 0, 0},       {1, kMax, 1},
      {kMax, kMax, kMax}, {-4, 6, 2},      {4, -6, 2},      {-12, -18, 6},   {kMin, 6, 2},
      {kMin, kMin, kMin}, {kMin, 0, kMin}, {kMin, kMax, 1}, {1140, 640, 20},
  };
  // Signs do not count, and 0 leaves the other number. Only a divisor of 2147483648 comes out
  // negative, as kMin, because int32_t cannot hold it.
  for (const auto& c : cases) EXPECT_EQ(Util::getGCD(c.a, c.b), c.gcd) << c.a << ", " << c.b;
}

TEST_F(UtilTest, ShuffledArrays) {
  EXPECT_TRUE(Util::makeShuffledArray(0).empty());
  EXPECT_TRUE(Util::makeShuffledArray(-3).empty());
  EXPECT_EQ(Util::makeShuffledArray(1), std::vector<int32_t>{0});
  // Draws of 0 swap every element with the first; draws just below 1
  // swap nothing.
  Random::setSource([] { return 0.0; });
  // The swaps run from the last element down: 0 1 2 becomes 2 1 0, then 1 2 0.
  EXPECT_EQ(Util::makeShuffledArray(3), (std::vector<int32_t>{1, 2, 0}));
  Random::setSource([] { return 0.9999999; });
  EXPECT_EQ(Util::makeShuffledArray(4), (std::vector<int32_t>{0, 1, 2, 3}));
  Random::seed(3);
  for (int32_t n : {2, 5, 50}) {
    std::vector<int32_t> shuffled = Util::makeShuffledArray(n);
    std::sort(shuffled.begin(), shuffled.end());
    // Sorted, a true permutation reads 0 to n - 1, whatever was drawn; a lost or doubled number
    // would show here.
    for (int32_t i = 0; i < n; ++i) ASSERT_EQ(shuffled[static_cast<size_t>(i)], i);
  }
}

TEST_F(UtilTest, TextOrderingAndCase) {
  const struct {
    const char* a;
    const char* b;
    int32_t order;
  } cases[] = {
      {"a", "b", -1}, {"b", "a", 1},  {"ab", "a", 1},       {"", "a", -1},
      {"a", "a", 0},  {"Z", "a", -1}, {"\xC3\xA4", "z", 1}, {"", "", 0},
  };
  // The bytes of a non-ASCII letter rank above "z"; compared as signed chars they would come
  // first.
  for (const auto& c : cases) EXPECT_EQ(Util::compareStrings(c.a, c.b), c.order) << c.a << " " << c.b;
  // No text sorts before any text, even the empty one.
  EXPECT_EQ(Util::compareNullableStrings(std::nullopt, "a"), -1);
  EXPECT_EQ(Util::compareNullableStrings("", std::nullopt), 1);
  EXPECT_EQ(Util::compareNullableStrings(std::nullopt, std::nullopt), 0);
  EXPECT_EQ(Util::compareNullableStrings("b", "a"), 1);

  EXPECT_EQ(Util::toPronounCase("old  stone bridge"), "Old  Stone Bridge");
  EXPECT_EQ(Util::toPronounCase("inDEX"), "InDEX");
  // Only a blank starts a new word, not a tab, and a non-ASCII letter stays as it is.
  EXPECT_EQ(Util::toPronounCase("a\tb \xC3\xA4x"), "A\tb \xC3\xA4x");
  EXPECT_EQ(Util::toPronounCase(""), "");
}

TEST_F(UtilTest, FormatTime) {
  const struct {
    double seconds;
    const char* text;
  } cases[] = {
      {59.9, "00:59"},       {61, "01:01"},  {3725.5, "01:02:05"}, {0, "00:00"},      {3600, "01:00:00"},
      {360000, "100:00:00"}, {NAN, "00:00"}, {-1, "00:-1"},        {599.99, "09:59"},
  };
  // Fractions are cut, not rounded: 599.99 is 9 minutes and 59 seconds. Hours appear from 3600 on
  // and may pass two digits.
  for (const auto& c : cases) EXPECT_EQ(Util::formatTime(c.seconds), c.text) << c.seconds;
}

TEST_F(UtilTest, PointsAndRectanglesFromText) {
  const struct {
    const char* text;
    bool read;
    double x, y;
  } points[] = {
      {"10 20", true, 10, 20},     {"3.5 -2e1", true, 3.5, -20},
      {"\t5\t 6kg\r", true, 5, 6}, {"10  20", false, 0, 0},
      {"10", false, 0, 0},         {" 1 2", false, 0, 0},
      {"1\t2", false, 0, 0},       {"", false, 0, 0},
  };
  // Exactly one blank must part the two numbers; a doubled or leading blank or a lone tab gives
  // the fallback. Tabs around a number and letters after it do no harm.
  for (const auto& c : points) {
    if (c.read) {
      EXPECT_EQ(Util::parsePoint(c.text), kit::Point(c.x, c.y)) << c.text;
      EXPECT_EQ(Util::parsePoint(c.text, kit::Point(7, 8)), kit::Point(c.x, c.y)) << c.text;
    } else {
      EXPECT_EQ(Util::parsePoint(c.text), kit::Point(0, 0)) << c.text;
      EXPECT_EQ(Util::parsePoint(c.text, kit::Point(7, 8)), kit::Point(7, 8)) << c.text;
    }
  }
  // Two parts are enough to count as a point, so an unreadable number becomes NaN instead of
  // bringing in the fallback.
  const kit::Point bad = Util::parsePoint("a 2");
  EXPECT_TRUE(std::isnan(bad.x));
  EXPECT_EQ(bad.y, 2);

  EXPECT_EQ(Util::parseRectangle("1 2 3 4"), kit::Rectangle(1, 2, 3, 4));
  EXPECT_EQ(Util::parseRectangle("-1.5 2 3e1 4px"), kit::Rectangle(-1.5, 2, 30, 4));
  EXPECT_EQ(Util::parseRectangle("1 2 3"), kit::Rectangle(0, 0, 100, 100));
  EXPECT_EQ(Util::parseRectangle("1 2 3", kit::Rectangle(5, 5, 5, 5)), kit::Rectangle(5, 5, 5, 5));
}

TEST_F(UtilTest, MixColors) {
  EXPECT_EQ(Util::mixColors(0x102030, 0xF0E0D0, 0), 0x102030);
  EXPECT_EQ(Util::mixColors(0x102030, 0xF0E0D0, 256), 0xF0E0D0);
  // The weight is out of 256 and fractions are dropped: 255 * 128 / 256 = 127.5 gives 0x7F.
  // Weights above 256 act as 256.
  EXPECT_EQ(Util::mixColors(0x000000, 0xFF8040, 128), 0x7F4020);
  EXPECT_EQ(Util::mixColors(0x000000, 0xFFFFFF, 999), 0xFFFFFF);
}

}  // namespace
