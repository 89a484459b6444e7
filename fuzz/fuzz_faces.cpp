// Fuzzes the face recipe text, the faces file and the marker-sheet check.
// The input is a recipe, a line break, then the faces file; its bytes also
// make a marker sheet. Only the readers' own errors (std::runtime_error)
// may come out, and a recipe without negative numbers must read back as it
// writes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Guarded.h"
#include "core/Random.h"
#include "data/Faces.h"
#include "entrants/face/Piece.h"
#include "entrants/face/Spec.h"
#include "kit/BitmapData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Random::seed(size);
  const size_t line = text.find('\n');
  const std::string recipe(text.substr(0, line));
  const std::string file(line == std::string_view::npos ? "" : text.substr(line + 1));

  const face::Spec spec = face::Spec::fromString(recipe);
  const bool negative = spec.shoulders < 0 || spec.head < 0 || spec.eyes < 0 || spec.noseMouth < 0 ||
                        spec.palette < 0 || spec.flip < 0;
  if (!negative && face::Spec::fromString(spec.toString()) != spec) std::abort();
  (void)spec.getInvalid();

  guarded([&] {
    data::Faces::loadText(file, "Faces.xml");
    (void)data::Faces::getMetadata(spec);
  });
  data::Faces::reset();

  // The bytes as marker pixels, spread over a whole sheet.
  if (size >= 4) {
    kit::BitmapData markers(300, 240, true, 0);
    uint32_t* pixels = markers.pixels();
    for (size_t i = 0; i < 300 * 240; ++i) {
      const size_t at = (i * 4) % (size - size % 4);
      const uint32_t word = static_cast<uint32_t>(data[at]) | static_cast<uint32_t>(data[at + 1]) << 8 |
                            static_cast<uint32_t>(data[at + 2]) << 16 |
                            static_cast<uint32_t>(data[at + 3]) << 24;
      // Mostly empty, so that anchors are few enough to matter.
      pixels[i] = (i * 2654435761u >> 7) % 97 == 0 ? (word | 0xFFFFFFF0u) : 0;
    }
    markers.markChanged();
    guarded([&] { face::Piece::checkMarkerSheet(markers, "fuzz.png"); });
  }
  return 0;
}
