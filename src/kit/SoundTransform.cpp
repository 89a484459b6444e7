/*
 * Turns volume and pan into side gains, pan clamped first: volume 2 at pan 0.5 gives left 1, right
 * 2.
 */
#include "kit/SoundTransform.h"

#include <algorithm>

namespace kit {

double SoundTransform::leftGain() const {
  const double p = std::clamp(pan, -1.0, 1.0);
  return volume * (p > 0 ? 1.0 - p : 1.0);
}

double SoundTransform::rightGain() const {
  const double p = std::clamp(pan, -1.0, 1.0);
  return volume * (p < 0 ? 1.0 + p : 1.0);
}

}  // namespace kit
