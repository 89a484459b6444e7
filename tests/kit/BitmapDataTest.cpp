#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "kit/BitmapData.h"
#include "kit/Digest.h"
#include "support/ErrorOf.h"
#include "support/PixelRows.h"

using kit::BitmapData;
using kit::ColorTransform;
using kit::Point;
using kit::Rectangle;
namespace Channel = kit::BitmapDataChannel;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

}  // namespace

TEST(BitmapData, RefusesBadSizesWithAClearError) {
  struct Case {
    int w, h;
  };
  for (const Case c : {Case{0, 5}, Case{5, 0}, Case{-3, 4}, Case{16385, 1}, Case{8192, 4096}}) {
    EXPECT_EQ(errorOf([&] { BitmapData bd(c.w, c.h); }),
              "Invalid bitmap size: " + std::to_string(c.w) + " x " + std::to_string(c.h) +
                  " (from 1 x 1 up to 16384 x 16384 and 16777216 pixels)")
        << c.w << "x" << c.h;
  }
  EXPECT_NO_THROW(BitmapData(16384, 1));
}

TEST(BitmapData, StoresStraightWordsExactlyAndForcesAlphaWhenOpaque) {
  BitmapData t(3, 1, true, 0x00000000);
  BitmapData o(3, 1, false, 0x00123456);
  EXPECT_EQ(o.getPixel32(0, 0), 0xFF123456u);
  for (const uint32_t v : {0x00123456u, 0x01FFFFFFu, 0x7F804020u, 0xFEFFFFFFu, 0xFF000000u}) {
    t.setPixel32(1, 0, v);
    EXPECT_EQ(t.getPixel32(1, 0), v);
    EXPECT_EQ(t.getPixel(1, 0), v & 0xFFFFFF);
    o.setPixel32(1, 0, v);
    EXPECT_EQ(o.getPixel32(1, 0), v | 0xFF000000u);
  }
  t.setPixel32(2, 0, 0x40AABBCC);
  t.setPixel(2, 0, 0x112233);  // keeps the alpha
  EXPECT_EQ(t.getPixel32(2, 0), 0x40112233u);
  // Points outside read 0 and are not written.
  const uint64_t v0 = t.get_version();
  for (const auto& p : {std::pair{-1, 0}, {3, 0}, {0, 1}, {0, -1}}) {
    EXPECT_EQ(t.getPixel32(p.first, p.second), 0u);
    t.setPixel32(p.first, p.second, 0xFFFFFFFF);
    t.setPixel(p.first, p.second, 0xFFFFFF);
  }
  EXPECT_EQ(t.get_version(), v0);
}

TEST(BitmapData, FillRectCutsAnyRectangleToThePicture) {
  struct Case {
    Rectangle r;
    int filled;
  };
  const Case cases[] = {
      {{1, 1, 2, 2}, 4},        {{-5, -5, 7, 7}, 4},
      {{3, 3, 100, 100}, 1},    {{4, 0, 1, 1}, 0},
      {{0, 0, -2, 3}, 0},       {{1.9, 1.9, 1.9, 1.9}, 1},  // truncated: (1, 1, 1, 1)
      {{kNaN, 0, 2, 1}, 2},     {{0, 0, kInf, kInf}, 16},
      {{-kInf, 0, kInf, 1}, 0}, {{-1e300, -1e300, 2e300, 2e300}, 0},
  };
  for (const Case& c : cases) {
    BitmapData bd(4, 4, true, 0);
    bd.fillRect(c.r, 0xFFFF0000);
    int n = 0;
    for (const auto& row : pixelRows(bd))
      for (uint32_t p : row) n += p == 0xFFFF0000u;
    EXPECT_EQ(n, c.filled) << c.r.toString();
  }
}

TEST(BitmapData, CopyPixelsReplacesOrMergesAndReadsTransparentOutsideTheSource) {
  BitmapData src(2, 2, true, 0);
  src.setPixel32(0, 0, 0xFFFF0000);  // opaque red
  src.setPixel32(1, 0, 0x80FF0000);  // half red
  src.setPixel32(0, 1, 0x00FF0000);  // invisible red
  src.setPixel32(1, 1, 0x800000FF);  // half blue
  struct Case {
    const char* name;
    uint32_t dest;  // fill of a 2 x 2 destination
    bool transparentDest;
    bool merge;
    std::vector<std::vector<uint32_t>> want;
  };
  const Case cases[] = {
      {"replace", 0xFF0000FF, true, false, {{0xFFFF0000, 0x80FF0000}, {0x00FF0000, 0x800000FF}}},
      {"merge over opaque blue",
       0xFF0000FF,
       true,
       true,
       {{0xFFFF0000, 0xFF80007F}, {0xFF0000FF, 0xFF0000FF}}},
      {"merge over half green", 0x8000FF00, true, true, {{0xFFFF0000, 0xC0AA5500}, {0x8000FF00, 0xC00055AA}}},
      {"merge over transparent",
       0x00000000,
       true,
       true,
       {{0xFFFF0000, 0x80FF0000}, {0x00000000, 0x800000FF}}},
      {"replace into opaque", 0xFF00FF00, false, false, {{0xFFFF0000, 0xFFFF0000}, {0xFFFF0000, 0xFF0000FF}}},
  };
  for (const Case& c : cases) {
    BitmapData dst(2, 2, c.transparentDest, c.dest);
    dst.copyPixels(src, src.get_rect(), Point(0, 0), nullptr, nullptr, c.merge);
    EXPECT_EQ(pixelRows(dst), c.want) << c.name;
  }

  // A source rectangle reaching outside the source: the outside part is
  // transparent, the destination is written only inside itself.
  BitmapData dst(4, 3, true, 0xFF00FF00);
  dst.copyPixels(src, Rectangle(-1, 0, 3, 2), Point(2, 1));
  EXPECT_EQ(pixelRows(dst),
            (std::vector<std::vector<uint32_t>>{{0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00},
                                                {0xFF00FF00, 0xFF00FF00, 0x00000000, 0xFFFF0000},
                                                {0xFF00FF00, 0xFF00FF00, 0x00000000, 0x00FF0000}}));
  // With merging the outside part leaves the destination as it was.
  BitmapData merged(4, 3, true, 0xFF00FF00);
  merged.copyPixels(src, Rectangle(-1, 0, 3, 2), Point(2, 1), nullptr, nullptr, true);
  EXPECT_EQ(merged.getPixel32(2, 1), 0xFF00FF00u);
  EXPECT_EQ(merged.getPixel32(3, 1), 0xFFFF0000u);

  // An alpha bitmap scales the source alpha.
  BitmapData mask(2, 2, true, 0x80000000);
  BitmapData am(2, 2, true, 0);
  const Point origin(0, 0);
  am.copyPixels(src, src.get_rect(), origin, &mask, &origin, false);
  EXPECT_EQ(am.getPixel32(0, 0), 0x80FF0000u);
  EXPECT_EQ(am.getPixel32(1, 0), 0x40FF0000u);
}

