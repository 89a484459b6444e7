// Sound files from outside: WAV and OGG Vorbis bytes must decode or be
// refused with an error, never crash or run away.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>

#include "kit/Sound.h"

namespace {

// A WAV shows every shape of its header and chunks in a few hundred bytes,
// and its samples are resampled to the mixer's rate: 44 output frames for
// each byte at the lowest rate the reader takes, so long ones only take
// time. An OGG Vorbis stream needs its setup headers, some kilobytes, and
// keeps any length.
constexpr size_t kMaxWavSize = 512;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxWavSize && std::memcmp(data, "RIFF", 4) == 0) return 0;
  try {
    const auto sound = kit::Sound::fromBytes(std::span<const uint8_t>(data, size));
    (void)sound->get_length();
  } catch (const std::runtime_error&) {
  }
  return 0;
}
