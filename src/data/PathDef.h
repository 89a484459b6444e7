#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/Point.h"

namespace data {

// One `anim` element of the walk paths file: how a walker on a path is
// animated. The border scene makes its own animation record from it.
struct AnimDef {
  std::string id;
  // Sequence suffix for horizontal motion (and in general), for vertical
  // motion ("suffixv", else the same).
  std::string suffixH;
  std::string suffixV;
  // "loop": true unless present and not exactly "true".
  bool loop = true;
  // Frames per second, horizontal and vertical ("fpsv", else the same).
  double fpsH = 0;
  double fpsV = 0;
  std::optional<std::string> sound;
  // A death animation: a walker on it counts as dead.
  bool death = false;
  // Drawing offset added to the walker's tile position.
  kit::Point offset;
  // The element's line in the file.
  int32_t line = 0;
};

// One point of a path: its place and the amounts by which it is moved at
// random each time a path object is made from the definition.
struct PathPointDef {
  kit::Point xy;
  // Only with the attribute "randomize".
  bool randomized = false;
  kit::Point randomize;
};

// One `path` element of the walk paths file, read and checked whole when
// the file loads: every attribute the walkers read, the follow-on path
// ("NEXT" already turned into the id of the element after it) and the
// animation it names, which exists.
struct PathDef {
  std::string id;
  std::optional<std::string> next;
  double speed = 10;
  std::optional<std::string> startEvent;
  std::optional<std::string> endEvent;
  std::optional<std::string> dieEvent;
  std::string animId = "walk";
  std::shared_ptr<const AnimDef> anim;
  bool snap = false;
  bool warp = false;
  double delay = 0;
  double hold = 0;
  std::optional<std::string> sound;
  std::optional<std::string> face;
  std::vector<PathPointDef> points;
  // The element's line in the file.
  int32_t line = 0;
};

}  // namespace data
