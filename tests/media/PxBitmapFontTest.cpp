#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "kit/BitmapData.h"
#include "media/PxBitmapFont.h"
#include "media/PxDefaultFontGenerator.h"
#include "support/Fixtures.h"

using pxBitmapFont::PxBitmapFont;
using pxBitmapFont::PxDefaultFontGenerator;

namespace {

std::shared_ptr<PxBitmapFont> loadTiny() {
  auto picture = kit::BitmapData::fromBytes(fixtureBytes("fonts/tiny.png"), "tiny.png");
  pugi::xml_document doc;
  EXPECT_TRUE(doc.load_string(fixtureText("fonts/tiny.fnt").c_str()));
  auto font = std::make_shared<PxBitmapFont>();
  font->loadAngelCode(picture, doc);
  return font;
}

// The picture as rows of characters: '.' for a pixel equal to `blank`,
// '#' for any other.
std::vector<std::string> fontRows(const kit::BitmapData& b, uint32_t blank = 0) {
  std::vector<std::string> out;
  for (int y = 0; y < b.get_height(); ++y) {
    std::string r;
    for (int x = 0; x < b.get_width(); ++x) r += b.getPixel32(x, y) == blank ? '.' : '#';
    out.push_back(r);
  }
  return out;
}

class PxBitmapFontTest : public ::testing::Test {};

TEST_F(PxBitmapFontTest, AngelCodeLoaderReadsMetricsOffsetsAndLetters) {
  auto font = loadTiny();
  // "A" sets ascent and capHeight although "0" comes first; yoffsets are
  // taken relative to the smallest (2).
  EXPECT_EQ(font->ascent, 5);
  EXPECT_EQ(font->capHeight, 4);
  EXPECT_EQ(font->getFontHeight(), 8);  // "g": height 5 + offset 3
  EXPECT_EQ(font->get_descent(), 3);
  EXPECT_EQ(font->spaceWidth, 2);
  EXPECT_EQ(font->get_numLetters(), 8);
  EXPECT_EQ(font->get_glyphString(), "0A*g W&<");

  struct Case {
    int32_t code;
    int32_t rx, ry, rw, rh, ox, oy, adv;
  };
  const Case cases[] = {
      {'0', 4, 0, 3, 4, 0, 0, 4}, {'A', 0, 0, 3, 4, 0, 1, 4},
      {' ', 0, 0, 0, 0, 0, 1, 2},  // the space's offset y is always 1
      {'W', 0, 5, 5, 2, 0, 1, 5},  // wider than its advance: advance = width, offset x 0
      {'&', 6, 5, 2, 2, 0, 1, 3}, {'<', 9, 5, 2, 2, 1, 1, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, static_cast<char>(c.code)));
    int32_t g = font->getGlyphIndex(c.code);
    ASSERT_NE(g, 0);
    EXPECT_EQ(font->getGlyphRectX(g), c.rx);
    EXPECT_EQ(font->getGlyphRectY(g), c.ry);
    EXPECT_EQ(font->getGlyphRectWidth(g), c.rw);
    EXPECT_EQ(font->getGlyphRectHeight(g), c.rh);
    EXPECT_EQ(font->getGlyphOffsetX(g), c.ox);
    EXPECT_EQ(font->getGlyphOffsetY(g), c.oy);
    EXPECT_EQ(font->getGlyphAdvanceX(g), c.adv);
  }
  // Records start at 7, after the empty record.
  EXPECT_EQ(font->getGlyphIndex('0'), 7);
  EXPECT_EQ(font->getGlyphAdvanceX(100000), 0);
  EXPECT_EQ(font->getGlyphRectX(-3), 0);
}

