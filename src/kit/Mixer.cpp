#include "kit/Mixer.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "kit/Sound.h"
#include "kit/SoundChannel.h"

namespace kit {

Mixer::Mixer() = default;
Mixer::~Mixer() = default;

std::shared_ptr<Mixer> Mixer::create() { return std::shared_ptr<Mixer>(new Mixer()); }

const std::shared_ptr<Mixer>& Mixer::shared() {
  static const std::shared_ptr<Mixer> mixer = create();
  return mixer;
}

std::shared_ptr<SoundChannel> Mixer::play(std::shared_ptr<const SoundData> data, double startTime,
                                          int32_t loops, const SoundTransform& transform) {
  if (!data || data->frames() == 0) return nullptr;
  const int64_t frames = data->frames();
  int64_t startFrame = 0;
  if (std::isfinite(startTime) && startTime > 0) {
    const double f = std::floor(startTime * kSampleRate / 1000.0);
    startFrame = f >= static_cast<double>(frames) ? frames : static_cast<int64_t>(f);
  }
  int32_t slot = -1;
  uint32_t generation = 0;
  {
    std::lock_guard lock(mutex_);
    for (int32_t i = 0; i < kMaxChannels; ++i) {
      if (!voices_[static_cast<size_t>(i)].used) {
        slot = i;
        break;
      }
    }
    if (slot < 0) return nullptr;
    generation = nextGeneration_++;
    Voice& v = voices_[static_cast<size_t>(slot)];
    v.used = true;
    v.ended = false;
    v.generation = generation;
    v.data = std::move(data);
    v.frames = frames;
    v.startFrame = startFrame;
    v.position = startFrame;
    // Repeating from the very end would never get anywhere.
    v.loopsLeft = startFrame >= frames ? 0 : std::max<int32_t>(0, loops);
    v.leftGain = static_cast<float>(transform.leftGain());
    v.rightGain = static_cast<float>(transform.rightGain());
    v.endOrder = 0;
  }
  auto channel = std::make_shared<SoundChannel>(weak_from_this(), slot, generation, frames, transform);
  channel->lastFrame_ = startFrame;
  channels_[static_cast<size_t>(slot)] = channel;
  return channel;
}

void Mixer::mix(float* out, int32_t frames) {
  if (frames <= 0) return;
  std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_) {
    if (!v.used || v.ended) continue;
    const float* src = v.data->samples.data();
    int64_t done = 0;
    while (done < frames) {
      const int64_t n = std::min<int64_t>(frames - done, v.frames - v.position);
      float* o = out + done * 2;
      const float* s = src + v.position * 2;
      for (int64_t i = 0; i < n; ++i) {
        o[i * 2] += s[i * 2] * v.leftGain;
        o[i * 2 + 1] += s[i * 2 + 1] * v.rightGain;
      }
      done += n;
      v.position += n;
      if (v.position < v.frames) continue;
      if (v.loopsLeft > 0) {
        v.loopsLeft -= 1;
        v.position = v.startFrame;
      } else {
        v.ended = true;
        // The stream frame at which it ended orders the completion events.
        v.endOrder = static_cast<uint64_t>(framesMixed_ + done);
        break;
      }
    }
  }
  for (int64_t i = 0; i < static_cast<int64_t>(frames) * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
  framesMixed_ += frames;
}

void Mixer::pump() {
  struct Ended {
    uint64_t order;
    int32_t slot;
    int64_t lastFrame;
    std::shared_ptr<SoundChannel> channel;
  };
  std::vector<Ended> ended;
  std::vector<std::shared_ptr<const SoundData>> released;
  {
    std::lock_guard lock(mutex_);
    for (size_t i = 0; i < voices_.size(); ++i) {
      Voice& v = voices_[i];
      if (!v.used || !v.ended) continue;
      ended.push_back({v.endOrder, static_cast<int32_t>(i), v.position, channels_[i].lock()});
      released.push_back(std::move(v.data));
      v = Voice{};
      channels_[i].reset();
    }
  }
  std::sort(ended.begin(), ended.end(), [](const Ended& a, const Ended& b) {
    return a.order != b.order ? a.order < b.order : a.slot < b.slot;
  });
  for (auto& e : ended)
    if (e.channel) e.channel->release(e.lastFrame);
  // Listeners run last, with the mixer unlocked: they may play or stop sounds.
  for (auto& e : ended)
    if (e.channel) e.channel->raiseComplete();
}

int32_t Mixer::activeChannels() const {
  std::lock_guard lock(mutex_);
  return static_cast<int32_t>(
      std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.used; }));
}

int64_t Mixer::framesMixed() const {
  std::lock_guard lock(mutex_);
  return framesMixed_;
}

void Mixer::stopAll() {
  std::vector<std::pair<std::shared_ptr<SoundChannel>, int64_t>> stopped;
  std::vector<std::shared_ptr<const SoundData>> released;
  {
    std::lock_guard lock(mutex_);
    for (size_t i = 0; i < voices_.size(); ++i) {
      Voice& v = voices_[i];
      if (!v.used) continue;
      stopped.emplace_back(channels_[i].lock(), v.position);
      released.push_back(std::move(v.data));
      v = Voice{};
      channels_[i].reset();
    }
  }
  for (auto& [channel, frame] : stopped)
    if (channel) channel->release(frame);
}

bool Mixer::channelPosition(int32_t slot, uint32_t generation, int64_t& frame) const {
  std::lock_guard lock(mutex_);
  const Voice& v = voices_[static_cast<size_t>(slot)];
  if (!v.used || v.generation != generation) return false;
  frame = v.position;
  return true;
}

void Mixer::channelSetTransform(int32_t slot, uint32_t generation, const SoundTransform& transform) {
  std::lock_guard lock(mutex_);
  Voice& v = voices_[static_cast<size_t>(slot)];
  if (!v.used || v.generation != generation) return;
  v.leftGain = static_cast<float>(transform.leftGain());
  v.rightGain = static_cast<float>(transform.rightGain());
}

void Mixer::channelStop(int32_t slot, uint32_t generation) {
  std::shared_ptr<const SoundData> released;
  std::shared_ptr<SoundChannel> channel;
  int64_t frame = 0;
  {
    std::lock_guard lock(mutex_);
    Voice& v = voices_[static_cast<size_t>(slot)];
    if (!v.used || v.generation != generation) return;
    frame = v.position;
    released = std::move(v.data);
    v = Voice{};
    channel = channels_[static_cast<size_t>(slot)].lock();
    channels_[static_cast<size_t>(slot)].reset();
  }
  if (channel) channel->release(frame);
}

}  // namespace kit
