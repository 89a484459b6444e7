#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/FaceSpec.h"
#include "records/WantedPersonFields.h"

namespace face {
class Face;
}

// One wanted person on the day's bulletin (its kept part:
// WantedPersonFields). An entrant scripted for the
// criminal (forTravelerId) always becomes it; other entrants whose fault
// makes them a criminal draw one of the unscripted, unused ones.
class Criminal : public WantedPersonFields {
 public:
  Criminal(int32_t index, face::Spec faceSpec, std::optional<std::string> forTravelerId);
  // One whose kept part is `kept` (a resumed day's).
  Criminal(const WantedPersonFields& kept, face::Spec faceSpec);

  face::Spec faceSpec;

  // The document form of the face (as photos show it), composed on the
  // first call and kept.
  const std::shared_ptr<face::Face>& get_face();

  // The criminal scripted for the entrant id (the first such, used or
  // not); otherwise one drawn at random (Random) from those neither used
  // nor scripted, and with forceSex only those of the given sex. None when
  // no criminal is left.
  static std::shared_ptr<Criminal> selectRandom(const std::string& travelerId,
                                                const std::vector<std::shared_ptr<Criminal>>& criminals,
                                                bool forceSex = false, bool male = false);

 private:
  std::shared_ptr<face::Face> face_;
};