TEST_F(PxBitmapFontTest, AscentRuleTakesAOverZeroAndZeroAlone) {
  struct Case {
    const char* xml;
    int32_t ascent, capHeight;
  };
  const Case cases[] = {
      {R"(<font><chars><char letter="A" height="6" yoffset="3"/><char letter="0" height="9" yoffset="0"/>
          </chars></font>)",
       9, 6},
      {R"(<font><chars><char letter="0" height="7" yoffset="2"/><char letter="x" height="9" yoffset="0"/>
          </chars></font>)",
       9, 7},
      {R"(<font><chars><char letter="x" height="7"/></chars></font>)", 0, 0},
      // The last font element with a chars element wins.
      {R"(<font><chars><char letter="A" height="3"/></chars></font><font><chars><char letter="A" height="5"/>
          </chars></font><font/>)",
       5, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(c.xml));
    PxBitmapFont font;
    font.loadAngelCode(kit::BitmapData::create(4, 4), doc);
    EXPECT_EQ(font.ascent, c.ascent);
    EXPECT_EQ(font.capHeight, c.capHeight);
  }
  PxBitmapFont font;
  font.setMetrics("0", kit::Rectangle(0, 0, 3, 4), 2);
  font.setMetrics("0", kit::Rectangle(0, 0, 3, 9), 0);  // only while ascent is still 0
  EXPECT_EQ(font.ascent, 6);
  font.setMetrics("A", kit::Rectangle(0, 0, 3, 5), 1);
  EXPECT_EQ(font.ascent, 6);
  EXPECT_EQ(font.capHeight, 5);
}

TEST_F(PxBitmapFontTest, LookupFallsBackToStarInsideTheTableOnly) {
  auto font = loadTiny();
  const int32_t star = font->getGlyphIndex('*');
  EXPECT_EQ(font->getGlyphIndex('B'), star);  // below "g", the highest code
  EXPECT_EQ(font->getGlyphIndex(0), 0);       // code 0 never falls back
  EXPECT_EQ(font->getGlyphIndex(104), 0);     // above the table
  EXPECT_EQ(font->getGlyphIndex(-1), 0);
  // Without a "*" glyph a missing character is the empty record.
  PxBitmapFont bare;
  bare.setGlyph('z', kit::Rectangle(0, 0, 1, 1), 0, 0, 2);
  EXPECT_EQ(bare.getGlyphIndex('a'), 0);
  // A later glyph for the same code replaces the earlier one.
  bare.setGlyph('z', kit::Rectangle(0, 0, 1, 1), 0, 0, 5);
  EXPECT_EQ(bare.getGlyphAdvanceX(bare.getGlyphIndex('z')), 5);
  EXPECT_EQ(bare.get_numLetters(), 2);
}

TEST_F(PxBitmapFontTest, TextWidths) {
  auto font = loadTiny();
  struct Case {
    const char* text;
    int32_t spacing;
    double scale;
    int32_t width;
  };
  const Case cases[] = {
      {"", 2, 1.0, 0},
      {"A", 5, 1.0, 4},
      {"A0", 2, 1.0, 10},
      {"AB", 0, 1.0, 6},         // "B" measures as "*"
      {"A\xC3\xA9", 3, 1.0, 7},  // "é" lies above the table: no advance, only spacing
      {"Ag", 0, 1.5, 11},        // floor(7 * 1.5 + 0.5)
      {"A g", 1, 1.0, 11},
      {"AAA", -1, 1.0, 10},
      // Eight ASCII bytes are measured at once: whole blocks, a block
      // broken by a character above ASCII, a text that ends inside one.
      {"AAAAAAAA", 0, 1.0, 32},
      {"AAAAAAAAA0g", 0, 1.0, 43},
      {"AAAAAAA\xC3\xA9"
       "AAAAAAAA",
       1, 1.0, 75},                            // 15 A, and 15 spacings between 16 characters
      {"A\xC3\xA9 g AAAAAAAA B", 2, 1.0, 75},  // 4 + 0 + 2 + 3 + 2 + 32 + 2 + 2, and 14 spacings of 2
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(font->getTextWidth(c.text, c.spacing, c.scale), c.width);
  }
}

