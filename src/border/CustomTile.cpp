/*
 * Plays a list of tile ids by keeping a fractional position, `frame`, and showing the id at its
 * whole part. init looks the list up by prefix, stepAnim moves the position, and both go through
 * show, which also recentres the origin for the new frame's size.
 */
#include "border/CustomTile.h"

#include <cmath>

#include "core/Num.h"

namespace border {

CustomTile::CustomTile(std::shared_ptr<CustomTileset> tileset, std::string prefix, double fps)
    : kit::Tile(0, 0, 0), prefix(std::move(prefix)), fps(fps), customTileset(std::move(tileset)) {
  set_tileset(customTileset);
  init();
}

// The old position is kept, so the next step continues from it. With frame 5 and a new sequence of
// 4, a step of 0.3 gives 5.3, which wraps to 1.3.
void CustomTile::init() {
  frames = customTileset->getSequence(prefix);
  show(0);
  size = frames->empty() ? kit::Rectangle() : customTileset->getSize((*frames)[0]);
}

void CustomTile::show(int32_t index) {
  // No frame at all: nothing is drawn (no tileset rectangle has id -1).
  set_id(index >= 0 && index < static_cast<int32_t>(frames->size()) ? (*frames)[index] : -1);
  updateOrigin();
}

void CustomTile::stepAnim(double dt) {
  // Nothing to play: the position stays, and the sequence never ends.
  if (!frames || frames->empty()) return;
  const double n = static_cast<double>(frames->size());
  frame += dt * fps;
  if (frame >= n) {
    if (loop) {
      // Keeps the fraction, so timing doesn't drift. A step that spans several laps still calls
      // onComplete once.
      frame = std::fmod(frame, n);
    } else {
      // This only informs the owner: stepAnim itself doesn't test the flag.
      animated = false;
      frame = n - 1;
    }
    // Called before show, so a callback that restarts the sequence or changes the prefix already
    // affects the frame drawn now.
    if (onComplete) onComplete(*this);
  }
  show(Num::truncToInt(frame));
}

void CustomTile::restartAnim() {
  animated = true;
  frame = 0;
}

int32_t CustomTile::get_currentFrame() const {
  if (!frames || frames->empty()) return 0;
  // The remainder matters after init has switched to a shorter sequence while `frame` kept its old
  // value.
  return Num::truncToInt(frame) % static_cast<int32_t>(frames->size());
}

void CustomTile::set_currentFrame(int32_t index) {
  if (!frames || frames->empty()) return;
  const int32_t n = static_cast<int32_t>(frames->size());
  // Wraps negative indices too: with 4 frames, -1 gives (-1 + 4) % 4 = 3.
  const int32_t i = ((index % n) + n) % n;
  frame = i;
  show(i);
}

void CustomTile::updateOrigin() {
  const kit::Rectangle r = customTileset->getSize(get_id());
  set_originX(r.width / 2);
  set_originY(r.height / 2);
}

}  // namespace border
