// Loads every font the build drew from content/fonts through the real
// reader and checks what the game and its language packs need of it. Also
// writes build/font-sheet.png, a picture of every game font.
#include <gtest/gtest.h>

#include <algorithm>
#include <pugixml.hpp>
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

}  // namespace
