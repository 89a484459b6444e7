#pragma once

#include <cstdint>

#include "core/InterpType.h"
#include "core/PropValue.h"

// A goal value with a curve: what a property of a state's target should
// reach, the shape of the way there and the part of the transition in which
// the movement happens.
class Interp {
 public:
  PropValue b;
  InterpType type;
  double segmentT0 = 0;
  double segmentT1 = 1;

  Interp(PropValue goal, InterpType curve) : b(std::move(goal)), type(curve) {}

  // Runs the curve only while the transition's progress is between t0 and
  // t1; before t0 the value is the start, after t1 the goal.
  Interp& seg(double t0, double t1) {
    segmentT0 = t0;
    segmentT1 = t1;
    return *this;
  }

  // The value at transition progress t when starting from a.
  PropValue get(const PropValue& a, double t) const;

  // The plain blend: numbers and points move linearly (a null goal for a
  // number counts as 0), anything else switches from a to b at t = 0.5.
  // Throws std::runtime_error when a number or a point is blended with a
  // goal of another kind.
  static PropValue lerp(const PropValue& a, const PropValue& b, double t);

  // The progress within the segment [t0, t1], limited to [0, 1]. A segment of
  // no length is a jump: 0 before t0, 1 from t0 on.
  static double segmentProgress(double t, double t0, double t1);
  // The factor of the curve at segment progress u (0 at the start, 1 at the
  // goal); 0 for STEP and FLASH, which do not blend.
  static double factor(const InterpType& type, double u);

  static Interp LINEAR(PropValue goal) { return {std::move(goal), InterpType::_LINEAR()}; }
  static Interp STEP(PropValue goal, double x) { return {std::move(goal), InterpType::_STEP(x)}; }
  static Interp POW(PropValue goal, double p) { return {std::move(goal), InterpType::_POW(p)}; }
  static Interp INVPOW(PropValue goal, double p) { return {std::move(goal), InterpType::_INVPOW(p)}; }
  static Interp SMOOTHSTEP(PropValue goal, double e0, double e1) {
    return {std::move(goal), InterpType::_SMOOTHSTEP(e0, e1)};
  }
  static Interp SMOOTHERSTEP(PropValue goal, double e0, double e1) {
    return {std::move(goal), InterpType::_SMOOTHERSTEP(e0, e1)};
  }
  static Interp BOUNCEBACK(PropValue goal, double damping, int32_t bounces) {
    return {std::move(goal), InterpType::_BOUNCEBACK(damping, bounces)};
  }
  static Interp FLASH(PropValue goal, int32_t frequency) {
    return {std::move(goal), InterpType::_FLASH(frequency)};
  }
  static Interp RISEFALL(PropValue goal, double peak) {
    return {std::move(goal), InterpType::_RISEFALL(peak)};
  }
};
