// The audio thread's work: mixing every channel into one buffer of the
// SDL device (1024 frames, about 23 ms); decoding a song whole, as it was
// once done at its first play; and what starting a song costs now that it
// is streamed: reading its header and decoding the first half second.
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

void BM_StartThemeSong(benchmark::State& state) {
  std::ifstream in(CHECKPOINT_GAME_DIR "/assets/music/Theme.ogg", std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) {
    state.SkipWithError("Theme.ogg has not been built");
    return;
  }
  auto mixer = kit::Mixer::create();
  for (auto _ : state) {
    const auto song = kit::Sound::streamFromBytes(bytes);
    const auto channel = song->play(*mixer);
    benchmark::DoNotOptimize(channel);
    channel->stop();
  }
}
BENCHMARK(BM_StartThemeSong)->Unit(benchmark::kMicrosecond);

// Keeping a streamed song's buffer full: one frame's worth (1/60 s) of
// decoding, as every frame's pump does.
void BM_FeedThemeSongOneFrame(benchmark::State& state) {
  std::ifstream in(CHECKPOINT_GAME_DIR "/assets/music/Theme.ogg", std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) {
    state.SkipWithError("Theme.ogg has not been built");
    return;
  }
  auto mixer = kit::Mixer::create();
  const auto song = kit::Sound::streamFromBytes(bytes);
  auto channel = song->play(*mixer, 0, 999999);
  std::vector<float> out(735 * 2);
  for (auto _ : state) {
    mixer->mix(out.data(), 735);
    mixer->feedStreams();
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_FeedThemeSongOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
