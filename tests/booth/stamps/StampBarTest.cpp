// The stamp tray: its slide and its reason bar through their states at the
// game's 60 steps a second, the presses on its bars, the imprints its
// stamps report, and the margin area beside it on the game root.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "booth/furniture/DropButton.h"
#include "booth/stamps/RemoveChildDisposer.h"
#include "booth/stamps/StampBar.h"
#include "booth/stamps/StampFixture.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Sprite.h"
#include "support/ErrorOf.h"

namespace booth {
namespace {

using Strings = std::vector<std::string>;

// The open main bar ends at the desk's right edge (570 - 240); the closed
// one shows its left 10 pixels there.
constexpr double kOpenX = 330;
constexpr double kClosedX = 560;
constexpr double kReasonUpY = -50;

class StampTrayStatesTest : public StampTrayTest {
 protected:
  void SetUp() override {
    StampTrayTest::SetUp();
    makeTray();
  }
  double mainX() const { return tray->approveDenySprite->get_x(); }
  double reasonY() const { return tray->reasonSprite->get_y(); }
};

TEST_F(StampTrayStatesTest, ANewTrayIsClosedEnabledAndWithoutTheReasonStamp) {
  EXPECT_FALSE(tray->get_open());
  EXPECT_TRUE(tray->get_enabled());
  EXPECT_FALSE(tray->get_reasonStampEnabled());
  EXPECT_FALSE(tray->reasonButton->get_dropped());
  EXPECT_EQ(mainX(), kClosedX);
  EXPECT_EQ(tray->approveDenySprite->get_y(), 24);
  EXPECT_EQ(reasonY(), kReasonUpY);
  // The reason bar sits at the desk's left edge + 4, the button centred on
  // it (both 56 wide).
  EXPECT_EQ(tray->reasonSprite->get_x(), 4);
  EXPECT_EQ(tray->reasonButton->get_x(), 4);
  // The stamps at rest in their bars.
  EXPECT_EQ(tray->deniedStamp->get_x(), 40);
  EXPECT_EQ(tray->approvedStamp->get_x(), 160);
  EXPECT_EQ(tray->reasonStamp->get_x(), 10);
  EXPECT_EQ(tray->approvedStamp->get_y(), -19);
  EXPECT_EQ(tray->reasonStamp->get_y(), 24);
  EXPECT_EQ(tray->approvedStamp->topBitmap->get_x(), 18);
  EXPECT_EQ(tray->reasonStamp->topBitmap->get_x(), 15);
  EXPECT_EQ(tray->approvedStamp->botBitmap->get_y(), 20);
  EXPECT_EQ(tray->reasonStamp->botBitmap->get_y(), 2);
  // The bars, back to front: the top picture with the stamps, the bottom
  // picture, the middle picture over them.
  const auto& layers = tray->approveDenySprite->children();
  ASSERT_EQ(layers.size(), 3u);
  const auto stampLayer = std::static_pointer_cast<kit::Sprite>(layers[0]);
  ASSERT_EQ(stampLayer->get_numChildren(), 3);
  EXPECT_EQ(stampLayer->getChildAt(1), tray->approvedStamp);
  EXPECT_EQ(stampLayer->getChildAt(2), tray->deniedStamp);
  EXPECT_EQ(layers[1]->get_y(), 0);
  EXPECT_EQ(std::static_pointer_cast<kit::Sprite>(layers[1])->getChildAt(0)->get_y(), 28);
  EXPECT_FALSE(layers[1]->get_mouseEnabled());
  EXPECT_EQ(std::static_pointer_cast<kit::Sprite>(layers[2])->getChildAt(0)->get_y(), 16);
  EXPECT_TRUE(std::static_pointer_cast<kit::Sprite>(layers[2])->get_buttonMode());
}

// Each row acts, then steps; the main bar's x, the reason bar's y, the
// button and the sounds are read after the steps. A machine's first step
// after a switch shows the start, so a transition of n steps has settled
// after n + 1. The bounce reaches the end at a third of the way and swings
// back a tenth of the way (a twentieth when closing) at two thirds.
TEST_F(StampTrayStatesTest, TheTraySlidesAndTheReasonBarFollowsIt) {
  struct Row {
    const char* what;
    std::function<void(StampBar&)> act;
    int steps;
    bool open;
    double mainX;
    double reasonY;
    bool buttonDropped;
    Strings sounds;
  };
  int opened = 0;
  tray->whenOpened = [&] { ++opened; };
  const std::vector<Row> rows = {
      {"open",
       [](StampBar& t) { EXPECT_TRUE(t.set_open(true)); },
       0,
       true,
       kClosedX,
       kReasonUpY,
       false,
       {"stampbar-open"}},
      {"a third of the way: at the end", nullptr, 16, true, kOpenX, kReasonUpY, false, {}},
      {"two thirds: a tenth back", nullptr, 15, true, kOpenX + 23, kReasonUpY, false, {}},
      {"settled", nullptr, 15, true, kOpenX, kReasonUpY, false, {}},
      {"open again: nothing",
       [](StampBar& t) { EXPECT_TRUE(t.set_open(true)); },
       1,
       true,
       kOpenX,
       kReasonUpY,
       false,
       {}},
      {"offer the reason stamp on the open tray: its bar comes down",
       [](StampBar& t) { EXPECT_TRUE(t.set_reasonStampEnabled(true)); },
       37,
       true,
       kOpenX,
       0,
       false,
       {}},
      {"close: the reason bar rises, its button drops",
       [](StampBar& t) { EXPECT_FALSE(t.set_open(false)); },
       0,
       false,
       kOpenX,
       0,
       true,
       {"stampbar-close", "button-drop"}},
      // 1 - |cos(1.5 pi / 4)| of the way: 472.
      {"0.15 s: the reason bar has not moved yet", nullptr, 10, false, 472, 0, true, {}},
      {"settled closed", nullptr, 27, false, kClosedX, kReasonUpY, true, {}},
      {"the reason button opens the tray",
       [](StampBar& t) { t.reasonButton->whenClick(*t.reasonButton); },
       46,
       true,
       kOpenX,
       0,
       false,
       {"stampbar-open"}},
      {"withdraw the reason stamp: the main bar stays open",
       [](StampBar& t) { EXPECT_FALSE(t.set_reasonStampEnabled(false)); },
       37,
       true,
       kOpenX,
       kReasonUpY,
       false,
       {}},
      {"disable: the tray closes",
       [](StampBar& t) { EXPECT_FALSE(t.set_enabled(false)); },
       37,
       false,
       kClosedX,
       kReasonUpY,
       false,
       {"stampbar-close"}},
      {"opening a disabled tray is refused",
       [](StampBar& t) { EXPECT_FALSE(t.set_open(true)); },
       37,
       false,
       kClosedX,
       kReasonUpY,
       false,
       {}},
      {"enabling does not open it",
       [](StampBar& t) { EXPECT_TRUE(t.set_enabled(true)); },
       37,
       false,
       kClosedX,
       kReasonUpY,
       false,
       {}},
      {"offer the reason stamp on the closed tray: the button drops",
       [](StampBar& t) { EXPECT_TRUE(t.set_reasonStampEnabled(true)); },
       37,
       false,
       kClosedX,
       kReasonUpY,
       true,
       {"button-drop"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    if (row.act) row.act(*tray);
    steps(row.steps);
    EXPECT_EQ(tray->get_open(), row.open);
    EXPECT_DOUBLE_EQ(mainX(), row.mainX);
    EXPECT_DOUBLE_EQ(reasonY(), row.reasonY);
    EXPECT_EQ(tray->reasonButton->get_dropped(), row.buttonDropped);
    EXPECT_EQ(sounds(), row.sounds);
  }
  EXPECT_EQ(opened, 2);
}

// Presses at canvas points of the bars: on a stamp it goes down and the
// tray stays as it is, also when the stamp is down already; anywhere else
// on a bar the tray opens or closes.
TEST_F(StampTrayStatesTest, APressOnAStampStampsAndAPressBesideItOpensOrCloses) {
  tray->set_reasonStampEnabled(true);
  tray->set_open(true);
  steps(60);
  sounds();
  struct Row {
    const char* what;
    double bx, by;  // a point of the main bar, or of the reason bar
    bool reason;
    int presses;
    bool open;
    std::shared_ptr<Stamp> StampBar::*down;  // the stamp pressed, or none
  };
  const std::vector<Row> rows = {
      {"the denial stamp's head, twice while it is down", 60, 10, false, 2, true, &StampBar::deniedStamp},
      {"the approval stamp's handle", 185, -15, false, 1, true, &StampBar::approvedStamp},
      {"the middle rail between the stamps: closes", 120, 20, false, 1, false, nullptr},
      {"the grip: opens again", 4, 8, false, 1, true, nullptr},
      {"the reason stamp's head", 20, 30, true, 1, true, &StampBar::reasonStamp},
      {"the reason bar beside its stamp: closes", 3, 5, true, 1, false, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const auto& bar = row.reason ? tray->reasonSprite : tray->approveDenySprite;
    const kit::Point canvas = root->globalToLocal(bar->localToGlobal(kit::Point(row.bx, row.by)));
    const size_t before = imprints.size();
    for (int i = 0; i < row.presses; ++i) {
      pressAt(canvas.x + 0.25, canvas.y + 0.25);
      steps(1);
    }
    EXPECT_EQ(tray->get_open(), row.open);
    for (auto stamp : {&StampBar::approvedStamp, &StampBar::deniedStamp, &StampBar::reasonStamp}) {
      EXPECT_EQ(((*tray).*stamp)->isDown(), stamp == row.down) << ((*tray).*stamp)->get_inkId();
    }
    steps(90);
    // One imprint for the stamp that went down, of its kind.
    ASSERT_EQ(imprints.size() - before, row.down != nullptr ? 1u : 0u);
    if (row.down != nullptr) {
      EXPECT_EQ(imprints.back().type, ((*tray).*row.down)->approvalType);
    }
  }
}

TEST_F(StampTrayStatesTest, APressReportsOneImprintAtTheLandingWithSoundsInOrder) {
  tray->set_open(true);
  steps(60);
  sounds();
  auto& stamp = *tray->approvedStamp;
  stamp.press();
  stamp.press();
  // 0.1 s down: the ink comes at 60 % of it, the fifth step (the first
  // shows the start).
  steps(4);
  EXPECT_TRUE(imprints.empty());
  EXPECT_EQ(sounds(), (Strings{"stamp-down"}));
  steps(1);
  ASSERT_EQ(imprints.size(), 1u);
  EXPECT_EQ(imprints[0].type, ApprovalType::APPROVED);
  EXPECT_EQ(imprints[0].ink, stamp.inkBitmapData);
  // The ink's bottom on the pressed head's bottom: bar y 20 - 4 + 26 - 24
  // = 18, x 160 + 2; the bar at (330, 24) in the booth at y 103; stage
  // pixels twice the canvas's.
  EXPECT_EQ(imprints[0].at, kit::Point(2 * (330 + 162), 2 * (103 + 24 + 18)));
  // The body has landed; the handle follows it down.
  EXPECT_EQ(stamp.get_y(), -4);
  EXPECT_EQ(stamp.topBitmap->get_y(), 3);
  steps(2);
  EXPECT_EQ(stamp.topBitmap->get_y(), 10);
  // Pressed again while down: nothing.
  stamp.press();
  steps(80);
  EXPECT_EQ(imprints.size(), 1u);
  EXPECT_FALSE(stamp.isDown());
  EXPECT_EQ(stamp.get_y(), -19);
  EXPECT_EQ(stamp.topBitmap->get_y(), 0);
  EXPECT_EQ(sounds(), (Strings{"stamp-up"}));
  // After its return another press reports another imprint, of the same
  // picture; with the root off by a fraction the point is floored.
  root->set_x(0.75);
  root->set_y(0.5);
  stamp.press();
  steps(5);
  ASSERT_EQ(imprints.size(), 2u);
  EXPECT_EQ(imprints[1].ink, imprints[0].ink);
  EXPECT_EQ(imprints[1].at, kit::Point(2 * (330 + 162), 2 * (103 + 24 + 18)));
  root->set_x(-0.25);
  steps(80);
  stamp.press();
  steps(5);
  ASSERT_EQ(imprints.size(), 3u);
  EXPECT_EQ(imprints[2].at, kit::Point(2 * (330 + 162) - 1, 2 * (103 + 24 + 18)));
  // Without a callback a press animates and reports nothing.
  tray->set_whenApplyInk(nullptr);
  steps(80);
  tray->deniedStamp->press();
  steps(80);
  EXPECT_EQ(imprints.size(), 3u);
}

// Where each stamp prints, asked of the tray shut, half open or open: the
// very place its imprint comes down once the tray is open and the stamp
// pressed, in the space asked about (the stage at twice the canvas, and
// the desk layer); the reason stamp only while it is offered.
TEST_F(StampTrayStatesTest, EachStampSaysWhereItPrintsWhetherTheTrayIsOpenOrShut) {
  struct Asked {
    const char* when;
    std::vector<kit::Rectangle> onStage;
    std::vector<kit::Rectangle> onDesk;
  };
  std::vector<Asked> asked;
  const auto ask = [&](const char* when) {
    asked.push_back({when, tray->inkAreas(*stage), tray->inkAreas(*deskLayer)});
  };
  ask("shut, without the reason stamp");
  tray->set_reasonStampEnabled(true);
  steps(60);
  ask("shut, the reason stamp offered");
  tray->set_open(true);
  steps(20);
  ask("opening");
  steps(60);
  ask("open");
  // Pressed one after another on the open tray.
  for (const auto& stamp : {tray->approvedStamp, tray->deniedStamp, tray->reasonStamp}) {
    stamp->press();
    steps(80);
  }
  ASSERT_EQ(imprints.size(), 3u);
  std::vector<kit::Rectangle> printedOnStage;
  std::vector<kit::Rectangle> printedOnDesk;
  for (const Imprinted& imprint : imprints) {
    const double w = imprint.ink->get_width();
    const double h = imprint.ink->get_height();
    printedOnStage.emplace_back(imprint.at.x, imprint.at.y, 2 * w, 2 * h);
    const kit::Point onDesk = deskLayer->globalToLocal(imprint.at);
    printedOnDesk.emplace_back(onDesk.x, onDesk.y, w, h);
  }
  // The decision stamps over the desk's right side (the open bar at 330),
  // the reason stamp at its left edge, each as printed.
  EXPECT_EQ(printedOnDesk[0], kit::Rectangle(330 + 162 - 178, 24 + 18, 52, 24));
  for (const Asked& a : asked) {
    SCOPED_TRACE(a.when);
    const size_t n = &a == &asked.front() ? 2 : 3;
    EXPECT_EQ(a.onStage, std::vector<kit::Rectangle>(printedOnStage.begin(), printedOnStage.begin() + n));
    EXPECT_EQ(a.onDesk, std::vector<kit::Rectangle>(printedOnDesk.begin(), printedOnDesk.begin() + n));
  }
  // A tray not yet on the booth's layers prints nowhere.
  StampBar loose(day, nullptr);
  EXPECT_TRUE(loose.inkAreas(*stage).empty());
  loose.dispose();
}

// The imprint of each ink: the date in the player's long format, in the
// ink's font and colour at the ink's place, over the ink picture; an ink
// without a definition prints no date.
TEST_F(StampTrayStatesTest, EachInkCarriesTheDayInItsColourAtItsPlace) {
  struct Row {
    std::shared_ptr<Stamp> StampBar::*stamp;
    const char* inkId;
    int32_t x, y;  // the date's place
    uint32_t colour;
    int32_t width, height;
  };
  const std::vector<Row> rows = {
      {&StampBar::approvedStamp, "approved", 8, 14, kGreen, 52, 24},
      {&StampBar::deniedStamp, "denied", 8, 14, kRed, 52, 24},
      {&StampBar::reasonStamp, "reason", 3, 9, kAmber, 40, 16},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.inkId);
    const Stamp& stamp = *((*tray).*row.stamp);
    EXPECT_EQ(stamp.get_inkId(), row.inkId);
    EXPECT_EQ(tray->findInk(row.inkId), stamp.inkBitmapData);
    const kit::BitmapData& ink = *stamp.inkBitmapData;
    EXPECT_EQ(ink.get_width(), row.width);
    EXPECT_EQ(ink.get_height(), row.height);
    // "1982.11.23" in blocks of 3 x 5 advancing 4, the dots one pixel at
    // the top advancing 2: blocks at 0, 4, 8, 12, 18, 22, 28, 32, dots at
    // 16 and 26.
    std::string row0;
    std::string row4;
    for (int32_t dx = -1; dx <= 35; ++dx) {
      row0 += ink.getPixel32(row.x + dx, row.y) == row.colour ? '#' : '.';
      row4 += ink.getPixel32(row.x + dx, row.y + 4) == row.colour ? '#' : '.';
    }
    EXPECT_EQ(row0, ".###.###.###.###.#.###.###.#.###.###.");
    EXPECT_EQ(row4, ".###.###.###.###...###.###...###.###.");
    // Nothing above or below the date's line; the frame untouched.
    for (int32_t dx = 0; dx < 35; ++dx) {
      EXPECT_EQ(ink.getPixel32(row.x + dx, row.y - 1), 0u) << dx;
      EXPECT_EQ(ink.getPixel32(row.x + dx, row.y + 5), 0u) << dx;
    }
    EXPECT_EQ(ink.getPixel32(0, 0), row.colour);
    EXPECT_EQ(ink.getPixel32(row.width - 1, row.height - 1), row.colour);
  }
  EXPECT_EQ(tray->findInk("stamped"), nullptr);
}

TEST_F(StampTrayStatesTest, TheDateFollowsThePlayersFormatAndAnInkWithoutDefinitionPrintsNone) {
  altdate::DateSettings::set("%d/%m/%y", "%d/%m/%Y");
  data::PaperDefs::loadText(
      "<rerivi><ink id='approved' datefont='small_tight' datepos='2 2' datecolor='0x3E9A4A'/></rerivi>");
  const Stamp approved("Approved", ApprovalType::APPROVED, day);
  const Stamp reason("Reason", ApprovalType::REASONED, day);
  // "23/11/1982": eight blocks and two slashes, all blocks: ten advancing 4.
  std::string line;
  for (int32_t x = 1; x <= 42; ++x) line += approved.inkBitmapData->getPixel32(x, 2) == kGreen ? '#' : '.';
  EXPECT_EQ(line, ".###.###.###.###.###.###.###.###.###.###..");
  const auto plain = trayPictures().at("assets/InkReason.png");
  EXPECT_EQ(reason.inkBitmapData->getVector(plain->get_rect()), plain->getVector(plain->get_rect()));
}

TEST_F(StampTrayStatesTest, AnInkWhoseFontIsMissingStopsTheTray) {
  data::PaperDefs::loadText(
      "<rerivi><ink id='denied' datefont='stencil' datepos='2 2' datecolor='0xCC2E2E'/></rerivi>");
  EXPECT_EQ(errorOf([&] { StampBar another(day, root); }), "Font not found: stencil");
  // Nothing of the failed tray stays on the game root: one margin area,
  // the fixture's tray's.
  int32_t margins = 0;
  for (const auto& child : root->children()) margins += child->get_name() == "stampBarMargin" ? 1 : 0;
  EXPECT_EQ(margins, 1);
}

// The margin area: 300 x 63 just past the canvas's right edge, level with
// the main bar; it opens and closes the tray while nothing lies over the
// bar's visible end, and shows the hand only then.
TEST_F(StampTrayStatesTest, TheMarginAreaTogglesTheTrayUnlessSomethingCoversTheBar) {
  const auto margin = root->getChildByName("stampBarMargin");
  ASSERT_EQ(margin, tray->extensionSprite);
  EXPECT_EQ(margin->get_x(), 569);
  EXPECT_EQ(margin->get_y(), 127);
  EXPECT_EQ(margin->get_width(), 300);
  EXPECT_EQ(margin->get_height(), 63);

  auto cover = std::make_shared<kit::Sprite>();
  cover->addChild(std::make_shared<kit::Bitmap>(kit::BitmapData::create(30, 20, true, 0xFFE2DFD8)));
  cover->set_x(Layout::current().desk.right() - 20);
  cover->set_y(20);
  struct Row {
    const char* what;
    bool covered;
    bool enabled;
    bool clickable;
    bool openAfterPress;
  };
  const std::vector<Row> rows = {
      {"free: opens", false, true, true, true},
      {"free again: closes", false, true, true, false},
      {"a document over the bar's end", true, true, false, false},
      {"disabled", false, false, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    if (row.covered) boothLayer->addChild(cover);
    tray->set_enabled(row.enabled);
    steps(60);
    EXPECT_EQ(tray->isClickable(), row.clickable);
    stage->injectMouseMove(2 * 600, 2 * 140);
    EXPECT_EQ(tray->extensionSprite->get_buttonMode(), row.clickable);
    EXPECT_EQ(tray->extensionSprite->get_useHandCursor(), row.clickable);
    pressAt(600, 140);
    EXPECT_EQ(tray->get_open(), row.openAfterPress);
    if (row.covered) boothLayer->removeChild(*cover);
  }
}

// The tray owns its margin area: it leaves the game root when the tray is
// disposed, and also when the tray goes without being disposed.
TEST_F(StampTrayStatesTest, TheMarginAreaGoesWithTheTray) {
  const auto onRoot = [&] {
    int32_t n = 0;
    for (const auto& child : root->children()) n += child->get_name() == "stampBarMargin" ? 1 : 0;
    return n;
  };
  EXPECT_EQ(onRoot(), 1);
  tray->dispose();
  EXPECT_EQ(onRoot(), 0);
  EXPECT_EQ(tray->approvedStamp, nullptr);
  EXPECT_FALSE(Stater::isOnRegistry(tray->approveDenyStater));
  tray->dispose();
  tray.reset();
  EXPECT_EQ(onRoot(), 0);

  makeTray();
  EXPECT_EQ(onRoot(), 1);
  tray.reset();
  EXPECT_EQ(onRoot(), 0);
  // Stepping on after the tray is gone touches nothing of it.
  steps(5);
}

TEST(RemoveChildDisposerTest, TakesItsChildOffItsParentOnlyWhileItIsThere) {
  struct Row {
    const char* what;
    bool moveElsewhere;
    bool dropParent;
    bool removedFirst;
  };
  const std::vector<Row> rows = {
      {"in place: removed", false, false, false},
      {"moved to another container: left there", true, false, false},
      {"the parent gone: nothing", false, true, false},
      {"removed already: nothing", false, false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    auto parent = std::make_shared<kit::Sprite>();
    auto other = std::make_shared<kit::Sprite>();
    auto child = std::make_shared<kit::Sprite>();
    parent->addChild(child);
    RemoveChildDisposer disposer(parent, child);
    if (row.moveElsewhere) other->addChild(child);
    if (row.removedFirst) parent->removeChild(*child);
    if (row.dropParent) {
      parent->removeChild(*child);
      other->addChild(child);
      parent.reset();
    }
    disposer.dispose();
    disposer.dispose();
    if (parent) {
      EXPECT_EQ(parent->get_numChildren(), 0);
    }
    EXPECT_EQ(child->get_parent() == other.get(), row.moveElsewhere || row.dropParent);
    EXPECT_EQ(disposer.child, child);
  }
}

}  // namespace
}  // namespace booth
