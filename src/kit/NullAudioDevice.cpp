#include "kit/NullAudioDevice.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "kit/Mixer.h"

namespace kit {

bool NullAudioDevice::open(std::shared_ptr<Mixer> mixer) {
  mixer_ = std::move(mixer);
  pendingFrames_ = 0.0;
  return mixer_ != nullptr;
}

void NullAudioDevice::close() { mixer_.reset(); }

void NullAudioDevice::advance(double milliseconds) {
  if (!mixer_ || !(milliseconds > 0) || !std::isfinite(milliseconds)) return;
  pendingFrames_ += milliseconds * Mixer::kSampleRate / 1000.0;
  // A tiny allowance keeps 1000/60 ms steps from losing a frame to rounding.
  const auto frames = static_cast<int64_t>(std::floor(pendingFrames_ + 1e-9));
  pendingFrames_ -= static_cast<double>(frames);
  constexpr int64_t kBlock = 4096;
  if (capture_) scratch_.resize(static_cast<size_t>(kBlock) * 2);
  for (int64_t done = 0; done < frames; done += kBlock) {
    const auto n = static_cast<int32_t>(std::min(kBlock, frames - done));
    // On the main thread, so streamed sounds are decoded ahead here and
    // never run dry however long the step.
    mixer_->feedStreams();
    // Uncaptured, nothing listens: the channels only move on.
    mixer_->mix(capture_ ? scratch_.data() : nullptr, n);
    if (capture_) captured_.insert(captured_.end(), scratch_.begin(), scratch_.begin() + n * 2);
  }
  framesMixed_ += frames;
}

}  // namespace kit
