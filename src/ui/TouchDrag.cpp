/*
 * Places a dragged object by its offset at the press and lets it glide after the release. start
 * has to come first, since update gives nothing without its three stored points. stop only lowers
 * the touching flag, which leaves the speed built up by update for applyDecay to spend.
 */
#include "ui/TouchDrag.h"

#include <cmath>

#include "core/Util.h"

namespace ui {

TouchDrag::TouchDrag(double decay_) : decay(decay_) { clock.start(); }

bool TouchDrag::get_hasVel() const { return vel.x * vel.x + vel.y * vel.y >= 1; }

void TouchDrag::start(const kit::Point& pointer, const kit::Point& pos) {
  touch = pointer;
  startPos = pos;
  startTouch = pointer;
  vel = kit::Point(0, 0);
  clock.start();
  touching = true;
}

std::optional<kit::Point> TouchDrag::update(const kit::Point& pointer) {
  if (!touch || !startTouch || !startPos) return std::nullopt;
  clock.update();
  const kit::Point delta(pointer.x - touch->x, pointer.y - touch->y);
  touch->x = pointer.x;
  touch->y = pointer.y;
  // The factor 60 takes one call per 1/60 s. From rest, a move of 4 pixels gives 120, and a second
  // one 180.
  vel = kit::Point(Util::lerp(vel.x, 60 * delta.x, 0.5), Util::lerp(vel.y, 60 * delta.y, 0.5));
  // Measured from the press rather than from the last result, so rounding down does not add up
  // over a long drag.
  return kit::Point(std::floor(startPos->x + (touch->x - startTouch->x)),
                    std::floor(startPos->y + (touch->y - startTouch->y)));
}

void TouchDrag::stop() { touching = false; }

double TouchDrag::get_decayPowFactor() const {
  const double dt = clock.get_dt();
  if (dt == 0) return 1;
  return 60 / (1 / dt);
}

kit::Point& TouchDrag::applyDecay(kit::Point& pos) {
  if (touching) return pos;
  if (!get_hasVel()) {
    clearVel();
    return pos;
  }
  clock.update();
  return applyDecay(pos, clock.get_dt());
}

kit::Point& TouchDrag::applyDecay(kit::Point& pos, double dt) {
  if (touching) return pos;
  if (!get_hasVel()) {
    clearVel();
    return pos;
  }
  // With a decay of 0.75, a frame of 1/30 s counts as two steps and keeps 0.5625 of the speed.
  const double f = std::pow(decay, dt == 0 ? 1 : 60 * dt);
  vel = kit::Point(vel.x * f, vel.y * f);
  pos.x = std::floor(pos.x + vel.x * dt + 0.5);
  pos.y = std::floor(pos.y + vel.y * dt + 0.5);
  return pos;
}

void TouchDrag::clearVel() {
  vel.x = 0;
  vel.y = 0;
}

}  // namespace ui
