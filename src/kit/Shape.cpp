/*
 * Answers hit tests and bounds straight from the vector drawing, ignoring the hit mode.
 */
#include "kit/Shape.h"

namespace kit {

bool Shape::hitTestContent(const Point& local, HitMode /*mode*/) const { return graphics_.hitTest(local); }

bool Shape::contentRect(Rectangle& out, bool withStrokes) const { return graphics_.bounds(out, withStrokes); }

}  // namespace kit
