/*
 * Checks how a value moves from a start to a goal as progress runs from 0 to 1. Interp::lerp does
 * the plain blend; a curve object holds its goal and shape, and get takes the start value and the
 * progress. seg narrows a curve to part of the progress, so that several movements can be
 * staggered. Most expected numbers are worked out by hand from the start, the goal and the curve's
 * factor.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "core/Interp.h"

namespace {

struct CurveCase {
  const char* name;
  Interp curve;
  double t;
  double expected;
};

}  // namespace

TEST(Interp, LerpBlendsNumbersAndPointsAndSwitchesEverythingElseAtTheHalf) {
  // 2 + (4 - 2) x 0.25 = 2.5.
  EXPECT_EQ(Interp::lerp(2.0, 4.0, 0.25), PropValue(2.5));
  EXPECT_EQ(Interp::lerp(0, 3, 0.5), PropValue(1.5));           // whole numbers are not rounded
  EXPECT_EQ(Interp::lerp(8.0, nullptr, 0.25), PropValue(6.0));  // a missing goal counts as 0
  const kit::Point a(0, 0);
  const kit::Point b(10, 20);
  EXPECT_EQ(Interp::lerp(a, b, 0.5), PropValue(kit::Point(5, 10)));
  // The blend gives a new point; the start must not be moved.
  EXPECT_EQ(a, kit::Point(0, 0));
  const struct {
    PropValue from, to;
  } switching[] = {{false, true}, {"left", "right"}, {nullptr, true}, {true, nullptr}, {"x", 3.0}};
  // The switch is inclusive: at exactly 0.5 the goal is already given. It also applies between
  // kinds, as long as the start is neither a number nor a point.
  for (const auto& c : switching) {
    EXPECT_EQ(Interp::lerp(c.from, c.to, 0.49), c.from) << c.from.toString();
    EXPECT_EQ(Interp::lerp(c.from, c.to, 0.5), c.to) << c.from.toString();
  }
}

TEST(Interp, LerpRefusesToBlendANumberOrAPointWithAnotherKind) {
  const struct {
    PropValue from, to;
    const char* message;
  } cases[] = {
      {1.0, "abc", "Cannot blend a number with a text: abc"},
      {1.0, true, "Cannot blend a number with a boolean: true"},
      {1.0, kit::Point(1, 2), "Cannot blend a number with a point: (1, 2)"},
      {kit::Point(1, 2), 3.0, "Cannot blend a point with a number: 3"},
      {kit::Point(1, 2), nullptr, "Cannot blend a point with null: null"},
  };
  for (const auto& c : cases) {
    try {
      Interp::lerp(c.from, c.to, 0.5);
      // Unlike FAIL, this records the failure without leaving the test, so the remaining rows
      // still run.
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(Interp, EachCurveGivesItsValueAtChosenProgress) {
  // From 10 to 20: the value is 10 + 10 x the curve's factor.
  const double root2 = std::sqrt(0.5);
  // At a quarter, smoothstep gives 3 x 0.0625 - 2 x 0.015625 = 0.15625, hence 11.5625. Two bounces
  // cut the progress into five parts of 0.2: the goal is reached at 0.2, 0.6 and 1, and between
  // them the value falls back by 10/2 and then 10/3.
  const CurveCase cases[] = {
      {"linear", Interp::LINEAR(20.0), 0.3, 13},
      {"linear clamps high", Interp::LINEAR(20.0), 1.7, 20},
      {"linear clamps low", Interp::LINEAR(20.0), -0.5, 10},
      {"pow 2", Interp::POW(20.0, 2), 0.5, 12.5},
      {"invpow 2", Interp::INVPOW(20.0, 2), 0.5, 17.5},
      {"smoothstep half", Interp::SMOOTHSTEP(20.0, 0, 1), 0.5, 15},
      {"smoothstep quarter", Interp::SMOOTHSTEP(20.0, 0, 1), 0.25, 11.5625},
      {"smoothstep before edge", Interp::SMOOTHSTEP(20.0, 0.4, 0.8), 0.3, 10},
      {"smoothstep after edge", Interp::SMOOTHSTEP(20.0, 0.4, 0.8), 0.9, 20},
      {"smootherstep half", Interp::SMOOTHERSTEP(20.0, 0, 1), 0.5, 15},
      {"smootherstep quarter", Interp::SMOOTHERSTEP(20.0, 0, 1), 0.25, 11.03515625},
      {"bounce start", Interp::BOUNCEBACK(20.0, 0.5, 2), 0, 10},
      {"bounce first arrival", Interp::BOUNCEBACK(20.0, 0.5, 2), 0.2, 20},
      {"bounce first fall", Interp::BOUNCEBACK(20.0, 0.5, 2), 0.4, 15},
      {"bounce second arrival", Interp::BOUNCEBACK(20.0, 0.5, 2), 0.6, 20},
      {"bounce second fall", Interp::BOUNCEBACK(20.0, 0.5, 2), 0.8, 20 - 10.0 / 3},
      {"bounce rest", Interp::BOUNCEBACK(20.0, 0.5, 2), 1, 20},
      {"bounce without bounces", Interp::BOUNCEBACK(20.0, 0.5, 0), 0.5, 20 - 10 * root2},
      {"risefall start", Interp::RISEFALL(20.0, 0.25), 0, 0},
      {"risefall rising", Interp::RISEFALL(20.0, 0.25), 0.125, 0.5},
      {"risefall peak", Interp::RISEFALL(20.0, 0.25), 0.25, 1},
      {"risefall falling", Interp::RISEFALL(20.0, 0.25), 0.625, 0.5},
      {"risefall end", Interp::RISEFALL(20.0, 0.25), 1, 0},
  };
  // The risefall rows do not follow the 10 to 20 scale: that curve gives its height from 0 to 1
  // whatever the start and goal. With the peak at 0.25, progress 0.625 is halfway down, so 0.5.
  for (const CurveCase& c : cases) {
    EXPECT_NEAR(c.curve.get(10.0, c.t).asNumber(), c.expected, 1e-9) << c.name;
  }
}

TEST(Interp, StepAndFlashPickValuesWithoutBlending) {
  const Interp step = Interp::STEP(true, 0.5);
  EXPECT_EQ(step.get(false, 0.4), PropValue(false));
  EXPECT_EQ(step.get(false, 0.5), PropValue(true));
  EXPECT_EQ(Interp::STEP("b", 0.5).get("a", 0.49), PropValue("a"));

  // FLASH(4): the goal when 4u has a fractional part of at least one half, or
  // from u = 0.999 on; otherwise the goal's boolean opposite.
  const struct {
    // At 0.125, 4u is 0.5 and the goal shows; at 0.25 it is 1, with no fraction, and the opposite
    // shows.
    double u;
    bool shown;
  } flashes[] = {{0, false},    {0.1, false}, {0.125, true}, {0.2, true},
                 {0.25, false}, {0.4, true},  {0.999, true}};
  for (const auto& f : flashes) {
    EXPECT_EQ(Interp::FLASH(true, 4).get(nullptr, f.u), PropValue(f.shown)) << f.u;
  }
  // null, 0 and 0.7 count as false, so their opposite is true; 2 and a text count as true.
  const struct {
    PropValue goal;
    PropValue opposite;
  } opposites[] = {{true, false}, {false, true}, {nullptr, true}, {0.0, true},
                   {0.7, true},   {2.0, false},  {"x", false}};
  for (const auto& o : opposites) {
    EXPECT_EQ(Interp::FLASH(o.goal, 4).get(nullptr, 0), o.opposite) << o.goal.toString();
    // At u = 1 the fraction of 4u is 0, so only the rule for the end makes the goal show.
    EXPECT_EQ(Interp::FLASH(o.goal, 4).get(nullptr, 1), o.goal) << o.goal.toString();
  }
}

TEST(Interp, SegmentsStaggerTheMovement) {
  // Progress is measured within the segment and held at its ends: for 0.5 to 1, t = 0.75 is
  // halfway, so 50.
  const struct {
    double t0, t1, t, expected;
  } cases[] = {
      {0.5, 1, 0, 0},
      {0.5, 1, 0.5, 0},
      {0.5, 1, 0.75, 50},
      {0.5, 1, 1, 100},
      {0, 0.5, 0.25, 50},
      {0, 0.5, 0.5, 100},
      {0, 0.5, 0.9, 100},
      // A segment of no length is a jump at its point, never a division by zero.
      {0.5, 0.5, 0.49, 0},
      {0.5, 0.5, 0.5, 100},
      {0.5, 0.5, 1, 100},
      {0, 0, 0, 100},
  };
  for (const auto& c : cases) {
    Interp curve = Interp::LINEAR(100.0);
    EXPECT_EQ(curve.seg(c.t0, c.t1).get(0.0, c.t), PropValue(c.expected))
        << c.t0 << ".." << c.t1 << " at " << c.t;
  }
  // Points move too, and the chained segment keeps the curve.
  Interp p = Interp::POW(kit::Point(10, 20), 2);
  // t = 0.25 is halfway through the segment, and 0.5 squared is 0.25, a quarter of the way to (10,
  // 20).
  EXPECT_EQ(p.seg(0, 0.5).get(kit::Point(0, 0), 0.25), PropValue(kit::Point(2.5, 5)));
}

TEST(Interp, EqualEdgesAndPeaksGiveNumbersNotNaN) {
  // Each row would divide by zero: equal edges leave no width, a peak at 1 no room to fall, and a
  // peak at 0 no room to rise. Equal edges act as a step at the edge, and a peak at either end
  // still gives 1.
  const struct {
    const char* name;
    Interp curve;
    double t, expected;
  } cases[] = {
      {"smoothstep below", Interp::SMOOTHSTEP(1.0, 0.3, 0.3), 0.29, 0},
      {"smoothstep at", Interp::SMOOTHSTEP(1.0, 0.3, 0.3), 0.3, 1},
      {"smootherstep below", Interp::SMOOTHERSTEP(1.0, 0.3, 0.3), 0.29, 0},
      {"smootherstep at", Interp::SMOOTHERSTEP(1.0, 0.3, 0.3), 0.3, 1},
      {"risefall peak 1", Interp::RISEFALL(1.0, 1), 1, 1},
      {"risefall peak 0", Interp::RISEFALL(1.0, 0), 0, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.curve.get(0.0, c.t), PropValue(c.expected)) << c.name;
  }
}

TEST(Interp, KindsKeepTheirDeclarationOrder) {
  const InterpType kinds[] = {
      InterpType::_STEP(0),          InterpType::_LINEAR(),         InterpType::_POW(1),
      InterpType::_INVPOW(1),        InterpType::_SMOOTHSTEP(0, 1), InterpType::_SMOOTHERSTEP(0, 1),
      InterpType::_BOUNCEBACK(0, 1), InterpType::_FLASH(1),         InterpType::_RISEFALL(1)};
  // index must match the position in the array above, so reordering the kinds breaks this check.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(kinds[i].index(), i);
  // A curve can itself be held in a PropValue, and its goal is read back from b.
  EXPECT_EQ(PropValue(Interp::LINEAR(3.0)).asInterp().b, PropValue(3.0));
}
