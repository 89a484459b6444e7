/*
 * Parses and decodes WAV and OGG Vorbis bytes into stereo floats at the mixer's rate, either whole
 * or a block at a time; 8- and 16-bit PCM already at that rate can stay in 16 bits. The whole
 * decoders fill one buffer, while SoundStream checks the header, keeps the bytes and opens readers
 * over them. Where the rates differ, both ways resample through SoundReader, which pulls input
 * frames from a subclass's decode and interpolates between them. A reader's window, output
 * position and decoder position must agree, so seek sets them all together.
 */
#include "kit/SoundStream.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

#include "kit/Mixer.h"

namespace kit {

namespace {

// Put together byte by byte, so neither the alignment of p nor the host's byte order matters:
// 0x34, 0x12 gives 0x1234.
uint16_t readU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t readU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool streamStartsWith(std::span<const uint8_t> bytes, const char* magic) {
  const size_t n = std::strlen(magic);
  return bytes.size() >= n && std::memcmp(bytes.data(), magic, n) == 0;
}

// Rates outside this range are not audio files anyone writes; they would
// only make the resampled sound absurdly long or empty.
constexpr uint32_t kMinRate = 1000;
constexpr uint32_t kMaxRate = 384000;
// No sound of the game decoded whole is this long; a longer one is refused
// before it fills the memory (a small file can hold hours of silence).
constexpr uint32_t kMaxSeconds = 600;
// Frames asked of a decoder at a time.
constexpr int64_t kChunk = 4096;

std::string longerThanText(const char* kind) {
  return std::string("Unsupported ") + kind + " file: longer than " + std::to_string(kMaxSeconds) +
         " seconds";
}

// ---- WAV ---------------------------------------------------------------

struct WavFormat {
  // parseWav lets through 1 (integer PCM) and 3 (float), and swaps the extensible code 0xFFFE for
  // the code it wraps when the chunk is long enough to hold it.
  uint16_t code = 0;
  uint16_t channels = 0;
  uint32_t rate = 0;
  uint16_t bits = 0;
};

// Integer forms divide by the size of their negative extreme, so the lowest value gives exactly -1
// and the highest about 1; for 8 bits, where 128 is silence, 0 gives -1 and 192 gives 0.5. Floats
// pass unclamped, but a NaN or infinity becomes silence.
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
      // The three bytes go into the top of the word, and the arithmetic shift back down copies the
      // sign: FF FF FF becomes -1, not 16777215.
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

// A WAV file's format and where its samples lie in the bytes.
struct WavInfo {
  WavFormat format;
  size_t offset = 0;  // of the data chunk's body
  size_t frames = 0;
  size_t frameBytes = 0;
};

// Walks the chunks after the 12-byte RIFF header, noting the format and the first data chunk in
// whichever order they come, and checks them after the walk. Those checks also keep frameBytes
// from being 0 in the division at the end. A data chunk without a whole frame is accepted and
// gives 0 frames.
WavInfo parseWav(std::span<const uint8_t> bytes) {
  if (bytes.size() < 12 || !streamStartsWith(bytes, "RIFF") || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    throw std::runtime_error("Bad WAV file: no RIFF/WAVE header");
  std::optional<WavFormat> format;
  size_t payloadOffset = 0, payloadSize = 0;
  bool haveData = false;
  size_t offset = 12;
  while (offset + 8 <= bytes.size()) {
    const uint8_t* head = bytes.data() + offset;
    const uint64_t declared = readU32(head + 4);
    const size_t bodyStart = offset + 8;
    // A chunk that claims more than is there is cut to what is there.
    const size_t size = static_cast<size_t>(std::min<uint64_t>(declared, bytes.size() - bodyStart));
    const uint8_t* body = bytes.data() + bodyStart;
    if (std::memcmp(head, "fmt ", 4) == 0) {
      if (size < 16) throw std::runtime_error("Bad WAV file: the fmt chunk is too short");
      WavFormat f;
      f.code = readU16(body);
      f.channels = readU16(body + 2);
      f.rate = readU32(body + 4);
      f.bits = readU16(body + 14);
      // In the extensible form the real code is the first two bytes of the subformat id at byte
      // 24, hence the need for 26 bytes.
      if (f.code == 0xFFFE && size >= 26) f.code = readU16(body + 24);
      format = f;
    } else if (std::memcmp(head, "data", 4) == 0 && !haveData) {
      payloadOffset = bodyStart;
      payloadSize = size;
      haveData = true;
    }
    // Chunk bodies are padded to an even length: one of 5 bytes starting at 20 puts the next
    // header at 26. The sum uses the declared size, in 64 bits, so that a huge claim ends the walk
    // instead of wrapping round.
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
  WavInfo info;
  info.format = f;
  info.offset = payloadOffset;
  info.frameBytes = f.bits / 8u * f.channels;
  // 16-bit stereo makes 4 bytes a frame, so 10 bytes of data are 2 frames and the last 2 bytes are
  // left out.
  info.frames = payloadSize / info.frameBytes;
  return info;
}

// Converts frames [first, first + n) of a WAV file to stereo floats.
void wavFrames(std::span<const uint8_t> bytes, const WavInfo& w, size_t first, size_t n, float* out) {
  const size_t sampleBytes = w.format.bits / 8u;
  // The caller keeps first + n within w.frames; parseWav has already cut the data to the bytes
  // there are, so that bound is enough.
  const uint8_t* p = bytes.data() + w.offset + first * w.frameBytes;
  for (size_t i = 0; i < n; ++i, p += w.frameBytes) {
    const float left = wavSample(p, w.format);
    out[i * 2] = left;
    out[i * 2 + 1] = w.format.channels == 2 ? wavSample(p + sampleBytes, w.format) : left;
  }
}

// ---- OGG Vorbis --------------------------------------------------------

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
    // Comparing with size - base avoids a sum that could overflow for a large offset. A refused
    // seek leaves the position where it was; the exact end is allowed.
    if (offset > size - base || base + offset < 0) return -1;
    r->position = static_cast<size_t>(base + offset);
    return 0;
  }
  static long tell(void* self) { return static_cast<long>(static_cast<MemoryReader*>(self)->position); }
};

const char* const kOggUndecodable = "Bad OGG Vorbis file: it cannot be decoded";
const char* const kOggMixedRates = "Unsupported OGG Vorbis file: its parts have different sample rates";

// An open Vorbis decoder over bytes in memory, closed with it. Opening
// checks the header: one or more channels, a usable rate.
class OggFile {
 public:
  explicit OggFile(std::span<const uint8_t> bytes) : reader_{bytes, 0} {
    // No close callback: the bytes belong to the caller and must outlive this object.
    const ov_callbacks callbacks = {&MemoryReader::read, &MemoryReader::seek, nullptr, &MemoryReader::tell};
    if (ov_open_callbacks(&reader_, &file_, nullptr, 0, callbacks) != 0)
      throw std::runtime_error(kOggUndecodable);
    open_ = true;
    const vorbis_info* info = ov_info(&file_, -1);
    if (info == nullptr || info->channels < 1) throw std::runtime_error("Bad OGG Vorbis file: no channels");
    rate_ = info->rate;
    if (rate_ < static_cast<long>(kMinRate) || rate_ > static_cast<long>(kMaxRate))
      throw std::runtime_error("Unsupported OGG Vorbis sample rate: " + std::to_string(rate_));
  }
  // The decoder keeps the address of reader_, so a copy would read through the original's.
  OggFile(const OggFile&) = delete;
  OggFile& operator=(const OggFile&) = delete;
  ~OggFile() {
    if (open_) ov_clear(&file_);
  }

