// The longest frame of each screen change of the story: the game object on
// the headless app (saves in a folder of its own) goes from screen to screen
// the way the story goes (Game::fadeToScreen); every frame (the game's step
// and the drawing of its canvas) is timed, and each change's longest frame
// is a counter in milliseconds (the first and the median over the
// iterations), by the wall clock and by the processor time of the thread
// ("cpu": what the frame itself cost, less swayed by other programs on a
// busy machine). Two ways through the story: from a morning's paper of a
// test scenario, news -> day -> night -> news (BM_ScreenChange...); from
// the title page, with the saves of a player some weeks into the story,
// title -> load -> intro, a new game (BM_ScreenChangeFromTitle...). Goal: no
// frame longer than 17 ms. Run:
// build/bench/bench --benchmark_filter=ScreenChange
//
// The first change of each kind is what a player meets: nothing decoded or
// loaded ahead yet, and a fresh heap. BM_ScreenChangeFirst and
// BM_ScreenChangeFromTitleFirst measure it when each is the only benchmark
// of its process (the game's pictures, sounds and fonts stay loaded for the
// process's life); bench/screen-change-first runs them in fresh processes
// and gives the medians. With CHECKPOINT_BENCH_GAME_HEAP=1 the heap is set
// up as the game's (see bench/sdl/GameHeap.cpp); bench/screen-change-first
// does so.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "facts/FactSet.h"
#include "kit/BitmapData.h"
#include "kit/headless/HeadlessApp.h"
#include "media/SoundLibrary.h"
#include "persistence/SaveHeader.h"
#include "persistence/SaveManager.h"
#include "shell/Boot.h"
#include "shell/Game.h"
#include "shell/Options.h"
#include "shell/screen/ScreenManager.h"

namespace {

using Change = std::pair<const char*, const char*>;  // the counters' name (none: not timed), the screen

// A player's saves some weeks into the story: a line of days 2 to 20, and
// two lines that branch off it (days 8 to 12 again, and 15 to 17), each
// save with the facts of a family's night.
void makeSaves() {
  struct Line {
    int32_t from;
    int32_t to;
    int32_t branchDay;  // on the first line; 0: from a new game
  };
  std::map<int32_t, std::string> first;
  for (const Line line : {Line{2, 20, 0}, Line{8, 12, 7}, Line{15, 17, 14}}) {
    booth::FactSet facts;
    facts.setValueText("Save/ParentId", line.branchDay == 0 ? std::string(save::SaveHeader::kNewId)
                                                            : first.at(line.branchDay));
    for (int32_t day = line.from; day <= line.to; ++day) {
      facts.setValueInt("Game/Day", day);
      facts.setValueInt("Night/Savings", 10 * day);
      for (const char* who : {"Wife", "Son", "MotherInLaw", "Uncle", "Niece"}) {
        const std::string family = std::string("Night/Family/") + who;
        facts.setValueInt(family + "/Hunger", day % 3);
        facts.setValueInt(family + "/Cold", day % 2);
        facts.setValueInt(family + "/Sick", day % 4 == 0 ? 1 : 0);
        facts.setValueText(family + "/State", "alive");
      }
      for (int32_t d = 1; d <= day; ++d)
        facts.setValueInt("Game/Processed/Day" + std::to_string(d), 20 + d % 9);
      const std::string id = save::SaveManager::save(facts);
      if (line.branchDay == 0) first[day] = id;
    }
  }
}

// The game on the headless app, started with `words` on the command line,
// its saves in a temporary folder of its own (removed at the end).
class BenchGame {
 public:
  explicit BenchGame(const std::vector<std::string>& words) {
    folder_ = std::filesystem::temp_directory_path().string() + "/checkpoint-bench-XXXXXX";
    if (!mkdtemp(folder_.data())) {
      folder_.clear();
      return;
    }
    Game::Setup setup;
    setup.options = Options::parse(words);
    setup.boot = [folder = folder_](const Options& options) {
      SoundLibrary::setRootFolder(CHECKPOINT_GAME_DIR "/");
      return Boot::setUpFolders(CHECKPOINT_GAME_DIR "/", folder + "/", options);
    };
    setup.makeApp = [this](const kit::App::Config& config) {
      auto made = std::make_unique<kit::HeadlessApp>(config);
      app = made.get();
      return std::unique_ptr<kit::App>(std::move(made));
    };
    game = Game::start(setup);
  }
  ~BenchGame() {
    if (game) game->dispose();
    game.reset();
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }
  BenchGame(const BenchGame&) = delete;
  BenchGame& operator=(const BenchGame&) = delete;

