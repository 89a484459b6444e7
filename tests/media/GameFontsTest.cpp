// Loads every font the build drew from content/fonts through the real
// reader and checks what the game and its language packs need of it. Also
// writes build/font-sheet.png, a picture of every game font, and
// build/marked-letters-sheet.png, the marked letters of our names and texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "media/PxBitmapFont.h"

using pxBitmapFont::PxBitmapFont;

namespace {

const std::string kGameFontDir = std::string(CHECKPOINT_BUILD_DIR) + "/generated-assets/fonts/";

// The ids listed in content/fonts/fonts.txt.
std::vector<std::string> fontIds() {
  std::istringstream in(
      kit::Files::readText(std::string(CHECKPOINT_SOURCE_DIR) + "/content/fonts/fonts.txt"));
  std::vector<std::string> ids;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line.rfind("//", 0) == 0) continue;
    std::istringstream words(line);
    std::string id;
    if (words >> id) ids.push_back(id);
  }
  return ids;
}

std::shared_ptr<PxBitmapFont> loadGameFont(const std::string& id) {
  auto picture = kit::BitmapData::fromBytes(kit::Files::readBytes(kGameFontDir + id + ".png"), id + ".png");
  pugi::xml_document doc;
  auto parsed = doc.load_string(kit::Files::readText(kGameFontDir + id + ".fnt").c_str());
  EXPECT_TRUE(parsed) << id << ".fnt: " << parsed.description();
  auto font = std::make_shared<PxBitmapFont>();
  font->loadAngelCode(picture, doc);
  return font;
}

std::vector<int32_t> requiredCodes() {
  std::vector<int32_t> codes;
  for (int32_t c = 0x20; c <= 0x7E; ++c) codes.push_back(c);
  for (int32_t c = 0xA0; c <= 0x17F; ++c) codes.push_back(c);
  for (int32_t c : {0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E, 0x2013, 0x2014, 0x2026, 0x2022, 0x20AC})
    codes.push_back(c);
  // Cyrillic: Russian, Ukrainian, Belarusian and the Serbian Ј and Ѕ.
  for (int32_t c = 0x410; c <= 0x44F; ++c) codes.push_back(c);
  for (int32_t c : {0x401, 0x451, 0x404, 0x454, 0x405, 0x455, 0x406, 0x456, 0x407, 0x457, 0x408, 0x458, 0x40E,
                    0x45E, 0x490, 0x491})
    codes.push_back(c);
  return codes;
}

TEST(GameFontsTest, EveryGameFontCoversAsciiAccentedLettersAndCyrillic) {
  const std::vector<std::string> needed = {"ui_large",      "ui_regular", "small_tight", "regular",
                                           "regular_short", "title_tall", "large",       "digits",
                                           "fixed",         "title_news"};
  const auto ids = fontIds();
  for (const auto& id : needed) EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
  for (const auto& id : ids) {
    SCOPED_TRACE(id);
    auto font = loadGameFont(id);
    const int32_t star = font->getGlyphIndex('*');
    ASSERT_NE(star, 0);
    std::string missing;
    for (int32_t c : requiredCodes()) {
      const int32_t g = font->getGlyphIndex(c);
      if (g == 0 || (c != '*' && g == star)) missing += " U+" + std::to_string(c);
      // Every glyph lies inside the picture and moves the pen.
      const auto& picture = *font->get_bitmapData();
      EXPECT_LE(font->getGlyphRectX(g) + font->getGlyphRectWidth(g), picture.get_width());
      EXPECT_LE(font->getGlyphRectY(g) + font->getGlyphRectHeight(g), picture.get_height());
      EXPECT_GT(font->getGlyphAdvanceX(g), 0);
    }
    EXPECT_EQ(missing, "");
    EXPECT_GT(font->capHeight, 4);
    EXPECT_GE(font->ascent, font->capHeight);
    EXPECT_GT(font->get_descent(), 0);
    EXPECT_GT(font->spaceWidth, 1);
    // Letters that share a base differ: the accents really are there.
    EXPECT_GT(font->getGlyphRectHeight(font->getGlyphIndex(0xC9)),
              font->getGlyphRectHeight(font->getGlyphIndex('E')));
    EXPECT_NE(font->getGlyphIndex(0xE9), font->getGlyphIndex('e'));
  }
  // Drawn at one pixel per column: every glyph of the fixed face advances
  // by the same amount.
  auto fixed = loadGameFont("fixed");
  for (const char* text : {"i", "W", "0", " ", "m"}) EXPECT_EQ(fixed->getTextWidth(text), 6) << text;
}

