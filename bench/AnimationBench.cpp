/*
 * Times one frame of animation stepping. The setup gives state machines and tweens work too long
 * to finish, then the timed loop advances one clock and passes its step to both static steppers.
 * The tweens write into a local sum, so they are stopped before it goes out of scope.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/Interp.h"
#include "core/Stater.h"
#include "core/Tweener.h"
#include "kit/Sprite.h"

// One frame of a busy screen: 100 state machines in the middle of their
// transitions, each blending position, alpha and visibility of a sprite
// (one along a bounce curve), and 50 running tweens.
static void BM_AnimationFrame(benchmark::State& state) {
  Stater::reset();
  Tweener::stopAll();
  std::vector<std::shared_ptr<kit::Sprite>> sprites;
  std::vector<std::unique_ptr<Stater>> machines;
  for (int i = 0; i < 100; ++i) {
    auto sprite = std::make_shared<kit::Sprite>();
    auto m = std::make_unique<Stater>();
    m->addState("off").addTarget(sprite, {{"x", 0.0}, {"y", 0.0}, {"alpha", 0.0}, {"visible", false}});
    // The huge duration keeps the transitions unfinished while timed: at 1/60 a frame, a million
    // frames add up to only about 16,667 of 1e9.
    m->addState("on").setInterpDuration(1e9).addTarget(sprite, {{"x", Interp::BOUNCEBACK(100.0, 0.5, 2)},
                                                                {"y", 50.0},
                                                                {"alpha", 1.0},
                                                                {"visible", Interp::STEP(true, 0.01)}});
    m->go("off", true);
    m->go("on");
    sprites.push_back(sprite);
    machines.push_back(std::move(m));
  }
  double sink = 0;
  for (int i = 0; i < 50; ++i) {
    // All 50 keys share one address, so the index string is what tells them apart.
    Tweener::tween(
        HandlerKey(&sink, std::to_string(i)), [&sink](double t) { sink += t; }, 1e9);
  }
  Clock clock;
  clock.update();
  for (auto _ : state) {
    clock.update(1.0 / 60);
    Tweener::stepAll(clock);
    Stater::stepAll(clock.get_dt());
  }
  benchmark::DoNotOptimize(sink);
  Tweener::stopAll();
  machines.clear();
  Stater::reset();
}
BENCHMARK(BM_AnimationFrame);
