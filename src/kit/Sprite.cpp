/*
 * Answers hit tests and bounds from the sprite's own drawing alone, without asking its children.
 */
#include "kit/Sprite.h"

namespace kit {

bool Sprite::hitTestContent(const Point& local, HitMode /*mode*/) const { return graphics_.hitTest(local); }

bool Sprite::contentRect(Rectangle& out, bool withStrokes) const {
  return graphics_.bounds(out, withStrokes);
}

}  // namespace kit
