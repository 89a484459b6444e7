#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "border/BorderFixture.h"
#include "border/BorderPan.h"
#include "border/Person.h"
#include "core/Clock.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"
#include "ui/Layout.h"

using border::BorderPan;
using border::BorderPanSide;

namespace {

// The pan over a 720-pixel art in a 570-pixel window (panMax x 150), on a
// sprite that fills the canvas of a headless stage at scale 1, its clock
// moving 1/60 s an update.
class BorderPanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Layout::initForWindow(1140, 640);
    Clock::fixedFrameDelta = 1.0 / 60;
    scene->get_graphics().beginFill(0x404040);
    scene->get_graphics().drawRect(0, 0, 570, 103);
    scene->get_graphics().endFill();
    stage->addChild(scene);
    clock.start();
    pan = makePan();
  }
  // A pan whose first update (a step of 0 after the clocks start) is done.
  std::unique_ptr<BorderPan> makePan() {
    auto made = std::make_unique<BorderPan>(*scene, clock, [this](kit::MouseEvent&) { return takePress; });
    clock.update();
    made->update();
    return made;
  }
  void TearDown() override { pan->dispose(); }

  void update(int n = 1) {
    for (int i = 0; i < n; ++i) {
      clock.update();
      pan->update();
    }
  }
  // The pan x after each of n updates.
  std::vector<double> trace(int n) {
    std::vector<double> xs;
    for (int i = 0; i < n; ++i) {
      update();
      xs.push_back(pan->pan.x);
    }
    return xs;
  }

  std::shared_ptr<kit::Stage> stage = std::make_shared<kit::Stage>(570, 320);
  std::shared_ptr<kit::Sprite> scene = std::make_shared<kit::Sprite>();
  Clock clock;
  std::unique_ptr<BorderPan> pan;
  bool takePress = false;
};

TEST_F(BorderPanTest, TheWindowAndItsLimitsComeFromTheLayout) {
  EXPECT_EQ(pan->windowSize, kit::Point(570, 103));
  EXPECT_EQ(pan->panMax, kit::Point(150, 0));
  EXPECT_EQ(pan->pan, kit::Point(0, 0));
  EXPECT_EQ(pan->wantSide, BorderPanSide::NONE);
  EXPECT_EQ(pan->touchScroll.decay, 0.95);
}

TEST_F(BorderPanTest, ADragMovesTheViewAgainstThePointerAndStopsAtTheEnds) {
  stage->injectMouseDown(300, 50);
  stage->injectMouseMove(260, 50);
  update();
  EXPECT_EQ(pan->pan.x, 40);
  stage->injectMouseMove(180, 52);
  update();
  EXPECT_EQ(pan->pan.x, 120);
  // Past the end the view holds there while the drag lasts (a move counts
  // at most 100 pixels).
  stage->injectMouseMove(60, 52);
  update();
  EXPECT_EQ(pan->pan.x, 150);
  stage->injectMouseMove(20, 52);
  update(5);
  EXPECT_EQ(pan->pan.x, 150);
  EXPECT_TRUE(pan->touchScroll.touching);
  stage->injectMouseUp(60, 52);
  EXPECT_FALSE(pan->touchScroll.touching);
}

TEST_F(BorderPanTest, APressTheSceneTakesStartsNoDrag) {
  takePress = true;
  stage->injectMouseDown(300, 50);
  stage->injectMouseMove(200, 50);
  update();
  EXPECT_FALSE(pan->touchScroll.touching);
  EXPECT_EQ(pan->pan.x, 0);
}

TEST_F(BorderPanTest, AfterReleaseTheViewGlidesAndSlowsDown) {
  // Two pixels a frame: 120 a second.
  stage->injectMouseDown(300, 50);
  update();
  stage->injectMouseMove(298, 50);
  update();
  stage->injectMouseMove(296, 50);
  update();
  stage->injectMouseUp(296, 50);
  const double released = pan->pan.x;
  const std::vector<double> xs = trace(40);
  EXPECT_GT(xs.front(), released);
  // Still moving on, ever less, whole pixels only.
  for (size_t i = 1; i < xs.size(); ++i) {
    EXPECT_GE(xs[i], xs[i - 1]);
    EXPECT_EQ(xs[i], std::floor(xs[i]));
  }
  EXPECT_LT(xs.back() - xs[xs.size() - 2], xs[1] - xs[0] + 1e-9);
  EXPECT_LE(xs.back(), 150);
}

