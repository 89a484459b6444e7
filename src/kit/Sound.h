#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "kit/SoundTransform.h"

namespace kit {

class Mixer;
class SoundChannel;

// Decoded audio, ready for the mixer: interleaved stereo float samples at
// the mixer's rate. Shared read-only between the main thread and the mixer.
struct SoundData {
  std::vector<float> samples;
  int64_t frames() const { return static_cast<int64_t>(samples.size() / 2); }
};

// A sound loaded from WAV or OGG Vorbis bytes. Decoding converts it once to
// the mixer's fixed format (stereo float at Mixer::kSampleRate), so playing
// costs nothing but mixing.
class Sound {
 public:
  // Decodes a WAV (PCM, 8 or 16 bits, mono or stereo, any common rate) or
  // an OGG Vorbis file, told apart by their first bytes. Throws
  // std::runtime_error saying what is wrong with the bytes.
  static std::shared_ptr<Sound> fromBytes(std::span<const uint8_t> bytes);
  static std::shared_ptr<Sound> fromWav(std::span<const uint8_t> bytes);
  static std::shared_ptr<Sound> fromOgg(std::span<const uint8_t> bytes);
  // A sound made of given interleaved stereo samples at the mixer's rate.
  static std::shared_ptr<Sound> fromSamples(std::vector<float> stereoSamples);

  // Length in milliseconds.
  double get_length() const;
  int64_t frames() const { return data_->frames(); }
  const std::shared_ptr<const SoundData>& data() const { return data_; }

  // Starts playing on the process mixer from startTime (ms), repeating the
  // sound loops more times after the first, each time from startTime.
  // Nothing (null) when the sound is empty or every channel is busy.
  std::shared_ptr<SoundChannel> play(double startTime = 0, int32_t loops = 0,
                                     std::optional<SoundTransform> transform = std::nullopt) const;
  // The same on a given mixer.
  std::shared_ptr<SoundChannel> play(Mixer& mixer, double startTime = 0, int32_t loops = 0,
                                     std::optional<SoundTransform> transform = std::nullopt) const;

 private:
  explicit Sound(std::shared_ptr<const SoundData> data) : data_(std::move(data)) {}
  std::shared_ptr<const SoundData> data_;
};

}  // namespace kit
