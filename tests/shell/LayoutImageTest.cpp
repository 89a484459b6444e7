// The newspaper's layout pictures: key colours to rectangles of columns and
// lines, from a picture made here and from the six pictures of our pack.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/BitmapData.h"
#include "kit/Rectangle.h"
#include "media/Art.h"
#include "shell/screen/news/LayoutImage.h"
#include "support/GamePack.h"

namespace screen {
namespace {

std::string text(const kit::Rectangle& r) {
  return "(" + std::to_string(static_cast<int>(r.x)) + ", " + std::to_string(static_cast<int>(r.y)) + ", " +
         std::to_string(static_cast<int>(r.width)) + ", " + std::to_string(static_cast<int>(r.height)) + ")";
}

std::vector<std::string> texts(const std::vector<kit::Rectangle>& rects) {
  std::vector<std::string> out;
  for (const auto& r : rects) out.push_back(text(r));
  return out;
}

// The areas lie in the picture in another order than the keys'; the
// columns are rounded halves up; alpha does not matter; other colours and a
// colour close to a key are ignored; the magenta key is missing.
TEST(LayoutImageTest, KeyColoursBecomeColumnsAndLinesInKeyOrder) {
  auto picture = kit::BitmapData::create(40, 26, true, 0x00000000);
  picture->fillRect(kit::Rectangle(20, 3, 20, 10), 0xFF0000FF);  // blue: columns 2 and 3, lines 3 to 12
  picture->fillRect(kit::Rectangle(15, 0, 10, 2), 0xFFFF0000);   // red from x 15: column 2
  picture->fillRect(kit::Rectangle(14, 20, 6, 1), 0xFF00FF00);   // green from x 14: column 1
  picture->fillRect(kit::Rectangle(0, 21, 10, 5), 0x80FFFF00);   // yellow, half transparent
  picture->setPixel32(39, 25, 0xFFFFFFFF);
  picture->setPixel32(0, 0, 0xFFFE0000);
  const LayoutImage layout(*picture);
  EXPECT_EQ(texts(layout.rects), (std::vector<std::string>{"(2, 0, 1, 2)", "(1, 20, 1, 1)", "(2, 3, 2, 10)",
                                                           "(0, 21, 1, 5)", "(0, 0, 0, 0)"}));
  EXPECT_EQ(layout.problems,
            std::vector<std::string>{"the layout picture has no area of the key colour 0xFF00FF"});
}

TEST(LayoutImageTest, TheDayPicksOneOfSixPictures) {
  const std::pair<int32_t, const char*> cases[] = {
      {0, "assets/NewsLayout0.png"}, {1, "assets/NewsLayout1.png"},  {5, "assets/NewsLayout5.png"},
      {6, "assets/NewsLayout0.png"}, {12, "assets/NewsLayout0.png"}, {25, "assets/NewsLayout1.png"},
      {-1, "assets/NewsLayout5.png"}};
  for (const auto& [day, path] : cases) EXPECT_EQ(LayoutImage::picturePath(day), path) << day;
}

// Each of our pictures places five articles in whole columns and lines of
// the page, without overlapping.
TEST(LayoutImageTest, OurSixPicturesHoldFiveAreasEach) {
  support::loadGamePack();
  for (int32_t day = 0; day < LayoutImage::kNumPictures; ++day) {
    SCOPED_TRACE(day);
    const LayoutImage layout(day);
    EXPECT_TRUE(layout.problems.empty());
    ASSERT_EQ(layout.rects.size(), 5u);
    bool cells[4][26] = {};
    // The story of the day: room for a headline of two lines in the large
    // type over a photograph.
    EXPECT_TRUE(layout.rects[0].height >= (layout.rects[0].width >= 4 ? 13 : 14)) << "the story of the day";
    for (const auto& r : layout.rects) {
      EXPECT_GE(r.width, 1);
      // Wide enough, or tall enough for a headline over a photograph.
      EXPECT_TRUE(r.width >= 2 || r.height >= 12) << r.x << "," << r.y;
      EXPECT_LE(r.x + r.width, 4);
      EXPECT_LE(r.y + r.height, 26);
      for (int c = int(r.x); c < int(r.x + r.width) && c < 4; ++c) {
        for (int l = int(r.y); l < int(r.y + r.height) && l < 26; ++l) {
          EXPECT_FALSE(cells[c][l]) << "column " << c << " line " << l;
          cells[c][l] = true;
        }
      }
    }
  }
  // Day 1's: the story of the day over three columns, the next two down
  // the fourth.
  EXPECT_EQ(texts(LayoutImage(1).rects),
            (std::vector<std::string>{"(0, 0, 3, 17)", "(3, 0, 1, 13)", "(3, 13, 1, 13)", "(0, 17, 3, 5)",
                                      "(0, 22, 3, 4)"}));
}

}  // namespace
}  // namespace screen