// A slide to the end it already rests at still plays a slide and a full bounce.
TEST_F(BorderPanTest, ASlideToTheLeftEndBouncesAtItsFullest) {
  pan->panToSide(true);
  EXPECT_EQ(pan->pan.x, 2);
  EXPECT_EQ(pan->wantSide, BorderPanSide::LEFT);
  EXPECT_EQ(pan->wantSideVel, -500);
  update();
  // It passes x 0 at once, faster than 500 a second.
  EXPECT_EQ(pan->wantSide, BorderPanSide::BOUNCE_LEFT);
  EXPECT_LT(pan->wantSideVel, -500);
  EXPECT_EQ(pan->pan.x, 0);
  // 10 pixels back into the art at the arch's top, 0.4 s in all.
  std::vector<double> xs = trace(26);
  EXPECT_EQ(*std::max_element(xs.begin(), xs.end()), 10);
  EXPECT_EQ(pan->wantSide, BorderPanSide::NONE);
  EXPECT_EQ(pan->pan.x, 0);
}

TEST_F(BorderPanTest, ABounceIsSizedByTheSpeedAtTheEnd) {
  struct Row {
    double speed;
    double amplitude;
    int frames;  // the arch's length at 60 a second
  };
  // 200 a second: 7 pixels for 0.3 s; 1000: 10 pixels for 0.4 s.
  const std::vector<Row> rows = {{200, 7, 18}, {1000, 10, 24}, {0, 4, 12}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.speed);
    pan->pan.x = 150;
    pan->wantSide = BorderPanSide::BOUNCE_RIGHT;
    pan->wantSideStartTime = clock.get_time();
    pan->wantSideVel = row.speed;
    pan->wantSideDir = 1;
    const std::vector<double> xs = trace(row.frames + 1);
    double deepest = 150;
    for (double x : xs) deepest = std::min(deepest, x);
    EXPECT_NEAR(150 - deepest, row.amplitude, 0.5);
    EXPECT_EQ(pan->wantSide, BorderPanSide::NONE);
    EXPECT_EQ(xs[row.frames - 2] < 150, true);
  }
}

TEST_F(BorderPanTest, AGlidePastAnEndTurnsIntoABounce) {
  pan->pan.x = 140;
  pan->touchScroll.vel.x = -900;
  update();
  EXPECT_EQ(pan->wantSide, BorderPanSide::BOUNCE_RIGHT);
  EXPECT_EQ(pan->wantSideDir, 1);
  EXPECT_EQ(pan->touchScroll.vel.x, 0);
  EXPECT_EQ(pan->pan.x, 150);
}

TEST_F(BorderPanTest, APressStopsASlideWhereTheViewStands) {
  pan->panToSide(false);
  update(5);
  const double at = pan->pan.x;
  EXPECT_GT(at, 0);
  EXPECT_LT(at, 150);
  stage->injectMouseDown(300, 50);
  EXPECT_EQ(pan->wantSide, BorderPanSide::NONE);
  stage->injectMouseUp(300, 50);
  // No drag, so no glide: the slide's speed is gone.
  update(10);
  EXPECT_EQ(pan->pan.x, at);
}

TEST_F(BorderPanTest, AFollowRequestWaitsForTheSlideAndIsUsedOnce) {
  auto tiles = bordertest::makeTileset({"Man0-Idle0"});
  border::Person walker(tiles, "w", "Man0");
  walker.set_pos({600, 80});
  pan->panToSide(true);
  pan->followPersonForOneFrame(&walker);
  update();
  EXPECT_EQ(pan->wantSide, BorderPanSide::BOUNCE_LEFT);
  EXPECT_EQ(pan->followPerson, &walker);
  update(30);
  EXPECT_EQ(pan->wantSide, BorderPanSide::NONE);
  EXPECT_EQ(pan->followPerson, nullptr);
  // Once: a step towards x 600 - 285, far away, so fast; y never moves.
  const double x = pan->pan.x;
  EXPECT_GT(x, 5);
  EXPECT_EQ(pan->pan.y, 0);
  update(3);
  EXPECT_EQ(pan->pan.x, x);
}

TEST_F(BorderPanTest, TheStoredOffsetIsClampedToTheArt) {
  for (const auto& [stored, want] : std::vector<std::pair<double, double>>{
           {33.4, 33}, {33.5, 34}, {-12, 0}, {999, 150}, {std::nan(""), 0}}) {
    pan->dispose();
    pan = makePan();
    pan->restoreFromStash(stored);
    update();
    EXPECT_EQ(pan->pan.x, want) << stored;
  }
  pan->panToSide(false);
  EXPECT_EQ(pan->makeStash(), 150);
  pan->panToSide(true);
  EXPECT_EQ(pan->makeStash(), 0);
}

}  // namespace
