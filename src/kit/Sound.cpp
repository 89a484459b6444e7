#include "kit/Sound.h"

#include <cstring>
#include <optional>
#include <stdexcept>

#include "kit/Mixer.h"
#include "kit/SoundChannel.h"
#include "kit/SoundStream.h"

namespace kit {

namespace {

bool startsWith(std::span<const uint8_t> bytes, const char* magic) {
  const size_t n = std::strlen(magic);
  return bytes.size() >= n && std::memcmp(bytes.data(), magic, n) == 0;
}

std::shared_ptr<const SoundData> dataOf(std::vector<float> stereo) {
  auto data = std::make_shared<SoundData>();
  data->samples = std::move(stereo);
  return data;
}

}  // namespace

std::shared_ptr<Sound> Sound::fromBytes(std::span<const uint8_t> bytes) {
  if (startsWith(bytes, "RIFF")) return fromWav(bytes);
  if (startsWith(bytes, "OggS")) return fromOgg(bytes);
  throw std::runtime_error("Unknown sound format: neither WAV nor OGG Vorbis");
}

std::vector<float> SoundData::stereo() const {
  if (pcm.empty()) return samples;
  std::vector<float> out(static_cast<size_t>(frames()) * 2);
  for (size_t i = 0; i < out.size() / 2; ++i) {
    const size_t at = i * static_cast<size_t>(channels);
    out[i * 2] = pcmSample(pcm[at]);
    out[i * 2 + 1] = pcmSample(pcm[channels == 2 ? at + 1 : at]);
  }
  return out;
}

std::shared_ptr<Sound> Sound::fromWav(std::span<const uint8_t> bytes) {
  if (std::optional<Pcm16> pcm = decodeWavPcm16(bytes)) {
    auto data = std::make_shared<SoundData>();
    data->pcm = std::move(pcm->samples);
    data->channels = pcm->channels;
    return std::shared_ptr<Sound>(new Sound(std::shared_ptr<const SoundData>(std::move(data))));
  }
  return std::shared_ptr<Sound>(new Sound(dataOf(decodeWav(bytes))));
}

std::shared_ptr<Sound> Sound::fromOgg(std::span<const uint8_t> bytes) {
  return std::shared_ptr<Sound>(new Sound(dataOf(decodeOgg(bytes))));
}

std::shared_ptr<Sound> Sound::fromSamples(std::vector<float> stereoSamples) {
  if (stereoSamples.size() % 2 != 0) stereoSamples.pop_back();
  return std::shared_ptr<Sound>(new Sound(dataOf(std::move(stereoSamples))));
}

std::shared_ptr<Sound> Sound::streamFromBytes(std::vector<uint8_t> bytes) {
  return std::shared_ptr<Sound>(new Sound(SoundStream::fromBytes(std::move(bytes))));
}

int64_t Sound::frames() const { return stream_ ? stream_->frames() : data_->frames(); }

double Sound::get_length() const { return static_cast<double>(frames()) * 1000.0 / Mixer::kSampleRate; }

std::shared_ptr<SoundChannel> Sound::play(double startTime, int32_t loops,
                                          std::optional<SoundTransform> transform) const {
  return play(*Mixer::shared(), startTime, loops, transform);
}

std::shared_ptr<SoundChannel> Sound::play(Mixer& mixer, double startTime, int32_t loops,
                                          std::optional<SoundTransform> transform) const {
  if (stream_) return mixer.play(stream_, startTime, loops, transform.value_or(SoundTransform()));
  return mixer.play(data_, startTime, loops, transform.value_or(SoundTransform()));
}

}  // namespace kit