  long rate() const { return rate_; }
  // Frames in all as the file says, or -1 when it cannot tell.
  int64_t totalFrames() { return ov_pcm_total(&file_, -1); }
  // Whether every part of a chained file has the first part's rate.
  bool oneRate() {
    for (long i = 0, n = ov_streams(&file_); i < n; ++i) {
      const vorbis_info* part = ov_info(&file_, static_cast<int>(i));
      if (part == nullptr || part->rate != rate_) return false;
    }
    return true;
  }
  bool seek(int64_t frame) { return ov_pcm_seek(&file_, frame) == 0; }

  // Up to n frames as clamped stereo; 0 at the end, kFailed where the data
  // cannot be decoded, kMixedRates where a part has another rate.
  static constexpr int64_t kFailed = -1;
  static constexpr int64_t kMixedRates = -2;
  // May give fewer frames than asked, so callers loop. ov_read_float hands out its own buffers,
  // valid until the next call on the file, hence the copy into out.
  int64_t decode(float* out, int64_t n) {
    while (true) {
      float** pcm = nullptr;
      int link = 0;
      const long frames = ov_read_float(&file_, &pcm, static_cast<int>(std::min(n, kChunk)), &link);
      if (frames == OV_HOLE) continue;  // a gap in the data: decoding goes on after it
      if (frames < 0) return kFailed;
      if (frames == 0) return 0;
      const vorbis_info* part = ov_info(&file_, link);
      if (part == nullptr || part->rate != rate_) return kMixedRates;
      // Vorbis orders three channels and five or more as left, centre, right.
      const int channels = part->channels;
      // Mono doubles channel 0; six channels take 0 and 2, passing over the centre at 1. Channels
      // other than the two chosen are dropped.
      const int right = channels == 1 ? 0 : (channels == 2 || channels == 4) ? 1 : 2;
      const float* l = pcm[0];
      const float* r = pcm[right];
      for (long i = 0; i < frames; ++i) {
        out[i * 2] = std::clamp(l[i], -1.0f, 1.0f);
        out[i * 2 + 1] = std::clamp(r[i], -1.0f, 1.0f);
      }
      return frames;
    }
  }

