/*
 * Makes a walkable copy of a path definition, with its random points settled once at construction.
 * The length is summed from those settled points, and a walker turns a stop into a distance with
 * getDistForStop and a distance into a position with getOnPath.
 */
#include "border/Path.h"

#include <cmath>

#include "core/Random.h"
#include "data/PathDef.h"
#include "data/Paths.h"

namespace border {

Path::Path(const data::PathDef& def)
    : id(def.id),
      next(def.next),
      moveSpeed(def.speed),
      endEvent(def.endEvent),
      startEvent(def.startEvent),
      dieEvent(def.dieEvent),
      sound(def.sound),
      anim(*def.anim),
      snap(def.snap),
      delay(def.delay),
      hold(def.hold),
      warp(def.warp),
      face(def.face) {
  for (const data::PathPointDef& p : def.points) {
    kit::Point point = p.xy;
    if (p.randomized) {
      // Subtracting 0.5 lets the offset go either way around the defined point.
      point.x += p.randomize.x * (Random::next() - 0.5);
      point.y += p.randomize.y * (Random::next() - 0.5);
    }
    points_.push_back(point);
  }
  for (size_t i = 1; i < points_.size(); ++i) length += kit::Point::distance(points_[i - 1], points_[i]);
}

std::shared_ptr<Path> Path::create(const std::string& id) {
  return std::make_shared<Path>(*data::Paths::getPath(id));
}

// With a length of 200 and 4 stops, stop 1 gives 50 and stop 6 is held at 200. No stops means the
// whole length.
double Path::getDistForStop(double stop) const {
  const double share = numStops == 0 ? 1 : stop / numStops;
  return std::min(1.0, share) * length;
}

std::optional<kit::Point> Path::getOnPath(double distance) const {
  if (points_.empty()) return std::nullopt;
  double d = distance;
  for (size_t i = 1; i < points_.size(); ++i) {
    const kit::Point& a = points_[i - 1];
    const kit::Point& b = points_[i];
    const double segment = kit::Point::distance(a, b);
    // A segment of no length holds no distance (and gives no direction).
    if (segment <= 0) continue;
    // For points (0,0), (10,0), (10,10) and distance 14, the first segment uses up 10; the
    // remaining 4 gives t = 0.4 and the point (10,4).
    if (segment > d) {
      const double t = d / segment;
      return kit::Point(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
    }
    d -= segment;
  }
  // Distances at or past the end stay on the last point, as does a path of one point.
  return points_.back();
}

std::optional<kit::Point> Path::get_firstPoint() const {
  if (points_.empty()) return std::nullopt;
  return points_.front();
}

}  // namespace border
