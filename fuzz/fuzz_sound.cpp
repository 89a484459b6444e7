// Sound files from outside: WAV and OGG Vorbis bytes must decode or be
// refused with an error, never crash or run away.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

#include "kit/Sound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const auto sound = kit::Sound::fromBytes(std::span<const uint8_t>(data, size));
    (void)sound->get_length();
  } catch (const std::runtime_error&) {
  }
  return 0;
}
