// soak_check: a soak run of the whole story without a window, judged by
// the referee. Run from the build folder:
//
//   tests/soak_check <soak id> <seed> [stash] [expect <ending id>]
//
// plays a new game on the headless app with that soak id and seed ("stash":
// every snapshot is restored once on the way), prints one line per day and
// the ending, and exits 0 when an ending was reached (that ending, with
// "expect") with no error, no stuck screen and every day as the referee
// says: each decision and each passport kept or given back the referee's
// (or not, where the soak script means a citation: CITED_<day>), and as
// many citations as visits that were not. Its saves go to a temporary
// folder.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Random.h"
#include "devtools/DevTools.h"
#include "devtools/SoakHeadless.h"
#include "devtools/SoakJudge.h"
#include "devtools/Soaker.h"
#include "kit/System.h"
#include "kit/headless/HeadlessApp.h"
#include "media/SoundLibrary.h"
#include "shell/Boot.h"
#include "shell/Game.h"
#include "shell/Options.h"

int main(int argc, char** argv) {
  const auto usage = [] {
    std::fprintf(stderr, "usage: soak_check <soak id> <seed> [stash] [expect <ending id>]\n");
    return 2;
  };
  if (argc < 3) return usage();
  const std::string soakId = argv[1];
  char* seedEnd = nullptr;
  const uint64_t seed = std::strtoull(argv[2], &seedEnd, 10);
  if (seedEnd == argv[2] || *seedEnd != '\0') {
    std::fprintf(stderr, "soak_check: the seed \"%s\" is not a whole number\n", argv[2]);
    return usage();
  }
  bool stash = false;
  std::string expectedEnding;
  for (int i = 3; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "stash") {
      stash = true;
    } else if (word == "expect" && i + 1 < argc) {
      expectedEnding = argv[++i];
    } else {
      std::fprintf(stderr, "soak_check: unknown word \"%s\"\n", word.c_str());
      return usage();
    }
  }

  char pattern[] = "/tmp/checkpoint-soak-XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    std::fprintf(stderr, "soak_check: no temporary folder\n");
    return 2;
  }
  const std::string saves = std::string(pattern) + "/saves/";
  std::vector<std::string> errors;
  kit::System::setMessageBoxHook([&errors](const std::string& title, const std::string& message) {
    errors.push_back(title + ": " + message);
  });

  Game::Setup setup;
  setup.options = Options::parse({"soak", soakId, "headless", "seed", std::to_string(seed)});
  setup.boot = [&saves](const Options& options) {
    SoundLibrary::setRootFolder(CHECKPOINT_GAME_DIR "/");
    return Boot::setUpFolders(CHECKPOINT_GAME_DIR "/", saves, options);
  };
  kit::HeadlessApp* app = nullptr;
  setup.makeApp = [&app](const kit::App::Config& config) {
    auto made = std::make_unique<kit::HeadlessApp>(config);
    app = made.get();
    return std::unique_ptr<kit::App>(std::move(made));
  };

  int failures = 0;
  std::shared_ptr<Game> game;
  try {
    DevTools::install();
    game = Game::start(setup);
  } catch (const std::exception& e) {
    std::printf("soak %s, seed %llu: the game did not start: %s\n", soakId.c_str(),
                static_cast<unsigned long long>(seed), e.what());
    return 1;
  }
  const std::shared_ptr<Soaker> run = Soaker::instance;
  if (!run) {
    std::printf("soak %s: no soak run started\n", soakId.c_str());
    return 1;
  }
  Soaker::testStash = stash;
  run->judge = soakjudge::judge;
  run->whenDayDone = [&failures](const SoakDay& day) {
    std::printf("  %s\n", day.line().c_str());
    for (const std::string& problem : soakjudge::problems(day)) {
      std::printf("    DISAGREES: %s\n", problem.c_str());
      ++failures;
    }
    std::fflush(stdout);
  };
  std::printf("soak %s, seed %llu%s\n", soakId.c_str(), static_cast<unsigned long long>(seed),
              stash ? ", every snapshot restored once" : "");
  std::fflush(stdout);

  SoakHeadless::Options options;
  const SoakHeadless::Result result = SoakHeadless::run(*game, *app, options);
  std::printf("  %s after %lld frames (%.0f s of play)%s%s\n", SoakHeadless::toString(result.outcome),
              static_cast<long long>(result.frames), static_cast<double>(result.frames) / 60.0,
              result.detail.empty() ? "" : ": ", result.detail.c_str());
  for (const std::string& error : errors) {
    std::printf("    ERROR: %s\n", error.c_str());
    ++failures;
  }
  if (result.outcome != SoakHeadless::Outcome::ENDING) ++failures;
  if (result.outcome == SoakHeadless::Outcome::ENDING && !expectedEnding.empty() &&
      run->endId.value_or("") != expectedEnding) {
    std::printf("    EXPECTED the ending %s, not %s\n", expectedEnding.c_str(),
                run->endId.value_or("none").c_str());
    ++failures;
  }
  Soaker::reset();
  game->dispose();
  game.reset();
  // SOAK_KEEP_LOG=1 leaves the run's folder (and its Soak.log, every
  // entrant's steps) behind for a look at a failed run.
  const char* keep = std::getenv("SOAK_KEEP_LOG");
  if (keep != nullptr && std::string(keep) == "1") {
    std::printf("  the run's log: %s/saves/soak/Soak.log\n", pattern);
  } else {
    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
  }
  return failures == 0 ? 0 : 1;
}

// The referee is compiled into this program (the unit tests' batches take
// its source file for themselves).
#include "support/Referee.cpp"  // NOLINT(bugprone-suspicious-include)
