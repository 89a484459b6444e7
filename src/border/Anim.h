#pragma once

#include <optional>
#include <string>

#include "kit/Point.h"

namespace data {
struct AnimDef;
}

namespace border {

// How a walker on a path is animated: the frame sequences it plays (the
// walker's prefix followed by a suffix, one for horizontal and one for
// vertical motion), their speed, whether they loop, a sound, whether the
// walker is dead, and an offset of the picture. Made from an `anim`
// element of the walk paths file for every path object.
class Anim {
 public:
  Anim() = default;
  explicit Anim(const data::AnimDef& def);

  // The suffix that stands for each walker's own idle sequence.
  static constexpr const char* kIdleSuffix = "-Idle";

  std::string id;
  std::string tileSuffixH;
  std::string tileSuffixV;
  bool loop = true;
  double fpsH = 0;
  double fpsV = 0;
  std::optional<std::string> sound;
  bool death = false;
  kit::Point offset;
};

}  // namespace border
