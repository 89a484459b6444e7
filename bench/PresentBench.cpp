// Presenting in software at 1140 x 640 (the canvas at twice its size), the
// work done on the main thread: drawing the canvas, finding what changed,
// scaling it into the window's pixels, the pointer over it. Worst case:
// every canvas pixel changes every frame; the test card: a turning picture.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Noise.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/SoftwarePresenter.h"
#include "kit/Sprite.h"
#include "kit/headless/HeadlessApp.h"
#include "shell/screen/testcard/TestCard.h"

namespace {

using bench::noise;

void BM_SoftwarePresentEveryPixelChanges(benchmark::State& state) {
  kit::HeadlessApp app;
  auto game = std::make_shared<kit::Sprite>();
  auto picture = std::make_shared<kit::Bitmap>(noise(1));
  game->addChild(picture);
  app.stage().addChild(game);
  app.setGameObject(game);
  const std::shared_ptr<kit::BitmapData> frames[2] = {noise(1), noise(2)};
  std::vector<uint32_t> window(1140 * 640);
  kit::SoftwarePresenter presenter;
  const kit::SoftwarePresenter::Target target{window.data(), 1140, 640, 1140};
  presenter.present(app, target);
  int i = 0;
  for (auto _ : state) {
    picture->set_bitmapData(frames[++i % 2]);
    benchmark::DoNotOptimize(presenter.present(app, target).size());
  }
}
BENCHMARK(BM_SoftwarePresentEveryPixelChanges)->Unit(benchmark::kMicrosecond);

void BM_SoftwarePresentTestCard(benchmark::State& state) {
  kit::HeadlessApp app;
  TestCard card(app.stage(), [] {});
  app.setGameObject(card.gameObject());
  app.move(600, 300);
  std::vector<uint32_t> window(1140 * 640);
  kit::SoftwarePresenter presenter;
  const kit::SoftwarePresenter::Target target{window.data(), 1140, 640, 1140};
  presenter.present(app, target);
  for (auto _ : state) {
    app.step();
    benchmark::DoNotOptimize(presenter.present(app, target).size());
  }
}
BENCHMARK(BM_SoftwarePresentTestCard)->Unit(benchmark::kMicrosecond);

}  // namespace
