// The longest frame of each screen change of the story: the game object on
// the headless app (saves in a folder of its own) starts at a morning's
// paper of a test scenario, then goes news -> day -> night -> news the way
// the story goes (Game::fadeToScreen); every frame (the game's step and the
// drawing of its canvas) is timed, and each change's longest frame is a
// counter in milliseconds (the first and the median over the iterations),
// by the wall clock and by the processor time of the thread ("cpu": what
// the frame itself cost, less swayed by other programs on a busy machine).
// Goal: no frame longer than 17 ms. Run:
// build/bench/bench --benchmark_filter=ScreenChange
//
// The first change of each kind is what a player meets: nothing decoded or
// loaded ahead yet, and a fresh heap. BM_ScreenChangeFirst measures it when
// it is the only benchmark of its process (the game's pictures, sounds and
// fonts stay loaded for the process's life); bench/screen-change-first runs
// it in fresh processes and gives the medians. With
// CHECKPOINT_BENCH_GAME_HEAP=1 the heap is set up as the game's (see
// bench/sdl/GameHeap.cpp); bench/screen-change-first does so.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kit/BitmapData.h"
#include "kit/headless/HeadlessApp.h"
#include "media/SoundLibrary.h"
#include "shell/Boot.h"
#include "shell/Game.h"
#include "shell/Options.h"
#include "shell/screen/ScreenManager.h"

namespace {

void BM_ScreenChangeLongestFrame(benchmark::State& state) {
  std::string folder = std::filesystem::temp_directory_path().string() + "/checkpoint-bench-XXXXXX";
  if (!mkdtemp(folder.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  kit::HeadlessApp* app = nullptr;
  Game::Setup setup;
  setup.options = Options::parse({"win", "scenario", "Morning 6: the wanted man"});
  setup.boot = [folder](const Options& options) {
    SoundLibrary::setRootFolder(CHECKPOINT_GAME_DIR "/");
    return Boot::setUpFolders(CHECKPOINT_GAME_DIR "/", folder + "/", options);
  };
  setup.makeApp = [&app](const kit::App::Config& config) {
    auto made = std::make_unique<kit::HeadlessApp>(config);
    app = made.get();
    return std::unique_ptr<kit::App>(std::move(made));
  };
  std::shared_ptr<Game> game = Game::start(setup);
  auto canvas = kit::BitmapData::create(570, 320, false, 0xFF000000u);
  using Clock = std::chrono::steady_clock;
  const auto processorMs = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
  };
  struct Longest {
    double wall = 0;
    double processor = 0;
  };
  // Frames until the screen is in and faded in, the longest one timed.
  const auto change = [&](const std::string& to) {
    Longest longest;
    for (int frame = 0; frame < 240; ++frame) {
      const auto start = Clock::now();
      const double startProcessor = processorMs();
      // The change is asked for within a frame, as a click or a state asks.
      if (frame == 0) game->fadeToScreen(to);
      game->step();
      app->drawCanvas(*canvas);
      longest.wall =
          std::max(longest.wall, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      longest.processor = std::max(longest.processor, processorMs() - startProcessor);
      if (frame > 30 && game->screens().screenName() == to && game->screens().fadedIn()) break;
    }
    return longest;
  };
  // Settle on the first paper.
  for (int frame = 0; frame < 120; ++frame) game->step();
  std::map<std::string, std::vector<double>> longest;
  for (auto _ : state) {
    for (const auto& [name, to] : {std::pair<const char*, const char*>{"news->day", "day"},
                                   {"day->night", "night"},
                                   {"night->news", "news"}}) {
      const Longest frame = change(to);
      longest[std::string(name) + " "].push_back(frame.wall);
      longest[std::string(name) + " cpu "].push_back(frame.processor);
    }
  }
  // The first change of each kind builds its screen for the first time in
  // the run (nothing decoded ahead yet); the median, the later ones.
  for (auto& [name, values] : longest) {
    state.counters[name + "first ms"] = values.front();
    std::sort(values.begin(), values.end());
    state.counters[name + "ms"] = values[values.size() / 2];
  }
  game->dispose();
  game.reset();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ScreenChangeLongestFrame)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ScreenChangeLongestFrame)
    ->Name("BM_ScreenChangeFirst")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
