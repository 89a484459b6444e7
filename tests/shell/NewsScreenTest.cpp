// The morning newspaper: a page of five articles and one of one, the marks
// of the small print, the areas too small or missing, and every morning of
// our first week built from the pack. The sheet build/news-sheet.png shows
// two pages at twice their size.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/Random.h"
#include "data/Days.h"
#include "data/FontDef.h"
#include "data/Fonts.h"
#include "data/News.h"
#include "entrants/Day.h"
#include "entrants/News.h"
#include "entrants/NewsArticle.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "kit/Matrix.h"
#include "kit/Sprite.h"
#include "media/PxTextField.h"
#include "night/NightDisplay.h"
#include "shell/screen/news/LayoutImage.h"
#include "shell/screen/news/NewsScreen.h"
#include "support/Fixtures.h"
#include "ui/Button.h"

namespace screen {
namespace {

using Strings = std::vector<std::string>;

class NewsScreenTest : public nighttest::NightDisplay {
 protected:
  void SetUp() override {
    NightDisplay::SetUp();
    data::Days::loadTexts(fixtureText("news/Days.csv"), "DAY,1\n", "Days.csv", "Endless.csv");
    data::News::loadText(fixtureText("news/News.txt"), "News.txt");
    Random::seed(51);
  }

  std::shared_ptr<NewsScreen> page(int32_t dayId, const LayoutImage* layout = nullptr,
                                   const std::vector<NewsArticle>* articles = nullptr) {
    auto day = data::Days::getDay(dayId);
    if (!day) throw std::runtime_error("no day");
    if (articles != nullptr) {
      day->news = std::make_shared<News>();
      day->news->articles = *articles;
    }
    auto made = std::make_shared<NewsScreen>(day, layout);
    root->addChild(made);
    return made;
  }

