// Point, Rectangle, Matrix and ColorTransform.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "kit/ColorTransform.h"
#include "kit/Matrix.h"
#include "kit/Point.h"
#include "kit/Rectangle.h"

namespace kit {

// Thickness becomes the new length: (3, 4) with thickness 10 has length 5 and ends as (6, 8). A
// zero vector has no direction and stays as it is, since dividing by its length would give NaN.
void Point::normalize(double thickness) {
  const double len = length();
  if (len == 0) return;
  x = x / len * thickness;
  y = y / len * thickness;
}

// An empty r is never contained, wherever it lies; edges that coincide still count as inside.
bool Rectangle::containsRect(const Rectangle& r) const {
  if (r.isEmpty()) return false;
  return r.x >= x && r.y >= y && r.right() <= right() && r.bottom() <= bottom();
}

Rectangle Rectangle::intersection(const Rectangle& r) const {
  const double l = std::max(x, r.x);
  const double t = std::max(y, r.y);
  const double rr = std::min(right(), r.right());
  const double bb = std::min(bottom(), r.bottom());
  // Rectangles that merely touch share no area: spans 0 to 10 and 10 to 20 give l = 10 and rr =
  // 10, so the default rectangle is returned.
  if (!(rr > l) || !(bb > t)) return {};
  return {l, t, rr - l, bb - t};
}

// An empty rectangle is left out altogether, so its position cannot stretch the result.
Rectangle Rectangle::unionWith(const Rectangle& r) const {
  if (isEmpty()) return r;
  if (r.isEmpty()) return *this;
  const double l = std::min(x, r.x);
  const double t = std::min(y, r.y);
  return {l, t, std::max(right(), r.right()) - l, std::max(bottom(), r.bottom()) - t};
}

std::string Rectangle::toString() const {
  char buf[160];
  std::snprintf(buf, sizeof buf, "(x=%g, y=%g, w=%g, h=%g)", x, y, width, height);
  return buf;
}

// The scaling comes after the existing transform, so the translation is scaled too: tx 10 with sx
// 2 becomes 20.
void Matrix::scale(double sx, double sy) {
  a *= sx;
  b *= sy;
  c *= sx;
  d *= sy;
  tx *= sx;
  ty *= sy;
}

void Matrix::rotate(double angle) {
  const double cs = std::cos(angle);
  const double sn = std::sin(angle);
  concat(Matrix(cs, sn, -sn, cs, 0, 0));
}

// Applies this matrix first and m second. The six results are computed before the assignment, so m
// may be this very matrix.
void Matrix::concat(const Matrix& m) {
  const double na = a * m.a + b * m.c;
  const double nb = a * m.b + b * m.d;
  const double nc = c * m.a + d * m.c;
  const double nd = c * m.b + d * m.d;
  const double ntx = tx * m.a + ty * m.c + m.tx;
  const double nty = tx * m.b + ty * m.d + m.ty;
  *this = Matrix(na, nb, nc, nd, ntx, nty);
}

void Matrix::invert() {
  const double det = a * d - b * c;
  // With no inverse to compute, the linear part becomes zero and the translation is merely
  // negated; invertInto returns false here instead.
  if (det == 0) {
    a = b = c = d = 0;
    tx = -tx;
    ty = -ty;
    return;
  }
  const double na = d / det;
  const double nb = -b / det;
  const double nc = -c / det;
  const double nd = a / det;
  // The old translation goes through the new linear part and is negated: scale 2 with tx 10 gives
  // na = 0.5 and ntx = -5.
  const double ntx = -(na * tx + nc * ty);
  const double nty = -(nb * tx + nd * ty);
  *this = Matrix(na, nb, nc, nd, ntx, nty);
}

// Writes out only on success, so a caller's matrix survives a false return.
bool Matrix::invertInto(Matrix& out) const {
  const double det = a * d - b * c;
  if (det == 0 || !std::isfinite(det)) return false;
  out = *this;
  out.invert();
  return true;
}

// Replaces all six fields with a rotation, then a scaling, then the translation, which is not
// scaled.
void Matrix::createBox(double sx, double sy, double rotation, double ptx, double pty) {
  const double cs = std::cos(rotation);
  const double sn = std::sin(rotation);
  a = cs * sx;
  b = sn * sy;
  c = -sn * sx;
  d = cs * sy;
  tx = ptx;
  ty = pty;
}

uint32_t ColorTransform::get_color() const {
  const auto ch = [](double o) { return static_cast<uint32_t>(std::clamp(o, 0.0, 255.0)); };
  return (ch(redOffset) << 16) | (ch(greenOffset) << 8) | ch(blueOffset);
}

void ColorTransform::set_color(uint32_t rgb) {
  // The alpha multiplier and offset keep their values.
  redMultiplier = greenMultiplier = blueMultiplier = 0;
  redOffset = (rgb >> 16) & 0xFF;
  greenOffset = (rgb >> 8) & 0xFF;
  blueOffset = rgb & 0xFF;
}

// The result applies second first and this transform after it. Offsets must be updated before the
// multipliers, because they need this transform's old ones.
void ColorTransform::concat(const ColorTransform& second) {
  redOffset = second.redOffset * redMultiplier + redOffset;
  greenOffset = second.greenOffset * greenMultiplier + greenOffset;
  blueOffset = second.blueOffset * blueMultiplier + blueOffset;
  alphaOffset = second.alphaOffset * alphaMultiplier + alphaOffset;
  redMultiplier *= second.redMultiplier;
  greenMultiplier *= second.greenMultiplier;
  blueMultiplier *= second.blueMultiplier;
  alphaMultiplier *= second.alphaMultiplier;
}

uint32_t ColorTransform::apply(uint32_t argb) const {
  if (isIdentity()) return argb;
  const auto ch = [](uint32_t v, double m, double o) -> uint32_t {
    const double r = static_cast<double>(v) * m + o;
    // Results are clamped, then cut to whole numbers: 200 * 0.5 + 10 gives 110.
    if (!(r > 0)) return 0;  // also catches NaN
    if (r >= 255) return 255;
    return static_cast<uint32_t>(r);
  };
  const uint32_t a = ch(argb >> 24, alphaMultiplier, alphaOffset);
  const uint32_t r = ch((argb >> 16) & 0xFF, redMultiplier, redOffset);
  const uint32_t g = ch((argb >> 8) & 0xFF, greenMultiplier, greenOffset);
  const uint32_t b = ch(argb & 0xFF, blueMultiplier, blueOffset);
  return (a << 24) | (r << 16) | (g << 8) | b;
}

}  // namespace kit
