#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace kit {

class SoundReader;

// A sound kept as its file's bytes (WAV or OGG Vorbis) and decoded while it
// plays, a little ahead of the mixer: what songs are made of, so that
// starting one costs the same whatever its length and no whole song is held
// as samples. Made once per file and shared, read-only, by every channel
// playing it; each channel reads through a reader of its own.
class SoundStream {
 public:
  // Reads the file's header. Throws std::runtime_error, with the texts of
  // Sound::fromBytes, when the bytes are not a sound it can play.
  static std::shared_ptr<const SoundStream> fromBytes(std::vector<uint8_t> bytes);

  SoundStream(const SoundStream&) = delete;
  SoundStream& operator=(const SoundStream&) = delete;
  ~SoundStream();

  // Length in frames at the mixer's rate.
  int64_t frames() const { return frames_; }
  // A reader at the first frame. Main thread only (decoding is not done on
  // the audio thread).
  std::unique_ptr<SoundReader> open() const;

  struct Format;

 private:
  SoundStream() = default;
  std::shared_ptr<const std::vector<uint8_t>> bytes_;
  std::unique_ptr<Format> format_;
  int64_t frames_ = 0;
};

// Reads a sound's frames in order as interleaved stereo floats in [-1, 1]
// at the mixer's rate, resampling linearly from the file's rate: output
// frame i lies at input position i * rate / Mixer::kSampleRate, between
// the input frames around it (the last one repeats at the end).
class SoundReader {
 public:
  // A reader of a file's frames at `rate` (inFrames of them, as its header
  // says) that resamples them to the mixer's rate.
  SoundReader(uint32_t rate, int64_t inFrames);
  virtual ~SoundReader();
  SoundReader(const SoundReader&) = delete;
  SoundReader& operator=(const SoundReader&) = delete;

  // How many frames at the mixer's rate inFrames at `rate` become.
  static int64_t outputFrames(uint32_t rate, int64_t inFrames);

  // Output frames in all.
  int64_t frames() const { return outFrames_; }
  // Writes up to n frames; fewer only at the end of the sound, or where a
  // damaged file stops decoding early.
  int64_t read(float* out, int64_t n);
  // Continues from output frame `frame`. False when the file cannot go
  // there (it is damaged); reading then gives nothing.
  bool seek(int64_t frame);

 protected:
  // The decoder's side: up to n stereo frames at the file's rate, in
  // order; 0 at the end (or where decoding fails).
  virtual int64_t decode(float* out, int64_t n) = 0;
  // Continues decoding from input frame `frame`.
  virtual bool seekInput(int64_t frame) = 0;

 private:
  bool fill(int64_t upTo);

  uint32_t rate_ = 0;
  int64_t inFrames_ = 0;
  int64_t outFrames_ = 0;
  int64_t next_ = 0;  // the next output frame
  bool failed_ = false;
  // Resampling: input frames [windowStart_, windowStart_ + window_.size() / 2).
  std::vector<float> window_;
  int64_t windowStart_ = 0;
  bool inputEnded_ = false;
};

// Linear resampling of whole stereo frames at `rate` to the mixer's rate,
// through the same arithmetic as SoundReader.
std::vector<float> resampleToMixerRate(std::vector<float> stereo, uint32_t rate);

// Whole decodes to stereo floats at the mixer's rate, for Sound: the
// buffers are sized up front from the file's header. Both throw, with the
// texts of Sound::fromBytes, for bytes they cannot decode and for sounds
// longer than ten minutes.
std::vector<float> decodeWav(std::span<const uint8_t> bytes);
std::vector<float> decodeOgg(std::span<const uint8_t> bytes);

// A WAV's samples as 16 bits, `channels` (1 or 2) to a frame.
struct Pcm16 {
  std::vector<int16_t> samples;
  int32_t channels = 1;
};
// The samples of a WAV of 8- or 16-bit PCM at the mixer's rate, which 16
// bits hold exactly; nothing for any other WAV (decodeWav's floats then).
// Throws as decodeWav does for bytes it cannot decode.
std::optional<Pcm16> decodeWavPcm16(std::span<const uint8_t> bytes);
// The same for a file's first `size` bytes held in `words`: a 16-bit WAV's
// samples are moved to the front of that buffer, which becomes the
// result's, with no second buffer (`words` is then empty).
std::optional<Pcm16> decodeWavPcm16InPlace(std::vector<int16_t>& words, size_t size);

}  // namespace kit
