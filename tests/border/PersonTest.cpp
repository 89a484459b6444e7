#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "border/BorderFixture.h"
#include "border/CustomTile.h"
#include "border/Path.h"
#include "border/Person.h"
#include "core/Random.h"
#include "core/ScreenSettings.h"
#include "support/ErrorOf.h"
#include "ui/Layout.h"

using border::Path;
using border::PathMode;
using border::Person;

namespace {

class PersonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Layout::initForWindow(1140, 640);
    bordertest::loadWalkerPaths();
    bordertest::fixRandom(0.5);
    person = std::make_unique<Person>(set, "walker", "Man0");
    person->whenEvent = [this](Person* p, const std::string& event) {
      events.push_back(event);
      if (onEvent) onEvent(p, event);
    };
  }

  void steps(int n, double dt) {
    for (int i = 0; i < n; ++i) person->onEnterFrame(dt);
  }
  std::string shown() const { return person->customTile->prefix; }

  std::shared_ptr<border::CustomTileset> set = bordertest::makeTileset(bordertest::walkerFrames("Man0"));
  std::unique_ptr<Person> person;
  std::vector<std::string> events;
  std::function<void(Person*, const std::string&)> onEvent;
};

TEST_F(PersonTest, AWalkerIsMadeOffTheMapShowingItsIdleSequence) {
  EXPECT_EQ(person->pos, kit::Point(-100, -100));
  EXPECT_EQ(person->pathMode, PathMode::NONE);
  EXPECT_EQ(person->get_pathId(), "");
  EXPECT_EQ(shown(), "Man0-Idle");
  // 5 + 0.5 x 5 frames a second, whole.
  EXPECT_EQ(person->customTile->fps, 7);
  // The feet are 7 pixels below the tile's centre.
  EXPECT_EQ(person->get_y(), -107);
  // Without a path a frame does nothing.
  person->onEnterFrame(1.0);
  EXPECT_EQ(person->pos, kit::Point(-100, -100));
}

// A walker's life on one path at fixed steps: the wait before it starts
// (idle from the fourth motionless frame), the walk, the stop.
TEST_F(PersonTest, StepsThroughAPathWithADelayAndIdling) {
  person->set_pos({0, 0});
  person->setPath("right", 4, 1.0);
  EXPECT_EQ(person->pathMode, PathMode::MOVEONPATH);
  EXPECT_EQ(person->moveDelay, 1.0);
  person->moveToStop(1, 1.0);
  struct Row {
    int frame;
    double x;
    const char* tile;
    int motionless;
  };
  // dt 0.25: four frames of delay; in the fourth the walk animation is put
  // on and at once replaced by the idle sequence (four frames without
  // motion); then 2.5 pixels a frame up to stop 1 of 4 (x 25), where the
  // walker stands and turns idle again on the fourth frame.
  const std::vector<Row> rows = {
      {1, 0, "Man0-Idle", 1},    {2, 0, "Man0-Idle", 2},    {3, 0, "Man0-Idle", 3},
      {4, 0, "Man0-Idle", 4},    {5, 2.5, "Man0-WalkH", 0}, {6, 5, "Man0-WalkH", 0},
      {14, 25, "Man0-WalkH", 0}, {15, 25, "Man0-WalkH", 1}, {17, 25, "Man0-WalkH", 3},
      {18, 25, "Man0-Idle", 4},  {30, 25, "Man0-Idle", 16},
  };
  int frame = 0;
  for (const Row& row : rows) {
    steps(row.frame - frame, 0.25);
    frame = row.frame;
    SCOPED_TRACE("frame " + std::to_string(frame));
    EXPECT_DOUBLE_EQ(person->pos.x, row.x);
    EXPECT_EQ(shown(), row.tile);
    EXPECT_EQ(person->numMotionlessFrames, row.motionless);
  }
  EXPECT_EQ(person->pathMode, PathMode::MOVEONPATH);
  EXPECT_TRUE(events.empty());
}