TEST_F(PxBitmapFontTest, RendersExactPixelsWithTintAndClipping) {
  auto font = loadTiny();
  auto target = kit::BitmapData::create(12, 7, true, 0);
  font->render(*target, "A0", 0xFF0000, 1.0, 1, 1, 1);
  const std::vector<std::string> expected = {
      "............",  //
      "......###...",  // "0" at pen (6, 1), offset y 0
      "..#...#.#...",  // "A" at pen (1, 1), offset y 1
      ".#.#..#.#...",  //
      ".###..###...",  //
      ".#.#........",  //
      "............",
  };
  EXPECT_EQ(fontRows(*target), expected);
  EXPECT_EQ(target->getPixel32(2, 2), 0xFFFF0000u);
  EXPECT_EQ(target->getPixel32(6, 1), 0xFFFF0000u);

  // Without tint the glyph's own white shows.
  auto plain = kit::BitmapData::create(4, 6, true, 0);
  font->render(*plain, "A", 0xFF0000, 1.0, 0, 0, 0, false);
  EXPECT_EQ(plain->getPixel32(1, 1), 0xFFFFFFFFu);

  // Pens left of, above and right of the target keep only the part inside.
  struct Case {
    double x, y;
    std::vector<std::string> rows;
  };
  const std::vector<Case> cases = {
      {-1, -1, {"#..", ".#.", "##.", ".#."}},
      {1, 0, {"...", "..#", ".#.", ".##"}},
      {-5, 0, {"...", "...", "...", "..."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    auto small = kit::BitmapData::create(3, 4, true, 0);
    font->render(*small, "A", 0xFFFFFF, 1.0, c.x, c.y, 0);
    EXPECT_EQ(fontRows(*small), c.rows);
  }
}

// A font made in code may hold any advance: the pen's sum never wraps (the
// sanitizer build stops on a wrapped sum), and what lies beyond the target
// is not drawn.
TEST_F(PxBitmapFontTest, AnAdvanceAtTheLimitMovesThePenOutOfTheTarget) {
  auto font = loadTiny();
  font->setGlyph('A', kit::Rectangle(0, 0, 3, 4), 0, 0, INT32_MAX);
  auto target = kit::BitmapData::create(8, 5, true, 0);
  font->render(*target, "AAA", 0xFFFFFF, 1.0, 1, 1, 1);
  EXPECT_EQ(fontRows(*target),
            (std::vector<std::string>{"........", "..#.....", ".#.#....", ".###....", ".#.#...."}));
  EXPECT_EQ(font->getTextWidth("AAA", 1), 0);  // beyond any width: measuring fails
}

TEST_F(PxBitmapFontTest, BlendFollowsTheTintAndOpacityFormula) {
  struct Case {
    uint32_t source, dest;
    int32_t color;
    double alpha;
    uint32_t result;
  };
  const Case cases[] = {
      {0xFFFFFFFF, 0xFFFFFFFF, 0xFF0000, 0.5, 0xFFFF7F7F},  // half red over white
      {0xFFFFFFFF, 0x00000000, -1, 1.0, 0xFFFFFFFF},
      {0xFFFFFFFF, 0x00000000, 0x336699, 1.0, 0xFF336699},
      {0x00000000, 0xFF123456, 0xFF0000, 1.0, 0xFF123456},  // transparent black leaves the target
      {0x80FFFFFF, 0xFFFFFFFF, -1, 1.0, 0xFFFFFFFF},        // kept in range, not wrapped
      {0xFFFFFFFF, 0xFF000000, -1, 3.0, 0xFFFFFFFF},        // opacity above 1 counts as 1
      {0xFFFFFFFF, 0x80000000, 0x0000FF, 0.25, 0x9F00003F},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    auto src = kit::BitmapData::create(1, 1, true, c.source);
    auto dst = kit::BitmapData::create(1, 1, true, c.dest);
    PxBitmapFont::copyPixelsWithColor(*dst, *src, 0, 0, 1, 1, 0, 0, c.color, c.alpha);
    EXPECT_EQ(dst->getPixel32(0, 0), c.result);
  }
  // Rejected rectangles draw nothing.
  auto src = kit::BitmapData::create(2, 2, true, 0xFFFFFFFF);
  auto dst = kit::BitmapData::create(2, 2, true, 0);
  PxBitmapFont::copyPixelsWithColor(*dst, *src, -1, 0, 1, 1, 0, 0, -1, 1);
  PxBitmapFont::copyPixelsWithColor(*dst, *src, 0, 0, 3, 1, 0, 0, -1, 1);
  PxBitmapFont::copyPixelsWithColor(*dst, *src, 1, 0, 1, 1, 0, 0, -1, 1);
  PxBitmapFont::copyPixelsWithColor(*dst, *src, 0, 0, 1, 1, 2, 0, -1, 1);
  EXPECT_EQ(fontRows(*dst), (std::vector<std::string>{"..", ".."}));
}

// A rectangle blends pixel by pixel: each target pixel comes out as the
// blend of its own source and target pixels alone would give it, whatever
// pairs are next to it (repeated pairs, a repeated source over a changed
// target, a changed source over a repeated target), in a target with or
// without transparency.
TEST_F(PxBitmapFontTest, ARectangleBlendsEachPixelAsAPixelAlone) {
  const std::vector<uint32_t> sources = {0x00000000, 0x00000000, 0xFFFFFFFF, 0xFFFFFFFF, 0x80FFFFFF,
                                         0x80FFFFFF, 0x00000000, 0xFFFFFFFF, 0x80FFFFFF, 0x00000000};
  const std::vector<uint32_t> targets = {0x00000000, 0x00000000, 0x00000000, 0xFF123456, 0xFF123456,
                                         0x80000000, 0x80000000, 0x80000000, 0x00000000, 0xFF123456};
  struct Case {
    int32_t color;
    double alpha;
    bool transparent;
  };
  const Case cases[] = {{-1, 1.0, true}, {0x336699, 0.5, true}, {0xFF0000, 0.25, false}};
  const int32_t n = static_cast<int32_t>(sources.size());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.color);
    // Two rows, the second the first reversed: the rows follow on from each
    // other as the pixels of one row do.
    auto src = kit::BitmapData::create(n, 2, true, 0);
    auto dst = kit::BitmapData::create(n, 2, c.transparent, 0);
    for (int32_t x = 0; x < n; ++x) {
      src->setPixel32(x, 0, sources[x]);
      src->setPixel32(n - 1 - x, 1, sources[x]);
      dst->setPixel32(x, 0, targets[x]);
      dst->setPixel32(n - 1 - x, 1, targets[x]);
    }
    std::vector<uint32_t> before;
    for (int32_t y = 0; y < 2; ++y)
      for (int32_t x = 0; x < n; ++x) before.push_back(dst->getPixel32(x, y));
    PxBitmapFont::copyPixelsWithColor(*dst, *src, 0, 0, n, 2, 0, 0, c.color, c.alpha);
    for (int32_t y = 0; y < 2; ++y) {
      for (int32_t x = 0; x < n; ++x) {
        auto one = kit::BitmapData::create(1, 1, true, src->getPixel32(x, y));
        auto alone = kit::BitmapData::create(1, 1, c.transparent, 0);
        alone->setPixel32(0, 0, before[static_cast<size_t>(y * n + x)]);
        PxBitmapFont::copyPixelsWithColor(*alone, *one, 0, 0, 1, 1, 0, 0, c.color, c.alpha);
        EXPECT_EQ(dst->getPixel32(x, y), alone->getPixel32(0, 0)) << "x " << x << " y " << y;
      }
    }
  }
}

