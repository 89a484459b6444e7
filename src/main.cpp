// The entry of checkpoint: opens the window and runs what it shows. Until
// the game object exists, that is the test card.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "kit/Sprite.h"
#include "kit/System.h"
#include "kit/sdl/SdlApp.h"
#include "shell/CommandLine.h"
#include "shell/TestCard.h"

int main(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  CommandLine::parse(args);
  kit::App::Config config;
  config.softwareRendering = CommandLine::forceSoftwareRendering;
  // Errors that escape are shown in SDL's box, also when no window is open.
  kit::SdlApp::installMessageBoxHook();
  try {
    const auto app = kit::SdlApp::create(config);
    TestCard card(app->stage(), [&app] { app->quit(0); });
    app->setGameObject(card.gameObject());
    return app->run();
  } catch (const kit::SdlApp::NoDisplay& e) {
    std::fprintf(stderr, "checkpoint: no display available (%s)\n", e.what());
    return 1;
  } catch (const std::exception& e) {
    kit::System::showMessageBox("Error", e.what());
    return -1;
  }
}
