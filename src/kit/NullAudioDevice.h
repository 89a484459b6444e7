#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kit/AudioDevice.h"

namespace kit {

// The audio device of headless runs: it mixes exactly as much of the stream
// as virtual time has advanced and throws it away (or keeps it, for tests
// that inspect what would have been heard). Repeatable: the same frames give
// the same samples.
class NullAudioDevice : public AudioDevice {
 public:
  bool open(std::shared_ptr<Mixer> mixer) override;
  void close() override;
  // Mixes the frames that fall within the next `milliseconds` of virtual
  // time (fractions carry over to the next call).
  void advance(double milliseconds) override;

  // Keeps every mixed sample (interleaved stereo) instead of dropping it.
  void setCapture(bool capture) { capture_ = capture; }
  const std::vector<float>& captured() const { return captured_; }
  void clearCaptured() { captured_.clear(); }
  int64_t framesMixed() const { return framesMixed_; }

 private:
  std::shared_ptr<Mixer> mixer_;
  double pendingFrames_ = 0.0;
  int64_t framesMixed_ = 0;
  bool capture_ = false;
  std::vector<float> captured_;
  std::vector<float> scratch_;
};

}  // namespace kit
