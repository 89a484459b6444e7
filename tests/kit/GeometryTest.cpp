/*
 * Pins the arithmetic of rectangles, matrices, colour transforms and pixel rectangles with small
 * worked values. Results are compared exactly where the numbers allow it and within 1e-12 where
 * rotation or inversion rounds. Two rules matter to callers: the order in which combined
 * transforms apply, and what comes back when a shape is empty or a transform has no inverse.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "kit/ColorTransform.h"
#include "kit/Matrix.h"
#include "kit/PixelRect.h"
#include "kit/Rectangle.h"

using kit::ColorTransform;
using kit::Matrix;
using kit::PixelRect;
using kit::Point;
using kit::Rectangle;

TEST(Rectangle, EdgesAreExclusiveAndEmptyRectanglesNeverIntersect) {
  const Rectangle r(10, 20, 30, 40);
  EXPECT_EQ(r.right(), 40);
  EXPECT_EQ(r.bottom(), 60);
  EXPECT_TRUE(r.contains(10, 20));
  EXPECT_FALSE(r.contains(40, 30));
  EXPECT_FALSE(r.contains(20, 60));
  // r spans x 10 to 40 and y 20 to 60, so this one shares a single unit at the corner; starting at
  // x 40 it would only touch.
  EXPECT_TRUE(r.intersects(Rectangle(39, 59, 5, 5)));
  EXPECT_FALSE(r.intersects(Rectangle(40, 20, 5, 5)));
  EXPECT_FALSE(r.intersects(Rectangle(15, 25, 0, 5)));
  EXPECT_EQ(r.intersection(Rectangle(0, 0, 15, 25)), Rectangle(10, 20, 5, 5));
  EXPECT_EQ(r.intersection(Rectangle(100, 100, 5, 5)), Rectangle());
  EXPECT_EQ(r.unionWith(Rectangle(0, 0, 5, 5)), Rectangle(0, 0, 40, 60));
  // An empty rectangle adds nothing to a union; counting its origin would stretch the result to
  // (0, 0, 40, 60).
  EXPECT_EQ(Rectangle().unionWith(r), r);
  Rectangle g = r;
  // Both sides move, so sizes change by twice the amount: x 10-2=8, width 30+4=34, y 20+3=23,
  // height 40-6=34.
  g.inflate(2, -3);
  EXPECT_EQ(g, Rectangle(8, 23, 34, 34));
  EXPECT_TRUE(r.containsRect(Rectangle(10, 20, 30, 40)));
  EXPECT_FALSE(r.containsRect(Rectangle(10, 20, 31, 40)));
}

TEST(Matrix, OperationsApplyAfterTheCurrentTransform) {
  Matrix m;
  m.translate(10, 0);
  m.scale(2, 3);
  // Translate first: (1,1) becomes (11,1), then (22,3). The other order would give (12,3).
  EXPECT_EQ(m.transformPoint(Point(1, 1)), Point(22, 3));

  Matrix r;
  r.rotate(std::numbers::pi / 2);
  const Point p = r.transformPoint(Point(1, 0));
  EXPECT_NEAR(p.x, 0, 1e-12);
  EXPECT_NEAR(p.y, 1, 1e-12);

  Matrix a(2, 0, 0, 2, 5, 7);
  Matrix b(1, 0, 0, 1, -3, 4);
  Matrix ab = a;
  ab.concat(b);
  // concat applies its argument last: a takes (1,1) to (7,9), then b takes that to (4,13).
  EXPECT_EQ(ab.transformPoint(Point(1, 1)), b.transformPoint(a.transformPoint(Point(1, 1))));

  Matrix inv(2, 1, -1, 3, 4, 5);
  inv.invert();
  const Point back = inv.transformPoint(Matrix(2, 1, -1, 3, 4, 5).transformPoint(Point(7, -2)));
  EXPECT_NEAR(back.x, 7, 1e-12);
  EXPECT_NEAR(back.y, -2, 1e-12);

  // The determinant is 1*4-2*2=0. invert() then zeroes the linear part and negates the translation
  // instead of dividing by zero.
  Matrix singular(1, 2, 2, 4, 5, 6);
  singular.invert();
  EXPECT_EQ(singular, Matrix(0, 0, 0, 0, -5, -6));
}

// The checked inverse used for hit tests and drawing: a usable inverse is
// written out, a collapsed or overflowing transform leaves the target alone.
TEST(Matrix, InvertIntoRefusesCollapsedAndNonFiniteTransforms) {
  const Matrix m(2, 1, -1, 3, 4, 5);
  Matrix expected = m;
  expected.invert();
  Matrix out(9, 9, 9, 9, 9, 9);
  EXPECT_TRUE(m.invertInto(out));
  EXPECT_EQ(out, expected);

  const Matrix untouched(9, 9, 9, 9, 9, 9);
  // Two determinants are zero, one is NaN, 1e300*1e300 overflows, and the last entry is infinite.
  for (const Matrix& bad : {Matrix(1, 2, 2, 4, 5, 6), Matrix(0, 0, 0, 0, 1, 1), Matrix(NAN, 0, 0, 1, 0, 0),
                            Matrix(1e300, 0, 0, 1e300, 0, 0), Matrix(INFINITY, 0, 0, 1, 0, 0)}) {
    // Restored each round, so a write by one bad matrix can't affect the check of the next.
    out = untouched;
    EXPECT_FALSE(bad.invertInto(out)) << bad.a << " " << bad.d;
    EXPECT_EQ(out, untouched);
  }
}

TEST(ColorTransform, ClampsEachChannelAndConcatsInNestingOrder) {
  EXPECT_EQ(ColorTransform().apply(0x80123456u), 0x80123456u);
  // Four multipliers come first, then four offsets, both in the order red, green, blue, alpha. Red
  // 0x80 halves to 0x40, green stays 0x40, blue doubles to 0x100 and is clamped to 0xFF, alpha
  // 0xFF-0x40 is 0xBF.
  const ColorTransform half(0.5, 1, 2, 1, 0, 0, 0, -0x40);
  EXPECT_EQ(half.apply(0xFF804080u), 0xBF4040FFu);
  ColorTransform tint;
  tint.set_color(0x112233);
  EXPECT_EQ(tint.apply(0x7FFFFFFFu), 0x7F112233u);
  EXPECT_EQ(tint.get_color(), 0x112233u);

  ColorTransform parent(0.5, 0.5, 0.5, 1, 10, 0, 0, 0);
  const ColorTransform child(1, 1, 1, 1, 100, 0, 0, 0);
  // Taken before concat changes parent. The child runs first: red 0+100=100, then 100*0.5+10=60.
  // Unlike Matrix::concat, the argument here is applied before the current transform.
  const uint32_t expected = parent.apply(child.apply(0xFF000000u));
  parent.concat(child);
  EXPECT_EQ(parent.apply(0xFF000000u), expected);
}

// The pixel rectangle that bitmap operations and the renderer cut by:
// what two rectangles share, and when nothing is left.
TEST(PixelRect, IntersectKeepsWhatBothCoverAndEmptyMeansNoPixel) {
  struct Case {
    const char* name;
    PixelRect a, b, both;
    bool empty;
  };
  // Values are left, top, right, bottom. The result takes the larger low edges and the smaller
  // high edges without tidying up, so rectangles that are apart give inverted edges such as {6, 6,
  // 4, 4}, and callers must ask empty() before using them.
  const Case cases[] = {
      {"overlapping", {0, 0, 10, 8}, {4, -2, 20, 5}, {4, 0, 10, 5}, false},
      {"one inside the other", {-5, -5, 50, 50}, {3, 4, 7, 9}, {3, 4, 7, 9}, false},
      {"side by side", {0, 0, 10, 10}, {10, 0, 20, 10}, {10, 0, 10, 10}, true},
      {"apart", {0, 0, 4, 4}, {6, 6, 9, 9}, {6, 6, 4, 4}, true},
      {"far beyond 32 bits", {-1000000000000, 2, 1000000000000, 3}, {0, 0, 570, 320}, {0, 2, 570, 3}, false},
      {"no width", {5, 5, 5, 9}, {0, 0, 10, 10}, {5, 5, 5, 9}, true},
  };
  for (const Case& c : cases) {
    const PixelRect got = c.a.intersect(c.b);
    EXPECT_EQ(got.x0, c.both.x0) << c.name;
    EXPECT_EQ(got.y0, c.both.y0) << c.name;
    EXPECT_EQ(got.x1, c.both.x1) << c.name;
    EXPECT_EQ(got.y1, c.both.y1) << c.name;
    EXPECT_EQ(got.empty(), c.empty) << c.name;
    const PixelRect back = c.b.intersect(c.a);  // either way round
    EXPECT_TRUE(back.x0 == got.x0 && back.y0 == got.y0 && back.x1 == got.x1 && back.y1 == got.y1) << c.name;
  }
}
