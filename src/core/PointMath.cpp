/*
 * Holds the vector operations that need the math library, Util's scalar lerp or the random source;
 * none of them keeps state of its own. The three Manhattan measures share dx and dy, which drop
 * the fraction of each axis before the two are combined. distToSeg builds on the others: it finds
 * the nearest point with lerp and measures to it with dist.
 */
#include "core/PointMath.h"

#include <algorithm>
#include <cmath>

#include "core/Random.h"
#include "core/Util.h"

using kit::Point;

Point PointMath::lerp(const Point& a, const Point& b, double t) {
  return {Util::lerp(a.x, b.x, t), Util::lerp(a.y, b.y, t)};
}

Point PointMath::lerp2(const Point& a, const Point& b, const Point& t) {
  return {Util::lerp(a.x, b.x, t.x), Util::lerp(a.y, b.y, t.y)};
}

double PointMath::len(const Point& p) { return std::sqrt(p.x * p.x + p.y * p.y); }

namespace {

// Each axis is floored on its own, so gaps of 1.9 and 1.9 add up to 2, not 3.
double dx(const Point& a, const Point& b) { return std::floor(std::fabs(a.x - b.x)); }
double dy(const Point& a, const Point& b) { return std::floor(std::fabs(a.y - b.y)); }

}  // namespace

double PointMath::distManhattan(const Point& a, const Point& b) { return dx(a, b) + dy(a, b); }

double PointMath::distManhattanMax(const Point& a, const Point& b) { return std::max(dx(a, b), dy(a, b)); }

double PointMath::distManhattanMin(const Point& a, const Point& b) { return std::min(dx(a, b), dy(a, b)); }

Point PointMath::floor(const Point& p) { return {std::floor(p.x), std::floor(p.y)}; }

Point PointMath::round(const Point& p) { return {std::floor(p.x + 0.5), std::floor(p.y + 0.5)}; }

Point PointMath::normalize(const Point& p) {
  const double f = 1 / len(p);
  return {p.x * f, p.y * f};
}

Point PointMath::random() {
  const double x = Random::next();
  const double y = Random::next();
  return {x, y};
}

double PointMath::distToSeg(const Point& a, const Point& b, const Point& p) {
  const double l2 = (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
  // Both ends coincide, and dividing by l2 would give NaN.
  if (l2 == 0) return dist(a, p);
  double t = ((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y)) / l2;
  // Clamping keeps the nearest point on the segment: for (0, 0) to (10, 0) and p (13, 4), t is
  // 1.3, becomes 1, and the distance is 5.
  if (t < 0) t = 0;
  if (t > 1) t = 1;
  return dist(lerp(a, b, t), p);
}
