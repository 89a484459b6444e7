#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/Clock.h"
#include "kit/System.h"
#include "ui/TouchDrag.h"
#include "ui/TouchScroll.h"

using kit::Point;
using ui::TouchDrag;
using ui::TouchScroll;

namespace {

// Every clock advances by exactly `dt` seconds a frame.
struct FixedFrames {
  explicit FixedFrames(double dt) { Clock::fixedFrameDelta = dt; }
  ~FixedFrames() { Clock::fixedFrameDelta = 0; }
};

}  // namespace

TEST(TouchScroll, FollowsThePointerAndResistsBeyondItsBounds) {
  FixedFrames frames(1.0 / 60);
  TouchScroll scroll(false);
  EXPECT_EQ(scroll.decay, 0.75);
  scroll.start({0, 0});
  EXPECT_TRUE(scroll.touching);
  EXPECT_TRUE(scroll.justStarted);
  // Down by 10: the value moves up by 10 and the velocity is 60 x the move.
  EXPECT_EQ(scroll.update({0, 10}, 50, 0, 200), 40);
  EXPECT_EQ(scroll.vel.x, 0);
  EXPECT_EQ(scroll.vel.y, 600);
  EXPECT_FALSE(scroll.justStarted);
  // A move of 140 is clamped to 100, which would end 60 below the lower
  // bound: only a tenth of it applies.
  EXPECT_EQ(scroll.update({0, 150}, 40, 0, 200), 30);
  EXPECT_EQ(scroll.vel.y, 6000);
  EXPECT_EQ(scroll.touch->y, 150);
  // Back towards the range: in full.
  EXPECT_EQ(scroll.update({0, 140}, -5, 0, 200), 5);
  EXPECT_EQ(scroll.vel.y, -600);

  // The first move of a drag that would end outside stops at the bound.
  TouchScroll h(true);
  h.start({100, 0});
  EXPECT_EQ(h.update({300, 7}, 5, 0, 200), 0);
  EXPECT_EQ(h.vel.x, 6000);
  EXPECT_EQ(h.vel.y, 0);

  // The bounded move itself: (scroll, delta, justStarted, min, max) -> value.
  struct Case {
    double scroll, delta;
    bool justStarted;
    double expected;
  };
  const std::vector<Case> cases = {
      {50, -10, false, 40},                              // inside
      {5, -10, true, 0},                                 // first move out: the bound
      {5, -10, false, 4},                                // further out: a tenth
      {0.5, -1.2, false, 0},                             // less than 1 beyond: the bound
      {-20, 5, false, -15},                              // moving back in: in full
      {-20, 0, false, -20},                              // no move while out
      {195, 10, true, 200},                              // beyond max, first move
      {195, 10, false, 196},                             // further out: a tenth
      {199.5, 1.2, false, 200}, {230, -10, false, 220},  // back in from above
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(scroll.updateMouseDown(c.scroll, c.delta, c.justStarted, 0, 200), c.expected)
        << c.scroll << " " << c.delta << " " << c.justStarted;
}

TEST(TouchScroll, CoastsDecaysAndSnapsBackLikeARubberBand) {
  FixedFrames frames(1.0 / 60);
  TouchScroll scroll(false);
  scroll.start({0, 0});
  scroll.update({0, -6}, 100, 0, 500);  // the pointer moves up at 360/s
  EXPECT_EQ(scroll.vel.y, -360);
  // While held, decay changes nothing, not even the clock.
  const int32_t framesBefore = scroll.clock.frameCount;
  EXPECT_EQ(scroll.applyDecay(106, 0, 500), 106);
  EXPECT_EQ(scroll.clock.frameCount, framesBefore);
  EXPECT_EQ(scroll.vel.y, -360);
  scroll.stop();
  EXPECT_EQ(scroll.vel.y, -360);  // stop keeps the velocity
  // At 60 frames a second: 1/60 of the velocity per frame, then x 0.75.
  EXPECT_NEAR(scroll.get_decayPowFactor(), 1, 1e-9);
  EXPECT_NEAR(scroll.applyDecay(106, 0, 500), 112, 1e-9);
  EXPECT_NEAR(scroll.vel.y, -270, 1e-9);
  EXPECT_NEAR(scroll.applyDecay(112, 0, 500), 116.5, 1e-9);
  EXPECT_NEAR(scroll.vel.y, -202.5, 1e-9);

  // At 30 frames a second the velocity keeps 0.75 squared per frame.
  {
    FixedFrames slow(1.0 / 30);
    scroll.applyDecay(0, -1000, 1000);
    EXPECT_NEAR(scroll.get_decayPowFactor(), 2, 1e-9);
    EXPECT_NEAR(scroll.vel.y, -202.5 * 0.5625, 1e-9);
  }

  // A frame of length 0 (the first after a restart): no move, one decay.
  TouchScroll fresh(true);
  fresh.start({0, 0});
  fresh.stop();
  fresh.vel = {100, 0};
  EXPECT_EQ(fresh.applyDecay(10, 0, 50), 10);
  EXPECT_EQ(fresh.vel.x, 75);

  // Coasting steps beyond a bound: (scroll, vel) -> (scroll, vel).
  FixedFrames tenth(0.1);
  TouchScroll s(false);
  s.clock.update();  // the clock runs: every frame is now 0.1 s
  s.clock.update();
  struct Case {
    double scroll, vel, expScroll, expVel;
  };
  const std::vector<Case> cases = {
      {105, 50, 108, 50 * 0.5625},             // ends 10 beyond max: 8 beyond, decay squared
      {100, 2000, 200, 2000 * 0.5625},         // ends 200 beyond: held at max + 100
      {100, 5, 100, 0},                        // ends 0.5 beyond: max, stopped
      {-50, 0, -40, 0},                        // idle, 50 below min: a fifth back
      {-0.5, 0, 0, 0},                         // within 1 below min: min
      {50, 100, 60, 100 * std::pow(0.75, 6)},  // inside: 6 sixtieths of a second
  };
  for (const Case& c : cases) {
    const auto r = s.updateMouseUp(c.scroll, c.vel, 0, 100);
    EXPECT_NEAR(r.scroll, c.expScroll, 1e-9) << c.scroll << " " << c.vel;
    EXPECT_NEAR(r.vel, c.expVel, 1e-9) << c.scroll << " " << c.vel;
  }
  // An idle scroller 50 below its range comes back by fifths, then snaps.
  s.stop();
  s.clearVel();
  std::vector<double> values;
  double v = -50;
  for (int i = 0; i < 30 && v != 0; ++i) values.push_back(v = s.applyDecay(v, 0, 100));
  ASSERT_GE(values.size(), 3u);
  EXPECT_DOUBLE_EQ(values[0], -40);
  EXPECT_DOUBLE_EQ(values[1], -32);
  EXPECT_EQ(values.back(), 0);
  EXPECT_EQ(s.vel.y, 0);
  // A coasting scroller moving up stays on its axis and is stopped by a
  // new press.
  s.vel = {0, -600};
  s.applyDecay(50, 0, 100);
  EXPECT_NE(s.vel.y, 0);
  s.start({1, 1});
  EXPECT_EQ(s.vel.x, 0);
  EXPECT_EQ(s.vel.y, 0);
}

TEST(TouchScroll, AMoveBeforeAnyPressChangesNothing) {
  TouchScroll scroll(false);
  EXPECT_EQ(scroll.update({5, 50}, 12, 0, 100), 12);
  EXPECT_FALSE(scroll.touch.has_value());
  EXPECT_EQ(scroll.vel.y, 0);
  EXPECT_EQ(scroll.clock.frameCount, 0);
  TouchDrag drag;
  EXPECT_FALSE(drag.update({5, 50}).has_value());
  EXPECT_FALSE(drag.touch.has_value());
  EXPECT_EQ(drag.clock.frameCount, 0);
}

TEST(TouchDrag, KeepsTheOffsetToThePointerInWholePixels) {
  FixedFrames frames(1.0 / 60);
  TouchDrag drag;
  drag.start({20, 30}, {0, 0});
  EXPECT_TRUE(drag.touching);
  const auto p = drag.update({30.7, 26.8});
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->x, 10);
  EXPECT_EQ(p->y, -4);
  // The velocity moves halfway towards the pointer's speed.
  EXPECT_NEAR(drag.vel.x, 0.5 * 60 * 10.7, 1e-9);
  EXPECT_NEAR(drag.vel.y, 0.5 * 60 * -3.2, 1e-9);
  drag.update({40.7, 26.8});
  EXPECT_NEAR(drag.vel.x, 0.5 * (321 + 600), 1e-9);
  // The start copies its points: moving the caller's later changes nothing.
  Point pointer(0, 0), pos(100, 100);
  drag.start(pointer, pos);
  pointer.x = 50;
  pos.x = 50;
  EXPECT_EQ(drag.update({1, 0})->x, 101);
}

