#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "border/BorderSceneFixture.h"
#include "border/CustomTile.h"
#include "border/Person.h"
#include "border/WaitingLine.h"
#include "core/Random.h"

using border::Person;
using border::WaitingLine;

namespace {

class WaitingLineTest : public bordertest::BorderSceneTest {
 protected:
  std::shared_ptr<WaitingLine> line(int32_t count, bool withTarget, std::vector<std::string> looks = {}) {
    return std::make_shared<WaitingLine>(tiles, count, withTarget, std::move(looks));
  }
  static void step(WaitingLine& l, int n, double dt = 0.1) {
    for (int i = 0; i < n; ++i) l.onEnterFrame(dt);
  }

  std::shared_ptr<border::CustomTileset> tiles = bordertest::makeTileset(bordertest::sceneFrames());
};

// Where each walker of a settled line stands: walker i at min(1, i / (n - 2))
// of "waiting-line" (100 pixels from x 0), the target on its own path.
TEST_F(WaitingLineTest, WalkersStandAtTheStopsOfTheLine) {
  struct Row {
    int32_t count;
    bool withTarget;
    int32_t stops;
    std::vector<double> xs;
    int32_t target;  // -1: none
  };
  const std::vector<Row> rows = {
      {10, false, 8, {0, 12.5, 25, 37.5, 50, 62.5, 75, 87.5, 100, 100}, -1},
      {10, true, 8, {0, 12.5, 25, 37.5, 50, 62.5, 75, 87.5, 100, 100}, 2},
      {7, true, 5, {0, 20, 40, 60, 80, 100, 100}, 1},
      {4, false, 2, {0, 50, 100, 100}, -1},
      // Fewer than three walkers: one stop, from the start to the end.
      {3, false, 1, {0, 100, 100}, -1},
      {2, false, 1, {0, 100}, -1},
      {1, true, 1, {0}, 0},
      {0, false, 1, {}, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.count) + (row.withTarget ? " with target" : ""));
    const auto l = line(row.count, row.withTarget);
    EXPECT_EQ(WaitingLine::stopsFor(row.count), row.stops);
    ASSERT_EQ(l->people.size(), row.xs.size());
    EXPECT_EQ(l->get_numTiles(), row.count);
    for (size_t i = 0; i < row.xs.size(); ++i) {
      const Person& p = *l->people[i];
      const bool isTarget = static_cast<int32_t>(i) == row.target;
      EXPECT_DOUBLE_EQ(p.pos.x, row.xs[i]) << i;
      EXPECT_EQ(p.id, isTarget ? "waiting-target" : "waiting") << i;
      EXPECT_EQ(p.prefix, isTarget ? "Target0" : "Man0") << i;
      // "waiting-line" becomes the target's own "target-line" (y 60).
      EXPECT_EQ(p.get_pathId(), isTarget ? "target-line" : "waiting-line") << i;
      EXPECT_EQ(p.pos.y, isTarget ? 60 : 50) << i;
      EXPECT_EQ(p.customTile->prefix, p.prefix + "-Idle") << i;
    }
  }
}

TEST_F(WaitingLineTest, OrdinaryWalkersTakeTheLooksInTurn) {
  // A random 0.5 starts at the second of three looks.
  const auto l = line(5, false, {"Man0", "Man1", "Man2"});
  std::vector<std::string> looks;
  for (const auto& p : l->people) looks.push_back(p->prefix);
  EXPECT_EQ(looks, (std::vector<std::string>{"Man1", "Man2", "Man0", "Man1", "Man2"}));
}

// The call: the front walker goes in, the others move up one stop in a
// ripple from the front backwards.
TEST_F(WaitingLineTest, AdvanceSendsTheFrontInAndRipplesTheRestUp) {
  for (const int32_t n : {10, 6, 3}) {
    SCOPED_TRACE(n);
    const auto l = line(n, false);
    l->advance();
    EXPECT_EQ(l->people.back()->get_pathId(), "enter-left");
    for (int32_t i = 0; i <= n - 2; ++i) {
      const Person& p = *l->people[i];
      // 4 - 3 i / (n - 1) plus the random 0.5.
      EXPECT_NEAR(p.moveDelay, 4 - 3.0 * i / (n - 1) + 0.5, 1e-12) << i;
      EXPECT_EQ(p.targetStop, std::min(i + 1, n - 1)) << i;
      EXPECT_EQ(p.pathMode, border::PathMode::MOVEONPATH) << i;
    }
  }
  // On a line of ten: the far end waits 4.5 s, the third from the front
  // 2.17 s, then each walks its 12.5 pixels at 10 a second (the two at
  // the front share the end of the path).
  const auto l = line(10, false);
  Person& farEnd = *l->people[0];
  Person& second = *l->people[7];
  l->advance();
  step(*l, 18);
  EXPECT_DOUBLE_EQ(second.pos.x, 87.5);
  step(*l, 22);
  EXPECT_DOUBLE_EQ(second.pos.x, 100);
  EXPECT_DOUBLE_EQ(farEnd.pos.x, 0);
  step(*l, 20);
  EXPECT_DOUBLE_EQ(farEnd.pos.x, 12.5);
}

