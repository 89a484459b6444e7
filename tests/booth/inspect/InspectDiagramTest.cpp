/*
 * Pins down the diagram that joins two picks to their verdict: where its lines run, where the text
 * lands, and when the text shows. Each test gets a fresh InspectUi on the fixture's root. Two
 * tests write the picks straight into selectedInspectables, then call updateOverlay or
 * set_diagramT and read the lines and text field back, so no paper, mouse press or timer takes
 * part. The remaining one calls the curved-line builder directly with a rectangle and a target
 * point.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "booth/inspect/InspectFixture.h"
#include "booth/inspect/InspectUi.h"
#include "media/Lang.h"
#include "media/PxTextField.h"
#include "support/ChangeLayout.h"
#include "ui/DiagramLine.h"
#include "ui/Layout.h"

namespace booth {
namespace {

using Points = std::vector<kit::Point>;

// Copies the points out in drawing order, so one comparison of vectors checks their number, order
// and exact coordinates.
std::vector<kit::Point> pointsOf(const ui::DiagramLine& line) {
  Points out;
  for (int32_t i = 0; i < line.get_numPoints(); ++i) out.push_back(line.getPointAt(i));
  return out;
}

class InspectDiagramTest : public InspectTest {
 protected:
  void SetUp() override {
    // The base goes first: it loads the fonts and makes the booth that InspectUi::create is given
    // below.
    InspectTest::SetUp();
    // A short verdict: the pairs below leave room for it or not by design.
    Lang::textHash["booth_nocorrelation"] = "NOPE";
    ui = InspectUi::create(env, *booth);
    root->addChild(ui);
  }

  // The base TearDown destroys the booth the UI was created on, so the UI is disposed of and
  // released before it.
  void TearDown() override {
    ui->dispose();
    ui.reset();
    InspectTest::TearDown();
  }

  std::shared_ptr<InspectUi> ui;
};

// Where the verdict goes for two picks (fixed areas that no fact group
// joins, so the verdict is "NOPE"); tw is the verdict's width + 4, and
// every rectangle is grown by the outer frame's 6 pixels first.
TEST_F(InspectDiagramTest, TheVerdictGoesWhereItFits) {
  // Sets the word the picks will produce, only to measure its width; the expected positions below
  // are built from that measure.
  ui->discrepancyTextField->set_text("NOPE");
  const double textW = ui->discrepancyTextField->finalWidth;
  const double tw = textW + 4;
  // The edge cases rest on this width: from x = 15 an underline running left would end at 15 - tw,
  // below 0, so it has to turn right.
  ASSERT_GT(tw, 16);
  ASSERT_LT(tw, 30);
  struct Case {
    const char* name;
    kit::Rectangle a, b;
    bool favourDownRight;
    // line0 starts at pick a and line1 at pick b, and both end on the same point. line2, the
    // underline, starts from that point and is empty when the text is centred on it.
    Points line0, line1, line2;
    int32_t alignment;  // 1 left, 2 right, 3 centred
    // textY is 6 above the height where the text's line ends, for example 107 - 6 = 101. With an
    // underline, the text sits at its far end, leaving the 4 extra pixels of tw next to the joint.
    double textX, textY;
  };
  // In "left first" the grown rectangles start at x = 194 and 204, so the lines meet 20 further
  // out than the leftmost, at 174, and halfway between the centres 105 and 110, rounded down to
  // 107. At the booth's left edge the same step gives 4 - 20 = -16, outside the booth, so the
  // right side is used: 46 + 20 = 66. For the picks close beside each other, growing leaves only
  // 319 - 316 = 3 pixels between them, so the lines go up to 94 - 20 = 74 and the underline rises
  // 20 more, to 54.
  const Case cases[] = {
      {"side by side: centred between, no underline",
       {100, 100, 20, 10},
       {300, 100, 20, 10},
       false,
       {{126, 105}, {210, 105}},
       {{294, 105}, {210, 105}},
       {},
       3,
       std::floor(210 - textW / 2),
       99},
      {"one above the other, apart sideways: centred in the gap",
       {100, 20, 40, 10},
       {150, 150, 40, 10},
       false,
       {{120, 36}, {120, 90}, {145, 90}},
       {{170, 144}, {170, 90}, {145, 90}},
       {},
       3,
       std::floor(145 - textW / 2),
       84},
      {"overlapping: left first",
       {200, 100, 20, 10},
       {210, 105, 20, 10},
       false,
       {{194, 105}, {174, 105}, {174, 107}},
       {{204, 110}, {174, 110}, {174, 107}},
       {{174, 107}, {174 - tw, 107}},
       1,
       174 - tw,
       101},
      {"overlapping, favouring down and right: right first",
       {200, 100, 20, 10},
       {210, 105, 20, 10},
       true,
       {{226, 105}, {256, 105}, {256, 107}},
       {{236, 110}, {256, 110}, {256, 107}},
       {{256, 107}, {256 + tw, 107}},
       2,
       256 + tw - textW,
       101},
      {"overlapping at the booth's left edge: right",
       {10, 100, 20, 10},
       {20, 105, 20, 10},
       false,
       {{36, 105}, {66, 105}, {66, 107}},
       {{46, 110}, {66, 110}, {66, 107}},
       {{66, 107}, {66 + tw, 107}},
       2,
       66 + tw - textW,
       101},
      {"close beside each other: above, the underline turning left",
       {300, 100, 10, 10},
       {325, 100, 10, 10},
       false,
       {{305, 94}, {305, 74}, {317, 74}},
       {{330, 94}, {330, 74}, {317, 74}},
       {{317, 74}, {317, 54}, {317 - tw, 54}},
       1,
       317 - tw,
       48},
      {"above near the left edge: the underline turns right",
       {5, 100, 4, 10},
       {22, 100, 4, 10},
       false,
       {{7, 94}, {7, 74}, {15, 74}},
       {{24, 94}, {24, 74}, {15, 74}},
       {{15, 74}, {15, 54}, {15 + tw, 54}},
       2,
       15 + tw - textW,
       48},
      {"below near the right edge, favouring down: the underline turns left",
       {550, 100, 2, 10},
       {565, 100, 2, 10},
       true,
       {{551, 116}, {551, 136}, {558, 136}},
       {{566, 116}, {566, 136}, {558, 136}},
       {{558, 136}, {558, 156}, {558 - tw, 156}},
       1,
       558 - tw,
       150},
      {"no room around the picks: the lines meet inside the frame, at the big one's foot",
       {10, 10, 540, 190},
       {20, 20, 10, 10},
       false,
       {{156, 206}, {156, 206}},
       {{36, 25}, {156, 25}, {156, 206}},
       {{156, 206}, {156 + tw, 206}},
       2,
       156 + tw - textW,
       200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set for every case, false included, so that a preference for down and right does not carry
    // over into the next one.
    support::changeLayout([&](Layout& l) { l.inspectDiagramFavorDownRight = c.favourDownRight; });
    // Writing the picks directly allows rectangles that overlap or contain each other, with no
    // need for a point that hits each one. The diagram is then laid out by the explicit
    // updateOverlay call.
    ui->selectedInspectables = {Inspectable("Booth/A", c.a), Inspectable("Booth/B", c.b)};
    ui->updateOverlay();
    EXPECT_EQ(pointsOf(*ui->diagramLines[0]), c.line0);
    EXPECT_EQ(pointsOf(*ui->diagramLines[1]), c.line1);
    EXPECT_EQ(pointsOf(*ui->diagramLines[2]), c.line2);
    EXPECT_EQ(ui->discrepancyTextField->get_alignment(), c.alignment);
    EXPECT_EQ(ui->discrepancyTextField->get_x(), c.textX);
    EXPECT_EQ(ui->discrepancyTextField->get_y(), c.textY);
  }
}

// With verticalFirst, a target whose y lies within the rectangle's height gets a straight
// horizontal line at that y; otherwise the line leaves the middle of the top or bottom and turns
// once. Without it the axes swap roles: (110, 50) is within the width, so the line rises straight
// from (110, 100), while (160, 180) is reached from the right side's middle, (140, 110), by way of
// (160, 110).
TEST_F(InspectDiagramTest, ACurvedLineLeavesTheRectangleOnTheSideFacingThePoint) {
  const kit::Rectangle r(100, 100, 40, 20);  // centre (120, 110)
  struct Case {
    const char* name;
    kit::Point to;
    bool verticalFirst;
    Points points;
  };
  // The target at y = 120 lies exactly on the bottom edge and takes the turning route, so its
  // first two points coincide at (120, 120).
  const Case cases[] = {
      {"vertical first, level with it, to the right: straight from the right edge",
       {200, 105},
       true,
       {{140, 105}, {200, 105}}},
      {"vertical first, level with it, to the left", {50, 119}, true, {{100, 119}, {50, 119}}},
      {"vertical first, above: up from the top's middle, then across",
       {200, 60},
       true,
       {{120, 100}, {120, 60}, {200, 60}}},
      {"vertical first, at its bottom edge counts as below",
       {30, 120},
       true,
       {{120, 120}, {120, 120}, {30, 120}}},
      {"horizontal first, above it: straight up from the top", {110, 50}, false, {{110, 100}, {110, 50}}},
      {"horizontal first, below it", {139, 180}, false, {{139, 120}, {139, 180}}},
      {"horizontal first, to the right: out of the right side's middle, then down",
       {160, 180},
       false,
       {{140, 110}, {160, 110}, {160, 180}}},
      {"horizontal first, to the left", {60, 20}, false, {{100, 110}, {60, 110}, {60, 20}}},
  };
  // One line serves all cases, so each build must replace the earlier points: a two-point result
  // following a three-point one would fail if any were left over.
  ui::DiagramLine line(5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InspectUi::buildCurvedLine(line, r, c.to, c.verticalFirst);
    EXPECT_EQ(pointsOf(line), c.points);
  }
}

// The reveal over 2 s: the joining lines, then the underline, then the
// verdict blinking three times; going off folds it all away in 0.25 s.
TEST_F(InspectDiagramTest, TheDiagramRevealsInStepsAndRetracts) {
  ui->selectedInspectables = {Inspectable("Booth/A", kit::Rectangle(200, 100, 20, 10)),
                              Inspectable("Booth/B", kit::Rectangle(210, 105, 20, 10))};
  struct Case {
    double t;
    bool text;
  };
  // The samples fall on alternate sides of the blink: shown at 0.45, hidden at 0.48, shown at
  // 0.52, hidden at 0.55, then shown at 0.6 and still at 1.
  const Case cases[] = {{0, false},   {0.3, false},  {0.42, false}, {0.45, true}, {0.48, false},
                        {0.52, true}, {0.55, false}, {0.6, true},   {1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    // Progress is set by hand, so each sample is exact and does not depend on frame steps.
    ui->set_diagramT(c.t);
    EXPECT_EQ(ui->discrepancyTextField->get_visible(), c.text);
  }
}

}  // namespace
}  // namespace booth
