// The software half of presenting a frame: the test card's canvas (what the
// window backend uploads to its one texture every frame) and the whole
// window drawn in software (what headless runs save as PNG).
#include <benchmark/benchmark.h>

#include "kit/BitmapData.h"
#include "kit/Sprite.h"
#include "kit/headless/HeadlessApp.h"
#include "shell/screen/testcard/TestCard.h"

namespace {

void BM_TestCardFrameAndCanvas(benchmark::State& state) {
  kit::HeadlessApp app;
  TestCard card(app.stage(), [] {});
  app.setGameObject(card.gameObject());
  auto canvas = kit::BitmapData::create(570, 320, false, 0xFF000000u);
  app.move(600, 300);
  for (auto _ : state) {
    app.step();
    app.drawCanvas(*canvas);
    benchmark::DoNotOptimize(canvas->pixels());
  }
}
BENCHMARK(BM_TestCardFrameAndCanvas)->Unit(benchmark::kMicrosecond);

void BM_TestCardWholeWindow1280x800(benchmark::State& state) {
  kit::App::Config config;
  config.windowWidth = 1280;
  config.windowHeight = 800;
  kit::HeadlessApp app(config);
  TestCard card(app.stage(), [] {});
  app.setGameObject(card.gameObject());
  app.move(600, 300);
  for (auto _ : state) {
    const auto window = app.renderWindow();
    benchmark::DoNotOptimize(window->pixels());
  }
}
BENCHMARK(BM_TestCardWholeWindow1280x800)->Unit(benchmark::kMicrosecond);

}  // namespace
