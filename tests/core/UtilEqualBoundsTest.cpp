#include <gtest/gtest.h>

#include <cmath>

#include "core/Util.h"

// Equal bounds make a jump at the bound instead of dividing by zero.
TEST(UtilEqualBounds, LerpScaleAndTheStepFunctionsJumpAtTheBound) {
  const struct {
    double x, scaled, step;
  } cases[] = {{4.9, 100, 0}, {5, 200, 1}, {7, 200, 1}, {-1e300, 100, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(Util::lerpScale(c.x, 5, 5, 100, 200), c.scaled) << c.x;
    EXPECT_EQ(Util::smoothstep(5, 5, c.x), c.step) << c.x;
    EXPECT_EQ(Util::smootherstep(5, 5, c.x), c.step) << c.x;
  }
  EXPECT_TRUE(std::isnan(Util::lerpScale(NAN, 5, 5, 100, 200)));
  EXPECT_TRUE(std::isnan(Util::smoothstep(5, 5, NAN)));
}
