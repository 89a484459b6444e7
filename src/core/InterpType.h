#pragma once

#include <cstdint>

// The shape of the way from a start value to a goal. The kinds keep their
// declaration order (the index of a kind is its position below), and each
// carries its own parameters.
class InterpType {
 public:
  enum class Kind : int32_t {
    STEP = 0,
    LINEAR = 1,
    POW = 2,
    INVPOW = 3,
    SMOOTHSTEP = 4,
    SMOOTHERSTEP = 5,
    BOUNCEBACK = 6,
    FLASH = 7,
    RISEFALL = 8,
  };

  Kind kind = Kind::LINEAR;
  // STEP: the switch point; POW, INVPOW: the exponent; SMOOTHSTEP,
  // SMOOTHERSTEP: the first edge; BOUNCEBACK: the damping; FLASH: the
  // frequency; RISEFALL: the peak.
  double p0 = 0;
  // SMOOTHSTEP, SMOOTHERSTEP: the second edge.
  double p1 = 0;
  // BOUNCEBACK: the number of bounces.
  int32_t n = 0;

  int32_t index() const { return static_cast<int32_t>(kind); }
  bool operator==(const InterpType& o) const = default;

  static InterpType _STEP(double x) { return {Kind::STEP, x, 0, 0}; }
  static InterpType _LINEAR() { return {Kind::LINEAR, 0, 0, 0}; }
  static InterpType _POW(double p) { return {Kind::POW, p, 0, 0}; }
  static InterpType _INVPOW(double p) { return {Kind::INVPOW, p, 0, 0}; }
  static InterpType _SMOOTHSTEP(double e0, double e1) { return {Kind::SMOOTHSTEP, e0, e1, 0}; }
  static InterpType _SMOOTHERSTEP(double e0, double e1) { return {Kind::SMOOTHERSTEP, e0, e1, 0}; }
  static InterpType _BOUNCEBACK(double damping, int32_t bounces) {
    return {Kind::BOUNCEBACK, damping, 0, bounces};
  }
  static InterpType _FLASH(double frequency) { return {Kind::FLASH, frequency, 0, 0}; }
  static InterpType _RISEFALL(double peak) { return {Kind::RISEFALL, peak, 0, 0}; }
};