TEST(GameFontsTest, WritesTheFontSheet) {
  const std::vector<std::string> samples = {
      "The inspector checks every paper: 0123456789",
      "Grüße aus Äpfelstraße; ça va, señor? Żółć, Čeština, Łódź",
      // Ilse's socks, in Russian, and her first words of day 1 in Ukrainian.
      "Тёплые носки, инспектор? Для вашей семьи. Всего пять.",
      "Перша через браму! Я чекаю з четвертої години.",
  };
  const auto ids = fontIds();
  std::vector<std::shared_ptr<PxBitmapFont>> fonts;
  int32_t width = 0, height = 4;
  auto label = loadGameFont("small_tight");
  for (const auto& id : ids) {
    fonts.push_back(loadGameFont(id));
    height += label->getFontHeight() + 2;
    for (const auto& s : samples) {
      width = std::max(width, fonts.back()->getTextWidth(s) + 8);
      height += fonts.back()->getFontHeight();
    }
    height += 6;
  }
  auto sheet = kit::BitmapData::create(width, height, false, 0xFF2A2630);
  int32_t y = 4;
  for (size_t i = 0; i < ids.size(); ++i) {
    label->render(*sheet, ids[i], 0x7FC8FF, 1, 4, y, 0);
    y += label->getFontHeight() + 2;
    for (const auto& s : samples) {
      fonts[i]->render(*sheet, s, 0xF0EEE0, 1, 4, y, 0);
      y += fonts[i]->getFontHeight();
    }
    y += 6;
  }
  // Three times enlarged, so that single pixels can be told apart.
  const int32_t k = 3;
  auto big = kit::BitmapData::create(width * k, height * k, false, 0);
  for (int32_t py = 0; py < height * k; ++py)
    for (int32_t px = 0; px < width * k; ++px) big->setPixel32(px, py, sheet->getPixel32(px / k, py / k));
  const std::string path = std::string(CHECKPOINT_BUILD_DIR) + "/font-sheet.png";
  const auto png = big->encodePng();
  kit::Files::writeBytes(path, png);
  EXPECT_TRUE(kit::Files::exists(path));
  EXPECT_GT(sheet->getColorBoundsRect(0xFFFFFFFF, 0xFF2A2630, false).height, height / 2);
}

// Every letter with a mark that our name pools and texts use reads as
// itself at one pixel a pixel, in every font the build draws: its mark is
// there, sits over (or under) the middle of its letter, and the letter
// looks like no other. Writes build/marked-letters-sheet.png: for every
// font, the letters and names that carry them, at 1x and enlarged.

const std::string kSourceDir = CHECKPOINT_SOURCE_DIR;

// The letters of Latin-1 and Latin Extended-A that are a plain letter with
// a mark, and that letter (the i and j without their dot, as the marks
// take its place).
const std::u32string kMarked =
    U"ÀÁÂÃÄÅÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜÝàáâãäåçèéêëìíîïñòóôõöùúûüýÿĀāĂăĄąĆćĈĉĊċČčĎďĒēĔĕĖėĘęĚěĜ"
    U"ĝĞğĠġĢģĤĥĨĩĪīĬĭĮįİĴĵĶķĹĺĻļĽľŃńŅņŇňŌōŎŏŐőŔŕŖŗŘřŚśŜŝŞşŠšŢţŤťŨũŪūŬŭŮůŰűŲųŴŵŶŷŸŹźŻżŽž";
const std::u32string kBase =
    U"AAAAAACEEEEIIIINOOOOOUUUUYaaaaaaceeeeıııınooooouuuuyyAaAaAaCcCcCcCcDdEeEeEeEeEeG"
    U"gGgGgGgHhIıIıIıIıIJȷKkLlLlLlNnNnNnOoOoOoRrRrRrSsSsSsSsTtTtUuUuUuUuUuUuWwYyYZzZzZz";
// Marks set beside their letter or at its corner by design (the ogonek,
// the caron that looks like an apostrophe): not centred.
const std::u32string kMarkBeside = U"ĄąĘęĮįŲųĎďĽľŤť";
// Capitals under a ring, which may stand a row shorter than the letter
// alone: the ring is three rows high, and over a capital of full height
// with a row of air under it would rise above every other mark and make
// the font's lines a pixel taller.
const std::u32string kShortUnderRing = U"ÅŮ";

std::string utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

