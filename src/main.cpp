// The entry of checkpoint: starts the game object, which opens the window
// and runs the game until it quits.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "core/StringUtil.h"
#include "devtools/DevTools.h"
#include "devtools/SoakHeadless.h"
#include "devtools/Soaker.h"
#include "kit/System.h"
#include "kit/headless/HeadlessApp.h"
#include "kit/sdl/SdlApp.h"
#include "kit/sdl/SdlMemory.h"
#include "shell/Game.h"

namespace {

// "soak <id> headless": the soak run without a window, on the frames'
// time, to its ending; the code is 0 for an ending, 1 otherwise.
int runHeadlessSoak(Game::Setup setup) {
  kit::HeadlessApp* headless = nullptr;
  setup.makeApp = [&headless](const kit::App::Config& config) -> std::unique_ptr<kit::App> {
    auto app = std::make_unique<kit::HeadlessApp>(config);
    headless = app.get();
    return app;
  };
  kit::System::setMessageBoxHook([](const std::string& title, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
  });
  std::shared_ptr<Game> game;
  try {
    game = Game::start(setup);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "checkpoint: %s\n", StringUtil::escapeForMessage(e.what()).c_str());
    return 1;
  }
  SoakHeadless::Options options;
  // For bench/soak-memory: the memory in use day by day, to a file.
  if (const char* path = std::getenv("CHECKPOINT_MEMORY_LOG")) options.memoryLog = path;
  const SoakHeadless::Result result = SoakHeadless::run(*game, *headless, options);
  std::printf("soak: %s after %lld frames%s%s\n", SoakHeadless::toString(result.outcome),
              static_cast<long long>(result.frames), result.detail.empty() ? "" : ": ",
              result.detail.c_str());
  if (Soaker::instance) {
    for (const SoakDay& day : Soaker::instance->days) std::printf("%s\n", day.line().c_str());
    std::printf("log: %s\n", Soaker::logPath().c_str());
  }
  Soaker::reset();
  game->dispose();
  return result.outcome == SoakHeadless::Outcome::ENDING ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Before anything is read: what start-up reads lands in 2 MB pages.
  kit::useLargePagesForHeap();
  DevTools::install();
  // The command line, read once; the game hands it on.
  Game::Setup setup;
  setup.options = Options::parse(std::vector<std::string>(argv + 1, argv + argc));
  Soaker::fromDay = setup.options.soakFromDay;
  if (setup.options.soak && setup.options.headless) return runHeadlessSoak(setup);
  setup.makeApp = [](const kit::App::Config& config) -> std::unique_ptr<kit::App> {
    return kit::SdlApp::create(config);
  };
  // Errors that escape are shown in SDL's box, also when no window is open.
  kit::SdlApp::installMessageBoxHook();
  std::shared_ptr<Game> game;
  try {
    game = Game::start(setup);
  } catch (const kit::SdlApp::NoDisplay& e) {
    std::fprintf(stderr, "checkpoint: no display available (%s)\n", e.what());
    return 1;
  } catch (const std::exception& e) {
    kit::System::showMessageBox("Error", StringUtil::escapeForMessage(e.what()));
    return -1;
  }
  const int32_t code = game->run();
  // A soak run ends with the game.
  Soaker::reset();
  game->dispose();
  return code;
}
