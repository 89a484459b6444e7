#pragma once

#include <cstdint>

// What the core helpers (hit areas, pointer capture) and the model need to
// know of the screen, which the game object (the scale) and the layout (the
// touch flags) own. The owners push their values down here whenever they set
// them; nothing below them reads the owners.
class ScreenSettings {
 public:
  // Window pixels per canvas pixel (Game::kResMult); 2 until the game sets
  // it.
  static int32_t resMult();
  // The device is a touch screen (Layout::touch).
  static bool touch();
  // Hit areas measured with enlargement grow (Layout::wantLargerTouchTargets).
  static bool largerTouchTargets();

  static void setResMult(int32_t resMult);
  static void setTouch(bool touch, bool largerTouchTargets);

  // Scale 2, no touch (for tests).
  static void reset();
};
