#include "ui/DockPoint.h"

#include <algorithm>
#include <cmath>

#include "core/Util.h"

namespace booth {

DockPoint::DockPoint(DockPointEntry entry_, const kit::Rectangle& home_, const kit::Rectangle& clamp_,
                     const std::optional<kit::Rectangle>& clip_)
    : entry(entry_), home(home_), clip(clip_), clamp(clamp_) {}

kit::Point DockPoint::get_toasterPos() const {
  return {home.x, entry == DockPointEntry::TOP ? home.y - 6 : home.y + 6};
}

kit::Point& DockPoint::clampDrag(kit::Point& centre) const {
  const double halfW = home.width / 2;
  const double halfH = home.height / 2;
  const double cx = std::floor(home.x + home.width / 2);
  const double cy = std::floor(home.y + home.height / 2);
  const bool outsideSpan = centre.x < home.x || centre.x > home.x + home.width;
  // 0 while the centre is within a quarter width of the slot's centre line,
  // rising to 1 at the slot's side.
  const auto give = [&] { return Util::lerpScale(std::abs(centre.x - cx) / halfW, 0.5, 1, 0, 1); };
  if (entry == DockPointEntry::TOP) {
    if (centre.y + halfH > clamp.bottom()) {
      if (outsideSpan) {
        centre.y = clamp.bottom() - halfH;
      } else {
        const double g = give();
        centre.x = cx;
        centre.y = std::min(centre.y, cy - g * halfH);
      }
    }
  } else if (centre.y - halfH < clamp.top()) {
    if (outsideSpan) {
      centre.y = clamp.top() + halfH;
    } else {
      const double g = give();
      centre.x = cx;
      centre.y = std::max(centre.y, cy + g * halfH);
    }
  }
  centre.x = std::min(std::max(centre.x, clamp.x + halfW), clamp.x + clamp.width - halfW);
  centre.y = std::min(std::max(centre.y, clamp.y + halfH), clamp.y + clamp.height - halfH);
  return centre;
}

std::optional<DockPoint::ReturnHome> DockPoint::returnHome(double x, double y, double dt, double dropVel,
                                                           double dropAccel) const {
  if (entry != DockPointEntry::TOP && entry != DockPointEntry::BOTTOM) return std::nullopt;
  const bool top = entry == DockPointEntry::TOP;
  const double step = 500 * dt;
  ReturnHome r{x, y, dropVel, false};
  if (top ? y > home.y : y < home.y) {
    // Back out of the slot's side, one pixel beyond it.
    if (top) {
      r.y = y - step;
      if (r.y <= home.y) r.y = home.y - 1;
    } else {
      r.y = y + step;
      if (r.y >= home.y) r.y = home.y + 1;
    }
  } else if (std::abs(x - home.x) > 0.001) {
    // Sideways until above (or below) the slot; within 0.1 px it snaps.
    if (x < home.x - 0.1) {
      r.x = std::min(x + step, home.x);
    } else if (x > home.x + 0.1) {
      r.x = std::max(x - step, home.x);
    } else {
      r.x = home.x;
    }
  } else if (top ? y < home.y : y > home.y) {
    const double v = dropVel < 1 ? 1 : dropVel + dropAccel;
    r.dropVel = v;
    r.y = top ? y + v : y - v;
    // Reaching the slot exactly is landing too: an item whose drop ended
    // on home.y would otherwise come to rest in the slot without a sound.
    if (top ? r.y >= home.y : r.y <= home.y) {
      r.y = home.y;
      r.landed = true;
    }
  }
  return r;
}

}  // namespace booth
