// Fingerprint codes: the draw, equality, the text form (a missing finger
// included) and the painted strip, pixel for pixel.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Random.h"
#include "entrants/FingerprintCode.h"
#include "kit/BitmapData.h"
#include "media/Art.h"

namespace booth {
namespace {

using Fingers = std::array<int32_t, 5>;

FingerprintCode codeOf(Fingers fingers) {
  FingerprintCode code = FingerprintCode::fromString("00000");
  code.fingers = fingers;
  return code;
}

TEST(FingerprintCodeTest, ANewCodeKeepsEachPairOfNeighboursApart) {
  Random::seed(9);
  for (int round = 0; round < 500; ++round) {
    const FingerprintCode code;
    EXPECT_NE(code.fingers[1], code.fingers[2]);
    EXPECT_NE(code.fingers[3], code.fingers[4]);
    for (int32_t finger : code.fingers) EXPECT_TRUE(finger >= 0 && finger <= 9);
  }
  // Equal draws are drawn again: 5,5 then 6; 2,2 then 2 again, then 8.
  std::vector<double> draws = {0.3, 0.5, 0.5, 0.2, 0.2, 0.6, 0.2, 0.8};
  size_t next = 0;
  Random::setSource([&] { return draws[next++]; });
  EXPECT_EQ(FingerprintCode().fingers, (Fingers{3, 5, 6, 2, 8}));
  EXPECT_EQ(next, 8u);
}

TEST(FingerprintCodeTest, TheTextFormReadsBackAlsoWithAMissingFinger) {
  const FingerprintCode code = codeOf({3, 8, 0, 5, 1});
  EXPECT_EQ(code.toString(), "38051");
  EXPECT_TRUE(FingerprintCode::fromString("38051").isEqual(code));
  const struct {
    const char* text;
    Fingers fingers;
    const char* back;
  } cases[] = {
      {"3-05", {3, -1, 0, 5, 0}, "3-050"},     {"ab", {0, 0, 0, 0, 0}, "00000"},
      {"", {0, 0, 0, 0, 0}, "00000"},          {"-----", {-1, -1, -1, -1, -1}, "-----"},
      {"3-1050", {3, -1, 0, 5, 0}, "3-050"},  // the older form of a missing finger
      {"123456789", {1, 2, 3, 4, 5}, "12345"},
  };
  for (const auto& c : cases) {
    const FingerprintCode read = FingerprintCode::fromString(c.text);
    EXPECT_EQ(read.fingers, c.fingers) << c.text;
    EXPECT_EQ(read.toString(), c.back) << c.text;
    EXPECT_TRUE(FingerprintCode::fromString(read.toString()).isEqual(read)) << c.text;
  }
  // A missing finger equals only another missing finger.
  EXPECT_FALSE(FingerprintCode::fromString("3-050").isEqual(codeOf({3, 0, 0, 5, 0})));
  EXPECT_TRUE(FingerprintCode::fromString("3-050").isEqual(FingerprintCode::fromString("3-05")));
}

// A pattern sheet whose every cell has its own blue (the pattern) and
// alpha (the grain), and a blank of one colour.
class FingerprintPaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sheet = kit::BitmapData::create(96, 320, true, 0);
    for (int32_t y = 0; y < 320; ++y) {
      for (int32_t x = 0; x < 96; ++x) {
        const uint32_t v = static_cast<uint32_t>(x / 32), d = static_cast<uint32_t>(y / 32);
        // Ridges on even columns inside the cell; the grain alpha tells the cell.
        const uint32_t blue = (x % 2 == 0) ? 0 : 0x10 * (v + 1);
        sheet->setPixel32(x, y, ((0xF0 - d * 8) << 24) | (v << 16) | (d << 8) | blue);
      }
    }
    blank = kit::BitmapData::create(32, 32, true, 0x80FF0000);
    Art::setLanguagePackHook([this](const std::string& path) -> std::shared_ptr<kit::BitmapData> {
      if (path == FingerprintCode::kSheetPath) return sheet;
      if (path == FingerprintCode::kBlankPath) return blank;
      return nullptr;
    });
  }
  std::shared_ptr<kit::BitmapData> sheet;
  std::shared_ptr<kit::BitmapData> blank;
};

TEST_F(FingerprintPaintTest, EachFingerCutsItsPatternOutOfADrawnGrainCell) {
  // Grain rows drawn per finger: 7, 0, 9, 2, 4.
  std::vector<double> draws = {0.75, 0.0, 0.99, 0.25, 0.4};
  size_t next = 0;
  Random::setSource([&] { return draws[next++ % draws.size()]; });
  const FingerprintCode code = codeOf({3, 1, 4, 5, 9});
  const auto strip = code.getBitmapData(0x123456);
  ASSERT_EQ(strip->get_width(), 160);
  ASSERT_EQ(strip->get_height(), 32);
  const int32_t classes[] = {0, 1, 1, 2, 2};
  const uint32_t grain[] = {7, 0, 9, 2, 4};
  for (int32_t g = 0; g < 5; ++g) {
    const uint32_t v = static_cast<uint32_t>(classes[g]);
    const uint32_t alpha = 0xF0 - grain[g] * 8;
    EXPECT_EQ(strip->getPixel32(g * 32, 5), (alpha << 24) | 0x123456u) << g;  // a ridge
    EXPECT_EQ(strip->getPixel32(g * 32 + 1, 5), (((alpha - 0x10 * (v + 1)) & 0xFF) << 24) | 0x123456u) << g;
  }
  // The first finger alone; narrow cells overlap, wide ones leave gaps.
  EXPECT_EQ(code.getBitmapData(0xFFFFFF, false)->get_width(), 32);
  const auto narrow = code.getBitmapData(0, true, 20);
  EXPECT_EQ(narrow->get_width(), 100);
  const auto wide = code.getBitmapData(0, true, 40);
  EXPECT_EQ(wide->get_width(), 200);
  EXPECT_EQ(wide->getPixel32(35, 3), 0u);
}

TEST_F(FingerprintPaintTest, AMissingFingerShowsTheBlankAndNoPattern) {
  Random::setSource([] { return 0.5; });
  const auto strip = FingerprintCode::fromString("1-234").getBitmapData(0x00FF00);
  for (int32_t y = 0; y < 32; ++y) {
    for (int32_t x = 32; x < 64; ++x) ASSERT_EQ(strip->getPixel32(x, y), 0x80FF0000u) << x << "," << y;
  }
  EXPECT_EQ(strip->getPixel32(0, 0) & 0xFFFFFF, 0x00FF00u);
}

}  // namespace
}  // namespace booth
