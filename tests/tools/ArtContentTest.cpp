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

// The pictures the game reads by path, with the sizes and frame layouts its
// screens and widgets are laid out for.
TEST(ArtContentTest, ThePicturesTheGameReadsHaveTheirSizes) {
  struct Want {
    const char* path;
    int32_t width;   // 0: any
    int32_t height;  // 0: any
    int32_t frames;  // looks stacked one above the other, each as high
  };
  const std::vector<Want> want = {
      {"CursorArrow.png", 0, 0, 1},
      {"CursorHand.png", 0, 0, 1},
      {"SpeechBubble.png", 20, 20, 1},
      {"TouchGlow.png", 32, 32, 1},
      {"InspectLine.png", 0, 0, 1},
      {"InspectSurroundLine.png", 0, 0, 1},
      {"InspectButtonOpen.png", 0, 0, 1},
      {"InspectButtonClose.png", 0, 0, 1},
      {"InspectSelectionInner.png", 20, 20, 1},
      {"InspectSelectionOuter.png", 20, 20, 1},
      {"MagnifierHighlight.png", 10, 10, 1},
      {"MagnifierHighlightMask.png", 10, 10, 1},
      {"PushButton.png", 0, 57, 3},
      {"PushButtonRed.png", 0, 57, 3},
      {"UnstashIcon.png", 0, 0, 1},
      {"UnstashButton.png", 0, 0, 2},
      {"ScreenHeader.png", 0, 0, 1},
      {"WebpageButton.png", 0, 22, 2},
      {"TwitterButton.png", 0, 22, 2},
      {"Snail.png", 0, 0, 1},
      {"CheckUpdatesButton.png", 0, 34, 2},
      {"SettingButtonOff.png", 15, 30, 2},
      {"SettingButtonOn.png", 15, 30, 2},
      {"SettingButtonMinus.png", 15, 30, 2},
      {"SettingButtonPlus.png", 15, 30, 2},
      {"ConfirmBox.png", 0, 0, 1},
      {"NumpadButton.png", 0, 0, 2},
      {"Title.png", 0, 0, 1},
      {"QuitButton.png", 0, 34, 2},
      {"SettingsButton.png", 0, 58, 2},
      {"VersionButton.png", 0, 24, 2},
      {"Credits.png", 0, 0, 1},
  };
  for (const auto& w : want) {
    SCOPED_TRACE(w.path);
    const auto* r = find(w.path);
    ASSERT_NE(r, nullptr);
    const int32_t width = r->bitmap->get_width(), height = r->bitmap->get_height();
    if (w.width != 0) {
      EXPECT_EQ(width, w.width);
    }
    if (w.height != 0) {
      EXPECT_EQ(height, w.height);
    }
    EXPECT_EQ(height % w.frames, 0);
    // Nothing is wider than the canvas.
    EXPECT_LE(width, 570);
  }
  auto size = [](const char* path) {
    return std::make_pair(find(path)->bitmap->get_width(), find(path)->bitmap->get_height());
  };
  // Both push buttons have the same size, so that menus line up.
  EXPECT_EQ(size("PushButton.png"), size("PushButtonRed.png"));
  // The inspect buttons trade places in the booth's corner.
  EXPECT_EQ(size("InspectButtonOpen.png"), size("InspectButtonClose.png"));
  // The hot spots are the tip of the arrow and of the finger.
  EXPECT_NE(find("CursorArrow.png")->bitmap->getPixel32(1, 1) >> 24, 0u);
  EXPECT_EQ(find("CursorArrow.png")->bitmap->getPixel32(2, 0) >> 24, 0u);
  EXPECT_NE(find("CursorHand.png")->bitmap->getPixel32(6, 2) >> 24, 0u);
  EXPECT_EQ(find("CursorHand.png")->bitmap->getPixel32(6, 0) >> 24, 0u);
  // The title sits at y 28 above the menu column, whose two push buttons
  // start at y 236.
  EXPECT_LE(28 + size("Title.png").second, 230);
  // The number pad fits its box: two rows of five keys 3 apart, 100 below
  // the top, above the cancel push button and the box's bottom margin of
  // 15; five digit places of 12 pixels from x 92.
  const auto [boxW, boxH] = size("ConfirmBox.png");
  const auto [keyW, keyH2] = size("NumpadButton.png");
  EXPECT_LE(5 * keyW + 4 * 3, boxW - 2 * 15);
  EXPECT_LT(100 + keyH2 + 3, boxH - 15 - 19 - 4);
  EXPECT_LE(92 + 5 * 12, boxW - 15);
}

// Every achievement that the story's table names has its picture.
TEST(ArtContentTest, EveryAchievementOfTheStoryHasItsPicture) {
  const std::string story = kit::Files::readText(std::string(CHECKPOINT_SOURCE_DIR) + "/content/STORY.md");
  const size_t section = story.find("## Achievements");
  ASSERT_NE(section, std::string::npos);
  const size_t sectionEnd = std::min(story.find("\n## ", section + 1), story.size());
  int32_t count = 0;
  size_t pos = section;
  while ((pos = story.find("\n| `", pos)) < sectionEnd) {
    pos += 4;
    const size_t end = story.find('`', pos);
    const std::string id = story.substr(pos, end - pos);
    SCOPED_TRACE(id);
    const auto* r = find("achievements/" + id + ".png");
    ASSERT_NE(r, nullptr);
    EXPECT_LE(r->bitmap->get_height(), 48);
    ++count;
  }
  EXPECT_GE(count, 10);
}

TEST(ArtContentTest, NineSliceFramesDeclareTheRectanglesTheWidgetsCut) {
  const std::map<std::string, kit::Rectangle> slices = {
      {"SpeechBubble.png", kit::Rectangle(4, 4, 12, 12)},
      {"TouchGlow.png", kit::Rectangle(15, 15, 2, 2)},
      {"InspectSelectionInner.png", kit::Rectangle(6, 6, 8, 8)},
      {"InspectSelectionOuter.png", kit::Rectangle(6, 6, 8, 8)},
      {"MagnifierHighlight.png", kit::Rectangle(4, 4, 1, 1)},
      {"MagnifierHighlightMask.png", kit::Rectangle(4, 4, 1, 1)}};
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
  // Every picture on sheets of a few million pixels each (one picture a
  // sheet may hold could not): art-sheet.png, art-sheet-2.png, ...
  constexpr int64_t kSheetPixels = 4'000'000;
  std::vector<std::vector<artgen::Result>> pages(1);
  int64_t pixels = 0;
  for (const auto& r : results) {
    // At twice its size, with its label and margins.
    const int64_t area = static_cast<int64_t>(2 * r.bitmap->get_width() + 24) *
                         (2 * r.bitmap->get_height() + 40) * (r.slice ? 4 : 1);
    if (!pages.back().empty() && pixels + area > kSheetPixels) {
      pages.emplace_back();
      pixels = 0;
    }
    pages.back().push_back(r);
    pixels += area;
  }
  for (size_t i = 0; i < pages.size(); ++i) {
    auto sheet = artgen::contactSheet(pages[i], *artSet().fonts->font("regular"));
    const std::string name = i == 0 ? "art-sheet.png" : "art-sheet-" + std::to_string(i + 1) + ".png";
    kit::Files::writeBytes(std::string(CHECKPOINT_BUILD_DIR) + "/" + name, sheet->encodePng());
  }
}
