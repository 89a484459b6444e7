// The rule on the filer drawer's label, as the story's days write it
// (every confiscation rule of the day table) in English and in the German
// pack shipped beside the program: every pixel of its words lies on the
// label's paper, clear of the label's bevelled edge and its frame.
// Measured on the drawn pixels; build/filer-labels-sheet.png shows each
// drawer front.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "booth/BoothFixture.h"
#include "booth/furniture/Filer.h"
#include "data/Facts.h"
#include "data/Feature.h"
#include "entrants/Day.h"
#include "entrants/DayTables.h"
#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "support/GameLanguage.h"

namespace boothtest {
namespace {

// The drawer as drawn, its own picture's size.
std::shared_ptr<kit::BitmapData> drawnDrawer(const booth::Filer& filer) {
  const auto& back = *filer.backBitmap->get_bitmapData();
  auto picture =
      kit::BitmapData::create(back.get_width(), back.get_height() + int32_t(filer.shiftY), true, 0);
  picture->draw(filer);
  return picture;
}

class FilerLabelTest : public BoothTest {};

TEST_F(FilerLabelTest, TheRulesWordsLieOnTheLabelsPaperInBothLanguages) {
  // The label's paper in the drawer's picture: its frame runs round (3,
  // 139) to (120, 173), its bevel a pixel inside; the words keep a pixel of
  // air from the bevel.
  const kit::Rectangle paper(6, 142, 112, 29);
  auto sheet = kit::BitmapData::create(1, 48, false, 0xFF1E2029);
  for (const std::string code : {"", "de"}) {
    support::useGameLanguage(code);
    std::set<std::string> labels;
    for (int32_t n = 1; n <= 25; ++n) {
      const std::shared_ptr<Day> day = DayTables::getDay(n);
      if (!day->hasFeature(Feature::FILER) || !day->confiscationId) continue;
      labels.insert(data::Facts::getConfiscationRuleDesc(*day->confiscationId).value_or(""));
    }
    ASSERT_GE(labels.size(), 3u) << "the story keeps three kinds of passport";
    const auto bare = drawnDrawer(*booth::Filer::create(""));
    for (const std::string& label : labels) {
      SCOPED_TRACE((code.empty() ? std::string("English") : code) + ": \"" + label + "\"");
      ASSERT_FALSE(label.empty());
      const auto filer = booth::Filer::create(label);
      const auto drawn = drawnDrawer(*filer);
      int32_t words = 0, outside = 0;
      kit::Rectangle box(1e9, 1e9, 0, 0);
      for (int32_t y = 0; y < drawn->get_height(); ++y) {
        for (int32_t x = 0; x < drawn->get_width(); ++x) {
          if (drawn->getPixel32(x, y) == bare->getPixel32(x, y)) continue;
          ++words;
          if (!paper.contains(x, y)) ++outside;
          box = words == 1 ? kit::Rectangle(x, y, 1, 1) : box.unionWith(kit::Rectangle(x, y, 1, 1));
        }
      }
      EXPECT_GT(words, 100) << "the words are drawn";
      EXPECT_EQ(outside, 0) << "words drawn at " << box.toString() << ", the label's paper is "
                            << paper.toString();
      // The sheet: the drawer's front, each beside the last.
      const int32_t left = sheet->get_width();
      auto grown = kit::BitmapData::create(left + 128, 48, false, 0xFF1E2029);
      grown->copyPixels(*sheet, kit::Rectangle(0, 0, left, 48), kit::Point(0, 0));
      grown->copyPixels(*drawn, kit::Rectangle(0, 132, 124, 44), kit::Point(left + 2, 2), nullptr, nullptr,
                        true);
      sheet = grown;
    }
  }
  kit::Files::writeBytes(std::string(CHECKPOINT_BUILD_DIR) + "/filer-labels-sheet.png", sheet->encodePng());
}

}  // namespace
}  // namespace boothtest
