/*
 * A handle on one playing sound: it asks the mixer through a weak pointer, by slot and generation,
 * until release is called, and from then on answers from its own last frame and leaves the mixer
 * alone.
 */
#include "kit/SoundChannel.h"

#include <utility>

#include "kit/Mixer.h"

namespace kit {

SoundChannel::SoundChannel(std::weak_ptr<Mixer> mixer, int32_t slot, uint32_t generation, int64_t frames,
                           const SoundTransform& transform)
    : mixer_(std::move(mixer)),
      slot_(slot),
      generation_(generation),
      frames_(frames),
      transform_(transform) {}

double SoundChannel::get_position() const {
  int64_t frame = lastFrame_;
  if (!released_) {
    if (auto mixer = mixer_.lock()) mixer->channelPosition(slot_, generation_, frame);
  }
  return static_cast<double>(frame) * 1000.0 / Mixer::kSampleRate;
}

void SoundChannel::set_soundTransform(const SoundTransform& transform) {
  // Kept here too, so the getter still answers after release.
  transform_ = transform;
  if (released_) return;
  if (auto mixer = mixer_.lock()) mixer->channelSetTransform(slot_, generation_, transform);
}

void SoundChannel::stop() {
  if (released_) return;
  if (auto mixer = mixer_.lock()) {
    mixer->channelStop(slot_, generation_);
  } else {
    // With the mixer gone there is nobody left to call release, so the channel marks itself.
    released_ = true;
  }
}

bool SoundChannel::isPlaying() const {
  if (released_) return false;
  int64_t frame = 0;
  auto mixer = mixer_.lock();
  return mixer && mixer->channelPosition(slot_, generation_, frame);
}

void SoundChannel::release(int64_t lastFrame) {
  released_ = true;
  lastFrame_ = lastFrame;
}

void SoundChannel::raiseComplete() {
  Event event(Event::SOUND_COMPLETE);
  dispatchEvent(event);
}

}  // namespace kit
