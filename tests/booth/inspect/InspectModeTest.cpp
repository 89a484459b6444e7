#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "booth/inspect/InspectFixture.h"
#include "booth/inspect/InspectUi.h"
#include "core/Stater.h"
#include "core/Util.h"
#include "kit/BitmapData.h"
#include "kit/MouseEvent.h"
#include "kit/Stage.h"
#include "media/PxTextField.h"
#include "ui/DiagramLine.h"
#include "ui/Layout.h"

namespace booth {
namespace {

using Strings = std::vector<std::string>;

// A card lying open at (182, 4) with the name at (194, 20, 16, 5); a fixed
// area of the booth and one that may not be picked.
const char* const kModeCard = R"(
<paper id="Card" outer="T-Outer.png" fromtraveler="true" rotate="false" textcolor="0x141519">
  <page id="main" image="T-Plain.png">
    <mark text="$Name" pos="12 20"/>
  </page>
</paper>)";

class InspectModeTest : public InspectTest {
 protected:
  void SetUp() override {
    InspectTest::SetUp();
    setFact("Card/Name", "ANNA");
    booth->papers.push_back(&paper(kind(kModeCard), 0, 0));
    Inspectable clock("Booth/Clock", kit::Rectangle(160, 190, 20, 10));
    clock.selectable = false;
    booth->areas = {Inspectable("Booth/Weight", kit::Rectangle(100, 190, 20, 10)), clock};
    ui = InspectUi::create(env, *booth);
    root->addChild(ui);
  }

  void TearDown() override {
    ui->dispose();
    ui.reset();
    InspectTest::TearDown();
  }

  // Runs the state machines for that many seconds and a few frames more (a
  // transition of that length ends in one of them).
  static void run(double seconds) {
    for (int32_t i = 0; i < static_cast<int32_t>(seconds * 60 + 3.5); ++i) Stater::stepAll(1.0 / 60);
  }

  void click(const kit::DisplayObject& object) {
    const kit::Rectangle r = object.getBounds(stage.get());
    const double x = r.x + r.width / 2, y = r.y + r.height / 2;
    stage->injectMouseDown(x, y);
    stage->injectMouseUp(x, y);
  }

