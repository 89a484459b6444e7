// The newspaper's layout on its own: an article set into a bare container,
// with no screen, no day and no host.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Random.h"
#include "data/FontDef.h"
#include "data/Fonts.h"
#include "entrants/NewsArticle.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Rectangle.h"
#include "kit/Sprite.h"
#include "media/PxTextField.h"
#include "night/NightDisplay.h"
#include "shell/screen/news/NewsPage.h"

namespace screen {
namespace {

using Strings = std::vector<std::string>;

class NewsPageTest : public nighttest::NightDisplay {
 protected:
  void SetUp() override {
    NightDisplay::SetUp();
    Random::seed(51);
    page = std::make_shared<kit::Sprite>();
  }

  static NewsArticle article(std::optional<std::string> title, std::optional<std::string> sub) {
    NewsArticle a;
    a.title = std::move(title);
    a.sub = std::move(sub);
    return a;
  }
  Strings names() const {
    Strings out;
    for (int32_t i = 0; i < page->get_numChildren(); ++i) out.push_back(page->getChildAt(i)->get_name());
    return out;
  }
  std::shared_ptr<pxBitmapFont::PxTextField> field(const std::string& name) const {
    return std::dynamic_pointer_cast<pxBitmapFont::PxTextField>(page->getChildByName(name));
  }

  std::shared_ptr<kit::Sprite> page;
};

// A headline and its sub-headline over three columns and 17 lines (x 13,
// y 56, 250 wide, 102 high): the sheet, the rule under it (a story
// follows), the headline in the large type centred with its capitals 2
// below the top, the sub-headline centred under it, and the small print,
// in that order.
TEST_F(NewsPageTest, AWideStorySetsItsHeadlineLargeAndItsSubHeadlineUnderIt) {
  const std::vector<NewsArticle> stories = {
      article("Kelmstad checkpoint opens again", "After six years the road is open"),
      article("Coal up by a third", std::nullopt)};
  NewsPage::addArticle(*page, 0, kit::Rectangle(0, 0, 3, 17), &stories[0], stories);
  EXPECT_EQ(names(),
            (Strings{"article0-paper", "article0-rule", "article0-title", "article0-sub", "article0-type"}));
  const auto title = field("article0-title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->get_font(), data::Fonts::get("title_news")->get_font());
  EXPECT_EQ(title->get_x(), std::floor(125 + 13 - title->finalWidth / 2.0));
  EXPECT_EQ(title->get_y(), 58 - 16 + 10);
  const auto sub = field("article0-sub");
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->get_font(), data::Fonts::get("regular")->get_font());
  EXPECT_GT(sub->get_y(), title->get_y() + title->finalHeight);
  const auto paper = std::dynamic_pointer_cast<kit::Bitmap>(page->getChildByName("article0-paper"));
  ASSERT_NE(paper, nullptr);
  EXPECT_EQ(paper->get_bitmapData()->getPixel32(0, 0), 0xFF000000u | NewsPage::kPaperColor);
  EXPECT_EQ(paper->get_x(), 13);
  EXPECT_EQ(paper->get_y(), 56);
}

// A headline too long for the large type in one column is set smaller and
// stands alone; a story told in its sub-headline alone sets it as its head;
// an area at the page's foot has no rule under it; no article: the sheet
// and the small print of the page's other stories.
TEST_F(NewsPageTest, NarrowAreasAndEmptyOnes) {
  const std::vector<NewsArticle> stories = {
      article("New inspectors sworn in at the border", "A sub-headline that goes"),
      article(std::nullopt, "Coal up by a third as the first frost arrives")};
  NewsPage::addArticle(*page, 2, kit::Rectangle(3, 0, 1, 13), &stories[0], stories);
  NewsPage::addArticle(*page, 4, kit::Rectangle(1, 17, 1, 9), &stories[1], stories);
  NewsPage::addArticle(*page, 5, kit::Rectangle(2, 17, 1, 9), nullptr, stories);
  EXPECT_EQ(names(),
            (Strings{"article2-paper", "article2-rule", "article2-title", "article2-type", "article4-paper",
                     "article4-sub", "article4-type", "article5-paper", "article5-type"}));
  EXPECT_NE(field("article2-title")->get_font(), data::Fonts::get("title_news")->get_font());
  EXPECT_EQ(field("article4-sub")->get_text(), "Coal up by a third as the first frost arrives");
}

// An area without columns or lines holds nothing.
TEST_F(NewsPageTest, AnAreaWithoutColumnsOrLinesHoldsNothing) {
  const std::vector<NewsArticle> stories = {article("Headline", std::nullopt)};
  NewsPage::addArticle(*page, 0, kit::Rectangle(0, 0, 0, 5), &stories[0], stories);
  NewsPage::addArticle(*page, 1, kit::Rectangle(0, 0, 2, 0), &stories[0], stories);
  EXPECT_EQ(page->get_numChildren(), 0);
}

TEST(NewsPageLines, RoundingToLinesGoesUp) {
  const std::pair<double, int32_t> cases[] = {{0, 0}, {0.5, 6}, {6, 6}, {6.01, 12}, {35, 36}, {-3, 0}};
  for (const auto& [y, line] : cases) EXPECT_EQ(NewsPage::roundToNearestLine(y), line) << y;
}

}  // namespace
}  // namespace screen
