#pragma once

#include <cmath>

namespace kit {

// A 2-D point or vector with the platform's semantics.
struct Point {
  double x = 0;
  double y = 0;

  Point() = default;
  Point(double px, double py) : x(px), y(py) {}

  double length() const { return std::sqrt(x * x + y * y); }
  Point add(const Point& o) const { return {x + o.x, y + o.y}; }
  Point subtract(const Point& o) const { return {x - o.x, y - o.y}; }
  Point clone() const { return *this; }
  bool equals(const Point& o) const { return x == o.x && y == o.y; }
  void offset(double dx, double dy) {
    x += dx;
    y += dy;
  }
  void setTo(double px, double py) {
    x = px;
    y = py;
  }
  // Scales the point so that its length becomes `thickness`; a zero-length
  // point stays where it is.
  void normalize(double thickness);

  static double distance(const Point& a, const Point& b) { return a.subtract(b).length(); }
  // f = 1 gives a, f = 0 gives b.
  static Point interpolate(const Point& a, const Point& b, double f) {
    return {b.x + (a.x - b.x) * f, b.y + (a.y - b.y) * f};
  }
  static Point polar(double len, double angle) { return {len * std::cos(angle), len * std::sin(angle)}; }

  bool operator==(const Point& o) const { return equals(o); }
};

}  // namespace kit
