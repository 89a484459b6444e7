// The renderer on a busy frame: a full-size background, 150 pictures of
// 20 to 120 pixels with alpha (30 turned or mirrored, 10 under scroll
// rectangles), a tile map of 60 tiles and 20 vector fills, drawn into the
// 570 x 320 canvas.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "kit/BitmapData.h"
#include "kit/Sprite.h"
#include "support/BusyScene.h"

namespace {

using namespace kit;

void BM_RenderBusyScene(benchmark::State& state) {
  // Made once for all repetitions, and drawn once before timing, as a game
  // draws the same pictures frame after frame.
  static const auto scene = busy::scene();
  static BitmapData canvas(570, 320, false, 0);
  static const bool warm = (canvas.draw(*scene), true);
  benchmark::DoNotOptimize(warm);
  for (auto _ : state) {
    canvas.draw(*scene);
    benchmark::DoNotOptimize(canvas.pixels());
  }
}
// One frame per repetition, so that the median is the median frame time
// even on a busy machine; the minimum shows the cost on a quiet one.
BENCHMARK(BM_RenderBusyScene)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1)
    ->Repetitions(1000)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min",
                        [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });

}  // namespace
