// Composing faces from the game's own face sheets: a day makes a few dozen
// (each entrant a face and a document face, each wanted criminal a
// document face), and the documents ask for photos.
// Run: build/bench/bench --benchmark_filter=Face
#include <benchmark/benchmark.h>

#include "core/Random.h"
#include "data/Faces.h"
#include "entrants/face/Cycler.h"
#include "entrants/face/Face.h"
#include "kit/BitmapData.h"
#include "media/Art.h"

namespace {

void loadPack() {
  Art::load(CHECKPOINT_GAME_DIR "/assets/");
  data::Faces::load();
}

// One entrant's face for the booth window: four parts cut, composed,
// measured and recoloured.
void BM_FaceCompose(benchmark::State& state) {
  loadPack();
  Random::seed(1);
  face::Cycler cycler;
  bool male = true;
  for (auto _ : state) {
    const face::Face face(cycler.getNextFaceSpec(male), false);
    benchmark::DoNotOptimize(face.heightInPixels);
    male = !male;
  }
}
BENCHMARK(BM_FaceCompose)->Unit(benchmark::kMillisecond);

// The same entrant's document face.
void BM_FaceComposeDocument(benchmark::State& state) {
  loadPack();
  Random::seed(1);
  face::Cycler cycler;
  bool male = true;
  for (auto _ : state) {
    const face::Face face(cycler.getNextFaceSpec(male), true);
    benchmark::DoNotOptimize(face.get_bitmapData()->get_width());
    male = !male;
  }
}
BENCHMARK(BM_FaceComposeDocument)->Unit(benchmark::kMillisecond);

// A photo for a document, cut from a composed document face, and the
// scanner's head photo.
void BM_FacePhotos(benchmark::State& state) {
  loadPack();
  Random::seed(1);
  const face::Face doc(face::Spec::fromString("M-3-17-5-12-2-9"), true);
  const face::Face face(face::Spec::fromString("M-3-17-5-12-2-9"), false);
  for (auto _ : state) {
    benchmark::DoNotOptimize(doc.getDocBitmapData(0.5, true, true, 0xFF223344, 0xFFCCBBAA)->get_width());
    benchmark::DoNotOptimize(face.getPhotoHeadBitmapData(true)->get_width());
  }
}
BENCHMARK(BM_FacePhotos)->Unit(benchmark::kMicrosecond);

}  // namespace
