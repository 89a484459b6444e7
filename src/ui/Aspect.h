#pragma once

#include <cstdint>
#include <string>

// The orientation of the canvas. LANDSCAPE is the wide 570 x 320 canvas;
// PORTRAIT carries the tall canvas's width and height divided by their
// greatest common divisor (384 x 512 is PORTRAIT(3, 4)). The kinds keep
// their declaration order.
class Aspect {
 public:
  enum class Kind : int32_t { LANDSCAPE = 0, PORTRAIT = 1 };

  Kind kind = Kind::LANDSCAPE;
  // PORTRAIT only; 0 for LANDSCAPE.
  int32_t widthRatio = 0;
  int32_t heightRatio = 0;

  static Aspect _LANDSCAPE() { return {}; }
  static Aspect _PORTRAIT(int32_t widthRatio, int32_t heightRatio) {
    return {Kind::PORTRAIT, widthRatio, heightRatio};
  }

  int32_t index() const { return static_cast<int32_t>(kind); }
  bool isLandscape() const { return kind == Kind::LANDSCAPE; }
  bool operator==(const Aspect& o) const = default;
  // "LANDSCAPE" or "PORTRAIT(3,4)".
  std::string toString() const {
    if (isLandscape()) return "LANDSCAPE";
    return "PORTRAIT(" + std::to_string(widthRatio) + "," + std::to_string(heightRatio) + ")";
  }
};
