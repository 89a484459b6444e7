#pragma once

#include <functional>
#include <memory>

#include "border/CustomTile.h"
#include "kit/Point.h"

class Clock;

namespace border {

// A thrown grenade: an animated tile (the "Grenade" frames, 3 a second,
// looping) on a ballistic arc in the scene's top-down picture, where a
// rise on the screen stands for height. It lands when it comes back down
// to 10 pixels below the point it was thrown from.
class Grenade : public CustomTile {
 public:
  static constexpr double kGravity = 50;
  static constexpr double kLandingDrop = 10;

  // Hidden and still until thrown; steps with the scene's clock.
  Grenade(std::shared_ptr<CustomTileset> tileset, const Clock& clock);

  // Called once when the grenade lands; once when it passes the top of
  // its arc.
  std::function<void(Grenade&)> whenHit;
  std::function<void(Grenade&)> whenDescend;
  kit::Point pos;
  kit::Point startPos;
  // Art pixels a second; y grows downwards.
  kit::Point vel;

  // Starts a flight from `start` with `velocity`: shown, looping, from the
  // sequence's first frame.
  void throwFrom(const kit::Point& start, const kit::Point& velocity);
  // One frame of flight; nothing while hidden or not animated.
  void step();

 private:
  const Clock* clock_ = nullptr;
};

}  // namespace border