TEST(BitmapData, CopyPixelsWithinOnePictureReadsTheOldPixels) {
  BitmapData bd(4, 1, true, 0);
  for (int x = 0; x < 4; ++x) bd.setPixel32(x, 0, 0xFF000000u + x);
  bd.copyPixels(bd, Rectangle(0, 0, 3, 1), Point(1, 0));
  EXPECT_EQ(pixelRows(bd)[0], (std::vector<uint32_t>{0xFF000000, 0xFF000000, 0xFF000001, 0xFF000002}));
}

TEST(BitmapData, CopyChannelMovesOneChannel) {
  BitmapData src(2, 1, true, 0);
  src.setPixel32(0, 0, 0x11223344);
  src.setPixel32(1, 0, 0xAABBCCDD);
  struct Case {
    uint32_t from, to;
    uint32_t want0, want1;
  };
  const Case cases[] = {
      {Channel::RED, Channel::GREEN, 0x80002200, 0x8000BB00},
      {Channel::RED, Channel::BLUE, 0x80000022, 0x800000BB},
      {Channel::ALPHA, Channel::RED, 0x80110000, 0x80AA0000},
      {Channel::BLUE, Channel::ALPHA, 0x44000000, 0xDD000000},
  };
  for (const Case& c : cases) {
    BitmapData dst(2, 1, true, 0x80000000);
    dst.copyChannel(src, src.get_rect(), Point(0, 0), c.from, c.to);
    EXPECT_EQ(dst.getPixel32(0, 0), c.want0) << c.from << "->" << c.to;
    EXPECT_EQ(dst.getPixel32(1, 0), c.want1) << c.from << "->" << c.to;
  }
  BitmapData opaque(1, 1, false, 0xFF000000);
  opaque.copyChannel(src, src.get_rect(), Point(0, 0), Channel::RED, Channel::ALPHA);
  EXPECT_EQ(opaque.getPixel32(0, 0), 0xFF000000u);
  // The red channel greys a picture when copied into green and blue.
  BitmapData grey(2, 1, true, 0);
  grey.copyPixels(src, src.get_rect(), Point(0, 0));
  grey.copyChannel(grey, grey.get_rect(), Point(0, 0), Channel::RED, Channel::GREEN);
  grey.copyChannel(grey, grey.get_rect(), Point(0, 0), Channel::RED, Channel::BLUE);
  EXPECT_EQ(grey.getPixel32(0, 0), 0x11222222u);
  EXPECT_EQ(errorOf([&] { grey.copyChannel(src, src.get_rect(), Point(), 3, 1); }),
            "Invalid bitmap channel: 3 (1 red, 2 green, 4 blue, 8 alpha)");
}

TEST(BitmapData, ThresholdTestsMaskedPixelsAndCountsThem) {
  const uint32_t px[4] = {0xFF102030, 0xFF102031, 0x80102030, 0x00000000};
  struct Case {
    const char* op;
    uint32_t threshold, mask;
    bool copySource;
    uint32_t count;
    std::vector<uint32_t> want;
  };
  const Case cases[] = {
      {"==", 0xFF102030, 0xFFFFFFFF, false, 1, {0xFFABCDEF, 0x11111111, 0x11111111, 0x11111111}},
      {"==", 0x00102030, 0x00FFFFFF, false, 2, {0xFFABCDEF, 0x11111111, 0xFFABCDEF, 0x11111111}},
      {"!=", 0xFF102030, 0xFFFFFFFF, true, 3, {0xFF102030, 0xFFABCDEF, 0xFFABCDEF, 0xFFABCDEF}},
      {"<", 0x80000000, 0xFF000000, false, 1, {0x11111111, 0x11111111, 0x11111111, 0xFFABCDEF}},
      {"<=", 0x80000000, 0xFF000000, false, 2, {0x11111111, 0x11111111, 0xFFABCDEF, 0xFFABCDEF}},
      {">", 0x80000000, 0xFF000000, false, 2, {0xFFABCDEF, 0xFFABCDEF, 0x11111111, 0x11111111}},
      {">=", 0xFF102031, 0xFFFFFFFF, false, 1, {0x11111111, 0xFFABCDEF, 0x11111111, 0x11111111}},
  };
  BitmapData src(4, 1, true, 0);
  for (int x = 0; x < 4; ++x) src.setPixel32(x, 0, px[x]);
  for (const Case& c : cases) {
    BitmapData dst(4, 1, true, 0x11111111);
    EXPECT_EQ(
        dst.threshold(src, src.get_rect(), Point(), c.op, c.threshold, 0xFFABCDEF, c.mask, c.copySource),
        c.count)
        << c.op;
    EXPECT_EQ(pixelRows(dst)[0], c.want) << c.op << " " << std::hex << c.threshold;
  }
  EXPECT_EQ(errorOf([&] { src.threshold(src, src.get_rect(), Point(), "=<", 0); }),
            "Invalid threshold operation: \"=<\"");
}

