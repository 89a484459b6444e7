// Presenting through the SDL window in software at 1140 x 640: the frame
// drawn into the window's pixels and sent to the display, every canvas
// pixel changing every frame. Runs on SDL's dummy video driver unless a
// display is there (DISPLAY, for example under Xvfb) or SDL_VIDEODRIVER
// names another; with a display it includes the X server taking the
// pixels.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "../Noise.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Sprite.h"
#include "kit/sdl/SdlApp.h"

namespace {

using bench::noise;

void BM_SdlSoftwarePresent1140x640(benchmark::State& state) {
  if (std::getenv("SDL_VIDEODRIVER") == nullptr && std::getenv("DISPLAY") == nullptr)
    setenv("SDL_VIDEODRIVER", "dummy", 1);
  kit::App::Config config;
  config.softwareRendering = true;
  config.audio = false;
  config.fullScreen = false;
  std::unique_ptr<kit::SdlApp> app;
  try {
    app = kit::SdlApp::create(config);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  auto game = std::make_shared<kit::Sprite>();
  auto picture = std::make_shared<kit::Bitmap>(noise(1));
  game->addChild(picture);
  app->stage().addChild(game);
  app->setGameObject(game);
  const std::shared_ptr<kit::BitmapData> frames[2] = {noise(1), noise(2)};
  app->step();
  int i = 0;
  for (auto _ : state) {
    picture->set_bitmapData(frames[++i % 2]);
    app->present();
  }
  state.SetLabel(app->rendererInfo().driver + " " + std::to_string(app->drawableWidth()) + "x" +
                 std::to_string(app->drawableHeight()));
}
BENCHMARK(BM_SdlSoftwarePresent1140x640)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
