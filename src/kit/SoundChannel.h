#pragma once

#include <cstdint>
#include <memory>

#include "kit/EventDispatcher.h"
#include "kit/SoundTransform.h"

namespace kit {

class Mixer;

// One playing sound, as Sound::play gives it. The sound plays on whether or
// not the channel object is kept. When it has played to its end (all loops
// included) the channel raises "soundComplete" during the mixer's pump on the
// main thread; a channel that was stopped raises nothing.
class SoundChannel : public EventDispatcher {
 public:
  SoundChannel(std::weak_ptr<Mixer> mixer, int32_t slot, uint32_t generation, int64_t frames,
               const SoundTransform& transform);

  // Milliseconds into the sound (within the current loop); after the end or
  // a stop, where it was then.
  double get_position() const;
  const SoundTransform& get_soundTransform() const { return transform_; }
  void set_soundTransform(const SoundTransform& transform);
  // Stops at once and frees the slot; no "soundComplete" follows.
  void stop();
  // True until the sound ended or was stopped.
  bool isPlaying() const;

 private:
  friend class Mixer;
  // Called by the mixer when the slot is given up.
  void release(int64_t lastFrame);
  // Called by the mixer's pump when the sound has played to its end.
  void raiseComplete();

  std::weak_ptr<Mixer> mixer_;
  int32_t slot_ = -1;
  uint32_t generation_ = 0;
  int64_t frames_ = 0;
  int64_t lastFrame_ = 0;
  bool released_ = false;
  SoundTransform transform_;
};

}  // namespace kit
