/*
 * Moves a scroll value with the pointer and then lets it coast, keeping it near its bounds. The
 * caller holds the scroll value and passes it in with the bounds on each step; only the pointer,
 * its speed and the clock are kept here. update serves the drag and applyDecay the frames after
 * stop.
 */
#include "ui/TouchScroll.h"

#include <algorithm>
#include <cmath>

#include "core/Util.h"

namespace ui {

TouchScroll::TouchScroll(bool horizontal_, double decay_) : horizontal(horizontal_), decay(decay_) {
  clock.start();
}

void TouchScroll::start(const kit::Point& pointer) {
  touch = pointer;
  vel = kit::Point(0, 0);
  clock.start();
  touching = true;
  justStarted = true;
}

double TouchScroll::update(const kit::Point& pointer, double scroll, double min, double max) {
  if (!touch) return scroll;
  clock.update();
  // A jump beyond 100 is cut and the rest dropped, because touch still moves to the real pointer
  // below.
  kit::Point delta(std::clamp(pointer.x - touch->x, -100.0, 100.0),
                   std::clamp(pointer.y - touch->y, -100.0, 100.0));
  // A weight of 1.0 means no smoothing: the speed is that of the last move alone.
  vel = kit::Point(Util::lerp(vel.x, 60 * delta.x, 1.0), Util::lerp(vel.y, 60 * delta.y, 1.0));
  if (horizontal) {
    vel.y = 0;
  } else {
    vel.x = 0;
  }
  const double d = axis(delta);
  const double result = updateMouseDown(scroll, -d, justStarted, min, max);
  justStarted = false;
  touch->x = pointer.x;
  touch->y = pointer.y;
  return result;
}

void TouchScroll::stop() { touching = false; }

double TouchScroll::get_decayPowFactor() const {
  const double dt = clock.get_dt();
  if (dt == 0) return 1;
  return 60 / (1 / dt);
}

double TouchScroll::applyDecay(double scroll, double min, double max) {
  if (touching) return scroll;
  // Must come before updateMouseUp, which reads the clock's dt.
  clock.update();
  const MouseUpResult r = updateMouseUp(scroll, -axis(vel), min, max);
  // Negated back, since vel follows the pointer and the scroll value runs against it.
  axis(vel) = -r.vel;
  return r.scroll;
}

void TouchScroll::clearVel() {
  vel.x = 0;
  vel.y = 0;
}

double TouchScroll::updateMouseDown(double scroll, double delta, bool started, double min, double max) const {
  const double n = scroll + delta;
  if (n < min) {
    if (min - n < 1 || started) return min;
    // With min 0 and scroll -10, a move of -20 gives -12, while a move of +5 back inwards counts
    // in full and gives -5.
    return delta < 0 ? scroll + 0.1 * delta : n;
  }
  if (n > max) {
    if (n - max < 1 || started) return max;
    return delta > 0 ? scroll + 0.1 * delta : n;
  }
  return n;
}

TouchScroll::MouseUpResult TouchScroll::updateMouseUp(double scroll, double v, double min, double max) const {
  const double n = scroll + clock.get_dt() * v;
  if (n < min) {
    const double o = min - n;
    if (o < 1) return {min, 0};
    // Each call takes back a fifth of the overshoot, whatever the frame's length: with min 0, -50
    // becomes -40. The value is held within 100 of the bound.
    return {std::max(n + 0.2 * o, min - 100), v * decay * decay};
  }
  if (n > max) {
    const double o = n - max;
    if (o < 1) return {max, 0};
    return {std::min(n - 0.2 * o, max + 100), v * decay * decay};
  }
  return {n, v * std::pow(decay, get_decayPowFactor())};
}

}  // namespace ui