// Our content's texts: the data files (the name pools among them; the
// table of capitals is a table, not a text) and the language packs.
std::vector<std::string> contentTexts() {
  std::vector<std::string> texts;
  namespace fs = std::filesystem;
  for (const auto& entry : fs::directory_iterator(kSourceDir + "/content/assets/data")) {
    if (entry.path().filename() == "UpperCase.txt") continue;
    texts.push_back(kit::Files::readText(entry.path().string()));
  }
  for (const auto& entry : fs::recursive_directory_iterator(kSourceDir + "/content/loc")) {
    if (entry.is_regular_file()) texts.push_back(kit::Files::readText(entry.path().string()));
  }
  return texts;
}

// The letters with a mark (and the other letters beyond ASCII, such as ø
// and ß) that our texts use.
std::set<char32_t> ourMarkedLetters(const std::vector<std::string>& texts) {
  std::set<char32_t> letters;
  for (const auto& text : texts) {
    size_t pos = 0;
    while (pos < text.size()) {
      const char32_t c = static_cast<char32_t>(PxBitmapFont::nextCodePoint(text, pos));
      if (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) letters.insert(c);
    }
  }
  return letters;
}

// A glyph as its inked pixels, drawn alone at the pen (0, 0).
using Ink = std::set<std::pair<int32_t, int32_t>>;

Ink inkOf(const PxBitmapFont& font, char32_t c) {
  const int32_t w = font.getTextWidth(utf8(c)) + 16;
  const int32_t h = font.getFontHeight() + 8;
  kit::BitmapData canvas(w, h, true, 0);
  const_cast<PxBitmapFont&>(font).render(canvas, utf8(c), 0xFFFFFF, 1, 8, 4, 0);
  Ink ink;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      if ((canvas.getPixel32(x, y) >> 24) != 0) ink.insert({x - 8, y - 4});
  return ink;
}

struct Box {
  int32_t left = 0, top = 0, right = -1, bottom = -1;
  double centreX() const { return (left + right) / 2.0; }
};

