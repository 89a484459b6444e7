#include "ui/DiagramLine.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/ScreenSettings.h"
#include "kit/BitmapData.h"
#include "kit/Graphics.h"
#include "kit/Matrix.h"

namespace ui {

namespace {

// The unit vector from a to b; (0, 0) when they coincide.
kit::Point unitFrom(const kit::Point& a, const kit::Point& b) {
  kit::Point d = b.subtract(a);
  d.normalize(1);
  return d;
}

}  // namespace

// Our canvas is drawn by the kit's software renderer whatever the window
// does, so strokes need no half-pixel nudge: hardwareOffset stays 0.
DiagramLine::DiagramLine(double cornerRadius_, std::shared_ptr<kit::BitmapData> lineBitmapData_,
                         int32_t color_)
    : cornerRadius(cornerRadius_), color(color_), lineBitmapData(std::move(lineBitmapData_)) {}

void DiagramLine::clearPoints() {
  points.clear();
  length = 0;
}

void DiagramLine::addPoint(const kit::Point& point) {
  points.emplace_back(std::floor(point.x) + hardwareOffset, std::floor(point.y) + hardwareOffset);
}

kit::Point DiagramLine::getPointAt(int32_t index) const {
  const kit::Point& p = points.at(static_cast<size_t>(index));
  return {p.x * get_scaleX(), p.y * get_scaleX()};
}

kit::Point DiagramLine::calcBezier(const kit::Point& p0, const kit::Point& p1, const kit::Point& p2,
                                   double t) {
  const double a = (1 - t) * (1 - t), b = 2 * t * (1 - t), c = t * t;
  return {a * p0.x + b * p1.x + c * p2.x, a * p0.y + b * p1.y + c * p2.y};
}

void DiagramLine::draw(double t) {
  kit::Graphics& g = get_graphics();
  g.clear();
  const size_t n = points.size();
  if (n < 2 || t == 0) return;
  if (length < 0.00001) {
    length = 0;
    for (size_t i = 1; i < n; ++i) length += kit::Point::distance(points[i - 1], points[i]);
  }
  g.lineStyle(1, static_cast<uint32_t>(color) & 0xFFFFFF, 1);
  if (lineBitmapData) {
    // The first point falls on the start of a k-pixel block of the texture.
    const double k = ScreenSettings::resMult();
    const kit::Point& p0 = points[0];
    const kit::Matrix m(1, 0, 0, 1, p0.x - (std::ceil(p0.x / k) * k + hardwareOffset),
                        p0.y - (std::ceil(p0.y / k) * k + hardwareOffset));
    g.lineBitmapStyle(lineBitmapData, &m, true, false);
  }
  // The whole line at t = 1, even where short legs make the rounded path
  // longer than the legs' sum.
  LimitedLineDrawer drawer(g, points[0], t >= 1 ? std::numeric_limits<double>::infinity() : t * length);
  const double r = cornerRadius;
  kit::Point from = points[0];
  for (size_t i = 0; i + 2 < n; ++i) {
    if (drawer.get_done()) break;
    const kit::Point& v = points[i + 1];
    const kit::Point& next = points[i + 2];
    const double toCorner = kit::Point::distance(from, v);
    if (toCorner != 0) {
      const kit::Point d1 = unitFrom(from, v);
      const kit::Point s(from.x + d1.x * (toCorner - r), from.y + d1.y * (toCorner - r));
      if (!drawer.lineTo(s.x, s.y)) break;
      if (kit::Point::distance(v, next) == 0) {
        // A repeated point: the corner stays sharp, so the pen goes to it.
        if (!drawer.lineTo(v.x, v.y)) break;
      } else {
        const kit::Point d2 = unitFrom(v, next);
        const kit::Point e(v.x + d2.x * r, v.y + d2.y * r);
        const int32_t chords = r > 0 ? static_cast<int32_t>(std::trunc(r)) : 0;
        bool more = true;
        for (int32_t j = 1; j <= chords && more; ++j) {
          const kit::Point b = calcBezier(s, v, e, j / r);
          more = drawer.lineTo(b.x, b.y);
        }
      }
    }
    // The next straight run starts wherever the pen stands and heads for
    // the next corner's start on the leg from this corner.
    from = v;
  }
  drawer.lineTo(points[n - 1].x, points[n - 1].y);
}

LimitedLineDrawer::LimitedLineDrawer(kit::Graphics& graphics_, const kit::Point& start, double stopLength_)
    : graphics(graphics_), stopLength(stopLength_), pos(start) {
  graphics.moveTo(start.x, start.y);
}

bool LimitedLineDrawer::lineTo(double x, double y) {
  const kit::Point target0(x, y);
  const double seg = kit::Point::distance(pos, target0);
  kit::Point target = target0;
  if (stopLength > drawnLength + seg) {
    drawnLength += seg;
  } else {
    const kit::Point d = unitFrom(pos, target0);
    const double left = stopLength - drawnLength;
    target = {pos.x + d.x * left, pos.y + d.y * left};
    drawnLength = stopLength;
  }
  graphics.lineTo(target.x, target.y);
  pos = target;
  return stopLength > drawnLength;
}

DottedLineDrawer::DottedLineDrawer(uint32_t color) : tile(kit::BitmapData::create(2, 2, true, 0x00000000)) {
  tile->fillRect({0, 0, 1, 1}, color | 0xFF000000u);
  tile->fillRect({1, 1, 1, 1}, color | 0xFF000000u);
}

void DottedLineDrawer::draw(kit::Graphics& graphics, const kit::Point& from, const kit::Point& to) const {
  graphics.beginBitmapFill(tile, nullptr, true, false);
  if (std::abs(from.y - to.y) < 1) {
    graphics.drawRect(std::min(from.x, to.x), from.y, std::abs(from.x - to.x) + 1, 1);
  } else {
    graphics.drawRect(from.x, std::min(from.y, to.y), 1, std::abs(from.y - to.y) + 1);
  }
  graphics.endFill();
}

}  // namespace ui
