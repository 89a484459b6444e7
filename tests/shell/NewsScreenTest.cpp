// The morning newspaper: a page of five articles and one of one, the marks
// of the small print, the areas too small or missing, and every morning of
// our first week built from the pack. The sheet build/news-sheet.png shows
// two pages at twice their size.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/Random.h"
#include "data/Days.h"
#include "data/FontDef.h"
#include "data/Fonts.h"
#include "data/News.h"
#include "entrants/Day.h"
#include "entrants/DayTables.h"
#include "entrants/News.h"
#include "entrants/NewsArticle.h"
#include "facts/FactSet.h"
#include "facts/GameState.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "kit/Matrix.h"
#include "kit/Sprite.h"
#include "media/Lang.h"
#include "media/PxTextField.h"
#include "media/loc/Importer.h"
#include "night/NightDisplay.h"
#include "shell/screen/news/LayoutImage.h"
#include "shell/screen/news/NewsPage.h"
#include "shell/screen/news/NewsScreen.h"
#include "shell/screen/news/NewsType.h"
#include "support/FakeHost.h"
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

  FakeHost host;

  std::shared_ptr<NewsScreen> page(int32_t dayId, const LayoutImage* layout = nullptr,
                                   const std::vector<NewsArticle>* articles = nullptr) {
    auto day = DayTables::getDay(dayId);
    if (!day) throw std::runtime_error("no day");
    if (articles != nullptr) {
      day->news = std::make_shared<News>();
      day->news->articles = *articles;
    }
    auto made = std::make_shared<NewsScreen>(host, day, layout);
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

// The newspaper asks its host for nothing while it is read, and for the
// day's screen when the player walks to the gate; the host is all it talks
// to.
TEST_F(NewsScreenTest, WalkingToTheGateAsksTheHostForTheDay) {
  const auto news = page(1);
  news->onEnterFrameBase();
  EXPECT_EQ(host.takeCalls(), Strings{});
  app->clickOn("root/newsScreen/goButton");
  EXPECT_EQ(host.takeCalls(), Strings{"fade day"});
}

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

  // The story of the day: (0, 0, 3, 17) is x 13, y 56, 250 wide and 102
  // high, a sheet of newsprint over all of it; the headline in the large
  // type, centred, its capitals 2 below the top.
  const auto title = field(*news, "article0-title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->get_text(), "Kelmstad checkpoint opens again");
  EXPECT_EQ(title->get_font(), data::Fonts::get("title_news")->get_font());
  EXPECT_EQ(title->get_color(), 0x000000);
  EXPECT_EQ(title->get_x(), std::floor(125 + 13 - title->finalWidth / 2.0));
  EXPECT_EQ(title->get_y(), 58 - 16 + 10);
  const auto paper = bitmap(*news, "article0-paper");
  ASSERT_NE(paper, nullptr);
  EXPECT_EQ(geometry(*paper), "13,56 251x102");
  EXPECT_EQ(pixel(*paper), 0xFFEFEDDCu);
  // The photograph at twice its size from the line under the headline, a
  // pixel below it; the sub-headline to its right, from its top.
  const int32_t photoTop =
      56 + NewsPage::roundToNearestLine(title->get_y() + title->finalHeight + 1 - 56) + 1;
  const auto photo = bitmap(*news, "article0-picture");
  ASSERT_NE(photo, nullptr);
  EXPECT_EQ(geometry(*photo), "13," + std::to_string(photoTop) + " 128x48");
  const auto sub = field(*news, "article0-sub");
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->get_text(), "After six years the road to Yelvaria is open, for citizens first");
  EXPECT_EQ(sub->get_x(), 13 + 128 + 5);
  EXPECT_EQ(sub->get_y(), photoTop + 1 - 10 + 7);
  // The small print beside the photograph under the sub-headline, then
  // across the three columns under the photograph: on the lines, never over
  // the headline, the sub-headline or the photograph.
  const auto type = bitmap(*news, "article0-type");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(geometry(*type), "13,56 251x102");
  const auto& print = *type->get_bitmapData();
  const double subFoot = sub->get_y() + sub->finalHeight;
  int32_t under = 0;
  for (int32_t y = 0; y < print.get_height(); ++y) {
    for (int32_t x = 0; x < print.get_width(); ++x) {
      if (print.getPixel32(x, y) == 0) continue;
      const double px = 13 + x;
      const double py = 56 + y;
      ASSERT_GT(py, subFoot) << x << "," << y;
      ASSERT_TRUE(px >= 146 || py > photoTop + 48) << x << "," << y;
      ASSERT_NE(y % 6, 0) << "between the lines at " << x << "," << y;
      ASSERT_NE(y % 6, 5) << "between the lines at " << x << "," << y;
      EXPECT_EQ(print.getPixel32(x, y), NewsType::kInk);
      if (py > photoTop + 48) ++under;
    }
  }
  EXPECT_GT(under, 0);
  // The sheet lies under the article's texts.
  const auto& pageSprite = *news->rerivIprite;
  EXPECT_LT(pageSprite.getChildIndex(*paper), pageSprite.getChildIndex(*title));

  // The wanted man in one column: the headline would break "smuggling", so
  // it is set in the small type alone; under it his face, centred, and no
  // room for the stamp between them: it lies across the foot of the face
  // in full ink, below the headline.
  const auto wanted = field(*news, "article1-title");
  ASSERT_NE(wanted, nullptr);
  EXPECT_EQ(wanted->get_font(), data::Fonts::get("regular")->get_font());
  EXPECT_EQ(field(*news, "article1-sub"), nullptr);
  const auto face = bitmap(*news, "article1-picture");
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->get_width(), 40);
  EXPECT_EQ(face->get_height(), 48);
  EXPECT_EQ(face->get_x(), 268 + 40 - 20);
  const auto stamp = bitmap(*news, "article1-stamp");
  ASSERT_NE(stamp, nullptr);
  EXPECT_DOUBLE_EQ(stamp->get_alpha(), 1);
  EXPECT_GT(stamp->get_y(), face->get_y());
  EXPECT_GE(stamp->get_y(), wanted->get_y() + wanted->finalHeight);
  EXPECT_LE(stamp->get_y() + stamp->get_height(), 56 + 13 * 6);

  // The other three: headlines too long for the large type in their
  // columns, and a story told in its sub-headline alone.
  EXPECT_EQ(field(*news, "article2-title")->get_text(), "Fever spreads in eastern Dastrevia");
  EXPECT_EQ(field(*news, "article2-title")->get_font(), data::Fonts::get("regular")->get_font());
  EXPECT_EQ(field(*news, "article3-title")->get_text(), "New inspectors sworn in at the border");
  EXPECT_EQ(field(*news, "article4-sub")->get_text(), "Coal up by a third as the first frost arrives");
  EXPECT_EQ(field(*news, "article4-title"), nullptr);
  for (const std::string& name : named(*news, "article"))
    EXPECT_EQ(name.find("placeholder"), std::string::npos);

  kit::Files::writeBytes(CHECKPOINT_BUILD_DIR "/news-five.png", [&] {
    auto sheet = kit::BitmapData::create(1140, 640, false, 0xFF000000u);
    const kit::Matrix twice(2, 0, 0, 2, 0, 0);
    sheet->draw(*news, &twice);
    return sheet->encodePng();
  }());
}

