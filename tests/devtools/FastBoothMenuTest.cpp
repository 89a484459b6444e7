// The fast booth's menu bar: tabs in equal slots, dropdown panels laid out
// in a row or in columns, kept on the canvas, scrolled when tall, and every
// choice reported as (tab, item).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/FontDef.h"
#include "data/Fonts.h"
#include "devtools/FastBooth.h"
#include "devtools/FastBoothFixture.h"
#include "devtools/FastBoothMenu.h"
#include "kit/BitmapData.h"
#include "media/PxBitmapFont.h"
#include "media/PxTextField.h"

namespace {

using Field = pxBitmapFont::PxTextField;
using test::FastBoothMenu;
using test::MenuTab;

// Each test builds a menu with make, drives it by clicks and wheel turns through app, and reads
// the result back from the menu's children or from chosen. Tabs are found by their own name,
// panels in the menu's panelSprites, and items by a name that joins tab and item. Expected heights
// are measured from the font rather than written down, so the layout tests follow the font.
class FastBoothMenuTest : public FastBoothTest {
 protected:
  // A repeated call replaces menu but leaves the earlier one under root. The helpers below then
  // read the newest menu, while a click path such as "root/menu/LIST" could meet an older one, so
  // a test that clicks calls this once.
  std::shared_ptr<FastBoothMenu> make(const std::vector<MenuTab>& tabs, double width = 570,
                                      bool line = true) {
    // The callback captures the fixture, so the menu must not report a choice after the fixture is
    // gone.
    menu = std::make_shared<FastBoothMenu>(
        tabs, [this](const std::string& tab, const std::string& item) { chosen.emplace_back(tab, item); },
        width, line);
    root->addChild(menu);
    return menu;
  }
  std::shared_ptr<Field> tab(const std::string& name) {
    return std::dynamic_pointer_cast<Field>(menu->getChildByName(name));
  }
  std::shared_ptr<kit::Sprite> panel(const std::string& name) { return menu->panelSprites.at(name); }
  // Items are named tab, semicolon, text, for example "DAYS;Day 2", which keeps equal texts in two
  // tabs apart. The result is null if no text field has that name.
  std::shared_ptr<Field> item(const std::string& tabName, const std::string& text) {
    return std::dynamic_pointer_cast<Field>(panel(tabName)->getChildByName(tabName + ";" + text));
  }
  static int32_t rowHeight() { return data::Fonts::get("regular_short")->get_font()->getFontHeight(); }
  // The height a panel has below the bar, and how many items fill it.
  static double available() {
    // The height comes from a real text field, since a panel starts below its tab's finalHeight
    // and not at the bare font height.
    const auto field = data::Fonts::get("regular_short")->makeTextField();
    field->set_text("LIST");
    return 320 - 2 * test::FastBooth::kBarHeight - field->finalHeight;
  }
  // The cast drops a part row: 20.7 rows count as 20.
  static int32_t itemsPerScreen() { return static_cast<int32_t>(available() / rowHeight()); }
  // Numbering starts at 1, so names(3) gives "Item 1" to "Item 3"; the item at index i is
  // therefore called i + 1.
  static std::vector<std::string> names(int32_t count, const std::string& stem = "Item ") {
    std::vector<std::string> out;
    for (int32_t i = 0; i < count; ++i) out.push_back(stem + std::to_string(i + 1));
    return out;
  }

