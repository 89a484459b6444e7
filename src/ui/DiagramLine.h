#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kit/Point.h"
#include "kit/Sprite.h"

namespace kit {
class BitmapData;
class Graphics;
}  // namespace kit

namespace ui {

// A thin polyline with rounded inner corners, drawn only up to a fraction
// of its length from its first point, so that a caller can make it grow
// from start to end over successive frames: the inspect mode's connectors,
// the diagram button's outline, a centred speech bubble's tail, the night
// screen's lines.
class DiagramLine : public kit::Sprite {
 public:
  // A colour of -1 draws white. With a line picture the stroke is painted
  // with that picture, repeated, instead of the colour.
  explicit DiagramLine(double cornerRadius = 10, std::shared_ptr<kit::BitmapData> lineBitmapData = nullptr,
                       int32_t color = -1);

  // The distance before and after each inner corner over which it is
  // rounded; its whole part is the number of strokes per corner.
  double cornerRadius = 10;
  int32_t color = -1;
  std::shared_ptr<kit::BitmapData> lineBitmapData;
  // The corners, in drawing order.
  std::vector<kit::Point> points;
  // The sum of the straight distances between the points (the rounding not
  // counted), measured by the first draw after the points changed; below
  // 0.00001 means not measured.
  double length = 0;
  // Added to every stored coordinate so that one-pixel strokes run through
  // pixel centres: 0.5 under hardware rendering, 0 in software.
  double hardwareOffset = 0;

  int32_t get_numPoints() const { return static_cast<int32_t>(points.size()); }
  // Empties the line; what is drawn stays until the next draw.
  void clearPoints();
  // Stores the point floored to whole pixels plus hardwareOffset. Neither
  // redraws nor measures again.
  void addPoint(const kit::Point& point);
  // The stored point, both coordinates times scaleX.
  kit::Point getPointAt(int32_t index) const;
  // The quadratic Bezier curve from p0 to p2 with control point p1, at t.
  static kit::Point calcBezier(const kit::Point& p0, const kit::Point& p1, const kit::Point& p2, double t);
  // Redraws the first t (0 ... 1) of the rounded line: the strokes made
  // measure t times `length`; 1 draws all of it to the last point. 0 or
  // fewer than two points leave it empty.
  void draw(double t = 1.0);
};

// Passes straight strokes on to a vector drawing and stops the path at
// exactly the point where a given length has been drawn. Lives for one
// DiagramLine::draw.
class LimitedLineDrawer {
 public:
  // Moves the drawing's pen to start.
  LimitedLineDrawer(kit::Graphics& graphics, const kit::Point& start, double stopLength);

  bool get_done() const { return drawnLength >= stopLength; }
  // Strokes from the pen towards (x, y), cut short where the stop length is
  // reached; true while length remains.
  bool lineTo(double x, double y);

  kit::Graphics& graphics;
  double stopLength;
  kit::Point pos;
  double drawnLength = 0;
};

// Draws one-pixel horizontal or vertical dotted lines by filling a
// one-pixel-wide rectangle with a 2 x 2 checker anchored at the drawing's
// origin: the pixel (x, y) is lit exactly when x + y is even, so segments
// that meet continue one pattern.
class DottedLineDrawer {
 public:
  // The checker in the colour given as 0xRRGGBB (alpha bits replaced).
  explicit DottedLineDrawer(uint32_t color);

  // One segment, both end pixels included: horizontal when the two points'
  // y differ by less than 1, else vertical (at from.x).
  void draw(kit::Graphics& graphics, const kit::Point& from, const kit::Point& to) const;

  std::shared_ptr<kit::BitmapData> tile;
};

}  // namespace ui
