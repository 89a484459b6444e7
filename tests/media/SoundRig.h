#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/Mixer.h"
#include "kit/NullAudioDevice.h"
#include "support/TempFolder.h"

// The sound side of a headless run for tests: a hand-stepped virtual timer,
// the null audio device on the process mixer, a temporary program folder for
// sound files, and a frame step that runs time, mixing, the mixer's pump and
// the sound effects' frame in the game's order.
class SoundRig {
 public:
  SoundRig();
  ~SoundRig();

  // Writes a mono 16-bit WAV at the mixer's rate, every sample `level`, of
  // `ms` milliseconds, at the asset path (e.g. "assets/sound/a.wav").
  void writeLevelWav(const std::string& assetPath, double level, int32_t ms);
  void writeBytes(const std::string& assetPath, const std::vector<uint8_t>& bytes);

  // One frame of `ms` milliseconds: virtual time and the audio move on, the
  // mixer raises its completions, then Speaker's frame step (when asked).
  void frame(int32_t ms, bool speaker = true);
  // The first left sample mixed in the last frame.
  float lastLeft() const;

  int32_t now = 5000;
  TempFolder folder;
  std::filesystem::path root{folder.path()};
  kit::NullAudioDevice device;
};
