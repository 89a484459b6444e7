#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/Tweener.h"
#include "kit/System.h"

namespace {

// Tweens stepped the way the game does: a clock advanced by a fixed step,
// then Tweener::stepAll with it. The clock starts at time 0 so that sums of
// the steps are exact.
class TweenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Tweener::stopAll();
    kit::System::setTimeSource([] { return 0; });
    clock.start();
    clock.update();
  }
  void TearDown() override { Tweener::stopAll(); }
  void frame(double dt) {
    clock.update(dt);
    Tweener::stepAll(clock);
  }
  HandlerKey key(const std::string& name) const { return {this, name}; }
  std::function<void()> logs(const std::string& text) {
    return [this, text] { log.push_back(text + "@" + std::to_string(frames)); };
  }
  void frames_(int n, double dt) {
    for (int i = 0; i < n; ++i) {
      ++frames;
      frame(dt);
    }
  }

  Clock clock;
  int frames = 0;
  std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(TweenerTest, TimersCompleteInTheFirstStepWhoseTimeBeforeItReachesTheDuration) {
  const struct {
    double duration, dt;
    int completesInFrame;
  } cases[] = {
      {1, 0.25, 5},
      {1, 0.5, 3},
      {0.75, 0.25, 4},
      {0, 0.25, 2},
      {-3, 0.25, 2},                                        // a negative duration is 0
      {std::numeric_limits<double>::quiet_NaN(), 0.25, 2},  // and so is not-a-number
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.duration);
    Tweener::stopAll();
    log.clear();
    frames = 0;
    Tweener::timer(key("f"), logs("f"), c.duration);
    EXPECT_EQ(Tweener::count(), 1u);
    frames_(c.completesInFrame + 2, c.dt);
    EXPECT_EQ(log, Log{"f@" + std::to_string(c.completesInFrame)});
    EXPECT_EQ(Tweener::count(), 0u);  // removed in the step that completed it
  }
}

TEST_F(TweenerTest, TweensSeeTheProgressLimitedToOneAndStepsRunEveryFrame) {
  std::vector<double> seen;
  auto t = Tweener::tween(
      key("g"), [&](double p) { seen.push_back(p); }, 0.5);
  t->onComplete(key("done"), logs("done"));
  int steps = 0;
  Tweener::step(
      key("s"), [&] { ++steps; }, 0.5);
  frames_(6, 0.2);
  ASSERT_EQ(seen.size(), 4u);
  const double want[] = {0, 0.4, 0.8, 1};
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(seen[i], want[i], 1e-12) << i;
  EXPECT_EQ(seen[3], 1.0);  // 1.2 limited to exactly 1
  EXPECT_EQ(log, Log{"done@4"});
  EXPECT_EQ(steps, 4);
  EXPECT_FALSE(t->running);
}

TEST_F(TweenerTest, StartingOneForAHandlerStopsTheRunningOne) {
  Tweener::timer(key("f"), logs("f"), 2);
  frames_(2, 0.25);
  Tweener::timer(key("f"), logs("f"), 2);  // re-armed: the first never completes
  frames_(12, 0.25);
  EXPECT_EQ(log, Log{"f@11"});

  // A tween, a timer and a step of the same handler replace each other; other
  // handlers, and the same name on another object, are left alone.
  log.clear();
  frames = 0;
  const HandlerKey other(&log, "f");
  Tweener::timer(key("f"), logs("timer"), 0.25);
  Tweener::timer(other, logs("other"), 0.25);
  Tweener::timer(key("h"), logs("h"), 0.25);
  auto tw = Tweener::tween(
      key("f"), [this](double p) { log.push_back("tween " + std::to_string(p)); }, 0);
  EXPECT_EQ(Tweener::count(), 4u);
  frames_(3, 0.25);
  EXPECT_EQ(log, (Log{"tween 0.000000", "other@2", "h@2", "tween 1.000000"}));
  EXPECT_EQ(Tweener::count(), 0u);
}

TEST_F(TweenerTest, StopEndsEveryRunningTweenOfTheHandlerWithoutCompletingIt) {
  auto a = Tween::create(1);
  a->onComplete(key("f"), logs("a"));
  auto b = Tween::create(1);
  b->onTween(key("f"), [this](double) { log.push_back("b"); }).onComplete(key("bdone"), logs("bdone"));
  auto c = Tween::create(1);
  c->onStep(key("f"), logs("c")).onComplete(key("cdone"), logs("cdone"));
  auto d = Tween::create(1);
  d->onComplete(key("d"), logs("d"));
  EXPECT_TRUE(b->hasHandler(key("f")));
  EXPECT_FALSE(b->hasHandler(HandlerKey()));
  Tweener::stop(key("f"));
  EXPECT_FALSE(a->running);
  EXPECT_EQ(a->t, 1);
  EXPECT_TRUE(d->running);
  Tweener::stop(HandlerKey());  // the empty key is nobody's handler
  EXPECT_TRUE(d->running);
  EXPECT_EQ(Tweener::count(), 4u);  // taken off by the next walk
  frames_(6, 0.25);
  EXPECT_EQ(log, Log{"d@5"});
  EXPECT_EQ(Tweener::count(), 0u);
}

TEST_F(TweenerTest, HandlersMayStopAndReArmDuringTheWalk) {
  // Stopped from its own tween handler, a tween still completes in that step.
  std::shared_ptr<Tween> self;
  self = Tweener::tween(
      key("self"),
      [&](double p) {
        log.push_back("self " + std::to_string(p));
        if (p >= 0.5) self->stop();
      },
      1);
  self->onComplete(key("selfdone"), logs("selfdone"));
  // A completion handler that re-arms its own timer: the new timer is kept,
  // the old tween goes in the same pass.
  int rearmed = 0;
  std::function<void()> again = [&] {
    log.push_back("again@" + std::to_string(frames));
    if (++rearmed < 3) Tweener::timer(key("again"), again, 0.25);
  };
  Tweener::timer(key("again"), again, 0.25);
  frames_(8, 0.25);
  EXPECT_EQ(log, (Log{"self 0.000000", "self 0.250000", "again@2", "self 0.500000", "selfdone@3", "again@4",
                      "again@6"}));
  EXPECT_EQ(Tweener::count(), 0u);
  self.reset();
}

TEST_F(TweenerTest, StopAllEmptiesTheListEvenFromInsideAHandler) {
  Tweener::timer(key("a"), logs("a"), 0.5);
  Tweener::tween(
      key("b"), [this](double) { log.push_back("b"); }, 1);
  Tweener::stopAll();
  EXPECT_EQ(Tweener::count(), 0u);
  frames_(5, 0.25);
  EXPECT_TRUE(log.empty());

  // A screen change from inside the walk: the tweens after the handler are
  // stopped and never run.
  Tweener::step(
      key("first"),
      [this] {
        log.push_back("first");
        Tweener::stopAll();
      },
      1);
  Tweener::step(key("second"), logs("second"), 1);
  frames_(3, 0.25);
  EXPECT_EQ(log, Log{"first"});
  EXPECT_EQ(Tweener::count(), 0u);
}

}  // namespace