TEST(BitmapData, ColorTransformAppliesToTheRectangleOnly) {
  BitmapData bd(2, 1, true, 0x80402010);
  ColorTransform ct(2, 0.5, 1, 0.5, 0, 0, 10, 0);
  bd.colorTransform(Rectangle(1, 0, 5, 5), ct);
  EXPECT_EQ(bd.getPixel32(0, 0), 0x80402010u);
  EXPECT_EQ(bd.getPixel32(1, 0), 0x4080101Au);
  // A silhouette: colour from the offsets, alpha scaled by the colour's.
  ColorTransform shadow(0, 0, 0, 128.0 / 255, 255, 0, 0, 0);
  bd.colorTransform(bd.get_rect(), shadow);
  EXPECT_EQ(bd.getPixel32(0, 0), 0x40FF0000u);
}

TEST(BitmapData, VectorsRoundTripTheCutRectangle) {
  BitmapData bd(3, 2, true, 0);
  const std::vector<uint32_t> v = {0x00000001, 0x10000002, 0x20000003, 0x30000004, 0x40000005, 0x50000006};
  bd.setVector(bd.get_rect(), v);
  EXPECT_EQ(bd.getVector(bd.get_rect()), v);
  EXPECT_EQ(bd.getVector(Rectangle(1, -1, 5, 2)), (std::vector<uint32_t>{0x10000002, 0x20000003}));
  EXPECT_TRUE(bd.getVector(Rectangle(5, 5, 2, 2)).empty());
  EXPECT_EQ(errorOf([&] {
              bd.setVector(bd.get_rect(), {1, 2});
            }),
            "setVector: the vector holds 2 pixels but the rectangle (x=0, y=0, w=3, h=2) needs 6");
  EXPECT_EQ(bd.getVector(bd.get_rect()), v);  // nothing written
}

