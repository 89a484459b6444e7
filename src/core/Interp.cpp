/*
 * Computes the value a property has at a given progress of a transition. Interp::get first maps
 * the progress into the segment, then either picks a value directly (STEP, FLASH), returns the
 * bare curve (RISEFALL) or blends start and goal by the curve's factor. All functions here are
 * free of shared state, so the calls may come in any order.
 */
#include "core/Interp.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace {

// Smoothstep's s: u placed between the edges and limited to [0, 1]. Equal
// edges make a jump at the edge instead of a division by zero.
double edgeProgress(double u, double e0, double e1) {
  if (e0 == e1) return u < e0 ? 0.0 : 1.0;
  double s = (u - e0) / (e1 - e0);
  if (s > 1) s = 1;
  if (s < 0) s = 0;
  return s;
}

// Each bounce is one hump of |cos|, and k counts the zeros passed so far. The height changes only
// at those zeros, where the cosine hides the jump. The first hump has height 1, later ones start
// at the damping and shrink. With n = 2 and damping 0.5, u = 0.4 gives k = 1, height 0.5 and the
// result 0.5; u = 0.8 gives k = 2, height 1/3 and about 0.67. At u = 1 the cosine is 0, so the
// goal is reached.
double bounceBack(double damping, int32_t n, double u) {
  const double c = n + 0.5;
  const double k = std::floor(c * u + 0.5);
  const double amplitude = 1.0 / (n + 1) > k / (n + 1) ? 1.0 : damping + (0 - damping) * ((k - 1) / (n + 1));
  return 1 - std::abs(std::cos(c * std::numbers::pi * u)) * amplitude;
}

// The boolean opposite of a value, as a flashing goal needs it: nothing and
// anything whose whole-number value is 0 count as false.
bool isFalsy(const PropValue& v) {
  switch (v.kind()) {
    case PropValue::Kind::Null:
      return true;
    case PropValue::Kind::Bool:
      return !v.asBool();
    case PropValue::Kind::Number: {
      const double d = v.asNumber();
      // Truncation makes 0.9 and -0.9 count as false too.
      return std::isnan(d) || std::trunc(d) == 0;
    }
    default:
      return false;
  }
}

}  // namespace

double Interp::segmentProgress(double t, double t0, double t1) {
  double v = t < t1 ? t : t1;
  v = v > t0 ? v : t0;
  // Must come before the division, which would be by zero for a segment of no length.
  if (t1 == t0) return t < t0 ? 0.0 : 1.0;
  return (v - t0) / (t1 - t0);
}

double Interp::factor(const InterpType& type, double u) {
  switch (type.kind) {
    case InterpType::Kind::STEP:
    case InterpType::Kind::FLASH:
      return 0;
    case InterpType::Kind::LINEAR:
      return u;
    case InterpType::Kind::POW:
      return std::pow(u, type.p0);
    case InterpType::Kind::INVPOW:
      // POW mirrored: with exponent 2, u = 0.5 gives 0.75 where POW gives 0.25.
      return 1 - std::pow(1 - u, type.p0);
    case InterpType::Kind::SMOOTHSTEP: {
      const double s = edgeProgress(u, type.p0, type.p1);
      return s * s * (3 - 2 * s);
    }
    case InterpType::Kind::SMOOTHERSTEP: {
      const double s = edgeProgress(u, type.p0, type.p1);
      return s * s * s * (s * (6 * s - 15) + 10);
    }
    case InterpType::Kind::BOUNCEBACK:
      return bounceBack(type.p0, type.n, u);
    case InterpType::Kind::RISEFALL: {
      const double peak = type.p0;
      // A peak of 0 never divides by zero here, since u is at least 0 and goes on to the fall.
      // With a peak of 0.25, u = 0.125 gives 0.5 on the rise and u = 0.625 gives 0.5 on the fall.
      if (u < peak) return u / peak;
      // At a peak of 1 the fall has no length: u = 1 is the peak itself.
      if (peak >= 1) return 1;
      return 1 - (u - peak) / (1 - peak);
    }
  }
  return u;
}

PropValue Interp::lerp(const PropValue& a, const PropValue& b, double t) {
  // The kind of the start value decides the blend, so a null start with a number as goal does not
  // move but switches at the half.
  if (a.isNumber()) {
    if (b.isNull()) return a.asNumber() + (0 - a.asNumber()) * t;
    if (!b.isNumber()) {
      throw std::runtime_error(std::string("Cannot blend a number with ") + PropValue::kindName(b.kind()) +
                               ": " + b.toString());
    }
    return a.asNumber() + (b.asNumber() - a.asNumber()) * t;
  }
  if (a.isPoint()) {
    if (!b.isPoint()) {
      throw std::runtime_error(std::string("Cannot blend a point with ") + PropValue::kindName(b.kind()) +
                               ": " + b.toString());
    }
    const kit::Point& p = a.asPoint();
    const kit::Point& q = b.asPoint();
    return kit::Point(p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t);
  }
  return t < 0.5 ? a : b;
}

PropValue Interp::get(const PropValue& a, double t) const {
  const double u = segmentProgress(t, segmentT0, segmentT1);
  switch (type.kind) {
    case InterpType::Kind::STEP:
      return u < type.p0 ? a : b;
    case InterpType::Kind::FLASH: {
      // The end of the segment is held on the goal, so a flash cannot stop on the opposite. With
      // frequency 3, u = 0.1 gives 0.3 and the opposite, u = 0.2 gives 0.6 and the goal.
      if (u >= 0.999 || std::fmod(type.p0 * u, 1.0) >= 0.5) return b;
      // The opposite is a boolean even for a goal of another kind: a goal of 5 flashes with false.
      return PropValue(isFalsy(b));
    }
    case InterpType::Kind::RISEFALL:
      // Neither start nor goal enters the result: the property runs from 0 up to 1 and back.
      return factor(type, u);
    default:
      return lerp(a, b, factor(type, u));
  }
}