// A font drawn in code from a 6 x 3 picture: "a" a 3 x 3 block with a hole,
// "b" a 2 x 2 block drawn up and left of the pen, "c" a bar that leaves the
// pen where it was (so that a row of them piles up on one place), and "d"
// the whole picture. Pixels of `ink`, and one of `other` at (5, 2) when it
// is not 0.
std::shared_ptr<PxBitmapFont> codeFont(uint32_t ink, uint32_t other = 0) {
  auto picture = kit::BitmapData::create(6, 3, true, 0);
  const char* rows[] = {"###.##", "#.#.##", "###..#"};
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 6; ++x)
      if (rows[y][x] == '#') picture->setPixel32(x, y, ink);
  if (other != 0) picture->setPixel32(5, 2, other);
  pugi::xml_document doc;
  EXPECT_TRUE(doc.load_string("<font><info/></font>"));
  auto font = std::make_shared<PxBitmapFont>();
  font->loadAngelCode(picture, doc);
  font->setGlyph('a', kit::Rectangle(0, 0, 3, 3), 0, 0, 4);
  font->setGlyph('b', kit::Rectangle(4, 0, 2, 2), -1, -1, 1);
  font->setGlyph('c', kit::Rectangle(5, 0, 1, 3), 0, 1, 0);
  font->setGlyph('d', kit::Rectangle(0, 0, 6, 3), 0, 0, 6);
  return font;
}

