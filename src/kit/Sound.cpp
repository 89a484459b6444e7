#include "kit/Sound.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

#include "kit/Mixer.h"
#include "kit/SoundChannel.h"

namespace kit {

namespace {

uint16_t readU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t readU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool startsWith(std::span<const uint8_t> bytes, const char* magic) {
  const size_t n = std::strlen(magic);
  return bytes.size() >= n && std::memcmp(bytes.data(), magic, n) == 0;
}

// Rates outside this range are not audio files anyone writes; they would
// only make the resampled copy absurdly large or empty.
constexpr uint32_t kMinRate = 1000;
constexpr uint32_t kMaxRate = 384000;
// No sound of the game is this long; a longer one is refused before it
// fills the memory (a small file can hold hours of silence).
constexpr uint32_t kMaxSeconds = 600;

// Converts stereo frames at `rate` to the mixer's rate by linear
// interpolation between neighbouring frames.
std::vector<float> resample(std::vector<float> stereo, uint32_t rate) {
  if (rate == static_cast<uint32_t>(Mixer::kSampleRate)) return stereo;
  const int64_t inFrames = static_cast<int64_t>(stereo.size() / 2);
  if (inFrames == 0) return {};
  const double step = static_cast<double>(rate) / Mixer::kSampleRate;
  const auto outFrames = static_cast<int64_t>(std::ceil(static_cast<double>(inFrames) / step));
  std::vector<float> out(static_cast<size_t>(outFrames) * 2);
  for (int64_t i = 0; i < outFrames; ++i) {
    const double src = static_cast<double>(i) * step;
    const auto a = std::min(static_cast<int64_t>(src), inFrames - 1);
    const int64_t b = std::min(a + 1, inFrames - 1);
    const auto t = static_cast<float>(src - static_cast<double>(a));
    for (int c = 0; c < 2; ++c) {
      const float va = stereo[static_cast<size_t>(a * 2 + c)];
      const float vb = stereo[static_cast<size_t>(b * 2 + c)];
      out[static_cast<size_t>(i * 2 + c)] = va + (vb - va) * t;
    }
  }
  return out;
}

struct WavFormat {
  uint16_t code = 0;
  uint16_t channels = 0;
  uint32_t rate = 0;
  uint16_t bits = 0;
};

float wavSample(const uint8_t* p, const WavFormat& f) {
  if (f.code == 3) {
    float v = 0;
    std::memcpy(&v, p, sizeof v);
    return std::isfinite(v) ? v : 0.0f;
  }
  switch (f.bits) {
    case 8:
      return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
    case 16:
      return static_cast<float>(static_cast<int16_t>(readU16(p))) / 32768.0f;
    case 24: {
      const int32_t v =
          static_cast<int32_t>(static_cast<uint32_t>(p[0]) << 8 | static_cast<uint32_t>(p[1]) << 16 |
                               static_cast<uint32_t>(p[2]) << 24) >>
          8;
      return static_cast<float>(v) / 8388608.0f;
    }
    default:
      return static_cast<float>(static_cast<int32_t>(readU32(p))) / 2147483648.0f;
  }
}

// Feeds the Vorbis decoder from bytes in memory.
struct MemoryReader {
  std::span<const uint8_t> bytes;
  size_t position = 0;