// One article on day 2 (layout picture 2): it takes the first area, and
// each of the other four a small story of the fillers, one of each
// category in turn from the one the day picks, on a sheet over the whole
// area, with no empty picture block anywhere.
TEST_F(NewsScreenTest, OneArticleAndFourSmallStories) {
  const std::vector<NewsArticle> one = News(1).articles;
  const std::vector<NewsArticle> first{one.at(0)};
  const auto news = page(2, nullptr, &first);
  const auto title = field(*news, "article0-title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->get_text(), "Kelmstad checkpoint opens again");
  EXPECT_EQ(title->get_x(), std::floor(125 + 98 - title->finalWidth / 2.0));
  // Day 2 starts at the third category (2 of 4): politics, entertainment,
  // weather, sports.
  struct Small {
    const char* name;
    const char* text;
    const char* paper;
  };
  const Small stories[] = {
      {"article1-sub", "The Assembly sits late over the budget", "13,56 81x78"},
      {"article2-title", "State circus returns to the capital", "13,134 81x78"},
      {"article3-title", "Snow on the passes, rain in the valleys", "98,158 251x30"},
      {"article4-title", "Kelmstad Ironworks win the river cup", "98,188 251x24"},
  };
  for (const Small& s : stories) {
    SCOPED_TRACE(s.name);
    const auto text = field(*news, s.name);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->get_text(), s.text);
    const std::string article = std::string(s.name).substr(0, 8);
    const auto paper = bitmap(*news, article + "-paper");
    ASSERT_NE(paper, nullptr);
    EXPECT_EQ(geometry(*paper), s.paper);
    EXPECT_NE(bitmap(*news, article + "-type"), nullptr);
  }
  for (const std::string& name : named(*news, "article"))
    EXPECT_EQ(name.find("placeholder"), std::string::npos);
  kit::Files::writeBytes(CHECKPOINT_BUILD_DIR "/news-one.png", [&] {
    auto sheet = kit::BitmapData::create(1140, 640, false, 0xFF000000u);
    const kit::Matrix twice(2, 0, 0, 2, 0, 0);
    sheet->draw(*news, &twice);
    return sheet->encodePng();
  }());
}

