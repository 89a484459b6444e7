// Draws every picture of content/art/ through the real reader and painter,
// checks the sizes and layouts the game relies on, checks that the build's
// files are the same pictures, and writes build/art-sheet.png, the contact
// sheet of the whole art set.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "artgen/Build.h"
#include "artgen/Painter.h"
#include "artgen/Sources.h"
#include "kit/Files.h"

namespace {

const std::string kArtDir = std::string(CHECKPOINT_SOURCE_DIR) + "/content/art";
const std::string kGenerated = std::string(CHECKPOINT_BUILD_DIR) + "/generated-assets";

struct ArtSet {
  artgen::Sources sources;
  std::unique_ptr<artgen::FontFolder> fonts;
  std::vector<artgen::Result> results;
};

const ArtSet& artSet() {
  static const ArtSet* set = [] {
    auto* s = new ArtSet;
    s->sources.addFolder(kArtDir);
    s->fonts = std::make_unique<artgen::FontFolder>(kGenerated + "/fonts");
    artgen::Painter painter(s->sources, *s->fonts);
    for (const auto& def : s->sources.definitions())
      if (def.kind != artgen::Kind::Part) s->results.push_back(painter.build(def));
    return s;
  }();
  return *set;
}

const artgen::Result* find(const std::string& path) {
  for (const auto& r : artSet().results)
    if (r.path == path) return &r;
  return nullptr;
}

}  // namespace

// The pictures the game reads by path, with the sizes its screens and
// widgets are laid out for.
TEST(ArtContentTest, ThePicturesTheGameReadsHaveTheirSizes) {
  struct Want {
    const char* path;
    int32_t width;   // 0: any
    int32_t height;  // 0: any
  };
  const std::vector<Want> want = {
      {"CursorArrow.png", 0, 0}, {"CursorHand.png", 0, 0},  {"SpeechBubble.png", 20, 20},
      {"InspectLine.png", 0, 0}, {"PushButton.png", 0, 38}, {"PushButtonRed.png", 0, 38},
  };
  for (const auto& w : want) {
    SCOPED_TRACE(w.path);
    const auto* r = find(w.path);
    ASSERT_NE(r, nullptr);
    if (w.width != 0) {
      EXPECT_EQ(r->bitmap->get_width(), w.width);
    }
    if (w.height != 0) {
      EXPECT_EQ(r->bitmap->get_height(), w.height);
    }
  }
  // Both push buttons have the same size, so that menus line up.
  EXPECT_EQ(find("PushButton.png")->bitmap->get_width(), find("PushButtonRed.png")->bitmap->get_width());
}

TEST(ArtContentTest, NineSliceFramesDeclareTheRectanglesTheWidgetsCut) {
  const std::map<std::string, kit::Rectangle> slices = {{"SpeechBubble.png", kit::Rectangle(4, 4, 12, 12)}};
  for (const auto& [path, rect] : slices) {
    SCOPED_TRACE(path);
    const auto* r = find(path);
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(r->slice.has_value());
    EXPECT_EQ(*r->slice, rect);
    // Stretched edges repeat one row or column: they must be even along
    // the stretch, and the centre one colour.
    const auto& bd = *r->bitmap;
    const int32_t x0 = static_cast<int32_t>(rect.x), y0 = static_cast<int32_t>(rect.y);
    const int32_t x1 = x0 + static_cast<int32_t>(rect.width), y1 = y0 + static_cast<int32_t>(rect.height);
    for (int32_t y = 0; y < bd.get_height(); ++y)
      for (int32_t x = x0; x < x1; ++x) EXPECT_EQ(bd.getPixel32(x, y), bd.getPixel32(x0, y)) << x << "," << y;
    for (int32_t x = 0; x < bd.get_width(); ++x)
      for (int32_t y = y0; y < y1; ++y) EXPECT_EQ(bd.getPixel32(x, y), bd.getPixel32(x, y0)) << x << "," << y;
  }
}

TEST(ArtContentTest, EveryPictureKeepsToThePalettes) {
  std::set<uint32_t> colours;
  for (const auto& [name, palette] : artSet().sources.palettes())
    for (const auto& e : palette.entries) colours.insert(e.argb & 0xFFFFFF);
  for (const auto& r : artSet().results) {
    SCOPED_TRACE(r.path);
    int32_t stray = 0;
    const auto& bd = *r.bitmap;
    for (int32_t y = 0; y < bd.get_height(); ++y)
      for (int32_t x = 0; x < bd.get_width(); ++x) {
        const uint32_t p = bd.getPixel32(x, y);
        if ((p >> 24) != 0 && colours.count(p & 0xFFFFFF) == 0 && stray++ == 0)
          ADD_FAILURE() << "colour " << std::hex << p << " at " << std::dec << x << "," << y;
      }
  }
}

TEST(ArtContentTest, TheBuildWroteTheSamePicturesAndTheSheet) {
  std::vector<artgen::Result> results = artSet().results;
  for (const auto& r : results) {
    SCOPED_TRACE(r.path);
    const std::string file = kGenerated + "/" + r.path;
    ASSERT_TRUE(kit::Files::exists(file));
    const auto built = kit::BitmapData::fromBytes(kit::Files::readBytes(file), file);
    ASSERT_EQ(built->get_width(), r.bitmap->get_width());
    ASSERT_EQ(built->get_height(), r.bitmap->get_height());
    EXPECT_EQ(built->getVector(built->get_rect()), r.bitmap->getVector(r.bitmap->get_rect()));
    if (!r.atlasPath.empty()) {
      EXPECT_EQ(kit::Files::readText(kGenerated + "/" + r.atlasPath), r.atlasXml());
    }
  }
  auto sheet = artgen::contactSheet(results, *artSet().fonts->font("regular"));
  kit::Files::writeBytes(std::string(CHECKPOINT_BUILD_DIR) + "/art-sheet.png", sheet->encodePng());
}
