#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace kit {
class BitmapData;
}

namespace booth {

// An entrant's five fingerprints, one pattern number (0 to 9) per finger;
// -1 marks a missing finger (only read from a text). The painter makes the
// strip of prints shown on fingerprint cards and thumbprints.
//
// The pattern sheet "assets/FingerSworls.png" holds 32 x 32 cells: the
// column is the finger class (0 the first finger, 1 the second and third, 2
// the fourth and fifth), the row the pattern number. A cell's blue channel
// marks the ridges (0) and the valleys (255); its alpha is the grain of the
// skin. "assets/FingerSworlBlank.png" is a finger without a print.
class FingerprintCode {
 public:
  static constexpr int32_t kSrcCellSize = 32;
  static constexpr int32_t kDstCellSizeY = 32;
  static constexpr const char* kSheetPath = "assets/FingerSworls.png";
  static constexpr const char* kBlankPath = "assets/FingerSworlBlank.png";

  // Five new pattern numbers.
  FingerprintCode();

  std::array<int32_t, 5> fingers{};

  // Draws five numbers; the second and third finger always differ, and so
  // do the fourth and fifth.
  void randomize();
  static int32_t makeRandomSingle();
  bool isEqual(const FingerprintCode& other) const;
  // The five numbers one after another ("38051"); a missing finger writes
  // "-", so the text reads back to the same code.
  std::string toString() const;
  // Character i is finger i: "-" a missing finger, a digit its number,
  // anything else (or nothing) 0. An old text's "-1" for a missing finger
  // reads back as -1 too.
  static FingerprintCode fromString(const std::string& text);

  // The strip of prints in `color` (RGB): all five fingers, or the first
  // only, each `cellWidth` wide (0 means 32), 32 high. Each print is cut
  // out of a randomly drawn grain cell of the same finger class, so two
  // paintings of one code differ in grain, never in pattern.
  std::shared_ptr<kit::BitmapData> getBitmapData(uint32_t color, bool allFingers = true,
                                                 int32_t cellWidth = 0) const;

 private:
  explicit FingerprintCode(bool);
};

}  // namespace booth
