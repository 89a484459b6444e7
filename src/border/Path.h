#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "border/Anim.h"
#include "kit/Point.h"

namespace data {
struct PathDef;
}

namespace border {

// One walk path of the border scene: a polyline with a speed, pauses, an
// animation and its events, made from the walk paths file's definition for
// the walker it is given to. Every path object is new, so its randomised
// points are drawn anew. It hands out copies of its points: nothing a
// walker does to the point it stands on changes the path.
class Path {
 public:
  // Randomises the points of the definition once (rx x u and ry x v with u
  // and v uniform in [-0.5, 0.5), x first).
  explicit Path(const data::PathDef& def);
  // A new path from the walk paths file. Throws "Path not found: " + id.
  static std::shared_ptr<Path> create(const std::string& id);

  std::string id;
  // The sum of the straight distances between consecutive points.
  double length = 0;
  std::optional<std::string> next;
  // Into how many equal parts the path is divided for stopping.
  int32_t numStops = 1;
  double moveSpeed = 10;
  std::optional<std::string> endEvent;
  std::optional<std::string> startEvent;
  std::optional<std::string> dieEvent;
  std::optional<std::string> sound;
  Anim anim;
  bool snap = false;
  double delay = 0;
  double hold = 0;
  bool warp = false;
  std::optional<std::string> face;

  // min(1, stop / numStops) x length.
  double getDistForStop(double stop) const;
  // The point at that distance along the polyline: between two points, the
  // last point past the end, on the first segment's line before its start
  // (a negative distance); none without points.
  std::optional<kit::Point> getOnPath(double distance) const;
  bool get_hasPoints() const { return !points_.empty(); }
  std::optional<kit::Point> get_firstPoint() const;
  // A copy of the points, in file order, randomised.
  std::vector<kit::Point> get_points() const { return points_; }
  int32_t get_numPoints() const { return static_cast<int32_t>(points_.size()); }

 private:
  std::vector<kit::Point> points_;
};

}  // namespace border