// The small print: the same text gives the same pixels; the ink stays on
// rows 1 to 4 of each 6-pixel line, within the column; every line but a
// paragraph's last is justified to the column's right edge (its last
// pixel inked), a paragraph's last line stops short of it, and the next
// line starts indented.
TEST_F(NewsScreenTest, SmallPrintIsSetInJustifiedLines) {
  const std::string text = "After six years the road to Yelvaria is open, for citizens first.";
  const auto setIn = [&](int32_t width, int32_t lines) {
    auto target = kit::BitmapData::create(width + 4, lines * 6 + 4, true, 0);
    NewsType print(text);
    print.set(*target, kit::Rectangle(2, 2, width, lines * 6));
    return target;
  };
  const auto a = setIn(80, 12);
  EXPECT_EQ(a->getVector(a->get_rect()), setIn(80, 12)->getVector(a->get_rect()));
  int32_t shortLines = 0;
  bool indentNext = true;
  for (int32_t line = 0; line < 12; ++line) {
    SCOPED_TRACE(line);
    int32_t first = -1;
    int32_t last = -1;
    for (int32_t y = 0; y < 6; ++y) {
      for (int32_t x = 0; x < a->get_width(); ++x) {
        if (a->getPixel32(x, 2 + line * 6 + y) == 0) continue;
        EXPECT_TRUE(y >= 1 && y <= 4) << "row " << y;
        EXPECT_TRUE(x >= 2 && x < 82) << "x " << x;
        if (first < 0 || x < first) first = x;
        last = std::max(last, x);
      }
    }
    ASSERT_GE(first, 0) << "an empty line";
    EXPECT_EQ(first, indentNext ? 2 + 4 : 2);
    indentNext = last < 81 - 8;
    if (indentNext)
      ++shortLines;
    else
      EXPECT_EQ(last, 81);
  }
  EXPECT_GE(shortLines, 1);
  EXPECT_LE(shortLines, 3);
  // Lines that do not fit whole are left out: 11 pixels hold one line.
  EXPECT_EQ(NewsType::linesIn(11), 2);
  EXPECT_EQ(NewsType::linesIn(10), 1);
  EXPECT_EQ(NewsType::linesIn(4), 0);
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

  // Two stories: the first headline fits in no type on one line, nor does
  // its photograph, so its sheet of one line holds the small print alone;
  // the second has no area; the three areas left get small stories, set
  // where they fit (not on one line).
  const std::vector<NewsArticle> two{News(1).articles.at(0), News(1).articles.at(1)};
  const auto news = page(1, &layout, &two);
  EXPECT_EQ(field(*news, "article0-title"), nullptr);
  EXPECT_EQ(bitmap(*news, "article0-picture"), nullptr);
  EXPECT_EQ(geometry(*bitmap(*news, "article0-paper")), "13,56 81x6");
  EXPECT_EQ(geometry(*bitmap(*news, "article0-type")), "13,56 81x6");
  EXPECT_EQ(named(*news, "article1"), Strings{});
  EXPECT_EQ(geometry(*bitmap(*news, "article2-paper")), "98,56 251x6");
  EXPECT_EQ(field(*news, "article2-title"), nullptr);
  EXPECT_EQ(geometry(*bitmap(*news, "article3-paper")), "13,86 336x126");
  EXPECT_TRUE(field(*news, "article3-title") || field(*news, "article3-sub"));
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
    auto day = DayTables::getDay(dayId);
    ASSERT_NE(day, nullptr);
    std::shared_ptr<NewsScreen> news;
    ASSERT_NO_THROW(news = std::make_shared<NewsScreen>(host, day));
    EXPECT_NE(news->rerivIprite->getChildByName("article0-paper"), nullptr);
  }
}

