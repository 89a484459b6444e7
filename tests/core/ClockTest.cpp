/*
 * Checks how Clock turns timer readings into game time, with the fixture's hand-driven millisecond
 * counter in place of the real one. The first update after a start only takes a reading; later
 * ones add a step that comes from the caller, from the fixed delta or from real time. Real-time
 * steps are scaled by the global speed and capped at 0.1 s, and the excess is collected in
 * sysMinCompensation. Tests therefore advance now before each update whose step they measure.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/Clock.h"
#include "core/ClockFixture.h"

namespace {

class ClockTest : public ClockFixture {};

TEST_F(ClockTest, FirstUpdateAfterStartGivesZeroWhateverHasPassed) {
  Clock clock;
  now += 5000;
  clock.update();
  EXPECT_EQ(clock.frameCount, 1);
  EXPECT_DOUBLE_EQ(clock.get_time(), 0.0);
  EXPECT_DOUBLE_EQ(clock.get_dt(), 0.0);
  now += 16;
  clock.update();
  EXPECT_NEAR(clock.get_time(), 0.016, 1e-9);
  EXPECT_NEAR(clock.get_dt(), 0.016, 1e-9);
  // start makes it fresh again.
  clock.start();
  now += 300;
  clock.update();
  EXPECT_DOUBLE_EQ(clock.get_time(), 0.0);
  EXPECT_DOUBLE_EQ(clock.get_dt(), 0.0);
}

// Each row: frame lengths in ms after the first update, the speed factor,
// and the expected time, last dt and dropped time.
struct RealTimeCase {
  const char* name;
  std::vector<int32_t> frames;
  double speed;
  double time;
  double dt;
  // Total seconds cut off by the cap over all frames, compared with sysMinCompensation.
  double dropped;
};

TEST_F(ClockTest, RealTimeStepsAreCappedAndTheExcessIsDroppedForGood) {
  // The cap works on each frame by itself: 700, 16 and 300 ms give 0.1 + 0.016 + 0.1 = 0.216 s and
  // drop 0.6 + 0.2 = 0.8 s. At double speed 60 ms count as 0.12 s, so 0.02 s is dropped.
  const std::vector<RealTimeCase> cases = {
      {"steady frames", {16, 17, 17}, 1.0, 0.050, 0.017, 0.0},
      {"a 0.5 s stall advances 0.1 s", {16, 500}, 1.0, 0.116, 0.1, 0.4},
      {"the frame after a stall counts its own length", {16, 500, 20}, 1.0, 0.136, 0.020, 0.4},
      {"two stalls add up", {700, 16, 300}, 1.0, 0.216, 0.1, 0.8},
      {"exactly the cap is not cut", {100}, 1.0, 0.1, 0.1, 0.0},
      {"double speed", {16, 17}, 2.0, 0.066, 0.034, 0.0},
      {"the cap applies to sped-up time", {16, 60}, 2.0, 0.132, 0.1, 0.02},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the first update, because the speed scales the whole timer reading: a change
    // between two updates would show up as a jump in time.
    Clock::globalSpeed = c.speed;
    Clock clock;
    clock.update();
    for (int32_t ms : c.frames) {
      now += ms;
      clock.update();
    }
    EXPECT_NEAR(clock.get_time(), c.time, 1e-9);
    EXPECT_NEAR(clock.get_dt(), c.dt, 1e-9);
    EXPECT_NEAR(clock.sysMinCompensation, c.dropped, 1e-9);
    EXPECT_EQ(clock.frameCount, static_cast<int32_t>(c.frames.size()) + 1);
  }
}

TEST_F(ClockTest, GivenStepWinsOverFixedDeltaWhichWinsOverRealTime) {
  struct Case {
    const char* name;
    double fixedDelta;
    double step;
    double dt;
  };
  // A step or fixed delta of 0 means not given, so the next source is used. A negative one does
  // count as given and is raised to 0. Only the real-time row meets the cap; a step of 2 s passes
  // whole.
  const std::vector<Case> cases = {
      {"real time", 0.0, 0.0, 0.1},  // a 250 ms frame, capped
      {"fixed delta ignores the frame length", 1.0 / 30, 0.0, 1.0 / 30},
      {"a given step wins over the fixed delta", 1.0 / 30, 0.5, 0.5},
      {"a given step is not capped", 0.0, 2.0, 2.0},
      {"a step of 0 is no step", 1.0 / 30, 0.0, 1.0 / 30},
      // Asked to run back, the clock stands still instead.
      {"a step below 0 is a step of 0", 0.0, -0.5, 0.0},
      {"a step below 0 wins over the fixed delta and is 0", 1.0 / 30, -0.5, 0.0},
      {"a fixed delta below 0 is a step of 0", -1.0 / 30, 0.0, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Clock::fixedFrameDelta = c.fixedDelta;
    Clock clock;
    // This update adds nothing even with a fixed delta, so the three below make up the whole time:
    // steps of 0.5 s end at 1.5, with 1.0 as the previous time.
    clock.update();
    for (int i = 0; i < 3; ++i) {
      now += 250;
      clock.update(c.step);
    }
    EXPECT_NEAR(clock.get_dt(), c.dt, 1e-12);
    EXPECT_NEAR(clock.get_time(), 3 * c.dt, 1e-12);
    EXPECT_NEAR(clock.get_prevTime(), 2 * c.dt, 1e-12);
  }
}

TEST_F(ClockTest, SetTimeKeepsTheClockRunningFromTheGivenTime) {
  // On a fresh clock: the next update counts real time instead of restarting.
  Clock fresh;
  // The frame count becomes 1, so the next update is not taken for a first one, which would add no
  // time.
  fresh.setTime(5);
  EXPECT_EQ(fresh.frameCount, 1);
  EXPECT_DOUBLE_EQ(fresh.get_time(), 5.0);
  now += 16;
  fresh.update();
  EXPECT_NEAR(fresh.get_time(), 5.016, 1e-9);
  EXPECT_NEAR(fresh.get_dt(), 0.016, 1e-9);

  // On a running clock it also forgets the dropped time.
  Clock running;
  running.update();
  now += 900;
  running.update();
  EXPECT_NEAR(running.sysMinCompensation, 0.8, 1e-9);
  // The 900 ms frame had added 0.1 s and dropped 0.8 s; both are replaced by the given time.
  running.setTime(2);
  EXPECT_EQ(running.sysMinCompensation, 0.0);
  now += 20;
  running.update();
  EXPECT_NEAR(running.get_time(), 2.020, 1e-9);
}

TEST_F(ClockTest, PauseForOneFrameTakesTheLastStepBack) {
  Clock clock;
  clock.update();
  now += 16;
  clock.update();
  now += 20;
  clock.update();
  EXPECT_NEAR(clock.get_time(), 0.036, 1e-9);
  // Only the last 20 ms step is undone, from 0.036 to 0.016 s. The next update counts its own 10
  // ms and does not make up for the step taken back.
  clock.pauseForOneFrame();
  EXPECT_NEAR(clock.get_time(), 0.016, 1e-9);
  EXPECT_DOUBLE_EQ(clock.get_dt(), 0.0);
  now += 10;
  clock.update();
  EXPECT_NEAR(clock.get_time(), 0.026, 1e-9);
}

// No step is ever negative, whatever the timer or the global speed does.
TEST_F(ClockTest, ReadingsThatGoBackGiveAStepOfZeroAndTimeCountsOn) {
  // In the first row the third reading passes 2147483647 and turns negative. In the second, 60032
  // ms at half speed reads as 30016, below the 60016 seen before.
  const struct {
    const char* name;
    int32_t start;
    double speedAfter;
  } cases[] = {
      {"the 32-bit timer wraps", 2147483647 - 20, 1.0},
      {"the global speed is lowered", 60000, 0.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The first 16 ms step is expected as 0.016 s, which holds only at a global speed of 1, so the
    // reset comes before it.
    Clock::reset();
    now = c.start;
    Clock clock;
    clock.update();
    now += 16;
    clock.update();
    EXPECT_NEAR(clock.get_time(), 0.016, 1e-9);
    // Over the wrap (computed in 64 bits, kept as the 32-bit counter would).
    now = static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(now) + 16));
    Clock::globalSpeed = c.speedAfter;
    clock.update();
    EXPECT_EQ(clock.get_dt(), 0);
    EXPECT_NEAR(clock.get_time(), 0.016, 1e-9);
    // The lower reading has become the new base, so time moves on at once instead of waiting until
    // the old reading is reached again. At half speed each 20 ms frame adds 0.010 s.
    for (int i = 0; i < 3; ++i) {
      now = static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(now) + 20));
      clock.update();
      EXPECT_NEAR(clock.get_dt(), 0.020 * c.speedAfter, 1e-9);
    }
    EXPECT_NEAR(clock.get_time(), 0.016 + 0.060 * c.speedAfter, 1e-9);
  }
}

}  // namespace
