// The entry of checkpoint: opens the window and runs what it shows. Until
// the game object exists, that is the test card.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "data/DataLookup.h"
#include "kit/Sprite.h"
#include "kit/System.h"
#include "kit/sdl/SdlApp.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "media/Speaker.h"
#include "media/loc/Importer.h"
#include "shell/Boot.h"
#include "shell/CommandLine.h"
#include "shell/TestCard.h"
#include "shell/TestCardMedia.h"

int main(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  // Errors that escape are shown in SDL's box, also when no window is open.
  kit::SdlApp::installMessageBoxHook();
  try {
    // Folders and switches, then the asset pack, the texts and the sounds,
    // in the order the game object will load them.
    Boot::boot(args);
    Art::load(Boot::assetsDir);
    loc::Importer::init();
    Lang::load();
    // Scripts read from here on are checked against the documents and
    // facts the data defines.
    data::DataLookup::install();
    Speaker::init();

    kit::App::Config config;
    config.softwareRendering = Boot::softwareRendering;
    const auto app = kit::SdlApp::create(config);
    TestCard card(app->stage(), [&app] { app->quit(0); });
    TestCardMedia media(app->stage(), *card.gameObject());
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