// An area of the page (columns and lines of a layout) in the page's pixels,
// with the sheet of newsprint's extra pixel on the right.
kit::Rectangle pageArea(const kit::Rectangle& r) {
  return {r.x * 85 + 13, r.y * 6 + 56, r.width * 85 - 5 + 1, r.height * 6};
}

// Where a child of the page prints: the box of its pixels that are not
// transparent, in the page's pixels, drawn alone on `alone` (the page's
// size, cleared first; one picture serves every child of a page).
kit::Rectangle bounds(const kit::DisplayObject& o, kit::BitmapData& alone) {
  alone.fillRect(alone.get_rect(), 0);
  const kit::Matrix at(o.get_scaleX(), 0, 0, o.get_scaleY(), o.get_x(), o.get_y());
  alone.draw(o, &at);
  return alone.getColorBoundsRect(0xFF000000u, 0, false);
}

// The words of a text, as the spaces part them.
size_t wordsIn(const std::string& text) {
  std::istringstream in(text);
  size_t n = 0;
  for (std::string word; in >> word;) ++n;
  return n;
}

// The last n words of a text, a space between each.
std::string lastWords(const std::string& text, size_t n) {
  std::istringstream in(text);
  Strings words;
  for (std::string word; in >> word;) words.push_back(word);
  std::string out;
  for (size_t i = words.size() > n ? words.size() - n : 0; i < words.size(); ++i)
    out += (out.empty() ? "" : " ") + words[i];
  return out;
}

// Whether the words fit one line of the field, in its type.
bool fitsOneLine(const pxBitmapFont::PxTextField& field, const std::string& words) {
  pxBitmapFont::PxTextField probe(field.get_font());
  probe.set_text(words);
  return probe.finalWidth <= field.get_fieldWidth();
}

bool inside(const kit::Rectangle& inner, const kit::Rectangle& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() &&
         inner.bottom() <= outer.bottom();
}

