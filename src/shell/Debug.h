#pragma once

// Developer switches of the game shell. Nothing in the game sets them; a
// developer or a test does.
class Debug {
 public:
  // While true, no sound effect or song starts.
  static inline bool mute = false;
};
