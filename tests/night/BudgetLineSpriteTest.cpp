// The night report's budget row: its texts, colours and check box for each
// kind of line, the toggle on the press with its sounds and callback, the
// blink of the check box, and the two row heights.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/Tweener.h"
#include "data/FontDef.h"
#include "data/Fonts.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Matrix.h"
#include "media/Lang.h"
#include "media/PxBitmapFont.h"
#include "media/PxTextField.h"
#include "night/BudgetLineSprite.h"
#include "night/Family.h"
#include "night/Line.h"
#include "night/NightDisplay.h"

namespace night {
namespace {

using Strings = std::vector<std::string>;

std::shared_ptr<Line> line(const std::string& name, int32_t cost, MustPay mustPay) {
  return std::make_shared<Line>(name, cost, mustPay, nullptr);
}

class BudgetLineSpriteTest : public nighttest::NightDisplay {
 protected:
  // A row on the stage at (185, 40), its amount ending at 200.
  std::shared_ptr<BudgetLineSprite> place(const std::shared_ptr<Line>& budgetLine, bool tall = true) {
    auto row = std::make_shared<BudgetLineSprite>(budgetLine, 200, tall);
    row->set_x(185);
    row->set_y(40);
    root->addChild(row);
    row->whenClick = [this] { ++clicks; };
    return row;
  }

  // The state of the check box: "none", "paid", "unpaid", "hidden" or
  // "both" (never right).
  static std::string box(const BudgetLineSprite& row) {
    if (!row.checkEnabledBitmap && !row.checkDisabledBitmap) return "none";
    const bool paid = row.checkEnabledBitmap->get_visible();
    const bool unpaid = row.checkDisabledBitmap->get_visible();
    if (paid && unpaid) return "both";
    if (paid) return "paid";
    if (unpaid) return "unpaid";
    return "hidden";
  }