  static size_t read(void* out, size_t size, size_t count, void* self) {
    auto* r = static_cast<MemoryReader*>(self);
    if (size == 0) return 0;
    const size_t n = std::min(count, (r->bytes.size() - r->position) / size);
    std::memcpy(out, r->bytes.data() + r->position, n * size);
    r->position += n * size;
    return n;
  }
  static int seek(void* self, ogg_int64_t offset, int whence) {
    auto* r = static_cast<MemoryReader*>(self);
    const auto size = static_cast<ogg_int64_t>(r->bytes.size());
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(r->position);
    if (whence == SEEK_END) base = size;
    if (offset > size - base || base + offset < 0) return -1;
    r->position = static_cast<size_t>(base + offset);
    return 0;
  }
  static long tell(void* self) { return static_cast<long>(static_cast<MemoryReader*>(self)->position); }
};

}  // namespace

std::shared_ptr<Sound> Sound::fromBytes(std::span<const uint8_t> bytes) {
  if (startsWith(bytes, "RIFF")) return fromWav(bytes);
  if (startsWith(bytes, "OggS")) return fromOgg(bytes);
  throw std::runtime_error("Unknown sound format: neither WAV nor OGG Vorbis");
}

std::shared_ptr<Sound> Sound::fromWav(std::span<const uint8_t> bytes) {
  if (bytes.size() < 12 || !startsWith(bytes, "RIFF") || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    throw std::runtime_error("Bad WAV file: no RIFF/WAVE header");
  std::optional<WavFormat> format;
  std::span<const uint8_t> payload;
  bool haveData = false;
  size_t offset = 12;
  while (offset + 8 <= bytes.size()) {
    const uint8_t* head = bytes.data() + offset;
    const uint64_t declared = readU32(head + 4);
    const size_t bodyStart = offset + 8;
    // A chunk that claims more than is there is cut to what is there.
    const size_t size = static_cast<size_t>(std::min<uint64_t>(declared, bytes.size() - bodyStart));
    const auto body = bytes.subspan(bodyStart, size);
    if (std::memcmp(head, "fmt ", 4) == 0) {
      if (size < 16) throw std::runtime_error("Bad WAV file: the fmt chunk is too short");
      WavFormat f;
      f.code = readU16(body.data());
      f.channels = readU16(body.data() + 2);
      f.rate = readU32(body.data() + 4);
      f.bits = readU16(body.data() + 14);
      if (f.code == 0xFFFE && size >= 26) f.code = readU16(body.data() + 24);
      format = f;
    } else if (std::memcmp(head, "data", 4) == 0 && !haveData) {
      payload = body;
      haveData = true;
    }
    const uint64_t next = bodyStart + declared + (declared & 1);
    if (next > bytes.size()) break;
    offset = static_cast<size_t>(next);
  }
  if (!format) throw std::runtime_error("Bad WAV file: no fmt chunk");
  if (!haveData) throw std::runtime_error("Bad WAV file: no data chunk");
  const WavFormat& f = *format;
  const bool pcm = f.code == 1 && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
  const bool floats = f.code == 3 && f.bits == 32;
  if (!pcm && !floats)
    throw std::runtime_error("Unsupported WAV encoding: format " + std::to_string(f.code) + ", " +
                             std::to_string(f.bits) +
                             " bits (PCM 8, 16, 24 or 32 bits or 32-bit float expected)");
  if (f.channels != 1 && f.channels != 2)
    throw std::runtime_error("Unsupported WAV channel count: " + std::to_string(f.channels));
  if (f.rate < kMinRate || f.rate > kMaxRate)
    throw std::runtime_error("Unsupported WAV sample rate: " + std::to_string(f.rate));
  const size_t bytesPerSample = f.bits / 8u;
  const size_t frameBytes = bytesPerSample * f.channels;
  const size_t frames = payload.size() / frameBytes;
  if (frames / f.rate > kMaxSeconds)
    throw std::runtime_error("Unsupported WAV file: longer than " + std::to_string(kMaxSeconds) + " seconds");
  std::vector<float> stereo(frames * 2);
  for (size_t i = 0; i < frames; ++i) {
    const uint8_t* p = payload.data() + i * frameBytes;
    const float left = wavSample(p, f);
    const float right = f.channels == 2 ? wavSample(p + bytesPerSample, f) : left;
    stereo[i * 2] = left;
    stereo[i * 2 + 1] = right;
  }
  auto data = std::make_shared<SoundData>();
  data->samples = resample(std::move(stereo), f.rate);
  return std::shared_ptr<Sound>(new Sound(std::move(data)));
}

std::shared_ptr<Sound> Sound::fromOgg(std::span<const uint8_t> bytes) {
  MemoryReader reader{bytes, 0};
  const ov_callbacks callbacks = {&MemoryReader::read, &MemoryReader::seek, nullptr, &MemoryReader::tell};
  OggVorbis_File file;
  if (ov_open_callbacks(&reader, &file, nullptr, 0, callbacks) != 0)
    throw std::runtime_error("Bad OGG Vorbis file: it cannot be decoded");
  // Closes the decoder on every way out.
  const std::unique_ptr<OggVorbis_File, int (*)(OggVorbis_File*)> closer(&file, &ov_clear);
  const vorbis_info* info = ov_info(&file, -1);
  if (info == nullptr || info->channels < 1) throw std::runtime_error("Bad OGG Vorbis file: no channels");
  const long rate = info->rate;
  if (rate < static_cast<long>(kMinRate) || rate > static_cast<long>(kMaxRate))
    throw std::runtime_error("Unsupported OGG Vorbis sample rate: " + std::to_string(rate));
  const uint64_t maxFrames = static_cast<uint64_t>(rate) * kMaxSeconds;
  std::vector<float> stereo;
  int link = 0;
  while (true) {
    float** pcm = nullptr;
    const long frames = ov_read_float(&file, &pcm, 4096, &link);
    if (frames == OV_HOLE) continue;  // a gap in the data: decoding goes on after it
    if (frames < 0) {
      if (stereo.empty()) throw std::runtime_error("Bad OGG Vorbis file: it cannot be decoded");
      break;  // damaged further on: keep what was decoded
    }
    if (frames == 0) break;
    const vorbis_info* part = ov_info(&file, link);
    if (part == nullptr || part->rate != rate)
      throw std::runtime_error("Unsupported OGG Vorbis file: its parts have different sample rates");
    // Vorbis orders three channels and five or more as left, centre, right.
    const int channels = part->channels;
    const int right = channels == 1 ? 0 : (channels == 2 || channels == 4) ? 1 : 2;
    for (long i = 0; i < frames; ++i) {
      stereo.push_back(std::clamp(pcm[0][i], -1.0f, 1.0f));
      stereo.push_back(std::clamp(pcm[right][i], -1.0f, 1.0f));
    }
    if (stereo.size() / 2 > maxFrames)
      throw std::runtime_error("Unsupported OGG Vorbis file: longer than " + std::to_string(kMaxSeconds) +
                               " seconds");
  }
  auto data = std::make_shared<SoundData>();
  data->samples = resample(std::move(stereo), static_cast<uint32_t>(rate));
  return std::shared_ptr<Sound>(new Sound(std::move(data)));
}

std::shared_ptr<Sound> Sound::fromSamples(std::vector<float> stereoSamples) {
  if (stereoSamples.size() % 2 != 0) stereoSamples.pop_back();
  auto data = std::make_shared<SoundData>();
  data->samples = std::move(stereoSamples);
  return std::shared_ptr<Sound>(new Sound(std::move(data)));
}

double Sound::get_length() const {
  return static_cast<double>(data_->frames()) * 1000.0 / Mixer::kSampleRate;
}

std::shared_ptr<SoundChannel> Sound::play(double startTime, int32_t loops,
                                          std::optional<SoundTransform> transform) const {
  return play(*Mixer::shared(), startTime, loops, transform);
}

std::shared_ptr<SoundChannel> Sound::play(Mixer& mixer, double startTime, int32_t loops,
                                          std::optional<SoundTransform> transform) const {
  return mixer.play(data_, startTime, loops, transform.value_or(SoundTransform()));
}

}  // namespace kit