 private:
  MemoryReader reader_;
  OggVorbis_File file_{};
  bool open_ = false;
  long rate_ = 0;
};

// ---- readers -----------------------------------------------------------

// Frames of a picture of stereo samples held in memory.
class VectorReader : public SoundReader {
 public:
  // Keeps a reference, so the vector must outlive the reader.
  VectorReader(const std::vector<float>& stereo, uint32_t rate)
      : SoundReader(rate, static_cast<int64_t>(stereo.size() / 2)), stereo_(stereo) {}

 protected:
  int64_t decode(float* out, int64_t n) override {
    const auto total = static_cast<int64_t>(stereo_.size() / 2);
    n = std::min(n, total - position_);
    if (n <= 0) return 0;
    std::copy_n(stereo_.data() + position_ * 2, n * 2, out);
    position_ += n;
    return n;
  }
  bool seekInput(int64_t frame) override {
    position_ = frame;
    return true;
  }

 private:
  const std::vector<float>& stereo_;
  int64_t position_ = 0;
};

}  // namespace

// ---- SoundReader -------------------------------------------------------

SoundReader::SoundReader(uint32_t rate, int64_t inFrames)
    : rate_(rate), inFrames_(std::max<int64_t>(inFrames, 0)), outFrames_(outputFrames(rate, inFrames)) {}

int64_t SoundReader::outputFrames(uint32_t rate, int64_t inFrames) {
  if (inFrames <= 0) return 0;
  if (rate == static_cast<uint32_t>(Mixer::kSampleRate)) return inFrames;
  const double step = static_cast<double>(rate) / Mixer::kSampleRate;
  return static_cast<int64_t>(std::ceil(static_cast<double>(inFrames) / step));
}

SoundReader::~SoundReader() = default;

// Decodes blocks onto the end of window_ until it holds input frame upTo; false when the input
// ends first. The window covers the input frames from windowStart_ on, and the decoder stands just
// after its last one, which is what lets blocks be appended. A failed decode counts as the end
// until the next seek.
bool SoundReader::fill(int64_t upTo) {
  while (windowStart_ + static_cast<int64_t>(window_.size() / 2) <= upTo) {
    if (inputEnded_) return false;
    const size_t have = window_.size();
    window_.resize(have + static_cast<size_t>(kChunk) * 2);
    const int64_t got = decode(window_.data() + have, kChunk);
    window_.resize(have + static_cast<size_t>(std::max<int64_t>(got, 0)) * 2);
    if (got <= 0) inputEnded_ = true;
  }
  return true;
}

// Gives up to n frames and moves next_ on by the number given, so calls follow on from each other.
// At the mixer's rate it decodes straight into out; otherwise each output frame is a linear blend
// of two neighbouring input frames. After a failed seek it gives 0.
int64_t SoundReader::read(float* out, int64_t n) {
  n = std::min(n, outFrames_ - next_);
  if (failed_ || n <= 0) return 0;
  if (rate_ == static_cast<uint32_t>(Mixer::kSampleRate)) {
    int64_t done = 0;
    while (done < n) {
      const int64_t got = decode(out + done * 2, n - done);
      if (got <= 0) break;
      done += got;
    }
    next_ += done;
    return done;
  }
  const double step = static_cast<double>(rate_) / Mixer::kSampleRate;
  const auto inputAt = [&](int64_t i) {
    return std::min(static_cast<int64_t>(static_cast<double>(i) * step), inFrames_ - 1);
  };
  // Input frames before the first one needed now are let go.
  const int64_t first = inputAt(next_);
  if (first > windowStart_) {
    // When downsampling, first can lie beyond the window. Then only what is there goes: holding
    // frames 100 to 103 with first at 110, windowStart_ becomes 104, the decoder's place, and fill
    // decodes on from there.
    const auto drop = static_cast<size_t>(
        std::min<int64_t>(first - windowStart_, static_cast<int64_t>(window_.size() / 2)));
    window_.erase(window_.begin(), window_.begin() + static_cast<std::ptrdiff_t>(drop * 2));
    windowStart_ += static_cast<int64_t>(drop);
  }
  for (int64_t k = 0; k < n; ++k) {
    const int64_t i = next_ + k;
    const double src = static_cast<double>(i) * step;
    const int64_t a = inputAt(i);
    // At step 0.5 with 3 input frames, output 3 has src 1.5 and falls halfway between frames 1 and
    // 2; output 5 has src 2.5, a and b are both 2, and the last frame is held.
    const int64_t b = std::min(a + 1, inFrames_ - 1);
    if (!fill(b)) {
      next_ += k;
      return k;
    }
    const auto t = static_cast<float>(src - static_cast<double>(a));
    // Taken only after fill, which may move the window's storage.
    const float* va = window_.data() + (a - windowStart_) * 2;
    const float* vb = window_.data() + (b - windowStart_) * 2;
    out[k * 2] = va[0] + (vb[0] - va[0]) * t;
    out[k * 2 + 1] = va[1] + (vb[1] - va[1]) * t;
  }
  next_ += n;
  return n;
}

// Moves to an output frame, cut to the range 0 to outFrames_. The emptied window restarts at the
// input frame that read will need first, found by the same formula: output 3 at step 0.5 restarts
// at input 1. If the input cannot seek, reads give 0 until a later seek succeeds.
bool SoundReader::seek(int64_t frame) {
  next_ = std::clamp<int64_t>(frame, 0, outFrames_);
  window_.clear();
  inputEnded_ = false;
  int64_t input = next_;
  if (rate_ != static_cast<uint32_t>(Mixer::kSampleRate) && inFrames_ > 0) {
    const double step = static_cast<double>(rate_) / Mixer::kSampleRate;
    input = std::min(static_cast<int64_t>(static_cast<double>(next_) * step), inFrames_ - 1);
  }
  windowStart_ = input;
  failed_ = !seekInput(input);
  return !failed_;
}

std::vector<float> resampleToMixerRate(std::vector<float> stereo, uint32_t rate) {
  if (rate == static_cast<uint32_t>(Mixer::kSampleRate)) return stereo;
  VectorReader reader(stereo, rate);
  std::vector<float> out(static_cast<size_t>(reader.frames()) * 2);
  // Trimmed in case the reader stopped short of its announced length.
  out.resize(static_cast<size_t>(reader.read(out.data(), reader.frames())) * 2);
  return out;
}

// ---- whole decodes -----------------------------------------------------

std::vector<float> decodeWav(std::span<const uint8_t> bytes) {
  const WavInfo w = parseWav(bytes);
  // Refused before the float buffer is made, which takes 8 bytes for each frame.
  if (w.frames / w.format.rate > kMaxSeconds) throw std::runtime_error(longerThanText("WAV"));
  std::vector<float> stereo(w.frames * 2);
  wavFrames(bytes, w, 0, w.frames, stereo.data());
  return resampleToMixerRate(std::move(stereo), w.format.rate);
}

// Empty when the WAV is valid but not 8- or 16-bit PCM at the mixer's rate, so that the caller can
// take the float path; throws for bytes parseWav refuses and for a sound that is too long.
std::optional<Pcm16> decodeWavPcm16(std::span<const uint8_t> bytes) {
  const WavInfo w = parseWav(bytes);
  if (w.format.code != 1 || (w.format.bits != 8 && w.format.bits != 16) ||
      w.format.rate != static_cast<uint32_t>(Mixer::kSampleRate))
    return std::nullopt;
  if (w.frames / w.format.rate > kMaxSeconds) throw std::runtime_error(longerThanText("WAV"));
  Pcm16 pcm;
  pcm.channels = w.format.channels;
  pcm.samples.resize(w.frames * w.format.channels);
  const uint8_t* p = bytes.data() + w.offset;
  if (w.format.bits == 16 && std::endian::native == std::endian::little) {
    // A file without a whole frame has no samples, and an empty vector's
    // data() may be null, which memcpy must never be given.
    if (!pcm.samples.empty()) std::memcpy(pcm.samples.data(), p, pcm.samples.size() * sizeof(int16_t));
    return pcm;
  }
  for (int16_t& v : pcm.samples) {
    // Byte 192 becomes 16384, which pcmSample turns into 0.5, just as wavSample does.
    if (w.format.bits == 8) {
      // (p - 128) / 128 as a float is (p - 128) * 256 / 32768.
      v = static_cast<int16_t>((static_cast<int32_t>(*p) - 128) * 256);
      p += 1;
    } else {
      v = static_cast<int16_t>(readU16(p));
      p += 2;
    }
  }
  return pcm;
}

// Turns the file held in the first size bytes of words into samples without a second buffer when
// it is 16-bit PCM at the mixer's rate; 8-bit files go through the copying version. An empty
// result leaves words untouched, which SoundLoad::finish relies on to decode the same bytes again
// as floats.
std::optional<Pcm16> decodeWavPcm16InPlace(std::vector<int16_t>& words, size_t size) {
  if (size > words.size() * sizeof(int16_t))
    throw std::invalid_argument("decodeWavPcm16InPlace: size past the buffer");
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(words.data()), size);
  const WavInfo w = parseWav(bytes);
  if (w.format.code != 1 || w.format.bits != 16 ||
      w.format.rate != static_cast<uint32_t>(Mixer::kSampleRate) ||
      std::endian::native != std::endian::little)
    return decodeWavPcm16(bytes);
  if (w.frames / w.format.rate > kMaxSeconds) throw std::runtime_error(longerThanText("WAV"));
  const size_t samples = w.frames * w.format.channels;
  // The data lies after the header in the same buffer: moved down, it
  // overlaps itself.
  std::memmove(words.data(), bytes.data() + w.offset, samples * sizeof(int16_t));
  // Shrinking keeps the storage, so the samples stay where they were moved; bytes no longer
  // describes the file from the move on.
  words.resize(samples);
  Pcm16 pcm;
  pcm.channels = w.format.channels;
  pcm.samples = std::move(words);
  words.clear();
  return pcm;
}