// An outline is drawn in one pass where it can be; pixel for pixel it is
// the nine draws of the text at the pens 0 to 2 right and down of its own,
// over any target: fonts of one opaque or see-through ink (drawn in one
// pass) and of two inks or with glyphs beyond the picture (drawn nine
// times), tints and opacities, glyphs piled on one place, pens cut by every
// edge of the target or between pixels or beyond any target, and targets
// with and without transparency over pixels of every kind.
TEST_F(PxBitmapFontTest, AnOutlineDrawsAsItsNineDrawsToThePixel) {
  PxDefaultFontGenerator::generateAndStoreDefaultFont();
  const auto builtIn = PxBitmapFont::fetch("default");
  const auto tiny = loadTiny();
  const auto opaqueInk = codeFont(0xFFFFFFFF);
  const auto seeThroughInk = codeFont(0x80FF8040);
  const auto twoInks = codeFont(0xFFFFFFFF, 0xFF00FF00);
  auto outside = codeFont(0xFFFFFFFF);
  outside->setGlyph('e', kit::Rectangle(4, 1, 4, 1), 0, 0, 3);  // wider than the picture: never drawn
  const std::string pile(300, 'c');
  struct Case {
    const char* name;
    std::shared_ptr<PxBitmapFont> font;
    std::string text;
    int32_t color;
    double alpha;
    double x, y;
    int32_t letterSpacing;
    bool transparent;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The words are our content's: a test scenario's name, an entrant's
  // line of Speeches.txt, the inspector's of Text.xml, the denial stamp's.
  const std::vector<Case> cases = {
      {"built-in", builtIn, "Day 1: the reopening", 0x000000, 1.0, 1, 1, 0, true},
      {"built-in tinted, half seen", builtIn, "Who stamped this?", 0x336699, 0.5, 2, 0, 1, true},
      {"built-in, opaque target", builtIn, "Next. Your documents.", 0xFF0000, 0.25, 0, 1, 2, false},
      {"built-in, no tint", builtIn, "stamp \xC3\xA9 \xE2\x82\xAC \xFF end", -1, 1.0, 3, 2, 0, true},
      {"built-in cut left and above", builtIn, "WAIT", 0x00FF00, 1.0, -4, -3, 0, true},
      {"built-in cut right and below", builtIn, "REFUSED", 0x0000FF, 0.75, 20, 9, 1, false},
      {"built-in wholly left", builtIn, "AB", 0xFFFFFF, 1.0, -30, 0, 0, true},
      {"built-in wholly right", builtIn, "AB", 0xFFFFFF, 1.0, 40, 0, 0, true},
      {"built-in, pen between pixels", builtIn, "AB", 0x808080, 1.0, -1.5, 0.5, 0, true},
      {"built-in, pen beyond any target", builtIn, "AB", 0x808080, 1.0, 2147483000.0, 0, 0, true},
      {"built-in, pen below the limits", builtIn, "AB", 0x808080, 1.0, -3e9, -3e9, 0, true},
      {"built-in, opacity 0", builtIn, "Visa", 0x123456, 0.0, 1, 1, 0, true},
      {"built-in, opacity beyond 1", builtIn, "Visa", 0x123456, 3.0, 1, 1, 0, false},
      {"built-in, opacity not a number", builtIn, "Visa", 0x123456, nan, 1, 1, 0, true},
      {"built-in, empty", builtIn, "", 0x123456, 1.0, 1, 1, 0, true},
      {"fixture font", tiny, "A0*g W&<xyz", 0xFF00FF, 0.6, 1, 1, 1, true},
      {"opaque ink", opaqueInk, "abcdabdcba", 0x204060, 1.0, 1, 1, 0, true},
      {"opaque ink, half seen", opaqueInk, "abcdabdcba", 0x204060, 0.5, -1, 0, 1, false},
      {"see-through ink", seeThroughInk, "abcdabdcba", 0xFFFFFF, 1.0, 0, 0, 0, true},
      {"see-through ink, tinted", seeThroughInk, "dbd", 0x00FFFF, 0.3, 2, 3, 0, false},
      {"see-through ink cut left and above", seeThroughInk, "dd", 0xFFFFFF, 0.4, -2, -2, 0, true},
      {"see-through ink cut further", seeThroughInk, "dd", 0xFFFFFF, 0.4, -4, -3, 0, false},
      {"see-through ink cut right and below", seeThroughInk, "dd", 0xFFFFFF, 0.4, 27, 10, 0, true},
      {"see-through ink piled", seeThroughInk, pile, 0xFFFFFF, 0.1, 5, 2, 0, true},
      {"opaque ink piled", opaqueInk, pile, 0x102030, 1.0, 5, 2, 0, false},
      {"two inks", twoInks, "abcdabdcba", 0x00FF00, 0.5, 1, 1, 0, true},
      {"glyph beyond the picture", outside, "aebec", 0xFFFFFF, 1.0, 1, 1, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A target of many pixels: opaque, see-through and transparent ones
    // of several colours, and transparent black.
    const auto target = [&] {
      auto t = kit::BitmapData::create(30, 12, c.transparent, 0);
      uint32_t seed = 12345;
      for (int32_t y = 0; y < 12; ++y) {
        for (int32_t x = 0; x < 30; ++x) {
          seed = seed * 1103515245u + 12345u;
          const uint32_t kinds[] = {0, 0, 0xFF000000u, 0x80000000u, 0x00FFFFFFu};
          const uint32_t kind = kinds[(seed >> 16) % 5];
          t->setPixel32(x, y, kind | ((seed >> 8) & (kind == 0 ? 0u : 0xFFFFFFu)));
        }
      }
      return t;
    };
    auto nine = target();
    for (int dy = 0; dy <= 2; ++dy)
      for (int dx = 0; dx <= 2; ++dx)
        c.font->render(*nine, c.text, c.color, c.alpha, c.x + dx, c.y + dy, c.letterSpacing, true);
    auto once = target();
    c.font->renderOutline(*once, c.text, c.color, c.alpha, c.x, c.y, c.letterSpacing);
    const auto before = target();
    int32_t drawn = 0;
    for (int32_t y = 0; y < 12; ++y) {
      for (int32_t x = 0; x < 30; ++x) {
        EXPECT_EQ(once->getPixel32(x, y), nine->getPixel32(x, y)) << "x " << x << " y " << y;
        drawn += once->getPixel32(x, y) != before->getPixel32(x, y);
      }
    }
    // The pens inside the target draw something to compare.
    if (c.x > -20 && c.x < 30 && c.y > -10 && c.y < 12 && !c.text.empty() && c.alpha > 0) {
      EXPECT_GT(drawn, 0);
    }
  }

  // A picture changed after a one-pass outline was drawn from it is read
  // again: a second ink sends the font back to the nine draws.
  auto picture = opaqueInk->get_bitmapData();
  auto first = kit::BitmapData::create(12, 6, true, 0);
  opaqueInk->renderOutline(*first, "ab", 0xFFFFFF, 1.0, 1, 1, 0);
  picture->setPixel32(1, 1, 0xFF0000FF);
  auto nine = kit::BitmapData::create(12, 6, true, 0);
  for (int dy = 0; dy <= 2; ++dy)
    for (int dx = 0; dx <= 2; ++dx) opaqueInk->render(*nine, "ab", 0xFFFFFF, 0.5, 1 + dx, 1 + dy, 0, true);
  auto once = kit::BitmapData::create(12, 6, true, 0);
  opaqueInk->renderOutline(*once, "ab", 0xFFFFFF, 0.5, 1, 1, 0);
  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 0; x < 12; ++x) EXPECT_EQ(once->getPixel32(x, y), nine->getPixel32(x, y));
}

TEST_F(PxBitmapFontTest, PixelizerFindsBoxesSeparatedByTheBackground) {
  // Grey background; boxes: a 2 x 3 box and a 1 x 2 box in the first row,
  // a 3 x 1 box touching the right and bottom edges in the second.
  const char* strip[] = {
      "..........", ".##.#.....", ".#..#.....", ".##.......", "..........", ".......###",
  };
  auto picture = kit::BitmapData::create(10, 6, true, 0xFF888888);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 10; ++x)
      if (strip[y][x] == '#') picture->setPixel32(x, y, 0xFFFFFFFF);
  picture->setPixel32(2, 2, 0x00000000);  // transparent pixels belong to the box

  PxBitmapFont font;
  std::vector<kit::Rectangle> boxes;
  auto prepared = font.prepareBitmapData(*picture, boxes);
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0], kit::Rectangle(1, 1, 2, 3));
  EXPECT_EQ(boxes[1], kit::Rectangle(4, 1, 1, 2));
  EXPECT_EQ(boxes[2], kit::Rectangle(7, 5, 3, 1));
  EXPECT_EQ(prepared->getPixel32(0, 0), 0u);
  EXPECT_EQ(prepared->getPixel32(1, 1), 0xFFFFFFFFu);
  EXPECT_EQ(picture->getPixel32(0, 0), 0xFF888888u);  // the picture given is unchanged

  font.loadPixelizer(picture, "A0");  // more boxes than letters: the rest name nothing
  EXPECT_EQ(font.get_numLetters(), 2);
  EXPECT_EQ(font.ascent, 3);
  EXPECT_EQ(font.capHeight, 3);
  EXPECT_EQ(font.getGlyphAdvanceX(font.getGlyphIndex('0')), 1);
  EXPECT_EQ(font.getFontHeight(), 3);
}

