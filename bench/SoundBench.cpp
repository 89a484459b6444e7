// The audio thread's work: mixing every channel into one buffer of the
// SDL device (1024 frames, about 23 ms); and decoding a song at its first
// play.
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "kit/Mixer.h"
#include "kit/Sound.h"
#include "kit/SoundChannel.h"

namespace {

void BM_MixBuffer(benchmark::State& state) {
  const auto channels = static_cast<int>(state.range(0));
  auto mixer = kit::Mixer::create();
  std::vector<float> samples(static_cast<size_t>(kit::Mixer::kSampleRate) * 2);
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<float>(std::sin(static_cast<double>(i) * 0.01));
  const auto sound = kit::Sound::fromSamples(samples);
  for (int i = 0; i < channels; ++i) sound->play(*mixer, 0, 999999, kit::SoundTransform(0.5, 0.1));
  std::vector<float> out(1024 * 2);
  for (auto _ : state) {
    mixer->mix(out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_MixBuffer)->Arg(1)->Arg(8)->Arg(32);

void BM_DecodeThemeSong(benchmark::State& state) {
  std::ifstream in(CHECKPOINT_GAME_DIR "/assets/music/Theme.ogg", std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) {
    state.SkipWithError("Theme.ogg has not been built");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(kit::Sound::fromOgg(bytes));
}
BENCHMARK(BM_DecodeThemeSong)->Unit(benchmark::kMillisecond);

}  // namespace