  std::shared_ptr<FastBoothMenu> menu;
  // Choices in the order they were reported; a plain tab leaves the second string empty.
  std::vector<std::pair<std::string, std::string>> chosen;
};

TEST_F(FastBoothMenuTest, TabsShareTheWidthInEqualSlotsWithTheirLabelsCentred) {
  make({{"DAYS", names(3)},
        {"TRAVELERS", names(3)},
        {"RERIVI", names(3)},
        {"HISTORY", std::nullopt},
        {"FACTS", std::nullopt}});
  double x = 0;
  for (const char* name : {"DAYS", "TRAVELERS", "RERIVI", "HISTORY", "FACTS"}) {
    const auto field = tab(name);
    ASSERT_NE(field, nullptr) << name;
    EXPECT_EQ(field->get_x(), x) << name;
    EXPECT_EQ(field->get_y(), 0) << name;
    // 570 / 5 = 114 a slot, the last one what is left; an odd remainder of
    // the padding is lost.
    const int32_t slot = static_cast<int32_t>(std::min(570 - x, 114.0));
    // Taking both paddings off gives the bare label width. A label of 31 in a slot of 114 gets
    // (114 - 31) / 2 = 41 on each side and a field of 113, which is why the width may be one less
    // than the slot.
    const int32_t label = field->finalWidth - 2 * field->get_paddingX();
    EXPECT_EQ(field->get_paddingX(), (slot - label) / 2) << name;
    EXPECT_GE(field->finalWidth, slot - 1) << name;
    EXPECT_EQ(field->get_text(), name);
    // One pixel stays free between tabs. With four full tabs of 114 the fifth starts at 4 * 115 =
    // 460 and has only 110 left, hence the min above.
    x = field->get_x() + field->finalWidth + 1;
  }
  // Black on white tabs, the divider line under the bar across the canvas
  // (the tabs themselves stand over it).
  auto picture = kit::BitmapData::create(570, 30, false, 0xFF000000u);
  // The picture starts out black, so a white pixel at (1, 1) can only come from the first tab.
  picture->draw(*root);
  EXPECT_EQ(picture->getPixel32(1, 1), 0xFFFFFFFFu);
  const auto strokes = menu->get_graphics().strokes();
  ASSERT_EQ(strokes.size(), 1u);
  EXPECT_EQ(strokes[0].style.argb, 0xFF404040u);
  EXPECT_EQ(strokes[0].points.front(), kit::Point(0, 10));
  EXPECT_EQ(strokes[0].points.back(), kit::Point(570, 10));
}

TEST_F(FastBoothMenuTest, WithoutTabsOnlyTheLineIsDrawnAndWithoutTheFlagNotEvenThat) {
  make({});
  EXPECT_EQ(menu->get_numChildren(), 0);
  EXPECT_EQ(menu->get_graphics().strokes().size(), 1u);
  make({}, 200, false);
  EXPECT_TRUE(menu->get_graphics().empty());
}

TEST_F(FastBoothMenuTest, ALabelWiderThanItsSlotKeepsItsWidthAndPushesTheNextTab) {
  // Two tabs in 20 pixels get 10 each, far less than the long label needs. Its padding stops at 0
  // instead of going negative.
  make({{"TRAVELERS", std::nullopt}, {"X", std::nullopt}}, 20);
  const auto wide = tab("TRAVELERS");
  EXPECT_EQ(wide->get_paddingX(), 0);
  EXPECT_EQ(wide->finalWidth, data::Fonts::get("regular_short")->get_font()->getTextWidth("TRAVELERS"));
  EXPECT_EQ(tab("X")->get_x(), wide->finalWidth + 1);
}

// Where the items of a dropdown go, for lists of several lengths: a short
// list in one row, longer ones in columns of (count / columns) + 1.
TEST_F(FastBoothMenuTest, DropdownItemsStandInARowOrInColumns) {
  // If 20 rows fit, the column cases below have 22, 41 and 63 items, which gives 22 / 1 + 1 = 23,
  // 41 / 2 + 1 = 21 and 63 / 4 + 1 = 16 items a column. The last column may be short: 63 items
  // stand as 16, 16, 16 and 15.
  const int32_t screen = itemsPerScreen();
  struct Case {
    const char* what;
    int32_t count;
    int32_t columns;  // 0: one row
  };
  const Case cases[] = {
      {"a short list", 3, 0},
      {"one screen and a bit", screen + 2, 1},
      {"two screens", 2 * screen + 1, 2},
      {"three screens: four columns", 3 * screen + 3, 4},
  };
  for (const Case& c : cases) {
    make({{"LIST", names(c.count)}});
    const auto p = panel("LIST");
    ASSERT_EQ(p->get_numChildren(), c.count) << c.what;
    if (c.columns == 0) {
      double x = test::FastBooth::kPad;
      for (int32_t i = 0; i < c.count; ++i) {
        const auto field = item("LIST", "Item " + std::to_string(i + 1));
        EXPECT_EQ(field->get_y(), test::FastBooth::kPad) << c.what;
        EXPECT_EQ(field->get_x(), x) << c.what;
        EXPECT_EQ(field->get_paddingX(), 4);
        x += field->finalWidth + test::FastBooth::kPad;
      }
      continue;
    }
    const int32_t perColumn = c.count / c.columns + 1;
    for (int32_t i = 0; i < c.count; ++i) {
      const auto field = item("LIST", "Item " + std::to_string(i + 1));
      EXPECT_EQ(field->get_y(), test::FastBooth::kPad + (i % perColumn) * rowHeight()) << c.what << " " << i;
      if (i % perColumn == 0 && i > 0) {
        // Names count from 1, so "Item i" is the item at index i - 1, the last one of the column
        // before.
        const auto above = item("LIST", "Item " + std::to_string(i));
        EXPECT_GT(field->get_x(), above->get_x()) << c.what;
      }
    }
  }
}

TEST_F(FastBoothMenuTest, AShortListTooWideForTheCanvasGoesOnInASecondRow) {
  make({{"LIST", names(8, "A_LONG_ENTRANT_ID_")}});
  double lastRight = 0;
  int32_t rows = 0;
  for (int32_t i = 0; i < 8; ++i) {
    const auto field = item("LIST", "A_LONG_ENTRANT_ID_" + std::to_string(i + 1));
    EXPECT_LE(field->get_x() + field->finalWidth, 570 - test::FastBooth::kPad);
    // An item standing at the left pad begins a row, so counting these counts the rows.
    if (field->get_x() == test::FastBooth::kPad) ++rows;
    lastRight = field->get_x() + field->finalWidth;
  }
  EXPECT_GE(rows, 2);
  EXPECT_GT(lastRight, 0);
}

TEST_F(FastBoothMenuTest, APanelOpensUnderItsTabAndStaysOnTheCanvas) {
  make({{"LEFT", names(6)}, {"MIDDLE", std::nullopt}, {"RIGHT", names(6)}});
  app->clickOn("root/menu/RIGHT");
  const auto right = panel("RIGHT");
  ASSERT_TRUE(right->get_visible());
  EXPECT_FALSE(panel("LEFT")->get_visible());
  EXPECT_EQ(right->get_y(), tab("RIGHT")->finalHeight);
  // The bounds are taken in root's coordinates, so this is the edge on the canvas: the panel is
  // moved left until it ends exactly at 570.
  EXPECT_EQ(right->getBounds(root.get()).x + right->getBounds(root.get()).width, 570);

  app->clickOn("root/menu/LEFT");
  EXPECT_FALSE(right->get_visible());
  ASSERT_TRUE(panel("LEFT")->get_visible());
  EXPECT_EQ(panel("LEFT")->getBounds(root.get()).x, 0);
  // A second click closes it.
  app->clickOn("root/menu/LEFT");
  EXPECT_FALSE(panel("LEFT")->get_visible());
  EXPECT_TRUE(chosen.empty());
}

TEST_F(FastBoothMenuTest, AChoiceIsReportedAsTabAndItemAndClosesThePanel) {
  // The third item gets the name "DAYS;a;b", which has two separators.
  make({{"DAYS", std::vector<std::string>{"Day 1", "Day 2", "a;b"}}, {"FACTS", std::nullopt}});
  app->clickOn("root/menu/DAYS");
  app->clickOn("root/menu/DAYS panel/DAYS;Day 2");
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0], std::make_pair(std::string("DAYS"), std::string("Day 2")));
  EXPECT_FALSE(panel("DAYS")->get_visible());

  // An item holding ";" can never be chosen.
  app->clickOn("root/menu/DAYS");
  app->clickOn("root/menu/DAYS panel/DAYS;a;b");
  EXPECT_EQ(chosen.size(), 1u);

  // A plain tab closes the panel, reports (tab, "") and is grey for half a
  // second.
  app->clickOn("root/menu/FACTS");
  ASSERT_EQ(chosen.size(), 2u);
  EXPECT_EQ(chosen[1], std::make_pair(std::string("FACTS"), std::string()));
  EXPECT_FALSE(panel("DAYS")->get_visible());
  EXPECT_EQ(static_cast<uint32_t>(tab("FACTS")->get_backgroundColor()), 0xFFC0C0C0u);
  // The two steps stand on either side of the half second: 0.45 is still grey, 0.55 in all is
  // white again.
  passTime(0.45);
  EXPECT_EQ(static_cast<uint32_t>(tab("FACTS")->get_backgroundColor()), 0xFFC0C0C0u);
  passTime(0.1);
  EXPECT_EQ(static_cast<uint32_t>(tab("FACTS")->get_backgroundColor()), 0xFFFFFFFFu);
}