TEST_F(PxBitmapFontTest, StoreReplacesAndClears) {
  auto a = std::make_shared<PxBitmapFont>();
  auto b = std::make_shared<PxBitmapFont>();
  EXPECT_EQ(PxBitmapFont::fetch("x"), nullptr);
  PxBitmapFont::store("x", a);
  PxBitmapFont::store("x", b);
  EXPECT_EQ(PxBitmapFont::fetch("x"), b);
  PxBitmapFont::clearStore();
  EXPECT_EQ(PxBitmapFont::fetch("x"), nullptr);
  EXPECT_EQ(b.use_count(), 1);  // handed-out fonts stay valid
}

TEST_F(PxBitmapFontTest, EmptyAndDisposedFontsDrawAndMeasureNothing) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string("<font><info/></font>"));
  PxBitmapFont font;
  font.loadAngelCode(kit::BitmapData::create(2, 2), doc);
  EXPECT_EQ(font.getTextWidth("abc", 2), 4);
  auto tiny = loadTiny();
  tiny->dispose();
  EXPECT_EQ(tiny->getTextWidth("A0"), 0);
  auto target = kit::BitmapData::create(4, 4, true, 0);
  tiny->render(*target, "A0", 0, 1, 0, 0, 0);
  EXPECT_EQ(fontRows(*target), (std::vector<std::string>{"....", "....", "....", "...."}));
}

