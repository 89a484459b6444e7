#pragma once

#include "kit/Point.h"

namespace kit {

// A 2-D affine transform (a b c d tx ty) with the platform's semantics:
// a point maps to (a x + c y + tx, b x + d y + ty), and the operations
// translate, scale, rotate and concat apply *after* the current transform.
struct Matrix {
  double a = 1;
  double b = 0;
  double c = 0;
  double d = 1;
  double tx = 0;
  double ty = 0;

  Matrix() = default;
  Matrix(double pa, double pb, double pc, double pd, double ptx, double pty)
      : a(pa), b(pb), c(pc), d(pd), tx(ptx), ty(pty) {}

  void identity() { *this = Matrix(); }
  bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
  Matrix clone() const { return *this; }
  bool operator==(const Matrix& o) const {
    return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
  }

  void translate(double dx, double dy) {
    tx += dx;
    ty += dy;
  }
  void scale(double sx, double sy);
  // Rotation by `angle` radians (positive turns x towards y).
  void rotate(double angle);
  // this = this followed by m.
  void concat(const Matrix& m);
  // Replaces the transform by its inverse; a singular matrix becomes the
  // all-zero transform with a translation that moves everything to the
  // negated offset, as the platform does.
  void invert();
  // Writes the inverse into `out` and returns true; returns false and
  // leaves `out` alone when the transform collapses the plane (its
  // determinant is zero) or its determinant is not finite.
  bool invertInto(Matrix& out) const;
  // scale, then rotate, then translate.
  void createBox(double sx, double sy, double rotation = 0, double ptx = 0, double pty = 0);

  Point transformPoint(const Point& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Point deltaTransformPoint(const Point& p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
};

}  // namespace kit
