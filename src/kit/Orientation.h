#pragma once

#include "kit/Matrix.h"

namespace kit {

// The scale and rotation of a placed thing (a display object, a tile), kept
// beside the matrix they make so that reading them back gives what was set.
// The position (tx, ty) stays with the matrix's owner.
struct Orientation {
  double scaleX = 1;
  double scaleY = 1;
  // Degrees, kept in -180 ... 180.
  double rotation = 0;
  double cos = 1;
  double sin = 0;

  // Sets the rotation; false, with nothing changed, for an angle that is
  // not finite.
  bool setRotation(double degrees);
  // Writes the a, b, c and d that the scale and rotation make into m.
  void writeTo(Matrix& m) const;
  // Takes the scale and rotation from a matrix's a, b, c and d; a mirrored
  // matrix gets a negative vertical scale.
  void readFrom(const Matrix& m);
};

// An alpha property kept in 0 ... 1 (NaN becomes 0).
double clampAlpha(double v);

}  // namespace kit
