/*
 * Checks a button that draws itself as a diagram and unfolds as revealT runs from 0 to 1. The
 * fixture builds the same button for the tests, which read its label, fill and five lines
 * directly. One test sets revealT by hand, another lets a state machine set it by name, and the
 * click test puts the button on a stage and feeds it mouse events. The last test removes what the
 * button loads when it is created, so it has to run against the fonts and art it replaces itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/Helper.h"
#include "core/Stater.h"
#include "kit/Stage.h"
#include "media/PxTextField.h"
#include "support/ErrorOf.h"
#include "ui/DiagramButton.h"
#include "ui/DiagramLine.h"
#include "ui/UiFixture.h"

using kit::Point;
using ui::DiagramButton;

namespace {

// Measures the first stroke only, adding up the distances between neighbouring points; a line with
// nothing drawn counts as 0.
double strokeLength(const ui::DiagramLine& line) {
  const auto& strokes = line.get_graphics().strokes();
  if (strokes.empty()) return 0;
  double sum = 0;
  const auto& pts = strokes[0].points;
  for (size_t i = 1; i < pts.size(); ++i) sum += Point::distance(pts[i - 1], pts[i]);
  return sum;
}

// Compares the last drawn point exactly with the last stored one. Full reveal is checked this way
// because rounded corners make the drawn path shorter than the line's length.
bool reachesItsEnd(const ui::DiagramLine& line) {
  const auto& strokes = line.get_graphics().strokes();
  return !strokes.empty() && strokes[0].points.back() == line.points.back();
}

class DiagramButtonTest : public UiTest {
 protected:
  // A 60 x 40 area at (20, 30) and a label that the block font sets 40 wide.
  std::shared_ptr<DiagramButton> make() {
    // The area's centre line is x = 20 + 60 / 2 = 50, so a label 40 wide starts at x = 30. The
    // positions expected below follow from these numbers.
    return DiagramButton::create({20, 30, 60, 40}, "abcdefghij", "interrogate");
  }
};

TEST_F(DiagramButtonTest, BuildsItsOutlineStemAndLabel) {
  const auto b = make();
  EXPECT_EQ(b->id, "interrogate");
  EXPECT_TRUE(b->enabled);
  EXPECT_EQ(b->textWidth, 40);
  // The label sits above the stem, centred on the area.
  EXPECT_EQ(b->textField->get_x(), 30);
  // The area's top at 30, less the 10 pixel stem, one more pixel and the label's height of 5,
  // gives y = 14.
  EXPECT_EQ(b->textField->get_y(), 30 - 10 - 1 - 5);
  // Both halves of the outline start at the bottom centre and meet at the top centre, where the
  // stem begins, so the drawing runs on upwards without a gap.
  EXPECT_EQ(b->lines[0]->points, (std::vector<Point>{{50, 70}, {20, 70}, {20, 30}, {50, 30}}));
  EXPECT_EQ(b->lines[1]->points, (std::vector<Point>{{50, 70}, {80, 70}, {80, 30}, {50, 30}}));
  EXPECT_EQ(b->lines[2]->points, (std::vector<Point>{{50, 30}, {50, 20}}));
  EXPECT_EQ(b->lines[3]->points, (std::vector<Point>{{50, 20}, {30, 20}}));
  EXPECT_EQ(b->lines[4]->points, (std::vector<Point>{{50, 20}, {70, 20}}));
  EXPECT_FALSE(b->lines[0]->lineBitmapData);
  EXPECT_EQ(b->lines[0]->color, 0xE0E9C7);
  EXPECT_TRUE(b->lines[2]->lineBitmapData);
  // Bottom to top: the hit picture, the label, the fill, the five lines.
  ASSERT_EQ(b->get_numChildren(), 8);
  EXPECT_EQ(b->getChildAt(1), b->textField);
  EXPECT_EQ(b->getChildAt(2), b->fillSprite);
  EXPECT_EQ(b->getChildAt(7), b->lines[4]);
  EXPECT_TRUE(b->get_buttonMode());
}

TEST_F(DiagramButtonTest, UnfoldsAsItsRevealGrows) {
  struct Case {
    double t;
    bool visible;
    double outline, stem, underline;  // fractions of each line drawn; 1: to its end
    bool label;
    double fillAlpha;
  };
  // The second to fourth rows catch the outline, the stem and the underline half drawn, one after
  // the other. The fill's alpha is a quarter of t throughout: 0.27 gives 0.0675.
  const Case cases[] = {
      {0, false, 0, 0, 0, false, 0},          {0.27, true, 0.5, 0, 0, false, 0.0675},
      {0.63, true, 1, 0.5, 0, false, 0.1575}, {0.81, true, 1, 1, 0.5, true, 0.2025},
      {0.9, true, 1, 1, 1, true, 0.225},      {1, true, 1, 1, 1, true, 0.25},
  };
  const auto b = make();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    b->set_revealT(c.t);
    EXPECT_EQ(b->get_revealT(), c.t);
    EXPECT_EQ(b->get_visible(), c.visible);
    EXPECT_EQ(b->fillSprite->get_visible(), c.visible);
    EXPECT_NEAR(b->fillSprite->get_alpha(), c.fillAlpha, 1e-9);
    EXPECT_EQ(b->textField->get_visible(), c.label);
    // A partly drawn line measures its fraction of line.length: half of an outline line of 30 + 40
    // + 30 pixels is 50.
    const auto check = [](const ui::DiagramLine& line, double fraction) {
      if (fraction == 0) {
        EXPECT_TRUE(line.get_graphics().empty());
      } else if (fraction == 1) {
        EXPECT_TRUE(reachesItsEnd(line));
      } else {
        EXPECT_NEAR(strokeLength(line), fraction * line.length, 1e-9);
      }
    };
    check(*b->lines[0], c.outline);
    check(*b->lines[1], c.outline);
    check(*b->lines[2], c.stem);
    check(*b->lines[3], c.underline);
    check(*b->lines[4], c.underline);
  }
  // Half open: the label's middle 20 pixels, centred on the stem.
  b->set_revealT(0.81);
  // Half of 40 is 20 pixels, cut from (40 - 20) / 2 = 10. The field moves right by the same 10,
  // from 30 to 40, so the letters stay in place while the window opens.
  EXPECT_EQ(b->textField->get_scrollRect()->toString(), kit::Rectangle(10, 0, 20, 5).toString());
  EXPECT_EQ(b->textField->get_x(), 40);
  b->set_revealT(1);
  EXPECT_EQ(b->textField->get_scrollRect()->toString(), kit::Rectangle(0, 0, 40, 5).toString());
  EXPECT_EQ(b->textField->get_x(), 30);
}

TEST_F(DiagramButtonTest, AStateMachineDrivesItsReveal) {
  const auto b = make();
  Stater stater;
  // The property is found by its name, so this string has to match the one the button answers to.
  // The button is declared before the state machine and so outlives it.
  stater.addState("off").addTarget(b.get(), {{"revealT", 0.0}});
  stater.addState("on").addTarget(b.get(), {{"revealT", 1.0}}).setInterpDuration(0.5);
  // With true the state takes effect at once: the button is hidden before any step has run.
  stater.go("off", true);
  EXPECT_FALSE(b->get_visible());
  stater.go("on");
  // A frame applies the progress reached before it.
  stater.step(0.25);
  // The first step applied progress 0, this one applies 0.25 / 0.5 = 0.5.
  stater.step(0.25);
  EXPECT_NEAR(b->get_revealT(), 0.5, 1e-9);
  EXPECT_TRUE(b->get_visible());
  // The first of these steps already applies progress 1; the others run past the end, where the
  // value must stay exactly 1.
  for (int i = 0; i < 3; ++i) stater.step(0.25);
  EXPECT_EQ(b->get_revealT(), 1);
  EXPECT_TRUE(b->textField->get_visible());
  stater.dispose();
}

// A disabled button still calls whenClick, so a handler that cares has to look at enabled itself.
TEST_F(DiagramButtonTest, ReportsEveryClickEvenWhenDisabled) {
  auto stage = std::make_shared<kit::Stage>(200, 100);
  const auto b = make();
  b->set_revealT(1);
  stage->addChild(b);
  int clicks = 0;
  b->whenClick = [&](DiagramButton& button) {
    EXPECT_EQ(&button, b.get());
    ++clicks;
  };
  stage->injectMouseDown(50, 50);
  stage->injectMouseUp(50, 50);
  EXPECT_EQ(clicks, 1);
  b->enabled = false;
  // The label covers x 30 to 70 and y 14 to 19, above the area, so this click shows that the label
  // belongs to the button's hit region.
  stage->injectMouseDown(40, 18);  // on the label
  stage->injectMouseUp(40, 18);
  EXPECT_EQ(clicks, 2);
  // Its owner releases it with its own members.
  Helper::disposeMembers(*b);
  // Releasing the members empties the pointers, and the clicks that follow must no longer reach
  // the handler.
  EXPECT_FALSE(b->textField);
  EXPECT_FALSE(b->lines[0]);
  stage->injectMouseDown(50, 50);
  stage->injectMouseUp(50, 50);
  EXPECT_EQ(clicks, 2);
}

TEST_F(DiagramButtonTest, NeedsItsFontAndLinePicture) {
  data::Fonts::loadText("<fonts/>");
  EXPECT_EQ(errorOf([&] { make(); }), "Font not found: ui_regular");
  // The fonts are still empty here, yet the error names the picture: creation looks for the
  // picture before the font. The font therefore has to be tested first, while the art is loaded.
  Art::reset();
  EXPECT_EQ(errorOf([&] { make(); }), "Art item not found: assets/InspectLine.png");
}

}  // namespace
