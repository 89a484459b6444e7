#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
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
      {{2.5, 0.9, 2.7, 1.2}, 2, 1, {0x00FFFFFF, 0xFF000004}},  // sizes cut: 2.7 x 1.2 gives 2 x 1
      {{3, 1, 3, 2}, 3, 2, {0xFF000008, 0, 0, 0, 0, 0}},       // partly outside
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
  EXPECT_EQ(hex(pixelsOf(*bd)),
            hex({0xFF0000FF, 0x80FF0000, 0xFF0000FF, 0xFFFE0000, 0xFF00FF00, 0xFF0000FF}));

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

// What the renderer draws through a matrix: each target pixel takes the
// source pixel under its centre, mapped back through the inverse matrix.
Pixels sampled(const BitmapData& src, const kit::Matrix& m, int32_t w, int32_t h) {
  const double det = m.a * m.d - m.b * m.c;
  Pixels out;
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      const double px = x + 0.5 - m.tx;
      const double py = y + 0.5 - m.ty;
      const double sx = (m.d * px - m.c * py) / det;
      const double sy = (-m.b * px + m.a * py) / det;
      const int32_t ix = static_cast<int32_t>(std::floor(sx));
      const int32_t iy = static_cast<int32_t>(std::floor(sy));
      const bool inside = ix >= 0 && iy >= 0 && ix < src.get_width() && iy < src.get_height();
      out.push_back(inside ? src.getPixel32(ix, iy) : 0);
    }
  }
  return out;
}

// 12 x 8: distinct opaque colours, a transparent column, a half-transparent
// row, a 239-alpha pixel, a 240-alpha pixel and the special 0xFEFFFFFF.
std::shared_ptr<BitmapData> pattern() {
  auto bd = BitmapData::create(12, 8, true, 0);
  for (int32_t y = 0; y < 8; ++y) {
    for (int32_t x = 0; x < 12; ++x)
      bd->setPixel32(x, y, 0xFF000000u | (x * 20u) << 16 | (y * 30u) << 8 | 0x40);
  }
  for (int32_t y = 0; y < 8; ++y) bd->setPixel32(0, y, 0);
  for (int32_t x = 0; x < 12; ++x) bd->setPixel32(x, 7, 0x80FF0000);
  bd->setPixel32(5, 3, 0xEF112233);
  bd->setPixel32(6, 3, 0xF0112233);
  bd->setPixel32(6, 4, 0xFEFFFFFF);
  return bd;
}