TEST(TouchDrag, CoastsUntilSlowerThanOnePixelASecond) {
  // Time starts at 0, so that steps of 0.1 s stay exact.
  kit::System::setTimeSource([] { return 0; });
  FixedFrames frames(0.1);
  // (vel, hasVel)
  for (const auto& [vel, has] : std::vector<std::pair<Point, bool>>{
           {{0.6, 0.7}, false}, {{1, 0}, true}, {{0, -1}, true}, {{0.8, 0.6}, true}, {{0, 0}, false}}) {
    TouchDrag d;
    d.vel = vel;
    EXPECT_EQ(d.get_hasVel(), has) << vel.x << ", " << vel.y;
  }
  TouchDrag drag(1.0);  // no slowing: the moves are easy to follow
  drag.start({0, 0}, {0, 0});
  drag.stop();
  Point pos(0, 0);
  drag.vel = {25, -25};
  // The first frame after the press counts 0 s.
  EXPECT_EQ(&drag.applyDecay(pos), &pos);
  EXPECT_EQ(pos.x, 0);
  // 2.5 rounds up to 3, -2.5 up to -2.
  drag.applyDecay(pos);
  EXPECT_EQ(pos.x, 3);
  EXPECT_EQ(pos.y, -2);
  // While held the position stays.
  drag.touching = true;
  drag.applyDecay(pos);
  EXPECT_EQ(pos.x, 3);
  drag.touching = false;
  // Too slow: the velocity is cleared and the clock not advanced.
  drag.vel = {0.6, 0.7};
  const int32_t framesBefore = drag.clock.frameCount;
  drag.applyDecay(pos);
  EXPECT_EQ(pos.x, 3);
  EXPECT_EQ(drag.vel.x, 0);
  EXPECT_EQ(drag.vel.y, 0);
  EXPECT_EQ(drag.clock.frameCount, framesBefore);
  // With the usual decay the velocity is slowed first, then applied.
  TouchDrag slowing;
  slowing.clock.update();
  slowing.vel = {100, 0};
  Point q(0, 0);
  slowing.applyDecay(q);
  EXPECT_NEAR(slowing.vel.x, 100 * std::pow(0.75, 6), 1e-9);
  EXPECT_EQ(q.x, std::floor(100 * std::pow(0.75, 6) * 0.1 + 0.5));
  slowing.clearVel();
  EXPECT_FALSE(slowing.get_hasVel());
  kit::System::setTimeSource(nullptr);
}