TEST_F(WaitingLineTest, ArrivingInTheBoothPutsTheWalkerAtTheFarEnd) {
  const auto l = line(6, false);
  std::vector<Person*> before;
  for (const auto& p : l->people) before.push_back(p.get());
  std::vector<std::pair<Person*, size_t>> arrivals;
  l->whenArriveInBooth = [&](Person& p) {
    size_t index = 99;
    for (size_t i = 0; i < l->people.size(); ++i)
      if (l->people[i].get() == &p) index = i;
    arrivals.emplace_back(&p, index);
  };
  l->advance();
  // 20 pixels into the booth at 10 a second.
  step(*l, 19);
  EXPECT_TRUE(arrivals.empty());
  step(*l, 1);
  ASSERT_EQ(arrivals.size(), 1u);
  EXPECT_EQ(arrivals[0].first, before[5]);
  EXPECT_EQ(arrivals[0].second, 0u);
  EXPECT_EQ(l->people[0]->pos, kit::Point(0, 50));
  EXPECT_EQ(l->people[0]->get_pathId(), "waiting-line");
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(l->people[i + 1].get(), before[i]);
  // The tiles keep their order.
  EXPECT_EQ(l->getTileAt(5).get(), before[5]->customTile.get());
}

TEST_F(WaitingLineTest, ADispersedLineNoLongerMovesUp) {
  const auto l = line(6, false);
  l->disperse();
  EXPECT_TRUE(l->haveDispersed);
  for (const auto& p : l->people) {
    EXPECT_EQ(p->get_pathId(), "disperse-1");
    // 2 + 5 x 0.5 seconds.
    EXPECT_EQ(p->moveDelay, 4.5);
  }
  l->advance();
  for (const auto& p : l->people) EXPECT_EQ(p->get_pathId(), "disperse-1");
  // Dispersing again leaves those already leaving alone.
  l->people[0]->moveDelay = 0;
  l->disperse();
  EXPECT_EQ(l->people[0]->moveDelay, 0);
}

TEST_F(WaitingLineTest, ThePanicIsHeardOnceAndTheTargetKeepsItsHeadLonger) {
  const auto l = line(8, true);
  l->panic();
  EXPECT_EQ(sounds(), (std::vector<std::string>{"crowd-panic"}));
  for (const auto& p : l->people) {
    const bool target = p->prefix == "Target0";
    EXPECT_EQ(p->get_pathId(), "panic-1");
    EXPECT_EQ(p->moveDelay, target ? 3 : 1);
  }
  l->people[3]->moveDelay = 0.25;
  l->panic();
  EXPECT_TRUE(sounds().empty());
  EXPECT_EQ(l->people[3]->moveDelay, 0.25);
}

TEST_F(WaitingLineTest, APoisonPanicStartsNearestFirst) {
  const auto l = line(6, false);
  // Walkers at x 0, 25, 50, 75, 100, 100 (y 50); the poison at (40, 50).
  Random::setSource([] { return 0.25; });
  l->poisonPanic({40, 50});
  EXPECT_EQ(sounds(), (std::vector<std::string>{"crowd-panic"}));
  struct Row {
    const char* path;
    double delay;
  };
  // Within 20 pixels a random below 0.5 falls down; the others flee after
  // the distance mapped from 10 ... 100 onto 0 ... 3 s, plus 0.5 x 0.25.
  const std::vector<Row> rows = {{"panic-0", 1.0 + 0.125},       {"panic-poisoned", 0.5},
                                 {"panic-poisoned", 0.5},        {"panic-0", 25 / 30.0 + 0.125},
                                 {"panic-0", 50 / 30.0 + 0.125}, {"panic-0", 50 / 30.0 + 0.125}};
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(l->people[i]->get_pathId(), rows[i].path) << i;
    EXPECT_NEAR(l->people[i]->moveDelay, rows[i].delay, 1e-9) << i;
  }
}

TEST_F(WaitingLineTest, TheCrowdRushesTheWallFromOffTheLeftEdge) {
  const auto l = line(4, false);
  l->rushWall();
  EXPECT_TRUE(sounds().empty());
  for (const auto& p : l->people) {
    EXPECT_EQ(p->get_pathId(), "rush-1");
    // x = -300 + 295 x 0.5, y = 25 + 70 x 0.5: walking to the path's start.
    EXPECT_EQ(p->pos, kit::Point(-152.5, 60));
    EXPECT_EQ(p->pathMode, border::PathMode::MOVINGTOPATH);
    EXPECT_EQ(p->moveDelay, 1);
  }
}

TEST_F(WaitingLineTest, TheDeadAreNeverMoved) {
  const auto l = line(5, false);
  Person& front = *l->people.back();
  front.setPath("panic-poisoned");
  ASSERT_TRUE(front.isDead);
  Person& middle = *l->people[1];
  middle.setPath("panic-poisoned");
  l->advance();
  EXPECT_EQ(front.get_pathId(), "panic-poisoned");
  EXPECT_EQ(middle.get_pathId(), "panic-poisoned");
  EXPECT_EQ(l->people[2]->targetStop, 3);
  l->disperse();
  l->panic();
  l->rushWall();
  EXPECT_EQ(front.get_pathId(), "panic-poisoned");
  EXPECT_EQ(middle.get_pathId(), "panic-poisoned");
}

TEST_F(WaitingLineTest, AdvanceOnAnEmptyLineDoesNothing) {
  const auto l = line(0, true);
  l->advance();
  l->disperse();
  l->panic();
  EXPECT_TRUE(l->people.empty());
}

}  // namespace