TEST(BitmapData, ColorBoundsFindTheMatchingArea) {
  BitmapData bd(50, 26, true, 0xFFFFFFFF);
  bd.fillRect(Rectangle(20, 3, 20, 10), 0x800000FF);
  struct Case {
    uint32_t mask, color;
    bool find;
    Rectangle want;
  };
  const Case cases[] = {
      {0xFFFFFF, 0x0000FF, true, {20, 3, 20, 10}},  {0xFFFFFFFF, 0xFF0000FF, true, {}},
      {0xFFFFFF, 0xFFFFFF, false, {20, 3, 20, 10}}, {0xFFFFFF, 0xFFFFFF, true, {0, 0, 50, 26}},
      {0xFF0000, 0xFF0000, true, {0, 0, 50, 26}},   {0xFF, 0x10, true, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(bd.getColorBoundsRect(c.mask, c.color, c.find), c.want) << std::hex << c.mask << " " << c.color;
}

// Scattered pixels, where the leftmost and the rightmost lie on rows
// between the top and the bottom ones: the box of them all, as counting
// every pixel finds it.
TEST(BitmapData, ColorBoundsOfScatteredPixels) {
  const struct {
    int32_t w, h;
    std::vector<std::pair<int32_t, int32_t>> dots;
    Rectangle want;
  } cases[] = {
      {9, 7, {{4, 1}, {1, 3}, {7, 4}, {5, 5}}, {1, 1, 7, 5}},
      {9, 7, {{8, 6}}, {8, 6, 1, 1}},
      {9, 7, {{0, 0}, {8, 6}}, {0, 0, 9, 7}},
      {9, 7, {{3, 2}, {3, 4}, {2, 3}}, {2, 2, 2, 3}},
      {1, 1, {{0, 0}}, {0, 0, 1, 1}},
      {9, 7, {}, {}},
  };
  for (const auto& c : cases) {
    BitmapData bd(c.w, c.h, true, 0);
    for (const auto& [x, y] : c.dots) bd.setPixel32(x, y, 0x80102030);
    EXPECT_EQ(bd.getColorBoundsRect(0xFF000000, 0, false), c.want) << c.want.toString();
    EXPECT_EQ(bd.getColorBoundsRect(0xFFFFFFFF, 0x80102030, true), c.want) << c.want.toString();
  }
}

TEST(BitmapData, ScrollMovesThePictureAndKeepsTheUncoveredPixels) {
  BitmapData bd(3, 2, true, 0);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) bd.setPixel32(x, y, 0xFF000000u + y * 3 + x);
  bd.scroll(1, 1);
  EXPECT_EQ(pixelRows(bd), (std::vector<std::vector<uint32_t>>{{0xFF000000, 0xFF000001, 0xFF000002},
                                                               {0xFF000003, 0xFF000000, 0xFF000001}}));
  bd.scroll(-2, 0);
  EXPECT_EQ(pixelRows(bd)[1], (std::vector<uint32_t>{0xFF000001, 0xFF000000, 0xFF000001}));
  bd.scroll(1000, -1000);  // nothing left to move
  EXPECT_EQ(pixelRows(bd)[1], (std::vector<uint32_t>{0xFF000001, 0xFF000000, 0xFF000001}));
}

TEST(BitmapData, CloneIsIndependentAndDisposeEmptiesThePicture) {
  auto a = BitmapData::create(2, 2, false, 0x123456);
  auto b = a->clone();
  b->setPixel32(0, 0, 0xFFABCDEF);
  EXPECT_EQ(a->getPixel32(0, 0), 0xFF123456u);
  EXPECT_FALSE(b->get_transparent());
  a->dispose();
  EXPECT_TRUE(a->isDisposed());
  EXPECT_EQ(a->get_width(), 0);
  EXPECT_EQ(a->getPixel32(0, 0), 0u);
  a->fillRect(Rectangle(0, 0, 2, 2), 0xFFFFFFFF);
  a->copyPixels(*b, b->get_rect(), Point());
  a->setVector(Rectangle(0, 0, 2, 2), {});
  a->scroll(1, 1);
  EXPECT_TRUE(a->getVector(Rectangle(0, 0, 2, 2)).empty());
  // Reading a disposed source gives transparent pixels.
  b->copyPixels(*a, Rectangle(0, 0, 1, 1), Point());
  EXPECT_EQ(b->getPixel32(0, 0), 0xFF000000u);
}

// The count of pictures made takes each one made, cloned or decoded, and
// nothing for a size refused or for drawing into a picture.
TEST(BitmapData, TheCountOfPicturesMadeTakesEachOneOnce) {
  const uint64_t start = BitmapData::madeCount();
  auto a = BitmapData::create(3, 2);
  EXPECT_EQ(BitmapData::madeCount() - start, 1u);
  auto b = a->clone();
  EXPECT_EQ(BitmapData::madeCount() - start, 2u);
  const std::vector<uint8_t> png = a->encodePng();
  EXPECT_EQ(BitmapData::madeCount() - start, 2u);
  auto c = BitmapData::fromBytes(png, "three.png");
  EXPECT_EQ(BitmapData::madeCount() - start, 3u);
  EXPECT_THROW(BitmapData::create(0, 2), std::runtime_error);
  b->draw(*c);
  b->fillRect(Rectangle(0, 0, 1, 1), 0xFF000000u);
  EXPECT_EQ(BitmapData::madeCount() - start, 3u);
}

TEST(BitmapData, PngRoundTripIsExact) {
  BitmapData bd(5, 3, true, 0);
  uint32_t v = 0x00123456;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) {
      bd.setPixel32(x, y, v);
      v = v * 2654435761u + 0x01020304;
    }
  const std::vector<uint8_t> png = bd.encodePng();
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png[1], 'P');
  auto back = BitmapData::fromBytes(png, "round.png");
  ASSERT_EQ(back->get_width(), 5);
  ASSERT_EQ(back->get_height(), 3);
  EXPECT_TRUE(back->get_transparent());
  EXPECT_EQ(pixelRows(*back), pixelRows(bd));
}

TEST(BitmapData, BytesThatAreNoPngGiveAClearError) {
  BitmapData bd(4, 4, true, 0xFF00FF00);
  std::vector<uint8_t> png = bd.encodePng();
  std::vector<uint8_t> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
  std::vector<uint8_t> corrupt = png;
  for (size_t i = 40; i < corrupt.size() - 12; ++i) corrupt[i] ^= 0x5A;
  const std::string text = "GIF89a not a png";
  const std::vector<uint8_t> gif(text.begin(), text.end());
  struct Case {
    std::vector<uint8_t> bytes;
    std::string start;
  };
  const Case cases[] = {
      {{}, "Cannot decode PNG image bad.png: no bytes"},
      {gif, "Cannot decode PNG image bad.png: "},
      {truncated, "Cannot decode PNG image bad.png: "},
      {corrupt, "Cannot decode PNG image bad.png: "},
  };
  for (const Case& c : cases) {
    const std::string e = errorOf([&] { BitmapData::fromBytes(c.bytes, "bad.png"); });
    EXPECT_EQ(e.rfind(c.start, 0), 0u) << e;
    EXPECT_GT(e.size(), c.start.size() - 1) << e;
  }
  // A header that claims a picture beyond the size limit is refused before
  // anything is allocated.
  std::vector<uint8_t> huge = png;
  huge[16] = 0x00, huge[17] = 0x01, huge[18] = 0x00, huge[19] = 0x00;  // width 65536
  EXPECT_EQ(
      errorOf([&] { BitmapData::fromBytes(huge, "huge.png"); }).rfind("Cannot decode PNG image huge.png", 0),
      0u);
}