  bool started() const { return game != nullptr; }
  // One frame: the game's step and the drawing of its canvas.
  void frame() {
    game->step();
    app->drawCanvas(*canvas);
  }

  kit::HeadlessApp* app = nullptr;
  std::shared_ptr<Game> game;
  std::shared_ptr<kit::BitmapData> canvas = kit::BitmapData::create(570, 320, false, 0xFF000000u);

 private:
  std::string folder_;
};

// The game started with `words` on the command line, stepped through
// `changes` once an iteration, each change's longest frame a counter.
void runChanges(benchmark::State& state, const std::vector<std::string>& words,
                const std::vector<Change>& changes, bool saves) {
  BenchGame bench(words);
  if (!bench.started()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::shared_ptr<Game>& game = bench.game;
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
      bench.frame();
      longest.wall =
          std::max(longest.wall, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      longest.processor = std::max(longest.processor, processorMs() - startProcessor);
      if (frame > 30 && game->screens().screenName() == to && game->screens().fadedIn()) break;
    }
    return longest;
  };
  // Settle on the first page.
  for (int frame = 0; frame < 120; ++frame) game->step();
  if (saves) makeSaves();
  std::map<std::string, std::vector<double>> longest;
  for (auto _ : state) {
    for (const auto& [name, to] : changes) {
      const Longest frame = change(to);
      if (name == nullptr) continue;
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
}

void BM_ScreenChangeLongestFrame(benchmark::State& state) {
  runChanges(state, {"win", "scenario", "Morning 6: the wanted man"},
             {{"news->day", "day"}, {"day->night", "night"}, {"night->news", "news"}}, false);
}
BENCHMARK(BM_ScreenChangeLongestFrame)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ScreenChangeLongestFrame)
    ->Name("BM_ScreenChangeFirst")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// From the title page, a new game: back to the title (not timed) for the
// next iteration.
void BM_ScreenChangeFromTitle(benchmark::State& state) {
  runChanges(state, {"win"}, {{"title->load", "load"}, {"load->intro", "intro"}, {nullptr, "title"}}, true);
}
BENCHMARK(BM_ScreenChangeFromTitle)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ScreenChangeFromTitle)
    ->Name("BM_ScreenChangeFromTitleFirst")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// One frame of a screen that is left alone once it is in (the game's step
// and the drawing of its canvas), with the player's saves of
// BM_ScreenChangeFromTitle: the title page (its picture bobbing to the
// song) and the load screen (its tree of 27 saves, nothing dragged). The
// benchmark's time is the frame's; pictures_per_frame tells how many
// pictures a frame makes (none: nothing on either changes what a picture
// shows).
void runIdle(benchmark::State& state, const char* screenName) {
  BenchGame bench({"win"});
  if (!bench.started()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  for (int frame = 0; frame < 120; ++frame) bench.game->step();
  makeSaves();
  // Through the load screen and back, so that the title is not the first
  // of the process (whose page rises to the song).
  for (const char* to : {"load", "title", screenName}) {
    bench.game->fadeToScreen(to);
    for (int frame = 0; frame < 600; ++frame) {
      bench.frame();
      if (frame > 30 && bench.game->screens().screenName() == to && bench.game->screens().fadedIn()) break;
    }
  }
  for (int frame = 0; frame < 60; ++frame) bench.frame();
  const uint64_t madeBefore = kit::BitmapData::madeCount();
  for (auto _ : state) {
    bench.frame();
    benchmark::DoNotOptimize(bench.canvas->pixels());
  }
  const uint64_t made = kit::BitmapData::madeCount() - madeBefore;
  state.counters["pictures_per_frame"] =
      static_cast<double>(made) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  if (bench.game->screens().screenName() != screenName) state.SkipWithError("not on the screen");
}

void BM_IdleFrameTitle(benchmark::State& state) { runIdle(state, "title"); }
BENCHMARK(BM_IdleFrameTitle)->Unit(benchmark::kMicrosecond);

void BM_IdleFrameLoad(benchmark::State& state) { runIdle(state, "load"); }
BENCHMARK(BM_IdleFrameLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
