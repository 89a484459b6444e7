#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "kit/SoundTransform.h"

namespace kit {

class Mixer;
class SoundChannel;
class SoundStream;

// Decoded audio, ready for the mixer, at the mixer's rate. Shared read-only
// between the main thread and the mixer. Held in one of two forms:
// interleaved stereo floats in `samples`, or, for a sound of 8- or 16-bit
// samples at the mixer's rate (every sound effect of ours), those samples
// as 16 bits in `pcm`, `channels` to a frame: a quarter of the floats'
// size for a mono sound, half for a stereo one, and the mixer reads from
// them the very floats `samples` would hold.
struct SoundData {
  std::vector<float> samples;
  std::vector<int16_t> pcm;
  int32_t channels = 2;  // of `pcm`: 1 or 2
  int64_t frames() const {
    return pcm.empty() ? static_cast<int64_t>(samples.size() / 2)
                       : static_cast<int64_t>(pcm.size()) / channels;
  }
  // A 16-bit sample as the mixer plays it.
  static float pcmSample(int16_t v) { return static_cast<float>(v) / 32768.0f; }
  // The sound as interleaved stereo floats, whichever form holds it.
  std::vector<float> stereo() const;
};

// A sound loaded from WAV or OGG Vorbis bytes, either decoded once to the
// mixer's fixed format (stereo float at Mixer::kSampleRate), so that playing
// costs nothing but mixing (sound effects), or streamed: kept as the file's
// bytes and decoded a little ahead of playback, so that a song costs a few
// milliseconds to start and little memory whatever its length.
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
  // A streamed sound of WAV or OGG Vorbis bytes: only the header is read
  // now (and throws as fromBytes does); the frames are decoded as it plays.
  static std::shared_ptr<Sound> streamFromBytes(std::vector<uint8_t> bytes);

  // Length in milliseconds.
  double get_length() const;
  int64_t frames() const;
  bool isStreamed() const { return stream_ != nullptr; }
  // The decoded samples; null for a streamed sound.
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
  friend class SoundLoad;
  explicit Sound(std::shared_ptr<const SoundData> data) : data_(std::move(data)) {}
  explicit Sound(std::shared_ptr<const SoundStream> stream) : stream_(std::move(stream)) {}
  std::shared_ptr<const SoundData> data_;
  std::shared_ptr<const SoundStream> stream_;
};

// A sound file read a piece at a time, so that a long effect loads over
// several frames with none of them long. The bytes go into one buffer
// sized from the file's length, each of its pages first touched by the
// piece that fills it, and a 16-bit WAV's samples stay in that buffer
// (moved to its front over the header) instead of being copied into a
// second one.
class SoundLoad {
 public:
  // Opens the file; throws std::runtime_error naming it when it cannot.
  explicit SoundLoad(const std::string& path);
  ~SoundLoad();
  SoundLoad(const SoundLoad&) = delete;
  SoundLoad& operator=(const SoundLoad&) = delete;

  // Reads at most `bytes` more of the file; true once all of it is read.
  // Throws as the constructor does when the file cannot be read.
  bool readPiece(size_t bytes);
  // The sound: reads what is left, then decodes as Sound::fromBytes does
  // (and throws as it does). Once only.
  std::shared_ptr<Sound> finish();
  // Bytes read so far.
  size_t bytesRead() const { return size_; }

 private:
  std::string path_;
  int fd_ = -1;
  size_t expected_ = 0;  // the file's length when opened
  size_t size_ = 0;
  bool ended_ = false;
  std::vector<int16_t> words_;
};

}  // namespace kit
