#pragma once

#include <string>

#include "kit/Point.h"

namespace kit {

// An axis-aligned rectangle with the platform's semantics: x and y are the
// top-left corner, right and bottom are exclusive edges.
struct Rectangle {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  Rectangle() = default;
  Rectangle(double px, double py, double w, double h) : x(px), y(py), width(w), height(h) {}

  double left() const { return x; }
  double top() const { return y; }
  double right() const { return x + width; }
  double bottom() const { return y + height; }
  Point topLeft() const { return {x, y}; }
  Point bottomRight() const { return {right(), bottom()}; }
  Point size() const { return {width, height}; }

  bool isEmpty() const { return !(width > 0) || !(height > 0); }
  void setEmpty() { x = y = width = height = 0; }
  void setTo(double px, double py, double w, double h) {
    x = px;
    y = py;
    width = w;
    height = h;
  }
  Rectangle clone() const { return *this; }
  bool equals(const Rectangle& o) const {
    return x == o.x && y == o.y && width == o.width && height == o.height;
  }
  bool operator==(const Rectangle& o) const { return equals(o); }

  bool contains(double px, double py) const { return px >= x && px < right() && py >= y && py < bottom(); }
  bool containsPoint(const Point& p) const { return contains(p.x, p.y); }
  // True when `r` lies wholly inside; an empty `r` is never contained.
  bool containsRect(const Rectangle& r) const;
  bool intersects(const Rectangle& r) const { return !intersection(r).isEmpty(); }
  // The common area, or an all-zero rectangle when there is none.
  Rectangle intersection(const Rectangle& r) const;
  // The smallest rectangle holding both; an empty operand is ignored.
  Rectangle unionWith(const Rectangle& r) const;
  void inflate(double dx, double dy) {
    x -= dx;
    y -= dy;
    width += 2 * dx;
    height += 2 * dy;
  }
  void offset(double dx, double dy) {
    x += dx;
    y += dy;
  }

  // "(x=1, y=2, w=3, h=4)", for messages and test failures.
  std::string toString() const;
};

}  // namespace kit
