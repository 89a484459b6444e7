// The entry of checkpoint: opens the window and runs what it shows. Until
// the game object exists, that is the test card.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "kit/Sprite.h"
#include "kit/System.h"
#include "kit/sdl/SdlApp.h"
#include "shell/TestCard.h"

int main(int argc, char** argv) {
  kit::App::Config config;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "softren") == 0) config.softwareRendering = true;
  }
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
