#pragma once

#include "kit/Point.h"

// 2-D vector arithmetic on kit::Point. Every operation returns a new point
// or a number and leaves its arguments alone.
class PointMath {
 public:
  using Point = kit::Point;

  static Point add(const Point& a, const Point& b) { return {a.x + b.x, a.y + b.y}; }
  static Point sub(const Point& a, const Point& b) { return {a.x - b.x, a.y - b.y}; }
  // The factor comes first.
  static Point mul(double s, const Point& p) { return {p.x * s, p.y * s}; }
  // Component by component.
  static Point mul2(const Point& a, const Point& b) { return {a.x * b.x, a.y * b.y}; }
  static Point lerp(const Point& a, const Point& b, double t);
  // As lerp with t.x for x and t.y for y.
  static Point lerp2(const Point& a, const Point& b, const Point& t);
  static double dot(const Point& a, const Point& b) { return a.x * b.x + a.y * b.y; }
  static double len(const Point& p);
  static double lenSqr(const Point& p) { return p.x * p.x + p.y * p.y; }
  static double dist(const Point& a, const Point& b) { return len(sub(a, b)); }
  static double distSqr(const Point& a, const Point& b) { return lenSqr(sub(a, b)); }
  // dx + dy with dx = floor(|a.x - b.x|) and dy likewise.
  static double distManhattan(const Point& a, const Point& b);
  static double distManhattanMax(const Point& a, const Point& b);
  static double distManhattanMin(const Point& a, const Point& b);
  static Point floor(const Point& p);
  // floor(x + 0.5): halves go up, for negative values too (-2.5 gives -2).
  static Point round(const Point& p);
  // p * (1 / len(p)); (0, 0) gives (NaN, NaN).
  static Point normalize(const Point& p);
  // Two draws of the general random source, the first for x.
  static Point random();
  // The distance from p to the segment from a to b.
  static double distToSeg(const Point& a, const Point& b, const Point& p);
};