  std::shared_ptr<InspectUi> ui;
};

TEST_F(InspectModeTest, TheButtonsSlideThroughTheCornerAndTheOverlayShowsAtOnce) {
  const double w = ui->openButtonSprite->get_width(), h = ui->openButtonSprite->get_height();
  EXPECT_FALSE(ui->get_open());
  EXPECT_TRUE(ui->openButtonSprite->get_visible());
  EXPECT_FALSE(ui->closeButtonSprite->get_visible());
  EXPECT_EQ(ui->openButtonSprite->get_x(), 570 - w);
  EXPECT_EQ(ui->openButtonSprite->get_y(), 217 - h);
  EXPECT_EQ(ui->getChildByName("inspectUiOpenButton"), ui->openButtonSprite);
  int32_t opened = 0;
  ui->whenOpen = [&opened] { ++opened; };
  heard();
  click(*ui->openButtonSprite);
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(ui->get_open());
  EXPECT_TRUE(ui->overlaySprite->get_visible());
  EXPECT_EQ(heard(), Strings{"inspect-open"});
  run(0.25);
  EXPECT_FALSE(ui->openButtonSprite->get_visible());
  EXPECT_EQ(ui->openButtonSprite->get_x(), 570);
  EXPECT_TRUE(ui->closeButtonSprite->get_visible());
  EXPECT_EQ(ui->closeButtonSprite->get_x(), 570 - w);
  EXPECT_EQ(ui->overlaySprite->get_alpha(), 1);
  EXPECT_EQ(ui->instructionsTextField->get_x(), 570 - ui->instructionsTextField->finalWidth - w);
  // A press on the overlay picks at once (mouse layout).
  stage->injectMouseDown(at(200, 22).x, at(200, 22).y);
  stage->injectMouseUp(at(200, 22).x, at(200, 22).y);
  EXPECT_EQ(ui->getSelectedInspectableFactPaths(), Strings{"Card/Name"});
  // Closing: the pick stays on the fading overlay for 0.1 s, then goes.
  click(*ui->closeButtonSprite);
  EXPECT_EQ(heard(), (Strings{"inspect-highlight", "inspect-close"}));
  EXPECT_TRUE(ui->get_open());
  EXPECT_EQ(ui->getSelectedInspectableFactPaths(), Strings{"Card/Name"});
  run(0.1);
  EXPECT_FALSE(ui->get_open());
  EXPECT_TRUE(ui->selectedInspectables.empty());
  EXPECT_TRUE(ui->openButtonSprite->get_visible());
  EXPECT_EQ(ui->openButtonSprite->get_x(), 570 - w);
  EXPECT_FALSE(ui->closeButtonSprite->get_visible());
  EXPECT_EQ(opened, 1);
}

// After the 0.25 s opening the scan band sweeps right to left and the
// frame grows around the booth, both over 0.5 s.
TEST_F(InspectModeTest, TheScanSweepsAndTheFrameGrowsTogether) {
  ui->set_open(true);
  run(0.25);
  // Each frame of the sweep: a band 100 wide running from the right edge
  // to the left as the frame's progress c runs to 1.
  int32_t frames = 0;
  double last = 0;
  while (ui->initialScanSprite->get_visible()) {
    const double c = ui->get_surroundT();
    EXPECT_GT(c, last);
    EXPECT_EQ(ui->initialScanSprite->get_x(), std::floor(Util::lerp(570, -100, c)));
    EXPECT_EQ(ui->initialScanSprite->get_scrollRect()->width, 100);
    last = c;
    Stater::stepAll(1.0 / 60);
    ASSERT_LT(++frames, 60);
  }
  // Half a second of it.
  EXPECT_NEAR(frames, 30, 1);
  EXPECT_EQ(ui->get_surroundT(), 1);
  for (const auto& line : ui->surroundLines) EXPECT_TRUE(line->get_visible());
  // Closing during a sweep hides the band at once; the frame retracts.
  ui->set_open(false);
  run(0.1);
  ui->set_open(true);
  run(0.25 + 0.2);
  EXPECT_TRUE(ui->initialScanSprite->get_visible());
  ui->set_open(false);
  EXPECT_FALSE(ui->initialScanSprite->get_visible());
  run(0.1);
  EXPECT_EQ(ui->get_surroundT(), 0);
  for (const auto& line : ui->surroundLines) EXPECT_FALSE(line->get_visible());
}

TEST_F(InspectModeTest, TheScanOutlinesWhatCanBePicked) {
  ui->generateInitialScan();
  ui->initialScanSprite->set_visible(true);
  auto picture = kit::BitmapData::create(570, 217, true, 0);
  picture->draw(*ui->initialScanSprite);
  const uint32_t line = 0xFF000000 | InspectUi::kLineColor;
  struct Case {
    const char* name;
    int32_t x, y;
    bool outlined;
  };
  const Case cases[] = {
      {"a field, 2 pixels out", 192, 18, true},
      {"not on the field's own edge", 194, 20, false},
      {"a booth area on its own edge", 100, 190, true},
      {"an area that may not be picked", 160, 190, false},
      {"the card itself may not be picked", 181, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(picture->getPixel32(c.x, c.y) == line, c.outlined);
  }
}

TEST_F(InspectModeTest, ADoubleClickOpensOnAPickOrClosesOnNothing) {
  struct Case {
    const char* name;
    bool open;
    kit::Point where;
    bool openAfter;
    Strings selected;
  };
  const Case cases[] = {
      {"closed, on a field: opens and picks it", false, {200, 22}, true, {"Card/Name"}},
      {"closed, on nothing: stays closed", false, {300, 150}, false, {}},
      {"closed, on what may not be picked: stays closed", false, {165, 195}, false, {}},
      {"open, on a field: nothing", true, {200, 22}, true, {}},
      {"open, on nothing: closes", true, {300, 150}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui->set_open(c.open);
    run(0.5);
    ui->quickInspectAt(at(c.where.x, c.where.y));
    run(0.5);
    EXPECT_EQ(ui->get_open(), c.openAfter);
    EXPECT_EQ(ui->getSelectedInspectableFactPaths(), c.selected);
    ui->selectedInspectables.clear();
  }
}

}  // namespace
}  // namespace booth
