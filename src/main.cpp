// The entry of checkpoint: starts the game object, which opens the window
// and runs the game until it quits.
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "kit/System.h"
#include "kit/sdl/SdlApp.h"
#include "kit/sdl/SdlMemory.h"
#include "shell/Game.h"

int main(int argc, char** argv) {
  // Before anything is read: what start-up reads lands in 2 MB pages.
  kit::useLargePagesForHeap();
  Game::Setup setup;
  for (int i = 1; i < argc; ++i) setup.args.emplace_back(argv[i]);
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
    kit::System::showMessageBox("Error", e.what());
    return -1;
  }
  const int32_t code = game->run();
  game->dispose();
  return code;
}
