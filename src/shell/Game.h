#pragma once

#include <cstdint>

// The game object. For now only the canvas scale that the display helpers
// read.
class Game {
 public:
  // The whole-number factor by which the 570 x 320 canvas is scaled to the
  // window's pixels; set again whenever the game sizes the window's picture.
  static int32_t kResMult;

  // Back to 2 (for tests).
  static void reset();
};
