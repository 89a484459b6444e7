/*
 * Records drawing calls as fills and strokes, and answers bounds and hit queries from that record.
 * Each new fill or stroke also adds an entry to items_, which holds indexes into the two lists and
 * so keeps the drawing order. lineTo feeds two things at once from the shared pen: path_, which
 * becomes a contour of the open fill when it is closed, and the current stroke. The draw functions
 * close a pending path, add their outline to the open fill and stroke it separately. An outline
 * made by lineTo reaches its fill only at the next moveTo, shape, endFill or new fill.
 */
#include "kit/Graphics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kit/BitmapData.h"

namespace kit {

namespace {

// The top byte of rgb is dropped and replaced by the rounded alpha: 0.5 * 255 = 127.5 becomes 128.
uint32_t withAlpha(uint32_t rgb, double alpha) {
  if (!(alpha > 0)) alpha = 0;  // NaN too
  if (alpha > 1) alpha = 1;
  const auto a = static_cast<uint32_t>(std::lround(alpha * 255));
  return (a << 24) | (rgb & 0xFFFFFF);
}

bool finite(double v) { return std::isfinite(v); }

// Distance from p to the segment a-b.
double segmentDistance(const Point& p, const Point& a, const Point& b) {
  const double vx = b.x - a.x;
  const double vy = b.y - a.y;
  const double len2 = vx * vx + vy * vy;
  // t is the position of the nearest point along the line, 0 at a and 1 at b; the clamp keeps it
  // on the segment. A segment of no length uses t = 0, the distance to a.
  double t = len2 > 0 ? ((p.x - a.x) * vx + (p.y - a.y) * vy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  const double dx = a.x + vx * t - p.x;
  const double dy = a.y + vy * t - p.y;
  return std::sqrt(dx * dx + dy * dy);
}

// Points of an ellipse arc from angle a0 to a1 (radians), n steps.
void arc(std::vector<Point>& out, double cx, double cy, double rx, double ry, double a0, double a1, int n) {
  // Both ends are included, so n steps add n + 1 points.
  for (int i = 0; i <= n; ++i) {
    const double a = a0 + (a1 - a0) * i / n;
    out.emplace_back(cx + rx * std::cos(a), cy + ry * std::sin(a));
  }
}

// About one step per unit of the larger radius for a quarter turn: radius 10 gives 10, radius 100
// is held at 24.
int arcSteps(double rx, double ry) {
  return std::clamp(static_cast<int>(std::ceil(std::max(rx, ry))), 2, 24);
}

}  // namespace

// items_ indexes the other two lists, so all three must be emptied together. The version goes on
// growing rather than restarting, so a cleared drawing differs from the earlier ones.
void Graphics::clear() {
  fills_.clear();
  strokes_.clear();
  items_.clear();
  fillOpen_ = false;
  lineOn_ = false;
  lineStyle_ = FillStyle();
  thickness_ = 1;
  path_.clear();
  pen_ = Point();
  strokeOpen_ = false;
  ++version_;
}

void Graphics::openFill(const FillStyle& style) {
  // The pending path has to join the old fill before push_back makes the new one the last.
  if (fillOpen_) endFill();
  Fill f;
  f.style = style;
  fills_.push_back(std::move(f));
  items_.push_back({true, fills_.size() - 1});
  fillOpen_ = true;
  // Later lines then start a new stroke, whose item comes after this fill.
  strokeOpen_ = false;
  path_.clear();
  ++version_;
}

void Graphics::beginFill(uint32_t rgb, double alpha) {
  FillStyle style;
  style.argb = withAlpha(rgb, alpha);
  openFill(style);
}

void Graphics::beginBitmapFill(const std::shared_ptr<BitmapData>& bitmap, const Matrix* matrix, bool repeat,
                               bool /*smooth*/) {
  FillStyle style;
  style.bitmap = bitmap;
  // Without a bitmap the fill is fully transparent, but it still collects contours and counts in
  // bounds and hitTest.
  style.argb = bitmap ? 0xFFFFFFFF : 0;
  if (matrix != nullptr) style.matrix = *matrix;
  style.repeat = repeat;
  openFill(style);
}

// Ends the current outline, not the fill, which stays open for more contours. Fewer than three
// points enclose no area and are dropped.
void Graphics::closeFill() {
  if (path_.size() >= 3) addContour(path_, false);
  path_.clear();
}

void Graphics::endFill() {
  if (!fillOpen_) return;
  closeFill();
  fillOpen_ = false;
  strokeOpen_ = false;
  ++version_;
}

void Graphics::lineStyle(double thickness, uint32_t rgb, double alpha) {
  // The next lineTo must begin a new stroke, since a stroke keeps the style it was started with.
  strokeOpen_ = false;
  // The negated test also catches NaN; the default of -1 ends up here too. Zero is a valid
  // thickness and keeps lines on.
  if (!(thickness >= 0) || !finite(thickness)) {
    lineOn_ = false;
    return;
  }
  lineOn_ = true;
  thickness_ = thickness;
  lineStyle_ = FillStyle();
  lineStyle_.argb = withAlpha(rgb, alpha);
}

void Graphics::lineBitmapStyle(const std::shared_ptr<BitmapData>& bitmap, const Matrix* matrix, bool repeat,
                               bool /*smooth*/) {
  strokeOpen_ = false;
  // A thickness set by an active lineStyle is kept; only when lines are off does it start at 1.
  if (!lineOn_) {
    lineOn_ = true;
    thickness_ = 1;
  }
  lineStyle_.bitmap = bitmap;
  lineStyle_.argb = bitmap ? 0xFFFFFFFF : 0;
  lineStyle_.matrix = matrix != nullptr ? *matrix : Matrix();
  lineStyle_.repeat = repeat;
}

void Graphics::moveTo(double x, double y) {
  if (fillOpen_) closeFill();
  pen_ = Point(x, y);
  strokeOpen_ = false;
}

void Graphics::lineTo(double x, double y) {
  if (!finite(x) || !finite(y)) return;
  const Point p(x, y);
  if (fillOpen_) {
    // The pen is where the outline starts, so it goes in before the first target point.
    if (path_.empty()) path_.push_back(pen_);
    path_.push_back(p);
  }
  if (lineOn_) {
    if (!strokeOpen_) {
      Stroke s;
      s.style = lineStyle_;
      s.thickness = thickness_;
      s.points.push_back(pen_);
      strokes_.push_back(std::move(s));
      items_.push_back({false, strokes_.size() - 1});
      strokeOpen_ = true;
    }
    strokes_.back().points.push_back(p);
  }
  pen_ = p;
  ++version_;
}

// Needs at least one point and an existing fill, because it reads pts[0] and fills_.back().
void Graphics::addContour(std::vector<Point> pts, bool isRect) {
  Fill& f = fills_.back();
  double l = pts[0].x, t = pts[0].y, r = l, b = t;
  for (const Point& p : pts) {
    l = std::min(l, p.x), t = std::min(t, p.y), r = std::max(r, p.x), b = std::max(b, p.y);
  }
  // The default bounds of a fill without contours must not be merged, or they would pull the box
  // towards their own position.
  if (!f.contours.empty()) {
    l = std::min(l, f.bounds.x), t = std::min(t, f.bounds.y);
    r = std::max(r, f.bounds.right()), b = std::max(b, f.bounds.bottom());
  }
  f.bounds = Rectangle(l, t, r - l, b - t);
  // A second contour clears the flag, even if both are rectangles, because the area is no longer a
  // single one.
  f.isRect = f.contours.empty() && isRect;
  f.contours.push_back(std::move(pts));
}

void Graphics::strokeOutline(const std::vector<Point>& pts) {
  if (!lineOn_ || pts.empty()) return;
  Stroke s;
  s.style = lineStyle_;
  s.thickness = thickness_;
  s.points = pts;
  // A stroke is an open run of points, so the first is repeated to draw the closing side.
  s.points.push_back(pts.front());
  strokes_.push_back(std::move(s));
  items_.push_back({false, strokes_.size() - 1});
  strokeOpen_ = false;
}

void Graphics::drawRect(double x, double y, double width, double height) {
  if (!finite(x) || !finite(y) || !finite(width) || !finite(height)) return;
  const std::vector<Point> pts = {{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}};
  if (fillOpen_) {
    closeFill();
    // A rectangle without area adds no contour, yet its outline is still stroked below.
    if (width != 0 && height != 0) addContour(pts, true);
  }
  strokeOutline(pts);
  pen_ = Point(x, y);
  ++version_;
}

void Graphics::drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                             double ellipseHeight) {
  // Catches both the default of -1 and NaN.
  if (!(ellipseHeight >= 0)) ellipseHeight = ellipseWidth;
  if (!finite(ellipseWidth) || !finite(ellipseHeight)) return;
  // Radii stop at half the side: a 100 x 40 rectangle with a 60 x 60 ellipse gets rx = 30 and ry =
  // 20.
  const double rx = std::min(std::abs(ellipseWidth) / 2, std::abs(width) / 2);
  const double ry = std::min(std::abs(ellipseHeight) / 2, std::abs(height) / 2);
  if (rx <= 0 || ry <= 0) {
    drawRect(x, y, width, height);
    return;
  }
  if (!finite(x) || !finite(y) || !finite(width) || !finite(height)) return;
  const double l = std::min(x, x + width);
  const double t = std::min(y, y + height);
  const double r = std::max(x, x + width);
  const double b = std::max(y, y + height);
  const int n = arcSteps(rx, ry);
  const double pi = std::numbers::pi;
  std::vector<Point> pts;
  // The four corners run from top right through bottom right and bottom left to top left; the
  // straight sides arise from joining the end of one arc to the start of the next.
  arc(pts, r - rx, t + ry, rx, ry, -pi / 2, 0, n);
  arc(pts, r - rx, b - ry, rx, ry, 0, pi / 2, n);
  arc(pts, l + rx, b - ry, rx, ry, pi / 2, pi, n);
  arc(pts, l + rx, t + ry, rx, ry, pi, 1.5 * pi, n);
  if (fillOpen_) {
    closeFill();
    addContour(pts, false);
  }
  strokeOutline(pts);
  pen_ = Point(x, y);
  ++version_;
}

void Graphics::drawEllipse(double x, double y, double width, double height) {
  if (!finite(x) || !finite(y) || !finite(width) || !finite(height)) return;
  const double rx = std::abs(width) / 2;
  const double ry = std::abs(height) / 2;
  if (rx <= 0 || ry <= 0) return;
  std::vector<Point> pts;
  arc(pts, x + width / 2, y + height / 2, rx, ry, 0, 2 * std::numbers::pi, 4 * arcSteps(rx, ry));
  pts.pop_back();  // the closing point repeats the first
  if (fillOpen_) {
    closeFill();
    addContour(pts, false);
  }
  strokeOutline(pts);
  // The pen ends at angle 0, where the outline began, not at x, y as after drawRect.
  pen_ = Point(x + width, y + height / 2);
  ++version_;
}

void Graphics::drawCircle(double x, double y, double radius) {
  drawEllipse(x - radius, y - radius, radius * 2, radius * 2);
}

bool Graphics::bounds(Rectangle& out, bool withStrokes) const {
  bool any = false;
  double l = 0, t = 0, r = 0, b = 0;
  const auto add = [&](double x0, double y0, double x1, double y1) {
    if (!any) {
      l = x0, t = y0, r = x1, b = y1;
      any = true;
    } else {
      l = std::min(l, x0), t = std::min(t, y0), r = std::max(r, x1), b = std::max(b, y1);
    }
  };
  for (const Fill& f : fills_)
    if (!f.contours.empty()) add(f.bounds.x, f.bounds.y, f.bounds.right(), f.bounds.bottom());
  for (const Stroke& s : strokes_) {
    // Lines count as at least one unit wide, as in hitTest, so half of that is added on every
    // side.
    const double h = withStrokes ? std::max(s.thickness, 1.0) / 2 : 0;
    for (const Point& p : s.points) add(p.x - h, p.y - h, p.x + h, p.y + h);
  }
  // out is left untouched when there is nothing to measure.
  if (any) out = Rectangle(l, t, r - l, b - t);
  return any;
}

bool Graphics::hitTest(const Point& p) const {
  for (const Fill& f : fills_) {
    if (f.contours.empty() || p.x < f.bounds.x || p.y < f.bounds.y || p.x > f.bounds.right() ||
        p.y > f.bounds.bottom())
      continue;
    bool in = false;
    // The flag is flipped across all contours of the fill, so a contour inside another makes a
    // hole. A point in the hole can still hit another fill or a stroke.
    for (const auto& c : f.contours) {
      const size_t n = c.size();
      for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Point& a = c[i];
        const Point& b = c[j];
        // An edge counts when its ends lie on different sides of the point's height and it crosses
        // to the right. The first test also rules out a.y == b.y, so the division is never by
        // zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
      }
    }
    if (in) return true;
  }
  for (const Stroke& s : strokes_) {
    const double h = std::max(s.thickness, 1.0) / 2;
    for (size_t i = 1; i < s.points.size(); ++i)
      if (segmentDistance(p, s.points[i - 1], s.points[i]) <= h) return true;
  }
  return false;
}

}  // namespace kit