// What is wrong with a morning's page, one line each: an area with a
// stretch of a column three lines high (or the whole area, when lower)
// without a printed pixel; a headline or sub-headline missing, cut
// (not its whole text) or outside its area; a stamp over a headline; any
// part of an article outside its area; a headline set over several lines
// that leaves its last word alone on the last; a headline in the large
// type over more than three rows (a word or two a row reads as a list:
// such a headline takes the smaller type), counted from the height of its
// printed pixels at the large type's line pitch.
Strings pageFaults(const NewsScreen& news, const std::vector<kit::Rectangle>& layout,
                   const std::vector<NewsArticle>& articles) {
  Strings faults;
  const auto& page = *news.rerivIprite;
  auto picture = kit::BitmapData::create(362, 223, false, 0xFF000000u);
  picture->draw(page);
  const auto alone = kit::BitmapData::create(362, 223, true, 0);
  std::vector<std::pair<std::string, kit::Rectangle>> texts;
  std::vector<std::pair<std::string, kit::Rectangle>> stamps;
  for (size_t i = 0; i < layout.size(); ++i) {
    const std::string prefix = "article" + std::to_string(i);
    const kit::Rectangle area = pageArea(layout[i]);
    for (int32_t k = 0; k < page.get_numChildren(); ++k) {
      const auto& child = *page.getChildAt(k);
      const std::string& name = child.get_name();
      if (!name.starts_with(prefix + "-")) continue;
      const kit::Rectangle box = bounds(child, *alone);
      if (box.width > 0 && !inside(box, area)) faults.push_back(name + " runs out of its area");
      if (name.ends_with("-title") || name.ends_with("-sub")) texts.emplace_back(name, box);
      if (name.ends_with("-stamp")) stamps.emplace_back(name, box);
    }
    // Its story's headline (or the sub-headline of one without), whole.
    if (i < articles.size()) {
      const NewsArticle& a = articles[i];
      const std::string part = a.title ? "-title" : "-sub";
      const auto field =
          std::dynamic_pointer_cast<pxBitmapFont::PxTextField>(page.getChildByName(prefix + part));
      if (!field) {
        faults.push_back(prefix + part + " missing: " + a.get_textForBulletin().value_or(""));
      } else if (field->get_text() != (a.title ? *a.title : *a.sub)) {
        faults.push_back(prefix + part + " cut: " + field->get_text());
      } else if (const Strings& rows = field->debugRows();
                 rows.size() >= 2 && wordsIn(rows.back()) == 1 && wordsIn(field->get_text()) >= 3 &&
                 fitsOneLine(*field, lastWords(field->get_text(), 2))) {
        // Set over several lines, it keeps its last word company where the
        // last two words fit a line together.
        faults.push_back(prefix + part + " leaves \"" + rows.back() + "\" alone on its last line");
      }
      const auto large = data::Fonts::get("title_news")->get_font();
      if (field && field->get_font() == large) {
        const double printed = bounds(*field, *alone).height;
        const int32_t rows = static_cast<int32_t>(std::ceil(printed / large->getFontHeight()));
        if (rows > 3)
          faults.push_back(prefix + part + " in the large type over " + std::to_string(rows) +
                           " rows: " + field->get_text());
      }
    } else if (!page.getChildByName(prefix + "-title") && !page.getChildByName(prefix + "-sub")) {
      faults.push_back(prefix + ": an area without a story");
    }
    // Ink in every column of the area, every three lines; the rows of a
    // headline count as printed across the area.
    const uint32_t paper = 0xFF000000u | NewsPage::kPaperColor;
    for (double colX = area.x; colX < area.right() - 1; colX += 85) {
      for (double top = area.y; top < area.bottom(); top += 18) {
        const double bottom = std::min(top + 18, area.bottom());
        bool ink = false;
        for (const auto& [name, box] : texts)
          ink = ink || (name.starts_with(prefix + "-") && box.y < bottom && box.bottom() > top);
        for (int32_t y = int32_t(top); y < int32_t(bottom) && !ink; ++y)
          for (int32_t x = int32_t(colX); x < int32_t(colX) + 80 && !ink; ++x)
            ink = picture->getPixel32(x, y) != paper;
        if (!ink)
          faults.push_back(prefix + ": nothing printed at " + std::to_string(int(colX)) + "," +
                           std::to_string(int(top)));
      }
    }
  }
  for (const auto& [stamp, s] : stamps)
    for (const auto& [text, t] : texts)
      if (s.intersects(t)) faults.push_back(stamp + " over " + text);
  return faults;
}

