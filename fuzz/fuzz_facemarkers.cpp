// Fuzzes the check of a face marker sheet (the anchor pixels of each cell
// of a face sheet): any sheet passes or fails with std::runtime_error. The
// first two bytes give the sheet's size, a whole sheet of four cells or one
// whose cells run past its edge; every three bytes after them
// set one pixel: its place (the first two bytes and the high bits of the
// third) and, in the third's low bit, whether it is an anchor or some other
// colour.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <utility>

#include "Guarded.h"
#include "data/FaceSpec.h"
#include "entrants/face/Piece.h"
#include "kit/BitmapData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A sheet has seven anchors a cell; a few hundred pixels say all there is.
  if (size < 2 || size > 2 + 3 * 256) return 0;
  // A whole sheet, or one cut short in either direction by a half, a
  // quarter or three quarters of a cell's width or height; each size's
  // sheet is made once and cleared for every input.
  const int32_t width = 2 * face::Spec::kSizeInSheetX - (data[0] % 4) * face::Spec::kSizeInSheetX / 4;
  const int32_t height = 2 * face::Spec::kSizeInSheetY - (data[1] % 4) * face::Spec::kSizeInSheetY / 4;
  static std::map<std::pair<int32_t, int32_t>, std::unique_ptr<kit::BitmapData>> sheets;
  std::unique_ptr<kit::BitmapData>& sheet = sheets[{width, height}];
  if (!sheet) sheet = std::make_unique<kit::BitmapData>(width, height, true, 0);
  kit::BitmapData& markers = *sheet;
  uint32_t* pixels = markers.pixels();
  std::memset(pixels, 0, static_cast<size_t>(width) * static_cast<size_t>(height) * sizeof(uint32_t));
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  for (size_t i = 2; i + 3 <= size; i += 3) {
    const size_t place = static_cast<size_t>(data[i]) | static_cast<size_t>(data[i + 1]) << 8 |
                         static_cast<size_t>(data[i + 2] >> 1) << 16;
    pixels[place % count] = (data[i + 2] & 1) != 0 ? face::Piece::kMarkKey : 0xFF000000u | data[i + 2];
  }
  markers.markChanged();
  guarded([&] { face::Piece::checkMarkerSheet(markers, "fuzz.png"); });
  return 0;
}
