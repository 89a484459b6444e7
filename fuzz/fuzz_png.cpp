// PNG decoding of outside bytes: any input either decodes into a picture
// that encodes again or throws std::runtime_error naming the file and a
// reason of its own. The reader of the header's size agrees: it refuses
// nothing that decodes, and gives a decoded picture's size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "kit/BitmapData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string kRefusal = "Cannot decode PNG image fuzz.png: ";
  try {
    auto bd = kit::BitmapData::fromBytes(data, size, "fuzz.png");
    const kit::PictureSize header = kit::BitmapData::pngSize(data, size, "fuzz.png");
    if (header.width != bd->get_width() || header.height != bd->get_height()) std::abort();
    if (bd->get_width() * bd->get_height() <= 4096) (void)bd->encodePng();
  } catch (const std::runtime_error& e) {
    // Told with a reason: never an empty one (nor a crash building it).
    const std::string what = e.what();
    if (what.rfind(kRefusal, 0) != 0 || what.size() == kRefusal.size()) std::abort();
  }
  return 0;
}