namespace {

void putLe32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// A PNG file of the given chunks (type and data), each with its CRC.
std::vector<uint8_t> pngOf(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& chunks) {
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  for (const auto& [type, data] : chunks) {
    putLe32(out, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> typed(type.begin(), type.end());
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    putLe32(out, kit::Digest::crc32(typed));
  }
  return out;
}

std::vector<uint8_t> header(uint32_t w, uint32_t h) {
  std::vector<uint8_t> data;
  putLe32(data, w);
  putLe32(data, h);
  data.insert(data.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA
  return data;
}

// A zlib stream of `zeros` zero bytes: one literal, then matches of 258 at
// distance 1 in a fixed-Huffman block (a few bits for every 258 bytes).
std::vector<uint8_t> zlibZeros(size_t zeros) {
  std::vector<uint8_t> out = {0x78, 0x01};
  uint32_t buffer = 0;
  int bits = 0;
  const auto put = [&](uint32_t value, int count) {  // least significant bit first
    buffer |= value << bits;
    bits += count;
    while (bits >= 8) {
      out.push_back(static_cast<uint8_t>(buffer));
      buffer >>= 8;
      bits -= 8;
    }
  };
  const auto code = [&](uint32_t value, int count) {  // Huffman codes go most significant bit first
    for (int i = count - 1; i >= 0; --i) put((value >> i) & 1u, 1);
  };
  put(1, 1);      // the last block
  put(1, 2);      // fixed Huffman codes
  code(0x30, 8);  // literal 0
  size_t n = 1;
  for (; n + 258 <= zeros; n += 258) {
    code(0xC5, 8);  // length 258 (symbol 285)
    code(0, 5);     // distance 1
  }
  for (; n < zeros; ++n) code(0x30, 8);
  code(0, 7);  // end of block (symbol 256)
  if (bits > 0) put(0, 8 - bits);
  putLe32(out, 1);  // Adler-32 (the decoder does not check it)
  return out;
}

// A w x 10 picture's rows filtered byte by byte as the PNG format defines
// each filter, row y by filter (y + first) % 5, in stored deflate blocks
// split over two data chunks at an odd byte: the decoder gives back every
// pixel.
void expectEveryFilterDecodes(int32_t w, int32_t first) {
  const int32_t h = 10;
  std::vector<uint8_t> pixels;  // red, green, blue, alpha, as in the file
  uint32_t v = 0x9E3779B9u;
  for (int32_t i = 0; i < w * h * 4; ++i) {
    v = v * 1103515245u + 12345u;
    // Bytes from a few values five apart beside noise, so that every kind
    // of tie in the Paeth predictor comes up as well as every other case.
    pixels.push_back(i % 3 == 0 ? static_cast<uint8_t>(v >> 24) : static_cast<uint8_t>((v >> 24) % 5 * 5));
  }
  const auto at = [&](int32_t x, int32_t y, int32_t c) -> int32_t {
    return x < 0 || y < 0 ? 0 : pixels[static_cast<size_t>((y * w + x) * 4 + c)];
  };
  std::vector<uint8_t> raw;
  for (int32_t y = 0; y < h; ++y) {
    const int32_t filter = (y + first) % 5;
    raw.push_back(static_cast<uint8_t>(filter));
    for (int32_t x = 0; x < w; ++x)
      for (int32_t c = 0; c < 4; ++c) {
        const int32_t a = at(x - 1, y, c), b = at(x, y - 1, c), cc = at(x - 1, y - 1, c);
        int32_t predicted = 0;
        if (filter == 1) predicted = a;
        if (filter == 2) predicted = b;
        if (filter == 3) predicted = (a + b) / 2;
        if (filter == 4) {
          const int32_t p = a + b - cc, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - cc);
          predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : cc;
        }
        raw.push_back(static_cast<uint8_t>(at(x, y, c) - predicted));
      }
  }
  // zlib's header, stored blocks of at most 100 bytes, and the Adler-32 of
  // the rows.
  std::vector<uint8_t> z = {0x78, 0x01};
  for (size_t from = 0; from < raw.size(); from += 100) {
    const size_t n = std::min<size_t>(100, raw.size() - from);
    z.insert(z.end(),
             {static_cast<uint8_t>(from + n == raw.size() ? 1 : 0), static_cast<uint8_t>(n),
              static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(~n), static_cast<uint8_t>(~n >> 8)});
    z.insert(z.end(), raw.begin() + static_cast<long>(from), raw.begin() + static_cast<long>(from + n));
  }
  uint32_t s1 = 1, s2 = 0;
  for (const uint8_t b : raw) s1 = (s1 + b) % 65521, s2 = (s2 + s1) % 65521;
  putLe32(z, (s2 << 16) | s1);
  const size_t half = z.size() / 2 + 1;
  const std::vector<uint8_t> file =
      pngOf({{"IHDR", header(w, h)},
             {"IDAT", std::vector<uint8_t>(z.begin(), z.begin() + static_cast<long>(half))},
             {"IDAT", std::vector<uint8_t>(z.begin() + static_cast<long>(half), z.end())},
             {"IEND", {}}});
  const auto back = BitmapData::fromBytes(file, "filters.png");
  ASSERT_EQ(back->get_width(), w);
  ASSERT_EQ(back->get_height(), h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const uint32_t want = (uint32_t(at(x, y, 3)) << 24) | (uint32_t(at(x, y, 0)) << 16) |
                            (uint32_t(at(x, y, 1)) << 8) | uint32_t(at(x, y, 2));
      ASSERT_EQ(back->getPixel32(x, y), want) << x << "," << y << " filter " << (y + first) % 5;
    }
}

}  // namespace

// Rows of none, sub, up, average and Paeth, twice over, the first row of
// each kind in turn (above it the format counts zeros), on pictures as wide
// as the decoder's steps of four pixels and wider by one to three.
TEST(BitmapData, RowsOfEveryFilterDecodeAsTheFormatDefinesThem) {
  for (const int32_t w : {1, 4, 7, 8, 13})
    for (int32_t first = 0; first < 5; ++first) {
      SCOPED_TRACE("width " + std::to_string(w) + ", first row's filter " + std::to_string(first));
      expectEveryFilterDecodes(w, first);
    }
}

// Pictures whose rows suit each filter (flat, a gradient down, across and
// both ways, noise) come back exactly from the file the writer makes.
TEST(BitmapData, PngRoundTripOfRowsThatSuitEachFilter) {
  BitmapData bd(64, 40, true, 0);
  uint32_t v = 7;
  for (int32_t y = 0; y < 40; ++y)
    for (int32_t x = 0; x < 64; ++x) {
      v = v * 2654435761u + 0x01020304;
      const uint32_t pixel = y < 8    ? 0xFF336699u
                             : y < 16 ? 0xFF000000u | uint32_t(y * 9) << 8
                             : y < 24 ? 0x80000000u | uint32_t(x * 4) << 16
                             : y < 32 ? 0xFF000000u | uint32_t((x + y) * 2) << 16 | uint32_t(x * 3)
                                      : v;
      bd.setPixel32(x, y, pixel);
    }
  const auto back = BitmapData::fromBytes(bd.encodePng(), "suits.png");
  EXPECT_EQ(pixelRows(*back), pixelRows(bd));
}

// A chunk's length is checked against the file before anything is sized by
// it, and data that inflates far beyond its picture is refused, so a small
// file cannot make the decoder ask for gigabytes.
TEST(BitmapData, APngCannotAskForMoreMemoryThanItsFileAndPictureJustify) {
  // 90 bytes whose data chunk claims 1.9 GB.
  std::vector<uint8_t> claims = pngOf({{"IHDR", header(4, 4)}, {"IDAT", std::vector<uint8_t>(45, 0)}});
  const size_t idat = 8 + 25;
  claims[idat] = 0x71, claims[idat + 1] = 0x3E, claims[idat + 2] = 0x00, claims[idat + 3] = 0x00;
  ASSERT_EQ(claims.size(), 90u);
  EXPECT_EQ(errorOf([&] { BitmapData::fromBytes(claims, "claims.png"); }),
            "Cannot decode PNG image claims.png: chunk IDAT at byte 33 claims 1899888640 bytes, but the file "
            "holds 45 more");
  // A length beyond 31 bits, in the first chunk.
  std::vector<uint8_t> wild = pngOf({{"IHDR", header(4, 4)}});
  wild[8] = 0xFF;
  EXPECT_EQ(
      errorOf([&] { BitmapData::fromBytes(wild, "wild.png"); }),
      "Cannot decode PNG image wild.png: chunk IHDR at byte 8 claims 4278190093 bytes, but the file holds 13 "
      "more");

  // 4 x 4 pixels whose data inflates to 40 MB.
  const std::vector<uint8_t> bomb =
      pngOf({{"IHDR", header(4, 4)}, {"IDAT", zlibZeros(40u << 20)}, {"IEND", {}}});
  EXPECT_LT(bomb.size(), 300000u);
  EXPECT_EQ(errorOf([&] { BitmapData::fromBytes(bomb, "bomb.png"); }),
            "Cannot decode PNG image bomb.png: its data needs more memory than a 4 x 4 picture may take");

  // The same picture with its own data decodes: zero filter bytes and
  // transparent black pixels.
  const auto fine = BitmapData::fromBytes(
      pngOf({{"IHDR", header(4, 4)}, {"IDAT", zlibZeros(68)}, {"IEND", {}}}), "fine.png");
  EXPECT_EQ(fine->get_width(), 4);
  EXPECT_EQ(fine->getPixel32(3, 3), 0u);
}

// An empty data chunk before the picture's data is refused before the
// decoder sees it (it would copy into a buffer not yet made); one after the
// data is harmless and decodes.
TEST(BitmapData, AnEmptyDataChunkBeforeTheDataIsRefused) {
  const struct {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> chunks;
    const char* error;
  } cases[] = {
      {{{"IHDR", header(4, 4)}, {"IDAT", {}}, {"IDAT", zlibZeros(68)}, {"IEND", {}}},
       "Cannot decode PNG image empty.png: chunk IDAT at byte 33 is empty"},
      {{{"IHDR", header(4, 4)}, {"IDAT", {}}, {"IEND", {}}},
       "Cannot decode PNG image empty.png: chunk IDAT at byte 33 is empty"},
      {{{"IHDR", header(4, 4)}, {"IDAT", zlibZeros(68)}, {"IDAT", {}}, {"IEND", {}}}, ""},
  };
  for (const auto& c : cases) {
    const std::vector<uint8_t> bytes = pngOf(c.chunks);
    EXPECT_EQ(errorOf([&] { BitmapData::fromBytes(bytes, "empty.png"); }), c.error);
  }
}

// Every file the decoders refuse is refused with its name and a reason of
// its own, never an empty one nor one left from the file before (the
// general decoder gives none for a deflate block of the reserved type: the
// text was built from a null pointer); the header's size is read without
// decoding, and a file refused before its data is refused by that too.
TEST(BitmapData, EveryRefusedPictureIsToldWithItsOwnReason) {
  const std::vector<uint8_t> fine = BitmapData(4, 4, true, 0xFF00FF00).encodePng();
  const auto cut = [](const std::vector<uint8_t>& bytes, size_t n) {
    return std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(n));
  };
  std::vector<uint8_t> shortHeader = header(4, 4);
  shortHeader.pop_back();
  std::vector<uint8_t> deep = header(4, 4);
  deep[8] = 3;
  std::vector<uint8_t> interlaced = header(4, 4);
  interlaced[12] = 2;
  const std::string text = "GIF89a not a png";
  // A deflate stream whose first block is of the reserved type 3.
  const std::vector<uint8_t> reserved = {0x78, 0x9c, 0x07, 0x00, 0x00, 0x00, 0x00};
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* reason;
    // The size the header gives when only decoding finds the fault.
    kit::PictureSize size;
  } cases[] = {
      {"no PNG",
       std::vector<uint8_t>(text.begin(), text.end()),
       "it is not a PNG file (its first bytes are not the PNG signature)",
       {}},
      {"the signature alone", cut(fine, 8), "it ends after its signature, before its header IHDR", {}},
      {"cut after its header",
       cut(fine, 33),
       "it is cut short: it ends at byte 33, before its IEND chunk",
       {}},
      {"cut at 40 bytes", cut(fine, 40), "it is cut short: it ends at byte 40, before its IEND chunk", {}},
      {"another chunk first",
       pngOf({{"tEXt", {'a', 0, 'b'}}, {"IHDR", header(4, 4)}, {"IEND", {}}}),
       "its first chunk is tEXt, not the header IHDR",
       {}},
      {"a short header",
       pngOf({{"IHDR", shortHeader}, {"IEND", {}}}),
       "its header IHDR holds 12 bytes, not 13",
       {}},
      {"3 bits a channel",
       pngOf({{"IHDR", deep}, {"IEND", {}}}),
       "its header's bit depth 3 and colour type 6 make no PNG picture",
       {}},
      {"interlaced its own way",
       pngOf({{"IHDR", interlaced}, {"IEND", {}}}),
       "its header's interlace method 2 is unknown",
       {}},
      {"a chunk it must know",
       pngOf({{"IHDR", header(4, 4)}, {"ABCD", {1}}, {"IEND", {}}}),
       "chunk ABCD at byte 33 must be understood to read the picture, and it is of no kind known",
       {}},
      {"a zlib header that fails its check",
       pngOf({{"IHDR", header(4, 4)}, {"IDAT", {0x78, 0x00, 0x01, 0x02}}, {"IEND", {}}}),
       "its compressed data is damaged (incorrect header check)",
       {4, 4}},
      // A contraband sheet's size, 60 x 160 pixels, that stopped the game
      // with a crash; after a refusal that left the decoder a reason.
      {"a block of the reserved type",
       pngOf({{"IHDR", header(60, 160)}, {"IDAT", reserved}, {"IEND", {}}}),
       "its compressed data is damaged (invalid block type)",
       {60, 160}},
      {"data that stops short",
       pngOf({{"IHDR", header(4, 4)}, {"IDAT", cut(zlibZeros(68), 5)}, {"IEND", {}}}),
       "its compressed data stops before its end",
       {4, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string refusal = std::string("Cannot decode PNG image bad.png: ") + c.reason;
    EXPECT_EQ(errorOf([&] { BitmapData::fromBytes(c.bytes, "bad.png"); }), refusal);
    if (c.size.width == 0) {
      EXPECT_EQ(errorOf([&] { (void)BitmapData::pngSize(c.bytes, "bad.png"); }), refusal);
    } else {
      EXPECT_EQ(BitmapData::pngSize(c.bytes, "bad.png"), c.size);
    }
  }
  EXPECT_EQ(BitmapData::pngSize(fine), (kit::PictureSize{4, 4}));
}

// Every operation given rectangles and points far outside, inverted or
// not numbers stays inside the picture (the sanitizer build checks the
// memory accesses).
TEST(BitmapData, NoOperationReachesOutsideThePicture) {
  const Rectangle rects[] = {{-10, -10, 5, 5},          {2, 2, 100, 100}, {-1e18, 0, 3e18, 1},
                             {kNaN, kNaN, kNaN, kNaN},  {0, 0, -5, -5},   {3, 3, 1, 1},
                             {-kInf, -kInf, kInf, kInf}};
  const Point points[] = {{-2, -2}, {2, 2}, {1e15, -1e15}, {kNaN, 0}, {-kInf, kInf}};
  BitmapData src(3, 3, true, 0x80FF8040);
  for (const Rectangle& r : rects) {
    for (const Point& p : points) {
      BitmapData dst(4, 4, true, 0xFF000000);
      dst.copyPixels(src, r, p);
      dst.copyPixels(src, r, p, &src, &p, true);
      dst.copyPixels(dst, r, p, nullptr, nullptr, true);
      dst.copyChannel(src, r, p, Channel::RED, Channel::ALPHA);
      dst.threshold(src, r, p, ">", 0, 0xFFFFFFFF, 0xFFFFFFFF, true);
      dst.colorTransform(r, ColorTransform(0.5, 0.5, 0.5, 0.5));
      dst.fillRect(r, 0x11223344);
      (void)dst.getVector(r);
      dst.setVector(r, std::vector<uint32_t>(16, 0));
      EXPECT_EQ(dst.get_width(), 4);
    }
  }
}

// A picture copied, thresholded or given a channel of its own reads its
// pixels as they were before the call, whether the rectangle lands on its
// own place (read and written pixel by pixel) or overlaps it shifted: the
// same pixels as the call with a separate copy of the picture as source.
TEST(BitmapData, AnOperationOnItselfReadsThePixelsAsTheyWere) {
  const auto painted = [] {
    auto bd = BitmapData::create(6, 5, true, 0);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 6; ++x)
        bd->setPixel32(x, y,
                       static_cast<uint32_t>((x * 53 + y * 97) % 256) << 24 | (0x102030u * (x + y + 1)));
    return bd;
  };
  using Op =
      std::function<void(BitmapData & target, const BitmapData& source, const Rectangle& r, const Point& p)>;
  const struct {
    const char* name;
    Op op;
  } ops[] = {
      {"copyPixels",
       [](BitmapData& t, const BitmapData& s, const Rectangle& r, const Point& p) { t.copyPixels(s, r, p); }},
      {"copyPixels merging alpha", [](BitmapData& t, const BitmapData& s, const Rectangle& r,
                                      const Point& p) { t.copyPixels(s, r, p, nullptr, nullptr, true); }},
      {"copyChannel red to alpha",
       [](BitmapData& t, const BitmapData& s, const Rectangle& r, const Point& p) {
         t.copyChannel(s, r, p, Channel::RED, Channel::ALPHA);
       }},
      {"copyChannel alpha to blue",
       [](BitmapData& t, const BitmapData& s, const Rectangle& r, const Point& p) {
         t.copyChannel(s, r, p, Channel::ALPHA, Channel::BLUE);
       }},
      {"threshold",
       [](BitmapData& t, const BitmapData& s, const Rectangle& r, const Point& p) {
         t.threshold(s, r, p, ">", 0x80000000, 0xFF00FF00, 0xFF000000, false);
       }},
      {"threshold copying the source",
       [](BitmapData& t, const BitmapData& s, const Rectangle& r, const Point& p) {
         t.threshold(s, r, p, "<", 0x00303030, 0x00000000, 0x00FFFFFF, true);
       }},
  };
  const struct {
    Rectangle r;
    Point p;
  } places[] = {
      {{0, 0, 6, 5}, {0, 0}},    // the whole picture onto itself
      {{1, 1, 3, 2}, {1, 1}},    // a part onto itself
      {{-2, 1, 5, 9}, {-2, 1}},  // onto itself, reaching out of the picture
      {{0, 0, 6, 5}, {1, 0}},    // shifted right: each pixel read after its left neighbour is written
      {{0, 0, 6, 5}, {0, 1}},    // shifted down
      {{1, 1, 5, 4}, {0, 0}},    // shifted up and left
      {{2, 0, 3, 3}, {1, 2}},
  };
  for (const auto& op : ops) {
    for (const auto& at : places) {
      SCOPED_TRACE(std::string(op.name) + " of " + std::to_string(at.r.x) + "," + std::to_string(at.r.y) +
                   " to " + std::to_string(at.p.x) + "," + std::to_string(at.p.y));
      const auto itself = painted();
      op.op(*itself, *itself, at.r, at.p);
      const auto apart = painted();
      const auto source = painted();
      op.op(*apart, *source, at.r, at.p);
      EXPECT_EQ(itself->getVector(itself->get_rect()), apart->getVector(apart->get_rect()));
    }
  }
}

