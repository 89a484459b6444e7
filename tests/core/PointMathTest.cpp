/*
 * Checks point arithmetic, several distance measures, the random point and the whole-pixel centre
 * of a rectangle. Results are compared with plain equality, except for the unit vector, whose
 * parts 0.6 and 0.8 have no exact binary form.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/PointMath.h"
#include "core/Random.h"
#include "core/Rect.h"

using kit::Point;

TEST(PointMath, VectorArithmetic) {
  const struct {
    Point result;
    Point expected;
  } cases[] = {
      {PointMath::add({1, 2}, {3, -4}), {4, -2}},
      {PointMath::sub({1, 2}, {3, -4}), {-2, 6}},
      {PointMath::mul(2, {3, -1}), {6, -2}},
      {PointMath::mul2({2, 3}, {4, 5}), {8, 15}},
      {PointMath::lerp({0, 0}, {10, 20}, 0.25), {2.5, 5}},
      {PointMath::lerp({0, 0}, {10, 20}, 2), {20, 40}},
      {PointMath::lerp2({0, 0}, {10, 20}, {0.5, 0}), {5, 0}},
      {PointMath::round({1.5, -1.5}), {2, -1}},
      {PointMath::round({-2.5, 2.49}), {-2, 2}},
      {PointMath::floor({1.5, -1.5}), {1, -2}},
  };
  // Halves round towards positive infinity, so -1.5 gives -1 and -2.5 gives -2, where std::round
  // would give -2 and -3. lerp does not clamp its factor: 2 goes twice as far as the end point.
  for (const auto& c : cases) EXPECT_EQ(c.result, c.expected) << c.expected.x << ", " << c.expected.y;

  EXPECT_EQ(PointMath::dot({1, 2}, {3, 4}), 11);
  EXPECT_EQ(PointMath::len({3, 4}), 5);
  EXPECT_EQ(PointMath::lenSqr({3, 4}), 25);
  EXPECT_EQ(PointMath::dist({1, 1}, {4, 5}), 5);
  EXPECT_EQ(PointMath::distSqr({1, 1}, {4, 5}), 25);
  // Each axis loses its fraction before the two are combined: 1.9 and 2.9 become 1 and 2, giving
  // sum 3, maximum 2 and minimum 1.
  EXPECT_EQ(PointMath::distManhattan({0, 0}, {1.9, -2.9}), 3);
  EXPECT_EQ(PointMath::distManhattanMax({0, 0}, {1.9, -2.9}), 2);
  EXPECT_EQ(PointMath::distManhattanMin({0, 0}, {1.9, -2.9}), 1);

  const Point n = PointMath::normalize({3, 4});
  EXPECT_DOUBLE_EQ(n.x, 0.6);
  EXPECT_DOUBLE_EQ(n.y, 0.8);
  // A zero vector has no direction, and both parts come out as NaN.
  const Point zero = PointMath::normalize({0, 0});
  EXPECT_TRUE(std::isnan(zero.x) && std::isnan(zero.y));
}

TEST(PointMath, DistanceToASegment) {
  const struct {
    Point a, b, p;
    double distance;
  } cases[] = {
      {{0, 0}, {10, 0}, {5, 3}, 3}, {{0, 0}, {10, 0}, {-4, 3}, 5}, {{0, 0}, {10, 0}, {13, 4}, 5},
      {{1, 1}, {1, 1}, {4, 5}, 5},  {{0, 0}, {0, 10}, {0, 7}, 0},
  };
  // Past an end, the distance is taken to that end: (13, 4) is 3 and 4 away from (10, 0), so 5. A
  // segment of no length acts as a single point.
  for (const auto& c : cases) EXPECT_EQ(PointMath::distToSeg(c.a, c.b, c.p), c.distance);
}

TEST(PointMath, RandomPointsComeFromTheGeneralSource) {
  double draws[] = {0.25, 0.75};
  int next = 0;
  Random::setSource([&] { return draws[next++]; });
  // x takes the first draw and y the second.
  EXPECT_EQ(PointMath::random(), Point(0.25, 0.75));
}

TEST(Rect, WholePixelCentre) {
  const struct {
    kit::Rectangle rect;
    int32_t x, y;
  } cases[] = {
      {{0, 0, 5, 5}, 2, 2},
      {{-3, 0, 4, 4}, -1, 2},
      {{-3, -3, 1, 1}, -3, -3},
      {{0.5, 0, 1, 0}, 1, 0},
  };
  for (const auto& c : cases) {
    const Rect r(c.rect);
    // The centre is summed first and then floored: -3 + 0.5 is -2.5, which gives -3, while 0.5 +
    // 0.5 gives exactly 1.
    EXPECT_EQ(r.get_centerX(), c.x);
    EXPECT_EQ(r.get_centerY(), c.y);
    EXPECT_EQ(r.get_center(), Point(c.x, c.y));
  }
}
