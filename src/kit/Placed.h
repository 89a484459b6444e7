#pragma once

#include "kit/Matrix.h"

namespace kit {

// The scale and rotation of a placed thing, kept beside the matrix they
// make so that reading them back gives what was set. The position (tx, ty)
// stays with the matrix.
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

// Where and how a thing sits in its parent (a display object, a tile): its
// position, scale, rotation, alpha and visibility, and the matrix that the
// position, scale and rotation make together.
class Placed {
 public:
  double get_x() const { return matrix_.tx; }
  void set_x(double v) { matrix_.tx = v; }
  double get_y() const { return matrix_.ty; }
  void set_y(double v) { matrix_.ty = v; }
  double get_scaleX() const { return orientation_.scaleX; }
  void set_scaleX(double v);
  double get_scaleY() const { return orientation_.scaleY; }
  void set_scaleY(double v);
  // Degrees, kept in -180 ... 180.
  double get_rotation() const { return orientation_.rotation; }
  void set_rotation(double degrees);
  // Kept in 0 ... 1 (NaN becomes 0).
  double get_alpha() const { return alpha_; }
  void set_alpha(double v);
  bool get_visible() const { return visible_; }
  void set_visible(bool v) { visible_ = v; }
  // The transform.matrix: position, scale and rotation together.
  const Matrix& get_matrix() const { return matrix_; }
  void set_matrix(const Matrix& m);

 protected:
  Placed() = default;
  ~Placed() = default;

  Matrix matrix_;
  Orientation orientation_;
  double alpha_ = 1;
  bool visible_ = true;
};

}  // namespace kit
