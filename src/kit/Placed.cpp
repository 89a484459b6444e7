/*
 * Keeps scale and rotation in step with the matrix: their setters rewrite a to d from the
 * orientation, and a new matrix is split back into one.
 */
#include "kit/Placed.h"

#include <algorithm>
#include <cmath>

namespace kit {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

bool Orientation::setRotation(double degrees) {
  double r = std::fmod(degrees, 360.0);
  // fmod gives NaN for an infinite angle, so this one test stops both before any field changes.
  if (!std::isfinite(r)) return false;
  // 270 becomes -90 here and so takes an exact branch below.
  if (r > 180) r -= 360;
  if (r < -180) r += 360;
  rotation = r;
  // Quarter turns are exact, so that turned pictures land on whole pixels.
  if (r == 0) {
    cos = 1, sin = 0;
  } else if (r == 90) {
    cos = 0, sin = 1;
  } else if (r == -90) {
    cos = 0, sin = -1;
  } else if (r == 180 || r == -180) {
    cos = -1, sin = 0;
  } else {
    const double rad = r * kPi / 180;
    cos = std::cos(rad);
    sin = std::sin(rad);
  }
  return true;
}

void Orientation::writeTo(Matrix& m) const {
  m.a = cos * scaleX;
  m.b = sin * scaleX;
  m.c = -sin * scaleY;
  m.d = cos * scaleY;
}

void Orientation::readFrom(const Matrix& m) {
  scaleX = std::sqrt(m.a * m.a + m.b * m.b);
  scaleY = std::sqrt(m.c * m.c + m.d * m.d);
  // A horizontal mirror lands here too: a = -1, d = 1 reads back as scaleY -1 turned by 180
  // degrees.
  if (m.a * m.d - m.b * m.c < 0) scaleY = -scaleY;
  rotation = std::atan2(m.b, m.a) * 180 / kPi;
  if (scaleX != 0) {
    cos = m.a / scaleX;
    sin = m.b / scaleX;
  } else {
    cos = 1, sin = 0;
  }
}

void Placed::set_scaleX(double v) {
  orientation_.scaleX = v;
  orientation_.writeTo(matrix_);
}

void Placed::set_scaleY(double v) {
  orientation_.scaleY = v;
  orientation_.writeTo(matrix_);
}

void Placed::set_rotation(double degrees) {
  if (orientation_.setRotation(degrees)) orientation_.writeTo(matrix_);
}

void Placed::set_alpha(double v) {
  if (!(v > 0)) v = 0;  // NaN too
  alpha_ = std::min(v, 1.0);
}

void Placed::set_matrix(const Matrix& m) {
  // Skew in m is kept here, but lost once a scale or rotation setter rewrites a to d.
  matrix_ = m;
  orientation_.readFrom(m);
}

}  // namespace kit
