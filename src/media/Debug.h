#pragma once

// Developer switches that the game reads. Nothing in the game sets them; a
// developer or a test does.
class Debug {
 public:
  // While true, no sound effect or song starts.
  static inline bool mute = false;
  // While true, screen changes take a fraction of a second and the game
  // starts on the day screen instead of the title.
  static inline bool skipSlowStuff = false;

  // Every switch back off.
  static void reset() {
    mute = false;
    skipSlowStuff = false;
  }
};