  template <class T>
  static std::shared_ptr<T> child(const NewsScreen& screen, const std::string& name) {
    return std::dynamic_pointer_cast<T>(screen.rerivIprite->getChildByName(name));
  }
  static std::shared_ptr<pxBitmapFont::PxTextField> field(const NewsScreen& screen, const std::string& name) {
    return child<pxBitmapFont::PxTextField>(screen, name);
  }
  static std::shared_ptr<kit::Bitmap> bitmap(const NewsScreen& screen, const std::string& name) {
    return child<kit::Bitmap>(screen, name);
  }
  // The names of the page's children that begin with the prefix, in order.
  static Strings named(const NewsScreen& screen, const std::string& prefix) {
    Strings out;
    const auto& page = *screen.rerivIprite;
    for (int32_t i = 0; i < page.get_numChildren(); ++i) {
      const std::string& name = page.getChildAt(i)->get_name();
      if (name.starts_with(prefix)) out.push_back(name);
    }
    return out;
  }
  static std::string geometry(const kit::DisplayObject& o) {
    return std::to_string(int(o.get_x())) + "," + std::to_string(int(o.get_y())) + " " +
           std::to_string(int(o.get_width())) + "x" + std::to_string(int(o.get_height()));
  }
  static uint32_t pixel(const kit::Bitmap& b) { return b.get_bitmapData()->getPixel32(0, 0); }
};

// Day 1 of the fixture has five stories; its layout picture (day 1) puts
// the story of the day over three columns, the wanted man down the fourth.
TEST_F(NewsScreenTest, FiveArticlesFillTheFiveAreas) {
  const auto news = page(1);
  EXPECT_EQ(news->rerivIprite->get_x(), 104);
  EXPECT_EQ(news->rerivIprite->get_y(), 33);
  EXPECT_EQ(news->goButton->get_y(), 290);
  EXPECT_EQ(news->goButton->get_x(), std::floor(285 - news->goButton->get_width() / 2));
  EXPECT_EQ(news->goButton->textField->get_text(), "To the gate");
  EXPECT_EQ(news->songId, "Theme");
  EXPECT_TRUE(news->get_canPause());

  const auto date = field(*news, "date");
  ASSERT_NE(date, nullptr);
  EXPECT_EQ(date->get_text(), "November 23rd, 1982");
  EXPECT_EQ(date->get_color(), 0x605F58);
  EXPECT_EQ(date->get_x(), std::floor(181 - date->finalWidth / 2.0));
  EXPECT_EQ(date->get_y(), 40);

  // The story of the day: (0, 0, 3, 17) is x 13, y 56, 250 wide; the
  // headline in the large type, centred, its capitals 2 below the top.
  const auto title = field(*news, "article0-title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->get_text(), "Kelmstad checkpoint opens again");
  EXPECT_EQ(title->get_font(), data::Fonts::get("title_news")->get_font());
  EXPECT_EQ(title->get_color(), 0x000000);
  EXPECT_EQ(title->get_x(), std::floor(125 + 13 - title->finalWidth / 2.0));
  EXPECT_EQ(title->get_y(), 58 - 16 + 10);
  const auto sub = field(*news, "article0-sub");
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->get_text(), "After six years the road to Yelvaria is open, for citizens first");
  EXPECT_EQ(sub->get_y(), std::floor(title->get_y() + title->finalHeight + 4) - 10 + 7);
  const double bottom = sub->get_y() + sub->finalHeight;
  const int32_t textHeight = NewsScreen::roundToNearestLine(bottom - 56);
  const auto paper = bitmap(*news, "article0-paper");
  ASSERT_NE(paper, nullptr);
  EXPECT_EQ(geometry(*paper), "13,56 251x" + std::to_string(textHeight));
  EXPECT_EQ(pixel(*paper), 0xFFEFEDDCu);
  // The photograph under the text, its bottom a pixel above a line.
  const auto photo = bitmap(*news, "article0-picture");
  ASSERT_NE(photo, nullptr);
  EXPECT_EQ(geometry(*photo), "13," + std::to_string(56 + textHeight - 1) + " 64x24");
  // The sheet lies under the article's texts and over the marks.
  const auto& pageSprite = *news->rerivIprite;
  EXPECT_LT(pageSprite.getChildIndex(*paper), pageSprite.getChildIndex(*title));
  EXPECT_GT(pageSprite.getChildIndex(*paper), pageSprite.getChildIndex(*pageSprite.getChildByName("mark")));

  // The wanted man in one column: the headline would break "smuggling", so
  // it is set in the small type alone; the stamp over it; his face below.
  const auto wanted = field(*news, "article1-title");
  ASSERT_NE(wanted, nullptr);
  EXPECT_EQ(wanted->get_font(), data::Fonts::get("regular")->get_font());
  EXPECT_EQ(field(*news, "article1-sub"), nullptr);
  const auto stamp = bitmap(*news, "article1-stamp");
  ASSERT_NE(stamp, nullptr);
  EXPECT_DOUBLE_EQ(stamp->get_alpha(), 0.8);
  const auto face = bitmap(*news, "article1-picture");
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->get_width(), 40);
  EXPECT_EQ(face->get_height(), 48);
  EXPECT_EQ(face->get_x(), 268);

  // The other three: headlines too long for the large type in their
  // columns, and a story told in its sub-headline alone.
  EXPECT_EQ(field(*news, "article2-title")->get_text(), "Fever spreads in eastern Dastrevia");
  EXPECT_EQ(field(*news, "article2-title")->get_font(), data::Fonts::get("regular")->get_font());
  EXPECT_EQ(field(*news, "article3-title")->get_text(), "New inspectors sworn in at the border");
  EXPECT_EQ(field(*news, "article4-sub")->get_text(), "Coal up by a third as the first frost arrives");
  EXPECT_EQ(field(*news, "article4-title"), nullptr);
  EXPECT_EQ(named(*news, "article").size(), 14u);
  for (const std::string& name : named(*news, "article"))
    EXPECT_EQ(name.find("placeholder"), std::string::npos);