TEST_F(PersonTest, TheDefaultSpeedIsTenPixelsASecond) {
  person->set_pos({0, 0});
  person->setPath("right");
  person->onEnterFrame(0.1);
  EXPECT_DOUBLE_EQ(person->pos.x, 1);
  EXPECT_EQ(person->get_x(), 1);
  EXPECT_EQ(person->get_y(), -7);
}

TEST_F(PersonTest, AWalkerWithinAPixelOfTheFirstPointStartsOnThePath) {
  const std::vector<std::pair<kit::Point, PathMode>> rows = {{{0.9, 0}, PathMode::MOVEONPATH},
                                                             {{0.6, 0.6}, PathMode::MOVEONPATH},
                                                             {{1, 0}, PathMode::MOVINGTOPATH},
                                                             {{-40, 30}, PathMode::MOVINGTOPATH}};
  for (const auto& [at, mode] : rows) {
    person->set_pos(at);
    person->setPath("right");
    EXPECT_EQ(person->pathMode, mode) << at.x << "," << at.y;
  }
  // Walking to the first point: 5 pixels at 10 a second take 0.5 s, in a
  // straight line; past it the walker is on the path.
  person->set_pos({-3, 4});
  person->setPath("right");
  person->onEnterFrame(0.25);
  EXPECT_NEAR(person->pos.x, -1.5, 1e-9);
  EXPECT_NEAR(person->pos.y, 2, 1e-9);
  person->onEnterFrame(0.3);
  EXPECT_EQ(person->pos, kit::Point(0, 0));
  EXPECT_EQ(person->pathMode, PathMode::MOVEONPATH);
}

TEST_F(PersonTest, PastTheLastStopThePathEndsOnceAndTheNextStartsInTheSameFrame) {
  person->set_pos({0, 0});
  person->setPath("chain-a", 2);
  person->moveToStop(5);
  steps(9, 0.1);
  EXPECT_TRUE(events.empty());
  person->onEnterFrame(0.1);
  EXPECT_EQ(events, (std::vector<std::string>{"a-done"}));
  EXPECT_EQ(person->get_pathId(), "chain-b");
  EXPECT_EQ(person->pos, kit::Point(10, 0));
  steps(30, 0.1);
  EXPECT_EQ(events, (std::vector<std::string>{"a-done", "b-done"}));
  // Ending the path again raises nothing more.
  person->endPath();
  EXPECT_EQ(events.size(), 2u);
}

TEST_F(PersonTest, TheAlternativePrefixIsTriedForIdsWithADash) {
  person->pathAltPrefix = "chain";
  // "right" has no dash; "x-a" becomes "chain-a", which exists; "snap-once"
  // becomes "chain-once", which does not.
  person->setPath("right");
  EXPECT_EQ(person->get_pathId(), "right");
  person->setPath("x-a");
  EXPECT_EQ(person->get_pathId(), "chain-a");
  person->setPath("snap-once");
  EXPECT_EQ(person->get_pathId(), "snap-once");
  // An id the file lacks fails before anything changes.
  EXPECT_EQ(errorOf([&] { person->setPath("nowhere"); }), "Paths.xml: Path not found: nowhere");
  EXPECT_EQ(person->get_pathId(), "snap-once");
}

TEST_F(PersonTest, ASnapPathPlaysItsAnimationOnceInPlaceThenEnds) {
  person->setPath("snap-once");
  EXPECT_EQ(person->pathMode, PathMode::IDLE);
  EXPECT_EQ(person->pos, kit::Point(30, 30));
  EXPECT_EQ(shown(), "Man0-Wave");
  steps(2, 0.1);
  EXPECT_EQ(person->pos, kit::Point(30, 30));
  EXPECT_TRUE(events.empty());
  person->onEnterFrame(0.1);
  EXPECT_EQ(person->pos, kit::Point(50, 30));
  EXPECT_EQ(events, (std::vector<std::string>{"waved"}));
}