std::vector<float> decodeOgg(std::span<const uint8_t> bytes) {
  OggFile ogg(bytes);
  const uint64_t maxFrames = static_cast<uint64_t>(ogg.rate()) * kMaxSeconds;
  // Sized up front from the length the file gives; grown only when it
  // holds more than it said.
  const int64_t announced = ogg.totalFrames();
  if (announced > 0 && static_cast<uint64_t>(announced) > maxFrames)
    throw std::runtime_error(longerThanText("OGG Vorbis"));
  std::vector<float> stereo(announced > 0 ? static_cast<size_t>(announced) * 2 : 0);
  size_t have = 0;
  while (true) {
    // Leaves room for at least one frame, so a 0 from decode means the end; a buffer filled
    // exactly grows by one block to find that out.
    if (have * 2 == stereo.size()) stereo.resize(stereo.size() + static_cast<size_t>(kChunk) * 2);
    const auto room = static_cast<int64_t>(stereo.size() / 2 - have);
    const int64_t got = ogg.decode(stereo.data() + have * 2, room);
    if (got == OggFile::kMixedRates) throw std::runtime_error(kOggMixedRates);
    if (got == OggFile::kFailed) {
      if (have == 0) throw std::runtime_error(kOggUndecodable);
      break;  // damaged further on: keep what was decoded
    }
    if (got == 0) break;
    have += static_cast<size_t>(got);
    if (have > maxFrames) throw std::runtime_error(longerThanText("OGG Vorbis"));
  }
  stereo.resize(have * 2);
  return resampleToMixerRate(std::move(stereo), static_cast<uint32_t>(ogg.rate()));
}