  kit::Files::writeBytes(CHECKPOINT_BUILD_DIR "/news-five.png", [&] {
    auto sheet = kit::BitmapData::create(1140, 640, false, 0xFF000000u);
    const kit::Matrix twice(2, 0, 0, 2, 0, 0);
    sheet->draw(*news, &twice);
    return sheet->encodePng();
  }());
}

// One article on day 2 (layout picture 2): it takes the first area, the
// other four show empty grey picture blocks on their sheets.
TEST_F(NewsScreenTest, OneArticleAndFourEmptyBlocks) {
  const std::vector<NewsArticle> one = News(1).articles;
  const std::vector<NewsArticle> first{one.at(0)};
  const auto news = page(2, nullptr, &first);
  EXPECT_EQ(field(*news, "article0-title")->get_text(), "Kelmstad checkpoint opens again");
  const auto title = field(*news, "article0-title");
  EXPECT_EQ(title->get_x(), std::floor(125 + 98 - title->finalWidth / 2.0));
  struct Block {
    const char* name;
    const char* block;
    const char* paper;
  };
  const Block blocks[] = {
      {"article1", "18,61 70x67", "13,56 81x78"},
      {"article2", "18,139 70x67", "13,134 81x78"},
      {"article3", "103,163 240x19", "98,158 251x30"},
      {"article4", "103,193 240x13", "98,188 251x24"},
  };
  for (const Block& b : blocks) {
    SCOPED_TRACE(b.name);
    const auto block = bitmap(*news, std::string(b.name) + "-placeholder");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(geometry(*block), b.block);
    EXPECT_EQ(pixel(*block), 0xFFCBCABBu);
    const auto paper = bitmap(*news, std::string(b.name) + "-paper");
    ASSERT_NE(paper, nullptr);
    EXPECT_EQ(geometry(*paper), b.paper);
  }
  kit::Files::writeBytes(CHECKPOINT_BUILD_DIR "/news-one.png", [&] {
    auto sheet = kit::BitmapData::create(1140, 640, false, 0xFF000000u);
    const kit::Matrix twice(2, 0, 0, 2, 0, 0);
    sheet->draw(*news, &twice);
    return sheet->encodePng();
  }());
}

// With every random draw at 0.5 a mark falls every 33 units of 60 per
// line: the first at x 56 of line 0, then 29 and 62 on line 1, and so on
// down the four columns, 189 in all.
TEST_F(NewsScreenTest, MarksOfTheSmallPrintFollowTheLines) {
  Random::setSource([] { return 0.5; });
  const auto news = page(1);
  std::vector<std::string> first;
  int32_t count = 0;
  const auto& pageSprite = *news->rerivIprite;
  for (int32_t i = 0; i < pageSprite.get_numChildren(); ++i) {
    const auto mark = std::dynamic_pointer_cast<kit::Bitmap>(pageSprite.getChildAt(i));
    if (!mark || mark->get_name() != "mark") continue;
    if (count < 4) first.push_back(geometry(*mark));
    EXPECT_EQ(pixel(*mark), 0xFFDCDACBu);
    ++count;
  }
  EXPECT_EQ(first, (Strings{"56,56 1x5", "29,62 1x5", "62,62 1x5", "35,68 1x5"}));
  EXPECT_EQ(count, 189);
}

// A layout whose first two areas are one line high, whose second key is
// missing and whose fifth area rounds to no column: nothing is drawn with a
// size of 0 or less, and the areas without columns hold nothing.
TEST_F(NewsScreenTest, SmallAndMissingAreasNeverGiveAnEmptyPicture) {
  auto picture = kit::BitmapData::create(40, 26, true, 0);
  picture->fillRect(kit::Rectangle(0, 0, 10, 1), 0xFFFF0000);
  picture->fillRect(kit::Rectangle(10, 0, 30, 1), 0xFF0000FF);
  picture->fillRect(kit::Rectangle(0, 5, 40, 21), 0xFFFFFF00);
  picture->fillRect(kit::Rectangle(12, 2, 2, 1), 0xFFFF00FF);
  const LayoutImage layout(*picture);
  ASSERT_EQ(layout.problems.size(), 1u);
  const auto noZeroSizes = [](const NewsScreen& news) {
    const auto& pageSprite = *news.rerivIprite;
    for (int32_t i = 0; i < pageSprite.get_numChildren(); ++i) {
      const auto b = std::dynamic_pointer_cast<kit::Bitmap>(pageSprite.getChildAt(i));
      if (!b) continue;
      SCOPED_TRACE(b->get_name());
      EXPECT_GE(b->get_bitmapData()->get_width(), 1);
      EXPECT_GE(b->get_bitmapData()->get_height(), 1);
    }
  };

  // Two stories: the first headline fits in neither type on one line, so
  // its sheet is one line high with the photograph under it; the second
  // has no area; the one-line area without a story gets a block one pixel
  // high.
  const std::vector<NewsArticle> two{News(1).articles.at(0), News(1).articles.at(1)};
  const auto news = page(1, &layout, &two);
  EXPECT_EQ(field(*news, "article0-title"), nullptr);
  EXPECT_EQ(geometry(*bitmap(*news, "article0-paper")), "13,56 81x6");
  EXPECT_EQ(geometry(*bitmap(*news, "article0-picture")), "13,61 64x24");
  EXPECT_EQ(named(*news, "article1"), Strings{});
  EXPECT_EQ(geometry(*bitmap(*news, "article2-placeholder")), "103,61 240x1");
  EXPECT_EQ(geometry(*bitmap(*news, "article2-paper")), "98,56 251x6");
  EXPECT_EQ(geometry(*bitmap(*news, "article3-placeholder")), "18,91 325x115");
  EXPECT_EQ(named(*news, "article4"), Strings{});
  noZeroSizes(*news);

  // Stories with empty headlines: a line of newsprint each.
  NewsArticle empty;
  empty.title = "";
  const std::vector<NewsArticle> blanks{empty, empty, empty};
  const auto blank = page(1, &layout, &blanks);
  EXPECT_EQ(geometry(*bitmap(*blank, "article0-paper")), "13,56 81x6");
  EXPECT_EQ(geometry(*bitmap(*blank, "article2-paper")), "98,56 251x6");
  noZeroSizes(*blank);
}

// Every morning of our first week, from the pack's day table and news:
// every picture, face and stamp the news names exists, and the page fits
// its articles.
TEST_F(NewsScreenTest, EveryMorningOfOurFirstWeekBuilds) {
  data::Days::reset();
  data::News::reset();
  for (int32_t dayId = 1; dayId <= 7; ++dayId) {
    SCOPED_TRACE(dayId);
    auto day = data::Days::getDay(dayId);
    ASSERT_NE(day, nullptr);
    std::shared_ptr<NewsScreen> news;
    ASSERT_NO_THROW(news = std::make_shared<NewsScreen>(day));
    EXPECT_NE(news->rerivIprite->getChildByName("article0-paper"), nullptr);
  }
}

TEST_F(NewsScreenTest, RoundingToLinesGoesUp) {
  const std::pair<double, int32_t> cases[] = {{0, 0}, {0.5, 6}, {6, 6}, {6.01, 12}, {35, 36}, {-3, 0}};
  for (const auto& [y, line] : cases) EXPECT_EQ(NewsScreen::roundToNearestLine(y), line) << y;
}

TEST_F(NewsScreenTest, WithoutADayThereIsNoPaper) {
  try {
    NewsScreen none(nullptr);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "The newspaper needs a day");
  }
}

}  // namespace
}  // namespace screen