TEST_F(PxBitmapFontTest, BuiltInFontMatchesItsDescription) {
  PxDefaultFontGenerator::generateAndStoreDefaultFont();
  auto font = PxBitmapFont::fetch("default");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->get_numLetters(), 96);
  EXPECT_EQ(font->getFontHeight(), 7);
  EXPECT_EQ(font->ascent, 6);
  EXPECT_EQ(font->capHeight, 6);
  EXPECT_EQ(font->getTextWidth("!!"), 4);
  int distinct = 0;
  for (int c = 32; c < 127; ++c)
    if (font->getGlyphIndex(c) != 0 && (c == '*' || font->getGlyphIndex(c) != font->getGlyphIndex('*')))
      ++distinct;
  EXPECT_EQ(distinct, 94);
  EXPECT_EQ(font->getGlyphIndex('`'), font->getGlyphIndex('*'));
  EXPECT_NE(font->getGlyphIndex('\\'), font->getGlyphIndex('}'));
  EXPECT_NE(PxDefaultFontGenerator::fontData.find("!26101010001000"), std::string::npos);
  EXPECT_NE(PxDefaultFontGenerator::fontData.find("A56011001001010010111101001000000"), std::string::npos);

  auto target = kit::BitmapData::create(6, 6, true, 0);
  font->render(*target, "A", 0xFFFFFF, 1, 0, 0, 0);
  EXPECT_EQ(fontRows(*target),
            (std::vector<std::string>{".##...", "#..#..", "#..#..", "####..", "#..#..", "......"}));
}

}  // namespace
