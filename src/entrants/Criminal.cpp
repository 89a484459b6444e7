/*
 * Holds a wanted person's face recipe and picks which criminal an entrant becomes. The face is
 * composed only when first asked for, and the choice reads the recipe alone, so choosing composes
 * none.
 */
#include "entrants/Criminal.h"

#include <utility>

#include "core/Num.h"
#include "core/Random.h"
#include "entrants/face/Face.h"

Criminal::Criminal(int32_t index_, face::Spec faceSpec_, std::optional<std::string> forTravelerId_)
    : WantedPersonFields{index_, false, std::move(forTravelerId_)}, faceSpec(faceSpec_) {}

Criminal::Criminal(const WantedPersonFields& kept, face::Spec faceSpec_)
    : WantedPersonFields(kept), faceSpec(faceSpec_) {}

const std::shared_ptr<face::Face>& Criminal::get_face() {
  if (!face_) face_ = std::make_shared<face::Face>(faceSpec, true);
  return face_;
}

std::shared_ptr<Criminal> Criminal::selectRandom(const std::string& travelerId,
                                                 const std::vector<std::shared_ptr<Criminal>>& criminals,
                                                 bool forceSex, bool male) {
  // Scripted criminals come first and skip the used and sex checks; an unset forTravelerId equals
  // no id.
  for (const auto& criminal : criminals) {
    if (criminal && criminal->forTravelerId == travelerId) return criminal;
  }
  std::vector<std::shared_ptr<Criminal>> candidates;
  for (const auto& criminal : criminals) {
    if (!criminal || criminal->used || criminal->forTravelerId) continue;
    // The recipe's sex is the face's: no need to compose the face to know it.
    if (forceSex && criminal->faceSpec.male != male) continue;
    candidates.push_back(criminal);
  }
  if (candidates.empty()) return nullptr;
  // Relies on Random::next staying below 1: with 3 candidates, 0.7 gives 2.1 and so index 2, while
  // 1.0 would give 3, past the end.
  const int32_t pick = Num::truncToInt(Random::next() * static_cast<double>(candidates.size()));
  return candidates[static_cast<size_t>(pick)];
}
