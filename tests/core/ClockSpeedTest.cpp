#include <gtest/gtest.h>

#include <vector>

#include "core/Clock.h"
#include "core/ClockFixture.h"

namespace {

// The soak tester's speed factor of 3 and the screen capture's fixed step,
// as the tween and state-machine tests step their clocks.
class ClockSpeedTest : public ClockFixture {};

TEST_F(ClockSpeedTest, SpeedThreeTriplesRealTimeAndTheCapStillHolds) {
  Clock::globalSpeed = 3;
  Clock clock;
  now += 5000;
  clock.update();
  EXPECT_EQ(clock.get_dt(), 0);
  const struct {
    int32_t ms;
    double dt, time, dropped;
  } frames[] = {
      {10, 0.030, 0.030, 0},  // 10 ms of real time is 30 ms of game time
      {20, 0.060, 0.090, 0},
      {40, 0.1, 0.190, 0.020},    // 120 ms sped up: cut to the 0.1 s cap
      {10, 0.030, 0.220, 0.020},  // the dropped time stays dropped
  };
  for (const auto& f : frames) {
    now += f.ms;
    clock.update();
    EXPECT_NEAR(clock.get_dt(), f.dt, 1e-9) << f.ms;
    EXPECT_NEAR(clock.get_time(), f.time, 1e-9) << f.ms;
    EXPECT_NEAR(clock.sysMinCompensation, f.dropped, 1e-9) << f.ms;
  }
}

TEST_F(ClockSpeedTest, AFixedFrameDeltaIsNotSpedUpAndEveryClockFollowsIt) {
  Clock::globalSpeed = 3;
  Clock::fixedFrameDelta = 0.25;
  Clock a;
  Clock b;
  a.update();
  b.update();
  std::vector<double> times;
  for (int i = 0; i < 4; ++i) {
    now += 700;  // however long the frame took
    a.update();
    b.update();
    times.push_back(a.get_time());
    EXPECT_EQ(a.get_dt(), 0.25);
    EXPECT_EQ(b.get_time(), a.get_time());
  }
  EXPECT_EQ(times, (std::vector<double>{0.25, 0.5, 0.75, 1.0}));
  EXPECT_EQ(a.sysMinCompensation, 0);
  // Back to real time: the next frame counts its own (sped-up) length from
  // where the fixed steps left the clock.
  Clock::fixedFrameDelta = 0;
  now += 10;
  a.update();
  EXPECT_NEAR(a.get_dt(), 0.1, 1e-9);  // real time jumped far ahead: capped
}

}  // namespace
