/*
 * Turns WAV or OGG Vorbis bytes, or a file read in pieces, into a Sound and hands it to a mixer to
 * play. A Sound holds either decoded data or a stream, and its length and playback follow
 * whichever pointer is set. Decoded sounds keep 16-bit samples when the WAV decoder offers them
 * and stereo floats otherwise. SoundLoad gathers a file into one buffer through repeated readPiece
 * calls; finish, callable once, reads the rest, closes the file and decodes that buffer, in place
 * where it can.
 */
#include "kit/Sound.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

#include "kit/Mixer.h"
#include "kit/SoundChannel.h"
#include "kit/SoundStream.h"

namespace kit {

namespace {

bool startsWith(std::span<const uint8_t> bytes, const char* magic) {
  const size_t n = std::strlen(magic);
  return bytes.size() >= n && std::memcmp(bytes.data(), magic, n) == 0;
}

// Leaving pcm empty is what makes SoundData::frames and stereo read samples instead.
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
    // A mono sample goes to both sides: pcm {16384, -32768} with one channel gives 0.5, 0.5, -1,
    // -1.
    out[i * 2 + 1] = pcmSample(pcm[channels == 2 ? at + 1 : at]);
  }
  return out;
}

namespace {

std::shared_ptr<const SoundData> pcmData(Pcm16 pcm) {
  auto data = std::make_shared<SoundData>();
  data->pcm = std::move(pcm.samples);
  data->channels = pcm.channels;
  return data;
}

std::runtime_error unreadable(const std::string& path, int error) {
  return std::runtime_error("Could not read " + path + ": " + std::strerror(error));
}

}  // namespace

std::shared_ptr<Sound> Sound::fromWav(std::span<const uint8_t> bytes) {
  // An empty optional means a valid WAV of another encoding or rate, which then goes through
  // floats; malformed bytes already throw from this first call.
  if (std::optional<Pcm16> pcm = decodeWavPcm16(bytes))
    return std::shared_ptr<Sound>(new Sound(pcmData(std::move(*pcm))));
  return std::shared_ptr<Sound>(new Sound(dataOf(decodeWav(bytes))));
}

std::shared_ptr<Sound> Sound::fromOgg(std::span<const uint8_t> bytes) {
  return std::shared_ptr<Sound>(new Sound(dataOf(decodeOgg(bytes))));
}

std::shared_ptr<Sound> Sound::fromSamples(std::vector<float> stereoSamples) {
  // A last left sample without its right one is dropped, as the data must hold whole frames.
  if (stereoSamples.size() % 2 != 0) stereoSamples.pop_back();
  return std::shared_ptr<Sound>(new Sound(dataOf(std::move(stereoSamples))));
}

std::shared_ptr<Sound> Sound::streamFromBytes(std::vector<uint8_t> bytes) {
  return std::shared_ptr<Sound>(new Sound(SoundStream::fromBytes(std::move(bytes))));
}

// ---- loading a piece at a time ------------------------------------------

SoundLoad::SoundLoad(const std::string& path) : path_(path) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) throw unreadable(path, errno);
  struct stat st {};
  // Opening a directory for reading succeeds, so it is turned away here. The error is kept before
  // close, which may change errno, and the descriptor is closed by hand because a constructor that
  // throws gets no destructor call.
  if (fstat(fd_, &st) != 0 || S_ISDIR(st.st_mode)) {
    const int error = S_ISDIR(st.st_mode) ? EISDIR : errno;
    ::close(fd_);
    fd_ = -1;
    throw unreadable(path, error);
  }
  // The length is a hint (a file may change while it is read): reserved
  // now, filled as the pieces come.
  expected_ = st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
  // Rounded up to whole words: 5 bytes need 3.
  words_.reserve((expected_ + 1) / 2);
}

SoundLoad::~SoundLoad() {
  if (fd_ >= 0) ::close(fd_);
}

bool SoundLoad::readPiece(size_t bytes) {
  if (ended_) return true;
  if (fd_ < 0) throw std::logic_error("SoundLoad: read after finish: " + path_);
  // Up to the expected length, then whatever a longer file holds.
  const size_t want = size_ < expected_ ? std::min(bytes, expected_ - size_) : std::max<size_t>(bytes, 1);
  // Room for the whole request, cut back at the end to what came. The out pointer is taken after
  // this, since growing may move the buffer.
  words_.resize((size_ + want + 1) / 2);
  auto* out = reinterpret_cast<uint8_t*>(words_.data());
  size_t got = 0;
  while (got < want) {
    const ssize_t n = ::read(fd_, out + size_ + got, want - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw unreadable(path_, errno);
    }
    if (n == 0) {
      ended_ = true;
      break;
    }
    got += static_cast<size_t>(n);
  }
  size_ += got;
  // The expected length read: a look for more ends the file now rather than
  // a frame later.
  if (!ended_ && size_ == expected_) {
    uint8_t probe = 0;
    ssize_t n;
    do {
      n = ::read(fd_, &probe, 1);
    } while (n < 0 && errno == EINTR);
    if (n < 0) throw unreadable(path_, errno);
    if (n == 0) {
      ended_ = true;
    } else {
      // The probed byte belongs to the file and is now consumed, so it is kept: with size_ at 6
      // the buffer grows to 4 words and the byte lands at index 6.
      words_.resize(size_ / 2 + 1);
      reinterpret_cast<uint8_t*>(words_.data())[size_] = probe;
      ++size_;
    }
  }
  words_.resize((size_ + 1) / 2);
  return ended_;
}

std::shared_ptr<Sound> SoundLoad::finish() {
  if (fd_ < 0) throw std::logic_error("SoundLoad: finished twice: " + path_);
  while (!readPiece(size_t{1} << 20)) {
  }
  ::close(fd_);
  fd_ = -1;
  std::vector<int16_t> words = std::move(words_);
  // Uses size_ and not the words' byte count, which is one more for a file of odd length.
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(words.data()), size_);
  if (startsWith(bytes, "RIFF")) {
    // An empty result leaves words as it was, so bytes still shows the whole file to decodeWav
    // below; a successful one may have taken the buffer over.
    if (std::optional<Pcm16> pcm = decodeWavPcm16InPlace(words, size_))
      return std::shared_ptr<Sound>(new Sound(pcmData(std::move(*pcm))));
    return std::shared_ptr<Sound>(new Sound(dataOf(decodeWav(bytes))));
  }
  return Sound::fromBytes(bytes);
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
