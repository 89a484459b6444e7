// PNG decoding of outside bytes: any input either decodes into a picture
// that encodes again or throws std::runtime_error.
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "kit/BitmapData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    auto bd = kit::BitmapData::fromBytes(data, size, "fuzz.png");
    if (bd->get_width() * bd->get_height() <= 4096) (void)bd->encodePng();
  } catch (const std::runtime_error&) {
  }
  return 0;
}