TEST(BitmapData, EachRowSpansItsPixelsThatAreNotTransparent) {
  // Rows: transparent; opaque; a half-transparent rim round an opaque
  // middle; one half-transparent pixel; opaque with a hole.
  auto bd = BitmapData::create(6, 5, true, 0);
  for (int x = 0; x < 6; ++x) bd->setPixel32(x, 1, 0xFF102030u);
  for (int x = 1; x < 5; ++x) bd->setPixel32(x, 2, x == 1 || x == 4 ? 0x80102030u : 0xFF102030u);
  bd->setPixel32(5, 3, 0x01102030u);
  for (int x = 0; x < 6; ++x)
    if (x != 2) bd->setPixel32(x, 4, 0xFF102030u);
  struct Want {
    int x0, x1;
    bool solid;
  };
  const Want want[] = {{0, 0, false}, {0, 6, true}, {1, 5, false}, {5, 6, false}, {0, 6, false}};
  const BitmapData::RowSpan* spans = bd->rowSpans();
  for (int y = 0; y < 5; ++y) {
    if (want[y].x0 == want[y].x1) {
      EXPECT_EQ(spans[y].x0, spans[y].x1) << "row " << y;
      continue;
    }
    EXPECT_EQ(spans[y].x0, want[y].x0) << "row " << y;
    EXPECT_EQ(spans[y].x1, want[y].x1) << "row " << y;
    EXPECT_EQ(spans[y].solid, want[y].solid) << "row " << y;
  }
  // A change is seen the next time the spans are asked for.
  bd->setPixel32(0, 0, 0xFF000000u);
  EXPECT_EQ(bd->rowSpans()[0].x1, 1);
  EXPECT_TRUE(bd->rowSpans()[0].solid);
}

// What a picture holds: its pixels, and once the rows' summary is built
// (the renderer builds it to draw the picture), that summary too.
TEST(BitmapData, TheBytesHeldCountThePixelsAndTheRowSummaryOnceBuilt) {
  auto bd = BitmapData::create(8, 4, true, 0);
  for (int x = 0; x < 8; x += 2) bd->setPixel32(x, 1, 0xFF102030u);
  const size_t pixels = 8 * 4 * sizeof(uint32_t);
  EXPECT_EQ(bd->bytesHeld(), pixels);
  bd->rowSpans();
  // Four runs on row 1, the first run of each row and the end, a span a
  // row: at least that much more.
  const size_t summary =
      4 * sizeof(BitmapData::OpacityRun) + 5 * sizeof(uint32_t) + 4 * sizeof(BitmapData::RowSpan);
  EXPECT_GE(bd->bytesHeld(), pixels + summary);
  const size_t built = bd->bytesHeld();
  // Built again after a change, it does not grow for the same runs.
  bd->setPixel32(0, 1, 0xFF405060u);
  bd->rowSpans();
  EXPECT_EQ(bd->bytesHeld(), built);
}
