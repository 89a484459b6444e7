// Judged visits per second: the day driver plays our day 7 (filer,
// detain, criminals) on the visit engine in fast mode, one visit in five
// with a planted wrong decision. Run: build/bench/bench --benchmark_filter=Visits
// With CHECKPOINT_BENCH_VISITS=<n> in the environment it plays exactly n
// visits (bench/visits-instructions counts the instructions of a visit so).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "core/Random.h"
#include "entrants/DayTables.h"
#include "facts/GameState.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "support/DayDriver.h"

namespace {

void BM_VisitsJudged(benchmark::State& state) {
  Art::load(CHECKPOINT_GAME_DIR "/assets/");
  Lang::load();
  GameState::create();
  Random::seed(28);
  auto day = DayTables::getDay(7);
  auto driver = std::make_unique<DayDriver>(day);
  int64_t visits = 0;
  for (auto _ : state) {
    // A fresh day now and then, so that the day's lists stay a day's size.
    if (visits % 200 == 199) {
      state.PauseTiming();
      day = DayTables::getDay(7);
      driver = std::make_unique<DayDriver>(day);
      state.ResumeTiming();
    }
    const auto v =
        driver->playVisit(visits % 5 == 4 ? DayDriver::Play::WRONG_DECISION : DayDriver::Play::CORRECT);
    benchmark::DoNotOptimize(v.citation);
    ++visits;
  }
  state.counters["visits/s"] = benchmark::Counter(static_cast<double>(visits), benchmark::Counter::kIsRate);
}
const auto* const visitsJudged = [] {
  auto* b = benchmark::RegisterBenchmark("BM_VisitsJudged", BM_VisitsJudged)->Unit(benchmark::kMicrosecond);
  if (const char* visits = std::getenv("CHECKPOINT_BENCH_VISITS")) b->Iterations(std::atoll(visits));
  return b;
}();

}  // namespace
