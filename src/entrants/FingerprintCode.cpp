/*
 * Makes, compares, stores and paints a code of five pattern numbers. New codes and the grain of
 * each painting both draw from the general random source, so painting moves that source on
 * although the code itself stays unchanged.
 */
#include "entrants/FingerprintCode.h"

#include "core/Num.h"
#include "core/Random.h"
#include "kit/BitmapData.h"
#include "media/Art.h"

namespace booth {

FingerprintCode::FingerprintCode() { randomize(); }

// Leaves the fingers at zero without drawing; fromString uses it so that reading a text does not
// disturb the random source.
FingerprintCode::FingerprintCode(bool) {}

int32_t FingerprintCode::makeRandomSingle() { return Num::truncToInt(Random::next() * 10); }

// Redraws just the later finger of each pair until it differs. The first finger is tied to none
// and may equal any other.
void FingerprintCode::randomize() {
  for (int32_t& finger : fingers) finger = makeRandomSingle();
  while (fingers[1] == fingers[2]) fingers[2] = makeRandomSingle();
  while (fingers[3] == fingers[4]) fingers[4] = makeRandomSingle();
}

bool FingerprintCode::isEqual(const FingerprintCode& other) const { return fingers == other.fingers; }

std::string FingerprintCode::toString() const {
  std::string out;
  for (int32_t finger : fingers) out += finger < 0 ? std::string("-") : Num::formatInt(finger);
  return out;
}

FingerprintCode FingerprintCode::fromString(const std::string& text) {
  FingerprintCode code(true);
  size_t pos = 0;
  for (int32_t& finger : code.fingers) {
    const char c = pos < text.size() ? text[pos] : '\0';
    ++pos;
    if (c == '-') {
      finger = -1;
      // The older form wrote a missing finger as "-1".
      if (pos < text.size() && text[pos] == '1') ++pos;
    } else {
      finger = c >= '0' && c <= '9' ? c - '0' : 0;
    }
  }
  return code;
}

std::shared_ptr<kit::BitmapData> FingerprintCode::getBitmapData(uint32_t color, bool allFingers,
                                                                int32_t cellWidth) const {
  // A negative width is taken as the default too, not just 0.
  if (cellWidth <= 0) cellWidth = kSrcCellSize;
  const auto sheet = Art::getBitmapData(kSheetPath, true);
  const auto blank = Art::getBitmapData(kBlankPath, true);
  const int32_t n = allFingers ? 5 : 1;
  auto out = kit::BitmapData::create(cellWidth * n, kDstCellSizeY, true, 0);
  const uint32_t rgb = color & 0xFFFFFF;
  for (int32_t g = 0; g < n; ++g) {
    // Gives the sheet column 0, 1, 1, 2, 2 for g from 0 to 4: finger 3 gives 0.5 * 4 = 2.
    const int32_t v = Num::truncToInt(0.5 * (g + 1));
    // Drawn before the test for a missing finger, so a painting takes one random number per finger
    // shown, whatever the code holds.
    const int32_t noise = Num::truncToInt(Random::next() * 10);
    const int32_t d = fingers[static_cast<size_t>(g)];
    if (d < 0) {
      out->copyPixels(*blank, blank->get_rect(), kit::Point{static_cast<double>(g * cellWidth), 0}, nullptr,
                      nullptr, true);
      continue;
    }
    for (int32_t y = 0; y < kSrcCellSize; ++y) {
      for (int32_t x = 0; x < kSrcCellSize; ++x) {
        const int32_t tx = g * cellWidth + x;
        // The source cell is always 32 wide. With a narrower cellWidth each print runs into the
        // next cell, where the next finger paints over it, and the last is cut at the strip's
        // edge.
        if (tx >= out->get_width() || y >= out->get_height()) continue;
        const uint32_t p = sheet->getPixel32(v * kSrcCellSize + x, d * kSrcCellSize + y);
        const uint32_t q = sheet->getPixel32(v * kSrcCellSize + x, noise * kSrcCellSize + y);
        out->setPixel32(tx, y, ((q & 0xFF000000u) - (p << 24)) | rgb);
      }
    }
  }
  return out;
}

}  // namespace booth