// Every morning of the story, in English and in German, as the day's own
// news make it and with each story the player's decisions of the day
// before can add: newsprint from edge to edge, each headline whole in its
// area, no stamp over a headline, the lead photograph at a readable size. The mornings are drawn on one sheet
// at 1x a language (build/news-mornings-en-sheet.png, -de-), and each
// story the player's decisions add, on the first morning that sets it in
// one column, on another (build/news-player-stories-en-sheet.png, -de-).
TEST_F(NewsScreenTest, EveryMorningOfTheStoryIsNewsprintEdgeToEdge) {
  loc::Importer::setLocDir(CHECKPOINT_GAME_DIR "/loc/");
  data::Days::reset();
  data::News::reset();
  const int32_t numDays = data::Days::getNumDays();
  ASSERT_GE(numDays, 25);
  // The stories no day plans: those the player's decisions add.
  std::set<std::string> planned;
  for (int32_t n = 1; n <= numDays; ++n)
    for (const std::string& id : data::Days::getNewsIds(n)) planned.insert(id);
  Strings playerNews{""};
  for (const std::string& id : data::News::getAllNewsIds())
    if (!planned.count(id) && !id.starts_with(data::News::kFillerPrefix)) playerNews.push_back(id);
  ASSERT_GE(playerNews.size(), 5u);

  for (const std::string code : {"en", "de"}) {
    SCOPED_TRACE(code);
    ASSERT_NO_THROW(loc::Importer::load(code));
    Lang::load();
    data::News::reset();
    auto sheet = kit::BitmapData::create(5 * 366, ((numDays + 4) / 5) * 227, false, 0xFF202020u);
    const int32_t numExtras = static_cast<int32_t>(playerNews.size()) - 1;
    auto extras = kit::BitmapData::create(5 * 366, ((numExtras + 4) / 5) * 227, false, 0xFF202020u);
    std::set<std::string> extrasDrawn;
    for (int32_t n = 1; n <= numDays; ++n) {
      for (const std::string& extra : playerNews) {
        if (n == 1 && !extra.empty()) continue;
        SCOPED_TRACE("morning " + std::to_string(n) + (extra.empty() ? "" : " with " + extra));
        freshGame();
        if (!extra.empty()) GameState::instance->facts->setValueText(News::getStorageFactPath(n - 1), extra);
        auto day = DayTables::getDay(n);
        ASSERT_NE(day, nullptr);
        const auto news = std::make_shared<NewsScreen>(host, day);
        const std::vector<kit::Rectangle> layout = LayoutImage(n).rects;
        EXPECT_EQ(pageFaults(*news, layout, day->news->articles), Strings{});
        // The story of the day's photograph at twice its drawn size: our news
        // pictures are drawn 64 x 24 for that, and at their own size the
        // people in them are five pixels high, too small to be told apart
        // on the page (a headline takes a smaller type first).
        const NewsArticle& lead = day->news->articles.at(0);
        if (lead.image && !lead.image->starts_with("Face:")) {
          const auto photo = bitmap(*news, "article0-picture");
          ASSERT_NE(photo, nullptr) << *lead.image;
          EXPECT_GE(photo->get_width(), 128) << *lead.image;
          EXPECT_GE(photo->get_height(), 48) << *lead.image;
        }
        if (extra.empty()) {
          const kit::Matrix at(1, 0, 0, 1, ((n - 1) % 5) * 366 + 2, ((n - 1) / 5) * 227 + 2);
          sheet->draw(*news->rerivIprite, &at);
        } else if (layout.at(1).width == 1 && extrasDrawn.insert(extra).second) {
          const int32_t k = static_cast<int32_t>(extrasDrawn.size()) - 1;
          const kit::Matrix at(1, 0, 0, 1, (k % 5) * 366 + 2, (k / 5) * 227 + 2);
          extras->draw(*news->rerivIprite, &at);
        }
      }
    }
    kit::Files::writeBytes(CHECKPOINT_BUILD_DIR "/news-mornings-" + code + "-sheet.png", sheet->encodePng());
    kit::Files::writeBytes(CHECKPOINT_BUILD_DIR "/news-player-stories-" + code + "-sheet.png",
                           extras->encodePng());
  }
}

TEST_F(NewsScreenTest, WithoutADayThereIsNoPaper) {
  try {
    NewsScreen none(host, nullptr);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "The newspaper needs a day");
  }
}

}  // namespace
}  // namespace screen
