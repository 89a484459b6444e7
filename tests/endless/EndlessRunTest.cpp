// One endless run: scoring by the style, the time limit, the countdown to
// the end and what the end records, on a clock the test drives.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "data/EndlessResult.h"
#include "entrants/Endless.h"
#include "kit/System.h"

namespace {

using endless::Action;
using endless::Endless;
using endless::Notification;

Action action(const char* id, int32_t score, int32_t delta = 0, int32_t time = 0, bool end = false) {
  Action a;
  a.id = id;
  a.scoreDelta = score;
  a.scoreDeltaDelta = delta;
  a.timeDelta = time;
  a.endGame = end;
  return a;
}

struct Recorded {
  std::string leaderboardId;
  int32_t score = 0;
  int32_t seconds = 0;
};

class EndlessRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kit::System::setTimeSource([this] { return ms; });
    Endless::whenRecordScore = [this](const std::string& id, int32_t score, int32_t seconds) {
      records.push_back({id, score, seconds});
    };
    Endless::whenShowResult = [this](const std::shared_ptr<const endless::Result>& fresh) {
      ++shown;
      result = fresh;
    };
  }

  std::shared_ptr<endless::Style> makeStyle(std::vector<Action> actions, double timeLimit = 0) {
    auto style = std::make_shared<endless::Style>();
    style->id = "shift";
    style->name = "Full Shift";
    style->leaderboardIdFragment = "Shift";
    style->timeLimit = timeLimit;
    for (auto& a : actions) style->actions[a.id] = a;
    return style;
  }

  std::shared_ptr<Endless> makeRun(const std::shared_ptr<endless::Style>& style) {
    auto course = std::make_shared<endless::Course>("post", "First Post", 1, "P.png", "Post");
    auto run = std::make_shared<Endless>(course, style);
    run->whenNotifyScoreboard = [this](const Notification& n) { notes.push_back(n); };
    return run;
  }

  // Frames of `step` ms of the platform's timer.
  void frames(Endless& run, int32_t count, int32_t step = 16) {
    for (int32_t i = 0; i < count; ++i) {
      ms += step;
      run.onEnterFrame();
    }
  }

  int32_t ms = 1000;
  std::vector<Recorded> records;
  std::vector<Notification> notes;
  int32_t shown = 0;
  // What the last show of the endless screen was given.
  std::shared_ptr<const endless::Result> result;
};

TEST_F(EndlessRunTest, HandledActionsScoreByTheStyle) {
  const struct {
    const char* name;
    Action scored;
    endless::ScoreScale scale;
    double atTime;
    std::vector<int32_t> points;  // the points of the 1st, 2nd, ... handling
  } cases[] = {
      {"plain", action("process", 100), {}, 0, {100, 100, 100}},
      {"growth has no effect the first time", action("process", 100, 10), {}, 0, {100, 110, 120}},
      {"the multiplier scales scoreDelta only",
       action("process", 100, 10),
       [] {
         endless::ScoreScale s;
         s.scale0 = s.scale1 = 2;
         return s;
       }(),
       0,
       {200, 210, 220}},
      {"falling growth",
       action("process", 100, -50),
       [] {
         endless::ScoreScale s;
         s.scale0 = s.scale1 = 2;
         return s;
       }(),
       0,
       {200, 150, 100, 50, 0, -50}},
      {"at the run's time",
       action("detain", 10),
       [] {
         endless::ScoreScale s;
         s.scale0 = 1;
         s.scale1 = 4;
         s.time1 = 600;
         return s;
       }(),
       450,
       {30, 30}},
      {"a loss", action("mistake", -25), {}, 0, {-25}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto style = makeStyle({c.scored});
    style->scoreScale = c.scale;
    auto run = makeRun(style);
    run->start();
    run->score = 1000000;  // far from the end
    run->clock.setTime(c.atTime);
    notes.clear();
    int32_t total = run->score;
    for (size_t k = 0; k < c.points.size(); ++k) {
      run->handleAction(c.scored.id);
      total += c.points[k];
      ASSERT_EQ(notes.size(), k + 1);
      EXPECT_EQ(notes[k], Notification::addScore(c.points[k])) << "handling " << k + 1;
      EXPECT_EQ(run->score, total);
    }
    EXPECT_EQ(run->actionCounts[c.scored.id], static_cast<int32_t>(c.points.size()));
  }
}

TEST_F(EndlessRunTest, CountsUnscoredActionsIgnoresUnknownOnesAndMovesTheClock) {
  auto run = makeRun(
      makeStyle({action("detain", 0, 50), action("process", 0, 0, 15), action("mistake", 0, 0, -30)}));
  run->start();
  run->handleAction("detain");
  run->handleAction("detain");
  EXPECT_EQ(run->score, 0);
  EXPECT_EQ(run->actionCounts["detain"], 2);
  EXPECT_TRUE(notes.empty());
  run->handleAction("bribe");
  EXPECT_EQ(run->actionCounts.count("bribe"), 0u);

  // time +15 gives seconds back (the clock reads less), -30 takes them.
  frames(*run, 6, 100);
  const double t = run->clock.get_time();
  run->handleAction("process");
  EXPECT_DOUBLE_EQ(run->clock.get_time(), t - 15);
  run->handleAction("mistake");
  EXPECT_DOUBLE_EQ(run->clock.get_time(), t + 15);
  EXPECT_EQ(notes, (std::vector<Notification>{Notification::loseTime(15), Notification::loseTime(-30)}));
}

TEST_F(EndlessRunTest, TheTimeLimitQueuesTheEndOnlyWhenStrictlyPassed) {
  auto run = makeRun(makeStyle({action("process", 100)}, 300));
  run->start();
  run->clock.setTime(300);
  run->onEnterFrame();  // the timer has not moved: still exactly 300 s
  EXPECT_DOUBLE_EQ(run->clock.get_time(), 300);
  EXPECT_EQ(run->endCountdown, 0);
  frames(*run, 1, 1);
  EXPECT_EQ(run->endCountdown, Endless::kEndCountdown);
  EXPECT_EQ(notes, std::vector<Notification>{Notification::endGame()});
  // The countdown: outcomes are ignored and the run ends after 5 s.
  run->handleAction("process");
  EXPECT_EQ(run->score, 0);
  EXPECT_EQ(run->actionCounts.count("process"), 0u);
  frames(*run, 49, 100);
  EXPECT_TRUE(run->running);
  EXPECT_TRUE(records.empty());
  frames(*run, 2, 100);  // 5 s of tenths, whatever their rounding
  EXPECT_FALSE(run->running);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].leaderboardId, "Shift Post");
  EXPECT_EQ(records[0].seconds, 305);
  EXPECT_EQ(shown, 1);
  ASSERT_NE(result, nullptr);
  EXPECT_NEAR(result->time, 305.101, 1e-6);
  // The end is queued once: nothing more is sent.
  EXPECT_EQ(notes.size(), 1u);
}