TEST_F(FastBoothMenuTest, ATallPanelIsClippedAboveTheStatusBarAndScrollsWithTheWheel) {
  const int32_t count = itemsPerScreen() + 12;  // one column, taller than the screen
  make({{"LONG", names(count)}, {"SHORT", names(4)}});
  const auto longPanel = panel("LONG");
  const double visible = available();
  ASSERT_TRUE(longPanel->get_scrollRect().has_value());
  EXPECT_EQ(longPanel->get_scrollRect()->height, visible);
  EXPECT_EQ(longPanel->get_scrollRect()->y, 0);
  EXPECT_LE(longPanel->get_y() + visible, 320 - test::FastBooth::kBarHeight);
  EXPECT_FALSE(panel("SHORT")->get_scrollRect().has_value());

  app->clickOn("root/menu/LONG");
  // The point is taken before any scrolling and used for all the wheel turns, so it must lie over
  // the panel whatever part of the list is shown.
  const kit::Point at = app->pointOf("root/menu/LONG panel/LONG;Item 2");
  app->wheel(at.x, at.y, -3);  // towards the user: down the list
  // Three notches move the list 30 pixels, ten a notch.
  EXPECT_EQ(longPanel->get_scrollRect()->y, 30);
  app->wheel(at.x, at.y, -1000);
  // The content is all the rows plus a pad above and below; what does not fit in the visible part
  // is the furthest the list can scroll. The turns of 1000 notches go far past both ends to show
  // that they hold.
  const double most = count * rowHeight() + 2 * test::FastBooth::kPad - visible;
  EXPECT_EQ(longPanel->get_scrollRect()->y, most);
  app->wheel(at.x, at.y, 1000);
  EXPECT_EQ(longPanel->get_scrollRect()->y, 0);
  // The last item can be reached and chosen once scrolled to.
  app->wheel(at.x, at.y, -1000);
  app->clickOn("root/menu/LONG panel/LONG;Item " + std::to_string(count));
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0].second, "Item " + std::to_string(count));
}

}  // namespace