Box boxOf(const Ink& ink) {
  Box b{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
  for (const auto& [x, y] : ink) {
    b.left = std::min(b.left, x);
    b.right = std::max(b.right, x);
    b.top = std::min(b.top, y);
    b.bottom = std::max(b.bottom, y);
  }
  return b;
}

// What is wrong with letter `c` of `font`, or "" when it reads as itself.
std::string faultOf(const PxBitmapFont& font, char32_t c, const std::map<char32_t, Ink>& others) {
  const Ink glyph = inkOf(font, c);
  if (glyph.empty()) return "draws nothing";
  for (const auto& [other, ink] : others)
    if (other != c && ink == glyph) return "looks like " + utf8(other);
  const size_t at = kMarked.find(c);
  if (at == std::u32string::npos) return "";
  const Ink full = inkOf(font, kBase[at]);
  // The letter itself, or a capital under a ring one row shorter (any one
  // row left out, the rows above it moved down; a row of a font drawn at
  // twice the height is two).
  std::vector<Ink> bases{full};
  if (kShortUnderRing.find(c) != std::u32string::npos) {
    const Box f = boxOf(full);
    for (const int32_t n : {1, 2})
      for (int32_t row = f.top; row + n - 1 <= f.bottom; ++row) {
        Ink shorter;
        for (const auto& [x, y] : full)
          if (y < row || y >= row + n) shorter.insert({x, y < row ? y + n : y});
        bases.push_back(shorter);
      }
  }
  // The letter under its mark, where the mark's width moved it.
  for (const Ink& base : bases)
    for (const int32_t dx : {0, 1, -1, 2, -2, 3, -3}) {
      Ink mark = glyph;
      bool inside = true;
      for (const auto& [x, y] : base) inside = inside && mark.erase({x + dx, y}) == 1;
      if (!inside) continue;
      if (mark.empty()) return "has no mark";
      if (kMarkBeside.find(c) != std::u32string::npos) return "";
      // A mark above its letter stands clear of it, a pixel of air between
      // them (none of the mark's pixels touches one of the letter's, not
      // even at a corner): a ring that touches its letter reads as a blob.
      if (boxOf(mark).bottom < boxOf(base).top)
        for (const auto& [x, y] : mark)
          for (int32_t ny = y - 1; ny <= y + 1; ++ny)
            for (int32_t nx = x - 1; nx <= x + 1; ++nx)
              if (base.count({nx - dx, ny})) return "its mark touches its letter";
      // A mark that is its own mirror image (two dots, a hat, a ring) sits
      // over the letter's middle within half a pixel; a slanted one (an
      // acute, a cedilla) may lean a pixel, but covers the middle.
      const Box b = boxOf(base);
      const Box m = boxOf(mark);
      const double middle = b.centreX() + dx;
      const double off = m.centreX() - middle;
      bool mirrored = true;
      for (const auto& [x, y] : mark) mirrored = mirrored && mark.count({m.left + m.right - x, y}) == 1;
      const bool covers = m.left <= middle + 0.5 && m.right >= middle - 0.5;
      if (std::abs(off) > (mirrored ? 0.5 : 1.0) || !covers) {
        std::ostringstream out;
        out << "its mark sits " << off << " px off its letter's middle";
        return out.str();
      }
      return "";
    }
  return "does not hold its letter " + utf8(kBase[at]);
}

TEST(MarkedLettersTest, EveryMarkedLetterOfOurNamesAndTextsReadsAsItselfInEveryFont) {
  const auto texts = contentTexts();
  const std::set<char32_t> letters = ourMarkedLetters(texts);
  // The name pools alone carry ï, å and ø, and the German texts ä, ö, ü, ß.
  for (const char32_t c : std::u32string(U"ïÅåøØäöüßěřšž")) EXPECT_TRUE(letters.count(c)) << utf8(c);

  // Names of the pools with a marked letter, for the sheet: the first
  // name of each letter.
  std::vector<std::string> names;
  {
    std::set<char32_t> shown;
    for (const char* pool : {"NamesF.txt", "NamesM.txt"}) {
      std::istringstream in(kit::Files::readText(kSourceDir + "/content/assets/data/" + pool));
      std::string line;
      while (std::getline(in, line)) {
        size_t pos = 0;
        bool fresh = false;
        while (pos < line.size()) {
          const char32_t c = static_cast<char32_t>(PxBitmapFont::nextCodePoint(line, pos));
          if (letters.count(c) && shown.insert(c).second) fresh = true;
        }
        if (fresh) names.push_back(line);
      }
    }
  }

  std::string letterRow;
  for (const char32_t c : letters) letterRow += utf8(c);
  const auto ids = fontIds();
  struct Section {
    std::string id;
    std::shared_ptr<PxBitmapFont> font;
    std::vector<std::string> rows;
  };
  std::vector<Section> sections;
  for (const auto& id : ids) {
    SCOPED_TRACE(id);
    auto font = loadGameFont(id);
    std::map<char32_t, Ink> all;
    for (char32_t c = 'A'; c <= 'z'; ++c)
      if (std::isalpha(static_cast<int>(c))) all[c] = inkOf(*font, c);
    for (const char32_t c : letters) all[c] = inkOf(*font, c);
    for (const char32_t c : letters) {
      const std::string fault = faultOf(*font, c, all);
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
      EXPECT_EQ(id + ": " + code + " " + fault, id + ": " + code + " ");
    }
    Section s{id, font, {letterRow}};
    std::string line;
    for (const auto& name : names) {
      if (!line.empty() && font->getTextWidth(line + ", " + name) > 380) {
        s.rows.push_back(line);
        line.clear();
      }
      line += (line.empty() ? "" : ", ") + name;
    }
    if (!line.empty()) s.rows.push_back(line);
    sections.push_back(std::move(s));
  }

  // The sheet: each font's label, then its rows at 1x on the left and
  // three times enlarged on the right.
  const int32_t k = 3;
  auto label = loadGameFont("small_tight");
  int32_t width1 = 0, height = 4;
  for (const auto& s : sections) {
    height += label->getFontHeight() + 2;
    for (const auto& row : s.rows) {
      width1 = std::max(width1, s.font->getTextWidth(row) + 8);
      height += s.font->getFontHeight() + 2;
    }
    height += 6;
  }
  const uint32_t background = 0xFF2A2630;
  kit::BitmapData one(width1, height, false, background);
  int32_t y = 4;
  for (const auto& s : sections) {
    label->render(one, s.id, 0x7FC8FF, 1, 4, y, 0);
    y += label->getFontHeight() + 2;
    for (const auto& row : s.rows) {
      s.font->render(one, row, 0xF0EEE0, 1, 4, y, 0);
      y += s.font->getFontHeight() + 2;
    }
    y += 6;
  }
  kit::BitmapData sheet(width1 * (1 + k), height * k, false, background);
  for (int32_t py = 0; py < height; ++py)
    for (int32_t px = 0; px < width1; ++px) sheet.setPixel32(px, py, one.getPixel32(px, py));
  for (int32_t py = 0; py < height * k; ++py)
    for (int32_t px = 0; px < width1 * k; ++px)
      sheet.setPixel32(width1 + px, py, one.getPixel32(px / k, py / k));
  kit::Files::writeBytes(std::string(CHECKPOINT_BUILD_DIR) + "/marked-letters-sheet.png", sheet.encodePng());
}

}  // namespace