// Time given back can put the clock below zero (four quick entrants in the
// first seconds of a borrowed run); the run's time is then shown and
// recorded as none at all, while the clock itself keeps its rules.
TEST_F(EndlessRunTest, AClockBelowZeroIsShownAndRecordedAsNoTime) {
  auto run = makeRun(makeStyle({action("process", 10, 0, 15)}, 120));
  run->start();
  frames(*run, 20, 100);
  for (int i = 0; i < 4; ++i) run->handleAction("process");
  const double below = run->clock.get_time();
  ASSERT_LT(below, -50);
  run->end(true);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].seconds, 0);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->time, 0);
  EXPECT_EQ(run->clock.get_time(), below) << "the run's own clock is left as it is";
}

TEST_F(EndlessRunTest, ALongFrameCountsAtMostATenthOfASecond) {
  auto run = makeRun(makeStyle({}, 300));
  run->start();
  frames(*run, 1, 16);  // the first frame after start counts 0
  EXPECT_EQ(run->clock.get_time(), 0);
  frames(*run, 1, 60000);  // a minute's stall (a pause)
  EXPECT_NEAR(run->clock.get_time(), 0.1, 1e-9);
  // Before start the clock stands still.
  auto idle = makeRun(makeStyle({}, 300));
  frames(*idle, 10, 100);
  EXPECT_EQ(idle->clock.get_time(), 0);
}

TEST_F(EndlessRunTest, AScoreBelowZeroQueuesTheEndOnceAndOnlyWhileRunning) {
  auto run = makeRun(makeStyle({action("mistake", -25)}));
  // Before start: scored at time 0, but nothing is queued.
  run->handleAction("mistake");
  EXPECT_EQ(run->score, -25);
  EXPECT_EQ(run->endCountdown, 0);
  run->start();
  run->handleAction("mistake");
  EXPECT_EQ(run->score, -50);
  EXPECT_EQ(run->endCountdown, Endless::kEndCountdown);
  run->handleAction("mistake");
  EXPECT_EQ(run->score, -50);
  EXPECT_EQ(std::count(notes.begin(), notes.end(), Notification::endGame()), 1);
}

TEST_F(EndlessRunTest, AnEndingActionQueuesTheEnd) {
  auto run = makeRun(makeStyle({action("mistake", 0, 0, 0, true)}));
  run->start();
  run->handleAction("mistake");
  EXPECT_EQ(run->endCountdown, Endless::kEndCountdown);
  EXPECT_EQ(notes, std::vector<Notification>{Notification::endGame()});
}

TEST_F(EndlessRunTest, TheEndRecordsTheBestOrTheLastScoreOnce) {
  for (const bool max : {true, false}) {
    SCOPED_TRACE(max ? "reportscoremax" : "last score");
    records.clear();
    shown = 0;
    auto style = makeStyle({action("process", 500), action("mistake", -300)});
    style->reportScoreMax = max;
    auto run = makeRun(style);
    run->start();
    run->handleAction("process");
    run->handleAction("mistake");
    frames(*run, 25, 100);  // the first counts 0
    run->end();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].score, max ? 500 : 200);
    EXPECT_EQ(records[0].seconds, 2);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->score, max ? 500 : 200);
    EXPECT_EQ(result->style, style);
    // Ended already: neither end() nor end(true) records again; the forced
    // one asks for the endless screen again, with no new result.
    run->end();
    EXPECT_EQ(shown, 1);
    run->end(true);
    EXPECT_EQ(records.size(), 1u);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(result, nullptr);
  }
}

TEST_F(EndlessRunTest, AForcedEndOfARunThatNeverStartedRecordsNothingScored) {
  auto run = makeRun(makeStyle({action("process", 100)}));
  run->end();
  EXPECT_TRUE(records.empty());
  run->end(true);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].score, 0);
  EXPECT_EQ(records[0].seconds, 0);
  EXPECT_EQ(shown, 1);
}

TEST_F(EndlessRunTest, ScoresAreHeldWithinTheIntRange) {
  auto run = makeRun(makeStyle({action("process", 2000000000, 2000000000)}));
  run->start();
  run->handleAction("process");
  run->handleAction("process");  // 2e9 + 2e9 points, held
  EXPECT_EQ(run->score, 2147483647);
  EXPECT_EQ(notes.back(), Notification::addScore(2147483647));
}

}  // namespace
