#pragma once

#include <optional>

#include "core/Clock.h"
#include "kit/Point.h"

namespace ui {

// Turns a pointer drag into the position of a dragged object, in two axes:
// while held the object keeps the offset it had to the pointer at the
// press, snapped to whole pixels; after the release it coasts on with a
// smoothed pointer speed until that falls below one pixel a second. Each
// draggable desk item owns one. It draws nothing and has no bounds.
class TouchDrag {
 public:
  explicit TouchDrag(double decay = 0.75);

  // The smoothed pointer velocity, pixels per second.
  kit::Point vel;
  bool touching = false;
  // The last pointer position seen, the pointer and the object's position
  // at the last start; none before the first start.
  std::optional<kit::Point> touch;
  std::optional<kit::Point> startTouch;
  std::optional<kit::Point> startPos;
  // The share of the velocity kept per 1/60 s while coasting.
  double decay = 0.75;
  Clock clock;

  // True when the speed is at least 1 (vel.x² + vel.y² ≥ 1).
  bool get_hasVel() const;
  // Begins a drag: the pointer and the object's position now. Stops any
  // coasting and restarts the clock.
  void start(const kit::Point& pointer, const kit::Point& pos);
  // One drag step: the object's new position, rounded down to whole pixels.
  // Before any start there is no position to give: none, and nothing
  // changes.
  std::optional<kit::Point> update(const kit::Point& pointer);
  void stop();
  // How many 1/60 s steps the clock's last frame lasted (1 for a frame of 0).
  double get_decayPowFactor() const;
  // One coasting step a frame: slows the velocity, then moves `pos` in
  // place by it, rounded to the nearest whole pixel, and returns it. While
  // touching, or once slower than 1 (the velocity is then cleared), `pos`
  // stays as it is.
  kit::Point& applyDecay(kit::Point& pos);
  // The same step for a frame of `dt` seconds given by the caller (the
  // clock is left alone): for motion stepped at a fixed rate.
  kit::Point& applyDecay(kit::Point& pos, double dt);
  void clearVel();
};

}  // namespace ui