// ---- SoundStream -------------------------------------------------------

struct SoundStream::Format {
  bool ogg = false;
  uint32_t rate = 0;
  int64_t inFrames = 0;
  // Filled for WAV only. It holds offsets, not pointers, so it stays right when the bytes are
  // moved.
  WavInfo wav;
};

namespace {

class WavReader : public SoundReader {
 public:
  WavReader(std::shared_ptr<const std::vector<uint8_t>> bytes, const WavInfo& w)
      : SoundReader(w.format.rate, static_cast<int64_t>(w.frames)), bytes_(std::move(bytes)), wav_(w) {}

 protected:
  int64_t decode(float* out, int64_t n) override {
    n = std::min<int64_t>(n, static_cast<int64_t>(wav_.frames) - position_);
    if (n <= 0) return 0;
    wavFrames(*bytes_, wav_, static_cast<size_t>(position_), static_cast<size_t>(n), out);
    position_ += n;
    return n;
  }
  bool seekInput(int64_t frame) override {
    position_ = std::clamp<int64_t>(frame, 0, static_cast<int64_t>(wav_.frames));
    return true;
  }

 private:
  std::shared_ptr<const std::vector<uint8_t>> bytes_;
  WavInfo wav_;
  int64_t position_ = 0;
};

class OggReader : public SoundReader {
 public:
  OggReader(std::shared_ptr<const std::vector<uint8_t>> bytes, uint32_t rate, int64_t inFrames)
      : SoundReader(rate, inFrames), bytes_(std::move(bytes)), ogg_(*bytes_) {}

