/*
 * Checks that a seed fixes the sequence and that draws stay from 0 up to but not including 1,
 * whatever a replaced source returns.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/Random.h"

namespace {

struct RandomTest : ::testing::Test {};

TEST_F(RandomTest, SeedingRepeatsTheSequenceAndDrawsStayInRange) {
  Random::seed(42);
  std::vector<double> first;
  for (int i = 0; i < 1000; ++i) {
    const double r = Random::next();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
    first.push_back(r);
  }
  Random::seed(42);
  for (double expected : first) ASSERT_EQ(Random::next(), expected);
  Random::seed(43);
  EXPECT_NE(Random::next(), first[0]);
}

TEST_F(RandomTest, AReplacedSourceIsKeptInsideTheRange) {
  const double values[] = {0.25, 1.0, 7.0, -0.5, NAN};
  const double expected[] = {0.25, std::nextafter(1.0, 0.0), std::nextafter(1.0, 0.0), 0.0, 0.0};
  int i = 0;
  // The lambda reads i by reference, so the loop below steps the source through the values.
  Random::setSource([&] { return values[i]; });
  for (i = 0; i < 5; ++i) EXPECT_EQ(Random::next(), expected[i]) << values[i];
  // nullptr brings back the built-in generator.
  Random::setSource(nullptr);
  const double r = Random::next();
  EXPECT_TRUE(r >= 0 && r < 1);
}

}  // namespace
