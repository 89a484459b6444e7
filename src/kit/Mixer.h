#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "kit/SoundTransform.h"

namespace kit {

class SoundChannel;
class SoundStream;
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
//
// A streamed sound (a song) is decoded on the main thread, never on the
// audio thread: its channel keeps a buffer of the next kStreamAhead frames,
// begun when it starts and topped up by every pump(). A main thread that
// stalls longer than that makes the song pause where it is (silence, the
// position standing still) until the buffer is filled again.
class Mixer : public std::enable_shared_from_this<Mixer> {
 public:
  static constexpr int32_t kSampleRate = 44100;
  static constexpr int32_t kMaxChannels = 32;
  // Frames a streamed channel keeps decoded ahead of what is heard, and
  // those decoded when it starts (the next pump fills the rest).
  static constexpr int32_t kStreamAhead = kSampleRate / 2;
  static constexpr int32_t kStreamStart = kSampleRate / 8;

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
  // Starts a streamed sound, decoding its first kStreamStart frames now;
  // null as above, or when the sound cannot be read.
  std::shared_ptr<SoundChannel> play(std::shared_ptr<const SoundStream> stream, double startTime,
                                     int32_t loops, const SoundTransform& transform);

  // Adds every playing channel into out (frames x 2 floats, overwritten),
  // clamped to [-1, 1]. Called by the audio device. With out null the
  // channels move on by `frames` as they would (loops, ends and their
  // order alike) and no sample is added: a device that plays nothing.
  void mix(float* out, int32_t frames);

  // Frees the slots of channels that ended and raises "soundComplete" on
  // each, in the order they ended; tops up the buffers of streamed
  // channels. Called once a frame on the main thread.
  void pump();
  // Decodes ahead for every streamed channel until its buffer is full.
  // Main thread only: pump() calls it, and so does a device that mixes on
  // the main thread before it mixes more than a frame's worth.
  void feedStreams();

  // Channels holding a slot (playing, or ended and not yet pumped).
  int32_t activeChannels() const;
  // Frames mixed since creation.
  int64_t framesMixed() const;
  // Stops every channel without events (for tests and shutdown).
  void stopAll();

 private:
  friend class SoundChannel;
  Mixer();

  // The decoder of a streamed channel and its buffer (see Mixer.cpp).
  struct Feed;

  struct Voice {
    bool used = false;
    bool ended = false;
    uint32_t generation = 0;
    std::shared_ptr<const SoundData> data;
    std::shared_ptr<Feed> feed;  // set for a streamed sound, instead of data
    int64_t frames = 0;
    int64_t startFrame = 0;
    int64_t position = 0;
    int32_t loopsLeft = 0;
    float leftGain = 1.0f;
    float rightGain = 1.0f;
    uint64_t endOrder = 0;
  };

  // Puts a prepared voice into a free slot; null when none is free.
  std::shared_ptr<SoundChannel> start(Voice voice, const SoundTransform& transform);

  // Called by SoundChannel on the main thread; each checks that the slot
  // still belongs to the channel (same generation).
  bool channelPosition(int32_t slot, uint32_t generation, int64_t& frame) const;
  void channelSetTransform(int32_t slot, uint32_t generation, const SoundTransform& transform);
  void channelStop(int32_t slot, uint32_t generation);

  mutable std::mutex mutex_;
  std::array<Voice, kMaxChannels> voices_{};
  int64_t framesMixed_ = 0;
  uint32_t nextGeneration_ = 1;
  // Main thread only: the channel object of each slot, to raise its events,
  // and room to decode into.
  std::array<std::weak_ptr<SoundChannel>, kMaxChannels> channels_{};
  std::vector<float> decoded_;
};

}  // namespace kit
