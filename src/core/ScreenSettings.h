#pragma once

#include <cstdint>

// What the game knows of the screen, in one place below everything that
// reads it: the scale, set by the game object whenever it sizes the
// canvas, and the touch flags, set by the layout. The core helpers (hit
// areas, pointer capture), the model and the shell all read them here.
class ScreenSettings {
 public:
  // Window pixels per canvas pixel; 2 until the game sets it.
  static int32_t resMult();
  // The device is a touch screen: a pointer release is reported with the
  // last pointer event seen for that pointer.
  static bool touch();
  // Hit areas measured with enlargement grow by 6 canvas pixels a side.
  static bool largerTouchTargets();

  static void setResMult(int32_t resMult);
  static void setTouch(bool touch, bool largerTouchTargets);

  // Scale 2, no touch (for tests).
  static void reset();
};
