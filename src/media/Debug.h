#pragma once

// Developer switches that the media players read. Nothing in the game sets
// them; a developer or a test does.
class Debug {
 public:
  // While true, no sound effect or song starts.
  static inline bool mute = false;

  // Every switch back off.
  static void reset() { mute = false; }
};
