#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>

#include "kit/SoundTransform.h"

namespace kit {

class SoundChannel;
struct SoundData;

// Mixes up to kMaxChannels playing sounds into one stream of interleaved
// stereo float samples at kSampleRate. An audio device pulls the stream with
// mix(), possibly from its own thread; everything else runs on the main
// thread. The state the two threads share (the voices) is small and guarded
// by one mutex that mix() holds only while it adds samples up.
//
// Channels that reach their end keep their slot until the next pump() on the
// main thread, which frees the slot and raises "soundComplete" on the
// channel, so listeners never run on the audio thread.
class Mixer : public std::enable_shared_from_this<Mixer> {
 public:
  static constexpr int32_t kSampleRate = 44100;
  static constexpr int32_t kMaxChannels = 32;

  static std::shared_ptr<Mixer> create();
  // The process's mixer, which Sound::play uses and the backend's audio
  // device pulls from.
  static const std::shared_ptr<Mixer>& shared();

  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;
  ~Mixer();

  // Starts a sound; null when it has no samples or all channels are busy.
  std::shared_ptr<SoundChannel> play(std::shared_ptr<const SoundData> data, double startTime, int32_t loops,
                                     const SoundTransform& transform);

  // Adds every playing channel into out (frames x 2 floats, overwritten),
  // clamped to [-1, 1]. Called by the audio device.
  void mix(float* out, int32_t frames);

  // Frees the slots of channels that ended and raises "soundComplete" on
  // each, in the order they ended. Called once a frame on the main thread.
  void pump();

  // Channels holding a slot (playing, or ended and not yet pumped).
  int32_t activeChannels() const;
  // Frames mixed since creation.
  int64_t framesMixed() const;
  // Stops every channel without events (for tests and shutdown).
  void stopAll();

 private:
  friend class SoundChannel;
  Mixer();

  struct Voice {
    bool used = false;
    bool ended = false;
    uint32_t generation = 0;
    std::shared_ptr<const SoundData> data;
    int64_t frames = 0;
    int64_t startFrame = 0;
    int64_t position = 0;
    int32_t loopsLeft = 0;
    float leftGain = 1.0f;
    float rightGain = 1.0f;
    uint64_t endOrder = 0;
  };

  // Called by SoundChannel on the main thread; each checks that the slot
  // still belongs to the channel (same generation).
  bool channelPosition(int32_t slot, uint32_t generation, int64_t& frame) const;
  void channelSetTransform(int32_t slot, uint32_t generation, const SoundTransform& transform);
  void channelStop(int32_t slot, uint32_t generation);

  mutable std::mutex mutex_;
  std::array<Voice, kMaxChannels> voices_{};
  int64_t framesMixed_ = 0;
  uint32_t nextGeneration_ = 1;
  // Main thread only: the channel object of each slot, to raise its events.
  std::array<std::weak_ptr<SoundChannel>, kMaxChannels> channels_{};
};

}  // namespace kit
