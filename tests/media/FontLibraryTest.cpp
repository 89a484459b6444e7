/*
 * Checks how FontLibrary::getFont turns a font name into a picture path and a description path,
 * reads both through callbacks it is given, and shares the result by name. The callbacks are fakes
 * that log each path, so the tests can tell a fresh load from a shared one by the length of that
 * log. Sharing goes through the static store that PxBitmapFont::fetch looks in and clearStore
 * empties.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "media/FontLibrary.h"
#include "support/Fixtures.h"

using pxBitmapFont::FontLibrary;
using pxBitmapFont::PxBitmapFont;

namespace {

// Readers that serve the fixture font "tiny" and remember what was asked.
struct FakeAssets {
  std::vector<std::string> reads;
  std::string fntText = fixtureText("fonts/tiny.fnt");

  // The readers hold a pointer to this object, so it must outlive them.
  FontLibrary::PictureReader pictures() {
    return [this](const std::string& path) {
      reads.push_back(path);
      // An unknown font already fails here, at its picture, and the first error case expects this
      // text back word for word.
      if (path != "assets/fonts/tiny.png") throw std::runtime_error("Art item not found: " + path);
      return kit::BitmapData::fromBytes(fixtureBytes("fonts/tiny.png"), path);
    };
  }
  // Answers any path with the current fntText, so changing that field alters the next read even
  // through a reader made earlier.
  FontLibrary::TextReader texts() {
    return [this](const std::string& path) {
      reads.push_back(path);
      return fntText;
    };
  }
};

class FontLibraryTest : public ::testing::Test {};

TEST_F(FontLibraryTest, LoadsOnceAndSharesByName) {
  FakeAssets assets;
  auto first = FontLibrary::getFont("tiny", assets.pictures(), assets.texts());
  EXPECT_EQ(assets.reads, (std::vector<std::string>{"assets/fonts/tiny.png", "assets/fonts/tiny.fnt"}));
  EXPECT_EQ(first->ascent, 5);
  EXPECT_EQ(PxBitmapFont::fetch("tiny"), first);
  auto second = FontLibrary::getFont("tiny", assets.pictures(), assets.texts());
  EXPECT_EQ(second, first);
  EXPECT_EQ(assets.reads.size(), 2u);  // nothing read again
  PxBitmapFont::clearStore();          // a new language pack's fonts come in
  auto third = FontLibrary::getFont("tiny", assets.pictures(), assets.texts());
  EXPECT_NE(third, first);
  // Two reads for the first load and two for the reload.
  EXPECT_EQ(assets.reads.size(), 4u);
}

TEST_F(FontLibraryTest, ReportsMissingAndBrokenFiles) {
  FakeAssets assets;
  struct Case {
    std::string name, fnt, error;
  };
  // Each message gives path, line number and the offending line. Letter B stands after two line
  // breaks, hence ":3:" and "  3 | ". The yoffset 99999999999 doesn't fit 32 bits, yet must be
  // quoted as written, not wrapped.
  const std::vector<Case> cases = {
      {"nothere", assets.fntText, "Art item not found: assets/fonts/nothere.png"},
      {"tiny", "<font><chars><char letter='A'/></font>",
       "assets/fonts/tiny.fnt:1: not a font description (Start-end tags mismatch)\n"
       "  1 | <font><chars><char letter='A'/></font>"},
      // Numbers no glyph has, each at the edge of what is refused.
      {"tiny",
       "<font><chars>\n<char letter='A' xadvance='5'/>\n<char letter='B' "
       "xadvance='2147483647'/>\n</chars></font>",
       "assets/fonts/tiny.fnt:3: char \"B\": xadvance 2147483647 is outside -1024 to 1024\n"
       "  3 | <char letter='B' xadvance='2147483647'/>"},
      {"tiny", "<font><chars><char letter='C' xadvance='4' xoffset='-1025'/></chars></font>",
       "assets/fonts/tiny.fnt:1: char \"C\": xoffset -1025 is outside -1024 to 1024\n"
       "  1 | <font><chars><char letter='C' xadvance='4' xoffset='-1025'/></chars></font>"},
      {"tiny", "<font><chars><char letter='D' yoffset='99999999999'/></chars></font>",
       "assets/fonts/tiny.fnt:1: char \"D\": yoffset 99999999999 is outside -1024 to 1024\n"
       "  1 | <font><chars><char letter='D' yoffset='99999999999'/></chars></font>"},
      {"tiny", "<font><chars><char letter='E' x='3' width='16385'/></chars></font>",
       "assets/fonts/tiny.fnt:1: char \"E\": width 16385 is outside 0 to 16384\n"
       "  1 | <font><chars><char letter='E' x='3' width='16385'/></chars></font>"},
      {"tiny", "<font><chars><char letter='F' y='-1'/></chars></font>",
       "assets/fonts/tiny.fnt:1: char \"F\": y -1 is outside 0 to 16384\n"
       "  1 | <font><chars><char letter='F' y='-1'/></chars></font>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    assets.fntText = c.fnt;
    try {
      FontLibrary::getFont(c.name, assets.pictures(), assets.texts());
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), c.error);
    }
    // Most cases reuse the name "tiny": a font left behind by one would be handed to the next
    // without reading its broken text.
    EXPECT_EQ(PxBitmapFont::fetch(c.name), nullptr);  // nothing half-loaded is stored
  }
}

}  // namespace
