#pragma once

#include <optional>

#include "core/Clock.h"
#include "kit/Point.h"

namespace ui {

// Turns a pointer drag into one scroll value with momentum, along one axis:
// while held the value follows the pointer one for one (beyond its bounds
// only a tenth of each move); after the release it coasts on with the
// pointer's last speed, slows down frame by frame and is pulled back into
// its bounds like a rubber band. The load screen scrolls its save tree with
// it, the border scene pans its camera.
//
// It draws nothing and listens to nothing: the owner passes pointer
// positions in its own coordinates (start, update, stop) and calls
// applyDecay once a frame. The scroll value moves against the pointer;
// `vel` holds the pointer's own velocity, in units per second.
class TouchScroll {
 public:
  // One coasting step: the new scroll value and its new velocity.
  struct MouseUpResult {
    double scroll = 0;
    double vel = 0;
  };

  explicit TouchScroll(bool horizontal, double decay = 0.75);

  kit::Point vel;
  bool touching = false;
  // True: the x coordinates; false: the y coordinates.
  bool horizontal = false;
  // The last pointer position seen; none before the first start.
  std::optional<kit::Point> touch;
  // The share of the velocity kept per 1/60 s while coasting in bounds.
  double decay = 0.75;
  Clock clock;
  bool justStarted = false;

  // Begins a drag at the pointer: stops any coasting and restarts the clock.
  void start(const kit::Point& pointer);
  // One drag step; returns the new scroll value. Before any start it
  // returns `scroll` and changes nothing.
  double update(const kit::Point& pointer, double scroll, double min, double max);
  // Ends the drag; the velocity stays, so the value coasts on.
  void stop();
  // How many 1/60 s steps the clock's last frame lasted (1 for a frame of 0).
  double get_decayPowFactor() const;
  // One coasting step a frame; while touching it returns `scroll` as is.
  double applyDecay(double scroll, double min, double max);
  void clearVel();
  // The bounded move of a drag step: beyond a bound only a tenth of a move
  // further out applies, and the first move of a drag (or one ending less
  // than 1 beyond) stops at the bound.
  double updateMouseDown(double scroll, double delta, bool justStarted, double min, double max) const;
  // The bounded move of a coasting step by `vel` units per second.
  MouseUpResult updateMouseUp(double scroll, double vel, double min, double max) const;

 private:
  double& axis(kit::Point& p) const { return horizontal ? p.x : p.y; }
};

}  // namespace ui
