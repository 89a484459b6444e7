/*
 * Checks the weighted choice, mostly with a random source fixed to one value so that the borders
 * between entries can be tested exactly. An entry is chosen when the running total of the weights
 * first exceeds the draw times their sum. The last test draws from the seeded generator instead
 * and counts the results.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/Probability.h"
#include "core/Random.h"

namespace {

struct ProbabilityTest : ::testing::Test {
  std::optional<std::string> selectWith(const Probability& p, double r) {
    // The lambda holds its own copy of r, so it does not depend on this call's parameter if it
    // runs later.
    Random::setSource([r] { return r; });
    return p.select();
  }

  // A list, a draw and what it must give.
  struct Draw {
    const Probability* list;
    double r;
    std::optional<std::string> name;
  };
  void expectDraws(std::initializer_list<Draw> draws) {
    for (const Draw& d : draws) EXPECT_EQ(selectWith(*d.list, d.r), d.name) << d.r;
  }
};

TEST_F(ProbabilityTest, DrawsInProportionToTheWeights) {
  Probability p;
  EXPECT_EQ(p.get_numChoices(), 0);
  EXPECT_EQ(selectWith(p, 0.5), std::nullopt);

  Probability ab;
  ab.addChoice("a", 3);
  ab.addChoice("b", 1);
  Probability zero;
  zero.addChoice("a", 1);
  zero.addChoice("b", 0);
  zero.addChoice("c", 1);
  Probability twice;
  twice.addChoice("x", 1);
  twice.addChoice("y", 2);
  twice.addChoice("x", 1);
  Probability negative;
  negative.addChoice("n", -1);
  negative.addChoice("p", 2);
  Probability allZero;
  allZero.addChoice("a", 0);
  allZero.addChoice("b", 0);
  Probability one;
  one.addChoice("only", 5);

  // The weights of ab add up to 4, so "a" has the draws below 3/4; at exactly 0.75 the total 3
  // does not exceed 3 and "b" is given. Equal names stay separate entries: "x" has the first and
  // the last quarter of twice. A negative weight gets no share, and a list of zeros gives nothing.
  expectDraws({
      {&ab, 0.0, "a"},
      {&ab, 0.7499, "a"},
      {&ab, 0.75, "b"},
      {&ab, 0.9999, "b"},
      {&zero, 0.4999, "a"},
      {&zero, 0.5, "c"},
      {&twice, 0.2499, "x"},
      {&twice, 0.25, "y"},
      {&twice, 0.75, "x"},
      {&negative, 0.0, "p"},
      {&negative, 0.99, "p"},
      {&allZero, 0.3, std::nullopt},
      {&one, 0.0, "only"},
      {&one, 0.9999, "only"},
  });
  EXPECT_EQ(twice.get_numChoices(), 3);
  EXPECT_EQ(twice.choices[2].val, "x");
}

// Weights whose sum is no finite number: no running total exceeds the draw
// times the sum, and the last entry that can be drawn is given instead of
// none (which its callers took for a value).
TEST_F(ProbabilityTest, WeightsTooLargeToAddUpStillDrawOne) {
  // 1e308 twice overflows to infinity. The last entry "c" has weight 0 and cannot be drawn, so the
  // choice falls back to "b".
  Probability huge;
  huge.addChoice("a", 1e308);
  huge.addChoice("b", 1e308);
  huge.addChoice("c", 0);
  Probability endless;
  endless.addChoice("a", 1);
  endless.addChoice("b", std::numeric_limits<double>::infinity());
  expectDraws({
      {&huge, 0.0, "b"},
      {&huge, 0.5, "b"},
      {&endless, 0.0, "b"},
      {&endless, 0.9999, "b"},
  });
}

TEST_F(ProbabilityTest, AZeroWeightIsNeverDrawn) {
  Probability p;
  p.addChoice("a", 1);
  p.addChoice("b", 0);
  p.addChoice("c", 1);
  Random::seed(7);
  int counts[3] = {0, 0, 0};
  // The letter of the name becomes the index, so "b" counts in slot 1. value() throws if nothing
  // was drawn.
  for (int i = 0; i < 2000; ++i) ++counts[p.select().value()[0] - 'a'];
  EXPECT_EQ(counts[1], 0);
  EXPECT_EQ(counts[0] + counts[2], 2000);
  // Equal weights should give about 1000 each; 800 leaves wide room for chance.
  EXPECT_GT(counts[0], 800);
  EXPECT_GT(counts[2], 800);
}

}  // namespace
