/*
 * Checks how diagram lines turn stored points into strokes and pixels. Some tests read the
 * stroke's points from the graphics, where rounding and partial lengths can be compared as
 * numbers; others draw into a small bitmap and compare pixels. The two helper drawers are tested
 * on their own: one stops a path at a given length, the other lays a dotted pattern fixed to the
 * canvas. Measured length is state that outlives a draw, so the order of addPoint, draw and
 * clearPoints matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "kit/BitmapData.h"
#include "kit/Graphics.h"
#include "kit/Shape.h"
#include "support/PixelRows.h"
#include "ui/DiagramLine.h"

using kit::BitmapData;
using kit::Point;
using ui::DiagramLine;
using ui::DottedLineDrawer;
using ui::LimitedLineDrawer;

namespace {

// Builds a line without a picture, so it is painted in its plain colour. The points go through
// addPoint and are therefore cut to whole pixels before a test sees them.
std::shared_ptr<DiagramLine> lineThrough(const std::vector<Point>& pts, double radius = 10,
                                         int32_t color = -1) {
  auto line = std::make_shared<DiagramLine>(radius, nullptr, color);
  for (const Point& p : pts) line->addPoint(p);
  return line;
}

// The points of the line's one stroke.
std::vector<Point> strokePoints(const DiagramLine& line) {
  // The check for a single stroke also proves that a second draw replaces the first one instead of
  // adding to it.
  const auto& strokes = line.get_graphics().strokes();
  if (strokes.empty()) return {};
  EXPECT_EQ(strokes.size(), 1u);
  return strokes[0].points;
}

double pathLength(const std::vector<Point>& pts) {
  double sum = 0;
  for (size_t i = 1; i < pts.size(); ++i) sum += Point::distance(pts[i - 1], pts[i]);
  return sum;
}

// '#' where the picture has ink, '.' where it is clear.
std::vector<std::string> ink(const BitmapData& b) {
  // Only the alpha byte, the top 8 bits of the pixel, decides; black ink counts as ink and a faint
  // pixel counts as much as a solid one.
  std::vector<std::string> out;
  for (int y = 0; y < b.get_height(); ++y) {
    std::string row;
    for (int x = 0; x < b.get_width(); ++x) row += (b.getPixel32(x, y) >> 24) ? '#' : '.';
    out.push_back(row);
  }
  return out;
}

// The target starts fully transparent, so each '#' comes from the object. Coordinates are the
// object's own, without its position on a parent.
std::vector<std::string> drawn(const kit::DisplayObject& object, int w, int h) {
  auto target = BitmapData::create(w, h, true, 0);
  target->draw(object);
  return ink(*target);
}

}  // namespace

TEST(DiagramLine, StoresWholePixelsPlusTheRenderingOffset) {
  DiagramLine line;
  EXPECT_EQ(line.cornerRadius, 10);
  EXPECT_EQ(line.color, -1);
  EXPECT_EQ(line.hardwareOffset, 0);  // our canvas is always drawn in software
  Point given(10.7, 3.2);
  line.addPoint(given);
  // Coordinates are rounded down, not towards zero: -0.2 becomes -1. The offset is added after
  // that, so with 0.5 the same point is stored as -0.5.
  line.addPoint({-0.2, 0});
  EXPECT_EQ(line.points[0], Point(10, 3));
  EXPECT_EQ(line.points[1], Point(-1, 0));
  EXPECT_EQ(given, Point(10.7, 3.2));
  line.hardwareOffset = 0.5;
  line.addPoint(given);
  line.addPoint({-0.2, 0});
  EXPECT_EQ(line.points[2], Point(10.5, 3.5));
  EXPECT_EQ(line.points[3], Point(-0.5, 0.5));
  EXPECT_EQ(line.get_numPoints(), 4);
  line.addPoint({10.2, 20.9});
  line.set_scaleX(0.5);
  EXPECT_EQ(line.getPointAt(4), Point(5.25, 10.25));
  line.clearPoints();
  EXPECT_EQ(line.get_numPoints(), 0);
  EXPECT_EQ(line.length, 0);
  // The weights at t = 0.5 are 1/4, 1/2 and 1/4: x is 0 + 5 + 2.5 = 7.5 and y is 0 + 0 + 2.5 =
  // 2.5.
  EXPECT_EQ(DiagramLine::calcBezier({0, 0}, {10, 0}, {10, 10}, 0.5), Point(7.5, 2.5));
}

TEST(DiagramLine, RoundsInnerCornersWithBezierChords) {
  struct Case {
    const char* name;
    std::vector<Point> pts;
    double radius;
    std::vector<Point> expected;
  };
  // Lists the chord ends at t = 1/r, 2/r and so on. The start point is left out because the
  // straight part before the corner already ends there. With r = 2.5 and n = 2 the steps are t =
  // 0.4 and 0.8, so the arc stops short of its end.
  const auto arc = [](Point s, Point v, Point e, int n, double r) {
    std::vector<Point> out;
    for (int j = 1; j <= n; ++j) out.push_back(DiagramLine::calcBezier(s, v, e, j / r));
    return out;
  };
  const auto join = [](std::vector<std::vector<Point>> parts) {
    std::vector<Point> out;
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  // An arc starts one radius before the corner and aims for one radius after it. For the corner
  // (30, 0) and radius 10 that is (20, 0) to (30, 10). With a leg of only 5 the start falls at 5 -
  // 10 = -5, behind the previous point.
  const Case cases[] = {
      {"straight", {{0, 0}, {8, 0}}, 10, {{0, 0}, {8, 0}}},
      {"one corner: ten chords ending at the corner's end",
       {{0, 0}, {30, 0}, {30, 30}},
       10,
       join({{{0, 0}, {20, 0}}, arc({20, 0}, {30, 0}, {30, 10}, 10, 10), {{30, 30}}})},
      {"radius 0: sharp", {{0, 0}, {30, 0}, {30, 30}}, 0, {{0, 0}, {30, 0}, {30, 30}}},
      {"a fractional radius ends its arc short",
       {{0, 0}, {30, 0}, {30, 30}},
       2.5,
       join({{{0, 0}, {27.5, 0}}, arc({27.5, 0}, {30, 0}, {30, 2.5}, 2, 2.5), {{30, 30}}})},
      // and at t = 1 the longer rounded path is still drawn to its end.
      {"a leg shorter than the radius runs back beyond the previous point",
       {{0, 0}, {5, 0}, {5, 30}},
       10,
       join({{{0, 0}, {-5, 0}}, arc({-5, 0}, {5, 0}, {5, 10}, 10, 10), {{5, 30}}})},
      // A repeated point keeps its corner sharp: the pen goes to the corner.
      {"a repeated point", {{0, 0}, {30, 0}, {30, 0}, {30, 20}}, 10, {{0, 0}, {20, 0}, {30, 0}, {30, 20}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto line = lineThrough(c.pts, c.radius);
    line->draw();
    const std::vector<Point> got = strokePoints(*line);
    ASSERT_EQ(got.size(), c.expected.size());
    // The sizes were asserted equal first, so both lists can be indexed together; the tolerance
    // absorbs rounding in the curve's sums.
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].x, c.expected[i].x, 1e-9) << i;
      EXPECT_NEAR(got[i].y, c.expected[i].y, 1e-9) << i;
    }
  }
}

TEST(DiagramLine, DrawsAFractionOfItsLength) {
  auto straight = lineThrough({{1, 1}, {8, 1}});
  straight->draw(0.5);
  // The length is 8 - 1 = 7, and half of it is 3.5, which ends at x = 4.5. Only stored points are
  // cut to whole pixels, not the point where drawing stops.
  EXPECT_EQ(strokePoints(*straight), (std::vector<Point>{{1, 1}, {4.5, 1}}));
  EXPECT_EQ(straight->length, 7);
  straight->draw(0);
  EXPECT_TRUE(straight->get_graphics().empty());
  // Along the rounded path the drawn part measures t times the legs' sum.
  auto corner = lineThrough({{0, 0}, {30, 0}, {30, 30}});
  // The legs add up to 60, while the rounded path is about 20 + 16 + 20 = 56 long. The largest t
  // here asks for 54, which still fits; a t close to 1 would run out of path and break the
  // equality.
  for (const double t : {0.1, 0.3, 0.5, 0.7, 0.9}) {
    SCOPED_TRACE(t);
    corner->draw(t);
    EXPECT_NEAR(pathLength(strokePoints(*corner)), t * 60, 1e-9);
  }
  // The whole rounded path is shorter than the legs: t = 1 reaches the end.
  corner->draw(1);
  EXPECT_EQ(strokePoints(*corner).back(), Point(30, 30));
  EXPECT_LT(pathLength(strokePoints(*corner)), 60);
  // The measured length stays until clearPoints.
  corner->addPoint({60, 30});
  corner->draw(1);
  // The legs now add up to 90, but the length is still the 60 measured earlier. Code that extends
  // a line after drawing it has to clear the points and add them again to get a new length.
  EXPECT_EQ(corner->length, 60);
  corner->clearPoints();
  corner->addPoint({0, 0});
  corner->addPoint({0, 5});
  corner->draw(1);
  EXPECT_EQ(corner->length, 5);
  // Fewer than two points: nothing.
  auto single = lineThrough({{3, 3}});
  single->draw();
  EXPECT_TRUE(single->get_graphics().empty());
}

TEST(DiagramLine, DrawsPixelExact) {
  auto half = lineThrough({{1, 1}, {8, 1}}, 10, 0x112233);
  half->draw(0.5);
  // The stroke ends at x = 4.5 and inks the pixels 1 to 4.
  EXPECT_EQ(drawn(*half, 10, 3), (std::vector<std::string>{"..........", ".####.....", ".........."}));
  auto target = BitmapData::create(10, 3, true, 0);
  target->draw(*half);
  // The colour is given without alpha and is drawn fully opaque.
  EXPECT_EQ(target->getPixel32(2, 1), 0xFF112233u);
  auto white = lineThrough({{1, 1}, {3, 1}});
  white->draw();
  // Drawn over the earlier line without clearing the target, so the pixel read next has to be
  // overwritten, not merely filled.
  target->draw(*white);
  EXPECT_EQ(target->getPixel32(1, 1), 0xFFFFFFFFu);  // colour -1 draws white

  auto corner = lineThrough({{0, 0}, {7, 0}, {7, 7}}, 3);
  corner->draw();
  // With radius 3 the arc leaves the top row at (4, 0) and joins the right column at (7, 3). The
  // corner pixel (7, 0) stays clear and (6, 1) is inked instead.
  EXPECT_EQ(drawn(*corner, 9, 9), (std::vector<std::string>{"######...",  //
                                                            "......#..",  //
                                                            ".......#.",  //
                                                            ".......#.",  //
                                                            ".......#.",  //
                                                            ".......#.",  //
                                                            ".......#.",  //
                                                            ".......#.",  //
                                                            "........."}));
}

TEST(DiagramLine, PaintsWithARepeatedLinePictureFromItsFirstPoint) {
  auto picture = BitmapData::create(2, 1, true, 0);
  picture->setPixel32(0, 0, 0xFFAA0000);
  picture->setPixel32(1, 0, 0xFF00BB00);
  // The picture is 2 pixels wide, so a pattern tied to the canvas would swap its colours at odd
  // starts. Trying both odd and even starts proves that it is tied to the line.
  for (const int startX : {0, 1, 2, 3}) {
    SCOPED_TRACE(startX);
    DiagramLine line(10, picture);
    line.addPoint({static_cast<double>(startX), 1});
    line.addPoint({startX + 5.0, 1});
    line.draw();
    auto target = BitmapData::create(10, 2, true, 0);
    target->draw(line);
    // The first point always shows the picture's first pixel.
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(target->getPixel32(startX + i, 1), i % 2 == 0 ? 0xFFAA0000u : 0xFF00BB00u) << i;
  }
}

TEST(LimitedLineDrawer, StopsExactlyAtItsLength) {
  kit::Shape shape;
  LimitedLineDrawer drawer(shape.get_graphics(), {0, 0}, 10);
  EXPECT_FALSE(drawer.get_done());
  EXPECT_TRUE(drawer.lineTo(6, 0));
  EXPECT_EQ(drawer.drawnLength, 6);
  // 6 of the 10 are used, so only 4 of this segment's 8 pixels are drawn. The false result tells a
  // caller to stop sending segments, while true means that the segment was drawn whole.
  EXPECT_FALSE(drawer.lineTo(6, 8));  // cut at (6, 4)
  EXPECT_EQ(drawer.pos, Point(6, 4));
  EXPECT_TRUE(drawer.get_done());
  EXPECT_FALSE(drawer.lineTo(100, 100));  // adds nothing
  EXPECT_EQ(drawer.pos, Point(6, 4));
  EXPECT_EQ(drawer.drawnLength, 10);
}

// Whether a pixel is lit depends on its place on the canvas, not on its distance from the
// segment's start. From (5, 7) to (2, 7.5) covers x 2 to 5 in row 7, where 3 + 7 and 5 + 7 are
// even. Both end pixels belong to the segment, which is why a single point can light one.
TEST(DottedLineDrawer, LightsEveryPixelWhoseCoordinatesAddUpEven) {
  struct Case {
    const char* name;
    Point from, to;
    std::vector<std::pair<int, int>> lit;
  };
  const Case cases[] = {
      {"horizontal, either direction, y within a pixel", {5, 7}, {2, 7.5}, {{3, 7}, {5, 7}}},
      {"vertical", {3, 1}, {3, 9}, {{3, 1}, {3, 3}, {3, 5}, {3, 7}, {3, 9}}},
      {"a point on an even square", {4, 4}, {4, 4}, {{4, 4}}},
      {"a point on an odd square", {4, 5}, {4, 5}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::Shape shape;
    DottedLineDrawer(0x123456).draw(shape.get_graphics(), c.from, c.to);
    auto target = BitmapData::create(8, 10, true, 0);
    target->draw(shape);
    PixelRows expected(10, std::vector<uint32_t>(8, 0));
    // Rows come first, so a lit pair (x, y) is stored under [y][x]. Pixels not listed must stay
    // fully transparent.
    for (const auto& [x, y] : c.lit) expected[y][x] = 0xFF123456;
    EXPECT_EQ(pixelRows(*target), expected);
  }
  // Segments that meet continue one pattern.
  kit::Shape shape;
  // The colour carries an alpha of 0x7F, which has to be replaced by 0xFF in the tile.
  const DottedLineDrawer drawer(0x7F123456);
  drawer.draw(shape.get_graphics(), {0, 0}, {5, 0});
  // The shared pixel (5, 0) has an odd sum and stays dark in both segments; the vertical one goes
  // on with (5, 1) and (5, 3).
  drawer.draw(shape.get_graphics(), {5, 0}, {5, 3});
  EXPECT_EQ(drawn(shape, 6, 4), (std::vector<std::string>{"#.#.#.", ".....#", "......", ".....#"}));
  // The checker's own pixels, alpha forced.
  EXPECT_EQ(pixelRows(*drawer.tile), (PixelRows{{0xFF123456, 0}, {0, 0xFF123456}}));
}