  int clicks = 0;
};

TEST_F(BudgetLineSpriteTest, EachKindOfLineHasItsColourAndBox) {
  struct Case {
    const char* name;
    int32_t cost;
    MustPay mustPay;
    std::optional<bool> enabled;  // set from code after building; none: as built
    int32_t color;
    const char* box;
    const char* amount;  // as the row writes it
  };
  const Case cases[] = {
      {"RENT", -20, MustPay::YES, std::nullopt, 0xCC2E2E, "none", "-$20"},
      {"WAGES (1 PROCESSED)", 5, MustPay::YES, std::nullopt, 0xFFFFFF, "none", "$5"},
      {"SAVINGS", 0, MustPay::YES, std::nullopt, 0xFFFFFF, "none", "$0"},
      {"RENT", -20, MustPay::YES, false, 0xCC2E2E, "none", "-$20"},
      {"HEAT", -10, MustPay::OPTIONAL_DEFAULTYES, std::nullopt, 0xCC2E2E, "paid", "-$10"},
      {"HEAT", -10, MustPay::OPTIONAL_DEFAULTYES, false, 0x556855, "unpaid", "-$10"},
      {"Hardship allowance", 10, MustPay::OPTIONAL_DEFAULTYES, std::nullopt, 0xCC2E2E, "paid", "$10"},
      {"Costume for the school play", -5, MustPay::OPTIONAL_DEFAULTNO, std::nullopt, 0x556855, "unpaid",
       "-$5"},
      {"Costume for the school play", -5, MustPay::OPTIONAL_DEFAULTNO, true, 0xCC2E2E, "paid", "-$5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.cost));
    auto budgetLine = line(c.name, c.cost, c.mustPay);
    BudgetLineSprite row(budgetLine, 200, true);
    if (c.enabled) {
      EXPECT_EQ(row.set_enabled(*c.enabled), *c.enabled);
      EXPECT_EQ(budgetLine->enabled, *c.enabled) << "the line itself holds the choice";
    }
    EXPECT_EQ(row.textFieldL->get_text(), c.name);
    EXPECT_EQ(row.textFieldR->get_text(), c.amount);
    EXPECT_EQ(row.textFieldL->get_color(), c.color);
    EXPECT_EQ(row.textFieldR->get_color(), c.color);
    EXPECT_EQ(box(row), c.box);
  }
}

TEST_F(BudgetLineSpriteTest, TheAmountEndsAtTheEdgeAndTheBoxSitsTenBeyond) {
  BudgetLineSprite row(line("HEAT", -10, MustPay::OPTIONAL_DEFAULTYES), 200.7, true);
  EXPECT_EQ(row.textFieldL->get_x(), 0);
  EXPECT_DOUBLE_EQ(row.textFieldR->get_x() + row.textFieldR->finalWidth, 200.7);
  // The capitals' tops on the row's top: y = capHeight - ascent.
  const auto& font = *row.textFieldL->get_font();
  EXPECT_EQ(row.textFieldL->get_y(), font.capHeight - font.ascent);
  EXPECT_EQ(row.textFieldR->get_y(), row.textFieldL->get_y());
  ASSERT_NE(row.checkEnabledBitmap, nullptr);
  EXPECT_EQ(row.checkEnabledBitmap->get_x(), 210);
  EXPECT_EQ(row.checkDisabledBitmap->get_x(), 210);
  // Centred on the name's text box.
  const double side = row.checkEnabledBitmap->get_height();
  EXPECT_DOUBLE_EQ(row.checkEnabledBitmap->get_y(),
                   row.textFieldL->get_y() + row.textFieldL->finalHeight * 0.5 - side * 0.5);
  // The two squares of the picture: paid on top, unpaid below.
  EXPECT_TRUE(shows(*row.checkEnabledBitmap, BudgetLineSprite::kCheckPicture, {0, 0, side, side}));
  EXPECT_TRUE(shows(*row.checkDisabledBitmap, BudgetLineSprite::kCheckPicture, {0, side, side, side}));
  // The unpaid look lies above the paid one.
  EXPECT_GT(row.getChildIndex(*row.checkDisabledBitmap), row.getChildIndex(*row.checkEnabledBitmap));
  EXPECT_TRUE(row.get_buttonMode());
  EXPECT_TRUE(row.get_useHandCursor());
}

TEST_F(BudgetLineSpriteTest, TallAndShortRows) {
  BudgetLineSprite tall(line("FOOD", -20, MustPay::OPTIONAL_DEFAULTYES), 200, true);
  BudgetLineSprite shortRow(line("FOOD", -20, MustPay::OPTIONAL_DEFAULTYES), 200, false);
  EXPECT_EQ(tall.lineHeight, 17);
  EXPECT_EQ(shortRow.lineHeight, 13);
  // One type for both, the report's own.
  EXPECT_EQ(tall.textFieldL->get_font(), data::Fonts::get("large")->get_font());
  EXPECT_EQ(shortRow.textFieldL->get_font(), data::Fonts::get("large")->get_font());
  EXPECT_EQ(tall.textFieldR->get_font(), data::Fonts::get("large")->get_font());
}

// The press toggles (not the release), with "button-down" when the line goes
// unpaid and "button-drop" when it is paid again, and calls whenClick once
// each time; a line that must be paid ignores the press.
TEST_F(BudgetLineSpriteTest, APressTogglesAnOptionalLine) {
  auto heat = line("HEAT", -10, MustPay::OPTIONAL_DEFAULTYES);
  auto row = place(heat);
  sounds();
  app->pressOn("root/budgetLine");
  EXPECT_FALSE(heat->enabled);
  EXPECT_EQ(box(*row), "unpaid");
  EXPECT_EQ(row->textFieldL->get_color(), 0x556855);
  EXPECT_EQ(sounds(), Strings{"button-down"});
  EXPECT_EQ(clicks, 1);
  app->releaseOn("root/budgetLine");
  EXPECT_FALSE(heat->enabled) << "the release changes nothing";
  EXPECT_EQ(clicks, 1);
  app->clickOn("root/budgetLine");
  EXPECT_TRUE(heat->enabled);
  EXPECT_EQ(box(*row), "paid");
  EXPECT_EQ(sounds(), Strings{"button-drop"});
  EXPECT_EQ(clicks, 2);

  // From code: no sound, no callback.
  row->set_enabled(false);
  EXPECT_EQ(sounds(), Strings{});
  EXPECT_EQ(clicks, 2);

  // The gap between the name and the amount is part of the row.
  app->press(285, 45);
  app->release(285, 45);
  EXPECT_TRUE(heat->enabled);
  EXPECT_EQ(clicks, 3);

  // After dispose the row no longer listens.
  row->dispose();
  app->pressOn("root/budgetLine");
  EXPECT_TRUE(heat->enabled);
  EXPECT_EQ(clicks, 3);
}

TEST_F(BudgetLineSpriteTest, ALineThatMustBePaidIgnoresThePress) {
  auto rent = line("RENT", -20, MustPay::YES);
  auto row = place(rent);
  sounds();
  app->clickOn("root/budgetLine");
  EXPECT_TRUE(rent->enabled);
  EXPECT_EQ(sounds(), Strings{});
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(row->get_buttonMode());
}

// Over 2 s the box is hidden, shown, hidden, shown, hidden and finally shown
// in the state of the line; a line that must be paid does not blink.
TEST_F(BudgetLineSpriteTest, TheCheckBoxBlinksAndEndsShowingItsState) {
  auto rent = line("RENT", -20, MustPay::YES);
  BudgetLineSprite fixed(rent, 200, true);
  fixed.flashCheck();
  EXPECT_EQ(Tweener::count(), 0u);

  auto food = line("FOOD", -20, MustPay::OPTIONAL_DEFAULTYES);
  BudgetLineSprite row(food, 200, true);
  row.set_enabled(false);
  row.flashCheck();
  ASSERT_EQ(Tweener::count(), 1u);
  Clock clock;
  clock.start();
  clock.update();
  std::string seen;
  std::string last;
  for (int frame = 0; frame < 30; ++frame) {
    clock.update(0.1);
    Tweener::stepAll(clock);
    const std::string now = box(row);
    if (now != last) seen += (seen.empty() ? "" : " ") + now;
    last = now;
  }
  EXPECT_EQ(seen, "hidden unpaid hidden unpaid hidden unpaid");
  EXPECT_EQ(Tweener::count(), 0u);
  // Blinking again restarts the blink, it does not start a second one.
  row.flashCheck();
  row.flashCheck();
  clock.update(0.1);
  Tweener::stepAll(clock);
  EXPECT_EQ(Tweener::count(), 1u);
  Tweener::stopAll();
  row.tween_flashCheck(0.5);
  EXPECT_EQ(box(row), "hidden");
  row.tween_flashCheck(0.3);
  EXPECT_EQ(box(row), "unpaid");
}

// The wage line says what it counts, the visits at the window without a
// citation (a warning's too goes unpaid; the commandant's visit is paid),
// in English and German, for one and for the most a day can pay: its drawn
// words stand whole and clear of its amount, in the tall rows and the
// short.
TEST_F(BudgetLineSpriteTest, TheWageLineSaysWhatItCountsInBothLanguages) {
  struct Language {
    const char* code;
    const char* one;
    const char* most;
  };
  for (const Language& language :
       {Language{"en", "WAGES (1 UNCITED VISIT)", "WAGES (16 UNCITED VISITS)"},
        Language{"de", "LOHN (1 TADELLOSER BESUCH)", "LOHN (16 TADELLOSE BESUCHE)"}}) {
    SCOPED_TRACE(language.code);
    if (std::string(language.code) == "de") {
      loc::Importer::setLocDir(CHECKPOINT_GAME_DIR "/loc/");
      ASSERT_NO_THROW(loc::Importer::load("de"));
      Lang::load();
    }
    for (const int32_t paid : {1, 16}) {
      freshGame();
      const Family family(day(2, paid));
      const std::shared_ptr<Line>& wages = family.budget.lines.at(1);
      EXPECT_EQ(wages->cost, 5 * paid);
      for (const bool tall : {true, false}) {
        const auto row = place(wages, tall);
        EXPECT_EQ(row->textFieldL->get_text(), paid == 1 ? language.one : language.most);
        // Each text's own pixels, where the row draws it.
        const auto ink = [&](pxBitmapFont::PxTextField& field) {
          kit::BitmapData alone(570, 40, true, 0);
          field.set_visible(true);
          kit::Matrix at;
          at.translate(field.get_x(), field.get_y());
          alone.draw(field, &at);
          return alone.getColorBoundsRect(0xFF000000, 0, false);
        };
        const kit::Rectangle name = ink(*row->textFieldL);
        const kit::Rectangle amount = ink(*row->textFieldR);
        ASSERT_GT(name.width, 0);
        ASSERT_GT(amount.width, 0);
        EXPECT_GE(name.x, 0);
        EXPECT_LE(name.right() + 2, amount.x)
            << "the words run into the amount " << row->textFieldR->get_text();
        root->removeChild(*row);
      }
    }
  }
}

}  // namespace
}  // namespace night