TEST(BitmapDataUtil, PixelatedTransformsWithoutSoftEdges) {
  // No turn and a scale within 0.00001 of 1: the very same picture.
  auto src = pattern();
  for (double scale : {1.0, 1.000001, 0.999991}) {
    const BitmapDataUtil::Transformed same = BitmapDataUtil::getPixelatedTransformed(src, 0, scale);
    EXPECT_EQ(same.bitmapData.get(), src.get()) << scale;
    EXPECT_TRUE(same.matrix.isIdentity());
  }

  const double c30 = std::cos(std::numbers::pi / 6);
  const double s30 = 0.5;
  const struct {
    double angle, scale;
    int32_t w, h;
    kit::Matrix matrix;
  } cases[] = {
      // Scale 2: the centred 24 x 16 bounds give halves 12 and 8, so x -> 2x.
      {0, 2, 24, 16, kit::Matrix(2, 0, 0, 2, 0, 0)},
      // 90 degrees: bounds 8 x 12, halves 4 and 6, so (x, y) -> (8 - y, x).
      {90, 1, 8, 12, kit::Matrix(0, 1, -1, 0, 8, 0)},
      // 30 degrees at 0.5001: bounds 7.1976 x 6.4654, halves 4 and 3.
      {30, 0.5001, 8, 6,
       kit::Matrix(0.5001 * c30, 0.5001 * s30, -0.5001 * s30, 0.5001 * c30, 0.5001 * (-6 * c30 + 4 * s30) + 4,
                   0.5001 * (-6 * s30 - 4 * c30) + 3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    const BitmapDataUtil::Transformed t = BitmapDataUtil::getPixelatedTransformed(src, c.angle, c.scale);
    ASSERT_NE(t.bitmapData.get(), src.get());
    ASSERT_EQ(t.bitmapData->get_width(), c.w);
    ASSERT_EQ(t.bitmapData->get_height(), c.h);
    const double got[] = {t.matrix.a, t.matrix.b, t.matrix.c, t.matrix.d, t.matrix.tx, t.matrix.ty};
    const double want[] = {c.matrix.a, c.matrix.b, c.matrix.c, c.matrix.d, c.matrix.tx, c.matrix.ty};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(got[i], want[i], 1e-12) << i;
    // The renderer's nearest pixels, with every alpha below 240 and the
    // value 0xFEFFFFFF cleared.
    Pixels want2 = sampled(*src, t.matrix, c.w, c.h);
    for (uint32_t& p : want2) {
      if ((p >> 24) < 0xF0 || p == 0xFEFFFFFF) p = 0;
    }
    const Pixels got2 = pixelsOf(*t.bitmapData);
    EXPECT_EQ(hex(got2), hex(want2));
    for (uint32_t p : got2) EXPECT_TRUE((p >> 24) == 0 || (p >> 24) >= 0xF0) << std::hex << p;
  }

  // By hand: scale 2 doubles every pixel; the half-transparent bottom row
  // and the 239-alpha pixel are gone, the 240-alpha one stays.
  const auto doubled = BitmapDataUtil::getPixelatedTransformed(src, 0, 2).bitmapData;
  EXPECT_EQ(doubled->getPixel32(2, 0), src->getPixel32(1, 0));
  EXPECT_EQ(doubled->getPixel32(23, 13), src->getPixel32(11, 6));
  EXPECT_EQ(doubled->getPixel32(23, 14), 0u);
  EXPECT_EQ(doubled->getPixel32(11, 7), 0u);           // alpha 239
  EXPECT_EQ(doubled->getPixel32(13, 7), 0xF0112233u);  // alpha 240
  EXPECT_EQ(doubled->getPixel32(12, 8), 0u);           // 0xFEFFFFFF
  // A quarter turn: target (x, y) holds source (y, 7 - x).
  const auto turned = BitmapDataUtil::getPixelatedTransformed(src, 90, 1).bitmapData;
  EXPECT_EQ(turned->getPixel32(6, 0), src->getPixel32(0, 1));
  EXPECT_EQ(turned->getPixel32(1, 11), src->getPixel32(11, 6));
  EXPECT_EQ(src->getPixel32(5, 3), 0xEF112233u);  // the picture given is unchanged

  // The Part's own sizes: 10 x 4 turned gives 4 x 10; 3 x 3 doubled 6 x 6.
  EXPECT_EQ(BitmapDataUtil::getPixelatedTransformed(BitmapData::create(10, 4), 90).bitmapData->get_width(),
            4);
  EXPECT_EQ(BitmapDataUtil::getPixelatedTransformed(BitmapData::create(10, 4), 90).bitmapData->get_height(),
            10);
  EXPECT_EQ(BitmapDataUtil::getPixelatedTransformed(BitmapData::create(3, 3), 0, 2).bitmapData->get_width(),
            6);

  const struct {
    double angle, scale;
    const char* message;
  } bad[] = {
      {NAN, 1,
       "Cannot turn a picture by nan degrees and scale it by 1: the result would be nan x nan pixels"},
      {0, 0, "Cannot turn a picture by 0 degrees and scale it by 0: the result would be 0 x 0 pixels"},
      {10, 1e9,
       "Cannot turn a picture by 10 degrees and scale it by 1000000000: the result would be "
       "13206878458 x 9962240156 pixels"},
  };
  for (const auto& b : bad) {
    try {
      BitmapDataUtil::getPixelatedTransformed(src, b.angle, b.scale);
      ADD_FAILURE() << "no error for " << b.message;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), b.message);
    }
  }
}

}  // namespace
