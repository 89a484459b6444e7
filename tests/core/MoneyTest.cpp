/*
 * Checks that Money::format puts the minus sign ahead of the dollar mark, down to the smallest
 * int64, whose magnitude no positive int64 can hold.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "core/Money.h"

namespace {

TEST(MoneyTest, TheSignComesBeforeTheMark) {
  const struct {
    int64_t amount;
    const char* shown;
  } cases[] = {
      {40, "$40"},
      {-20, "-$20"},
      {0, "$0"},
      {1, "$1"},
      {-1, "-$1"},
      {std::numeric_limits<int32_t>::min(), "-$2147483648"},
      {std::numeric_limits<int64_t>::min(), "-$9223372036854775808"},
  };
  for (const auto& c : cases) EXPECT_EQ(Money::format(c.amount), c.shown) << c.amount;
}

}  // namespace
