#pragma once

#include <optional>

#include "booth/inspect/Inspectable.h"
#include "kit/Point.h"

namespace booth {

// One stretch of a magnifier drag spent over one inspectable (or over
// none): when the finger was last there, by the glass's own clock, and
// where.
struct MagnifierTouchHit {
  double time = 0;
  kit::Point stageMouse;
  std::optional<Inspectable> inspectable;
};

}  // namespace booth
