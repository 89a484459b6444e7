#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/BitmapDataUtil.h"

namespace {

using kit::BitmapData;
using Pixels = std::vector<uint32_t>;

std::shared_ptr<BitmapData> picture(int32_t w, int32_t h, const Pixels& pixels) {
  auto bd = BitmapData::create(w, h, true, 0);
  bd->setVector(bd->get_rect(), pixels);
  return bd;
}

Pixels pixelsOf(const BitmapData& bd) { return bd.getVector(bd.get_rect()); }

std::string hex(const Pixels& p) {
  std::string s;
  for (uint32_t v : p) {
    char buf[12];
    std::snprintf(buf, sizeof buf, "%08X ", v);
    s += buf;
  }
  return s;
}

TEST(BitmapDataUtil, CopiesCutRectanglesWithTheirAlphaAndTransparentOutside) {
  // 4 x 2: row 0 = A B C D, row 1 = E F G H.
  const Pixels sheet = {0xFF000001, 0x80000002, 0x00FFFFFF, 0xFF000004,
                        0xFF000005, 0xFF000006, 0x7F000007, 0xFF000008};
  auto src = picture(4, 2, sheet);
  const struct {
    kit::Rectangle rect;
    int32_t w, h;
    Pixels want;
  } cases[] = {
      {{1, 0, 2, 2}, 2, 2, {0x80000002, 0x00FFFFFF, 0xFF000006, 0x7F000007}},
      {{2.5, 0.9, 2.7, 1.2}, 2, 1, {0x00FFFFFF, 0xFF000004}},       // sizes cut: 2.7 x 1.2 gives 2 x 1
      {{3, 1, 3, 2}, 3, 2, {0xFF000008, 0, 0, 0, 0, 0}},             // partly outside
      {{-1, -1, 2, 2}, 2, 2, {0, 0, 0, 0xFF000001}},
  };
  for (const auto& c : cases) {
    auto out = BitmapDataUtil::copy(*src, c.rect);
    ASSERT_EQ(out->get_width(), c.w) << c.rect.toString();
    ASSERT_EQ(out->get_height(), c.h) << c.rect.toString();
    EXPECT_TRUE(out->get_transparent());
    EXPECT_EQ(hex(pixelsOf(*out)), hex(c.want)) << c.rect.toString();
  }
  EXPECT_EQ(hex(pixelsOf(*BitmapDataUtil::copy2(*src, 3, 1, 3, 2))), hex(cases[2].want));
  EXPECT_EQ(BitmapDataUtil::copy(*src, {0, 0, 10.7, 3.2})->get_width(), 10);
  EXPECT_EQ(hex(pixelsOf(*src)), hex(sheet));

  const struct {
    kit::Rectangle rect;
    const char* message;
  } bad[] = {
      {{0, 0, 0.5, 3}, "Cannot copy a rectangle of size 0.5 x 3: (x=0, y=0, w=0.5, h=3)"},
      {{0, 0, 2, -4}, "Cannot copy a rectangle of size 2 x -4: (x=0, y=0, w=2, h=-4)"},
      {{0, 0, NAN, 2}, "Cannot copy a rectangle of size nan x 2: (x=0, y=0, w=nan, h=2)"},
      {{0, 0, 1e300, 2}, "Cannot copy a rectangle of size 1e+300 x 2: (x=0, y=0, w=1e+300, h=2)"},
  };
  for (const auto& b : bad) {
    try {
      BitmapDataUtil::copy(*src, b.rect);
      ADD_FAILURE() << "no error for " << b.message;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), b.message);
    }
  }
}

TEST(BitmapDataUtil, ShadowsKeepThePicturesTransparencyInOneColour) {
  const Pixels art = {0xFF123456, 0x80ABCDEF, 0x00FFFFFF, 0x01010101, 0xFE00FF00, 0x7FFFFFFF};
  auto src = picture(3, 2, art);
  const struct {
    uint32_t color;
    Pixels want;
  } cases[] = {
      {0xFF000000, {0xFF000000, 0x80000000, 0x00000000, 0x01000000, 0xFE000000, 0x7F000000}},
      // Alpha 128: each alpha becomes alpha x 128 / 255, cut to a whole number.
      {0x80FF0000, {0x80FF0000, 0x40FF0000, 0x00FF0000, 0x00FF0000, 0x7FFF0000, 0x3FFF0000}},
      {0x00FFFFFF, {0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF}},
  };
  for (const auto& c : cases) {
    auto shadow = BitmapDataUtil::createShadow(*src, c.color);
    EXPECT_EQ(hex(pixelsOf(*shadow)), hex(c.want));
  }
  EXPECT_EQ(hex(pixelsOf(*src)), hex(art));
  const kit::ColorTransform t = BitmapDataUtil::createForceColorTransform(0x80102030);
  EXPECT_EQ(t.redMultiplier, 0);
  EXPECT_EQ(t.redOffset, 0x10);
  EXPECT_EQ(t.greenOffset, 0x20);
  EXPECT_EQ(t.blueOffset, 0x30);
  EXPECT_DOUBLE_EQ(t.alphaMultiplier, 128 / 255.0);
  EXPECT_EQ(t.alphaOffset, 0);
  // In place through applyColorTransform, which returns the same picture.
  EXPECT_EQ(BitmapDataUtil::applyColorTransform(src, t).get(), src.get());
  EXPECT_EQ(src->getPixel32(0, 0), 0x80102030u);
}

TEST(BitmapDataUtil, ColourReplacementGreyAndDitherChangeThePictureInPlace) {
  const Pixels art = {0xFFFF0000, 0x80FF0000, 0xFFFF0000, 0xFFFE0000, 0xFF00FF00, 0xFFFF0000};
  auto bd = picture(3, 2, art);
  BitmapDataUtil::replaceColor(*bd, 0xFFFF0000, 0xFF0000FF);
  // Only exact 32-bit matches change: the same red at another alpha stays.
  EXPECT_EQ(hex(pixelsOf(*bd)), hex({0xFF0000FF, 0x80FF0000, 0xFF0000FF, 0xFFFE0000, 0xFF00FF00, 0xFF0000FF}));

  auto grey = picture(2, 2, {0xFF804020, 0x40FF00FF, 0x00123456, 0xFF00FFFF});
  EXPECT_EQ(BitmapDataUtil::makeGreyscaleFromRed(grey).get(), grey.get());
  EXPECT_EQ(hex(pixelsOf(*grey)), hex({0xFF808080, 0x40FFFFFF, 0x00121212, 0xFF000000}));

  auto checker = BitmapData::create(3, 3, true, 0xFFAABBCC);
  EXPECT_EQ(BitmapDataUtil::dither(checker).get(), checker.get());
  const uint32_t k = 0xFFAABBCC;
  EXPECT_EQ(hex(pixelsOf(*checker)), hex({0, k, 0, k, 0, k, 0, k, 0}));
  // An opaque picture cannot hold transparency: the cleared pixels are black.
  auto opaque = BitmapData::create(2, 1, false, 0xFFAABBCC);
  BitmapDataUtil::dither(opaque);
  EXPECT_EQ(hex(pixelsOf(*opaque)), hex({0xFF000000, k}));
}

}  // namespace
