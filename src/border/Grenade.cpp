/*
 * Flies a tile along an arc by adding gravity to its velocity each step, and reports the top of
 * the arc and the landing through callbacks. Each callback is dropped when it fires, so set them
 * again for every throw.
 */
#include "border/Grenade.h"

#include "core/Clock.h"

namespace border {

Grenade::Grenade(std::shared_ptr<CustomTileset> tileset, const Clock& clock)
    : CustomTile(std::move(tileset), "Grenade", 3), clock_(&clock) {
  set_visible(false);
}

void Grenade::throwFrom(const kit::Point& start, const kit::Point& velocity) {
  startPos = start;
  pos = start;
  vel = velocity;
  loop = true;
  set_visible(true);
  init();
  restartAnim();
  set_x(pos.x);
  set_y(pos.y);
}

void Grenade::step() {
  if (!animated || !get_visible()) return;
  const double dt = clock_->get_dt();
  stepAnim(dt);
  const double oldVelY = vel.y;
  // Thrown from y = 100 at -50, it rises for about a second and lands once y exceeds 110.
  vel.y += kGravity * dt;
  pos = kit::Point(pos.x + vel.x * dt, pos.y + vel.y * dt);
  set_x(pos.x);
  set_y(pos.y);
  if (pos.y > startPos.y + kLandingDrop && whenHit) {
    // Moved out and cleared before the call, so the callback may install a new one. It must not
    // destroy the grenade, whose members are read below.
    auto hit = std::move(whenHit);
    whenHit = nullptr;
    hit(*this);
  }
  if (oldVelY < 0 && vel.y >= 0 && whenDescend) {
    auto descend = std::move(whenDescend);
    whenDescend = nullptr;
    descend(*this);
  }
}

}  // namespace border