TEST_F(PersonTest, HoldEndsThePathWhileTheWalkerStillWalks) {
  person->set_pos({10, 20});
  person->setPath("full");
  // hold 3: twelve steps of 0.25 s; the walker started after 1.5 s and
  // is still on its way (38 of 90 pixels).
  steps(11, 0.25);
  EXPECT_TRUE(std::find(events.begin(), events.end(), "bye") == events.end());
  EXPECT_LT(person->pos.y, 60);
  person->onEnterFrame(0.25);
  EXPECT_EQ(events.back(), "bye");
  EXPECT_EQ(person->get_pathId(), "right");
}

TEST_F(PersonTest, TheAnimationFollowsTheDirectionOfMotion) {
  struct Row {
    const char* path;
    const char* tile;
    double fps;
    bool faceLeft;
  };
  // A diagonal counts as vertical; the horizontal variant is mirrored when
  // walking left ("full" faces left whatever the direction).
  const std::vector<Row> rows = {{"right", "Man0-WalkH", 4, false},
                                 {"diagonal", "Man0-WalkV", 4, false},
                                 {"up", "Man0-WalkV", 4, false},
                                 {"full", "Man0-RunV", 6, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    person->set_pos({0, 0});
    person->setPath(row.path);
    person->moveDelay = 0;
    steps(3, 0.1);
    EXPECT_EQ(shown(), row.tile);
    EXPECT_EQ(person->customTile->fps, row.fps);
    EXPECT_EQ(person->get_faceLeft(), row.faceLeft);
  }
  person->set_pos({50, 0});
  person->setPath("right");
  person->set_pos({50, 0});
  // Walking back towards the first point: left.
  person->pathMode = PathMode::MOVINGTOPATH;
  steps(2, 0.1);
  EXPECT_EQ(shown(), "Man0-WalkH");
  EXPECT_TRUE(person->get_faceLeft());
}

TEST_F(PersonTest, TheDieEventComesBeforeTheStartEventAndOnlyForTheLiving) {
  person->setPath("full");
  events.clear();
  person->setPath("fall");
  EXPECT_EQ(events, (std::vector<std::string>{"oh-no", "falling"}));
  EXPECT_TRUE(person->isDead);
  // The collapse is drawn 4 pixels lower.
  EXPECT_EQ(person->curAnimOffset, kit::Point(0, 4));
  events.clear();
  person->setPath("fall-again");
  person->setPath("fall");
  EXPECT_EQ(events, (std::vector<std::string>{"falling"}));
}

TEST_F(PersonTest, TheEndEventsHandlerMayGiveANewPath) {
  person->set_pos({0, 0});
  onEvent = [](Person* p, const std::string& event) {
    if (event == "a-done") p->setPath("snap-once");
  };
  person->setPath("chain-a");
  steps(11, 0.1);
  // chain-a's follow-on path is not taken over the handler's choice.
  EXPECT_EQ(person->get_pathId(), "snap-once");
}

TEST_F(PersonTest, WarpingToAStopFacesAlongThePath) {
  person->setPath("right", 4);
  person->warpToStop(3);
  EXPECT_EQ(person->pathMode, PathMode::IDLE);
  EXPECT_EQ(person->pos, kit::Point(75, 0));
  EXPECT_EQ(shown(), "Man0-WalkH");
  EXPECT_FALSE(person->get_faceLeft());
  person->setPath("up", 2);
  person->warpToStop(0);
  EXPECT_EQ(person->pos, kit::Point(0, 0));
  EXPECT_EQ(shown(), "Man0-WalkV");
  // A path of one point gives no direction: vertical, facing right.
  person->setPath("fall");
  person->warpToStop(1);
  EXPECT_EQ(person->pos, kit::Point(0, 0));
  EXPECT_FALSE(person->get_faceLeft());
}

TEST_F(PersonTest, TheHitBoxStandsOnTheFeet) {
  person->set_pos({100, 50});
  const std::vector<std::pair<kit::Point, bool>> rows = {
      {{100, 50}, true},    {{96, 50}, true},     {{104, 32}, true},   {{95.9, 50}, false},
      {{104.1, 40}, false}, {{100, 31.9}, false}, {{100, 50.1}, false}};
  for (const auto& [p, hit] : rows) EXPECT_EQ(person->hitTestPoint(p), hit) << p.x << "," << p.y;
  ScreenSettings::setTouch(true, true);
  EXPECT_TRUE(person->hitTestPoint({93, 50}));
  EXPECT_FALSE(person->hitTestPoint({92.9, 50}));
}

TEST_F(PersonTest, OffScreenIsOutsideTheBorderArt) {
  const double right = Layout::current().border.width;
  const std::vector<std::pair<kit::Point, bool>> rows = {
      {{10, 20}, false}, {{-1, 20}, true}, {{right, 20}, false},   {{right + 1, 20}, true},
      {{10, 7}, false},  {{10, 6}, true},  {{10, 103 + 7}, false}, {{10, 103 + 8}, true}};
  for (const auto& [p, off] : rows) {
    person->set_pos(p);
    EXPECT_EQ(person->get_isOffscreen(), off) << p.x << "," << p.y;
  }
}

TEST(PathTest, PointsAlongAPolyline) {
  bordertest::loadWalkerPaths();
  bordertest::fixRandom(0.5);
  const auto path = Path::create("full");
  // 10 20 -> 10 60 -> 40 100: segments of 40 and 50.
  EXPECT_EQ(path->length, 90);
  const std::vector<std::pair<double, kit::Point>> rows = {
      {0, {10, 20}},   {20, {10, 40}},   {40, {40 - 30, 60}}, {65, {25, 80}},
      {90, {40, 100}}, {500, {40, 100}}, {-10, {10, 10}}};
  for (const auto& [d, want] : rows) {
    const auto got = path->getOnPath(d);
    ASSERT_TRUE(got.has_value());
    EXPECT_NEAR(got->x, want.x, 1e-9) << d;
    EXPECT_NEAR(got->y, want.y, 1e-9) << d;
  }
  path->numStops = 3;
  EXPECT_EQ(path->getDistForStop(1), 30);
  EXPECT_EQ(path->getDistForStop(7), 90);
  // No points: nothing to stand on.
  EXPECT_FALSE(Path::create("named-between")->getOnPath(0).has_value());
  EXPECT_FALSE(Path::create("named-between")->get_firstPoint().has_value());
}

TEST(PathTest, EveryPathObjectIsNewAndHandsOutCopies) {
  bordertest::loadWalkerPaths();
  Random::seed(7);
  const auto a = Path::create("full");
  const auto b = Path::create("full");
  EXPECT_NE(a.get(), b.get());
  // The randomised point moves up to 3 and 2 pixels, anew for each path.
  const kit::Point pa = a->get_points()[2], pb = b->get_points()[2];
  EXPECT_NE(pa, pb);
  EXPECT_LE(std::abs(pa.x - 40), 3);
  EXPECT_LE(std::abs(pa.y - 100), 2);
  EXPECT_EQ(a->get_points()[0], kit::Point(10, 20));

  // A walker standing on the last point and moved does not move the path.
  bordertest::fixRandom(0.5);
  auto set = bordertest::makeTileset(bordertest::walkerFrames("Man0"));
  Person walker(set, "w", "Man0");
  walker.set_pos({0, 0});
  walker.setPath("right");
  walker.endPath();
  walker.pos.x += 7;
  EXPECT_EQ(walker.getPath()->getOnPath(100), kit::Point(100, 0));
  EXPECT_EQ(*walker.getPath()->get_firstPoint(), kit::Point(0, 0));
}

}  // namespace