 protected:
  int64_t decode(float* out, int64_t n) override {
    // A damaged part ends the sound where it starts.
    return std::max<int64_t>(ogg_.decode(out, n), 0);
  }
  bool seekInput(int64_t frame) override { return ogg_.seek(frame); }

 private:
  std::shared_ptr<const std::vector<uint8_t>> bytes_;
  // Declared after bytes_, so that it is built over a live buffer and closed before that buffer is
  // let go.
  OggFile ogg_;
};

}  // namespace

SoundStream::~SoundStream() = default;

// The header is checked here so that an unusable file fails at loading and not during playback.
// The length limit of the whole decoders is not applied, since the frames are never held all at
// once.
std::shared_ptr<const SoundStream> SoundStream::fromBytes(std::vector<uint8_t> bytes) {
  std::shared_ptr<SoundStream> s(new SoundStream());
  s->format_ = std::make_unique<Format>();
  Format& f = *s->format_;
  const std::span<const uint8_t> view(bytes);
  if (streamStartsWith(view, "RIFF")) {
    f.wav = parseWav(view);
    f.rate = f.wav.format.rate;
    f.inFrames = static_cast<int64_t>(f.wav.frames);
  } else if (streamStartsWith(view, "OggS")) {
    OggFile ogg(view);
    // A reader resamples with one rate, so a part with another rate would end the sound there.
    if (!ogg.oneRate()) throw std::runtime_error(kOggMixedRates);
    f.ogg = true;
    f.rate = static_cast<uint32_t>(ogg.rate());
    f.inFrames = ogg.totalFrames();
    if (f.inFrames < 0) throw std::runtime_error(kOggUndecodable);
  } else {
    throw std::runtime_error("Unknown sound format: neither WAV nor OGG Vorbis");
  }
  // Moved only now, after the last use of view and after the decoder opened over it has closed.
  s->bytes_ = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
  s->frames_ = SoundReader::outputFrames(f.rate, f.inFrames);
  return s;
}

// Each call gives an independent reader with its own position. It shares ownership of bytes_, so
// it may outlive the stream. For OGG the header is read again, which can throw.
std::unique_ptr<SoundReader> SoundStream::open() const {
  const Format& f = *format_;
  if (f.ogg) return std::make_unique<OggReader>(bytes_, f.rate, f.inFrames);
  return std::make_unique<WavReader>(bytes_, f.wav);
}

}  // namespace kit
