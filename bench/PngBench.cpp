// PNG reading and writing of the game's own pictures: the quick way
// (kit/PngCodec.h), which every picture the game ships takes, against the
// general decoder and writer on the same pictures. The general decoder is
// reached the way the game reaches it, through BitmapData::fromBytes, by a
// suggested palette (a PLTE chunk) that the quick way leaves to it; the
// general writer is the stb writer with zlib's deflate, which the game
// used before.
// Run: build/bench/bench --benchmark_filter=Png
// (argument 0: every picture of the asset pack; 1: the font sheets alone)
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kit/BitmapData.h"
#include "media/Art.h"
#include "support/PngPalette.h"

namespace {

unsigned char* deflateForPng(const unsigned char* data, int length, int* outLength, int) {
  uLongf size = compressBound(static_cast<uLong>(length));
  auto* out = static_cast<unsigned char*>(std::malloc(size));
  if (out == nullptr) return nullptr;
  if (compress2(out, &size, data, static_cast<uLong>(length), Z_DEFAULT_COMPRESSION) != Z_OK) {
    std::free(out);
    return nullptr;
  }
  *outLength = static_cast<int>(size);
  return out;
}

}  // namespace

#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBIW_ZLIB_COMPRESS deflateForPng
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wunused-function"
#elif defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_image_write.h>
#if defined(__clang__)
#pragma clang diagnostic pop
#elif defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace {

struct Picture {
  std::string name;
  std::vector<uint8_t> file;
  // The same file with a suggested palette after its header: only the
  // general decoder reads it.
  std::vector<uint8_t> generalFile;
  // Decoded for the writers' benchmarks only, so that the readers' count
  // of instructions (callgrind) holds their own decoding alone.
  mutable std::shared_ptr<kit::BitmapData> pixels;
  const kit::BitmapData& decoded() const {
    if (!pixels) pixels = kit::BitmapData::fromBytes(file, name);
    return *pixels;
  }
};

std::vector<Picture> load(bool fontsOnly) {
  Art::load(CHECKPOINT_GAME_DIR "/assets/");
  std::vector<Picture> out;
  for (const auto& [name, item] : Art::getItems()) {
    if (!name.ends_with(".png") || (fontsOnly && !name.starts_with("assets/fonts/"))) continue;
    out.push_back({name, *item.imageOrZipBytes, withSuggestedPalette(*item.imageOrZipBytes), nullptr});
  }
  Art::reset();
  return out;
}

// The pictures of the game's asset pack (fontsOnly: its font sheets),
// read once.
const std::vector<Picture>& pictures(bool fontsOnly) {
  if (fontsOnly) {
    static const std::vector<Picture> fonts = load(true);
    return fonts;
  }
  static const std::vector<Picture> all = load(false);
  return all;
}

void countPixels(benchmark::State& state, const std::vector<Picture>& set) {
  int64_t pixels = 0;
  for (const Picture& p : set) {
    const kit::PictureSize size = kit::BitmapData::pngSize(p.file);
    pixels += int64_t{size.width} * size.height;
  }
  state.counters["pictures"] = static_cast<double>(set.size());
  state.counters["pixels"] = static_cast<double>(pixels);
  state.SetItemsProcessed(state.iterations() * pixels);
}

void BM_PngDecodeQuick(benchmark::State& state) {
  const std::vector<Picture>& set = pictures(state.range(0) == 1);
  for (auto _ : state)
    for (const Picture& p : set) benchmark::DoNotOptimize(kit::BitmapData::fromBytes(p.file));
  countPixels(state, set);
}
BENCHMARK(BM_PngDecodeQuick)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PngDecodeGeneral(benchmark::State& state) {
  const std::vector<Picture>& set = pictures(state.range(0) == 1);
  for (auto _ : state)
    for (const Picture& p : set) benchmark::DoNotOptimize(kit::BitmapData::fromBytes(p.generalFile));
  countPixels(state, set);
}
BENCHMARK(BM_PngDecodeGeneral)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PngEncodeQuick(benchmark::State& state) {
  const std::vector<Picture>& set = pictures(state.range(0) == 1);
  for (const Picture& p : set) (void)p.decoded();
  size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    for (const Picture& p : set) bytes += p.decoded().encodePng().size();
  }
  countPixels(state, set);
  state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PngEncodeQuick)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PngEncodeGeneral(benchmark::State& state) {
  const std::vector<Picture>& set = pictures(state.range(0) == 1);
  for (const Picture& p : set) (void)p.decoded();
  size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    for (const Picture& p : set) {
      // The writer takes the file's byte order, as the game handed it.
      const kit::BitmapData& bd = p.decoded();
      const size_t n = static_cast<size_t>(bd.get_width()) * static_cast<size_t>(bd.get_height());
      std::vector<uint8_t> rgba(n * 4);
      for (size_t i = 0; i < n; ++i) {
        const uint32_t px = bd.pixels()[i];
        rgba[i * 4] = static_cast<uint8_t>(px >> 16);
        rgba[i * 4 + 1] = static_cast<uint8_t>(px >> 8);
        rgba[i * 4 + 2] = static_cast<uint8_t>(px);
        rgba[i * 4 + 3] = static_cast<uint8_t>(px >> 24);
      }
      std::vector<uint8_t> out;
      const auto sink = [](void* ctx, void* data, int size) {
        auto* v = static_cast<std::vector<uint8_t>*>(ctx);
        const auto* b = static_cast<const uint8_t*>(data);
        v->insert(v->end(), b, b + size);
      };
      stbi_write_png_to_func(sink, &out, bd.get_width(), bd.get_height(), 4, rgba.data(), bd.get_width() * 4);
      bytes += out.size();
    }
  }
  countPixels(state, set);
  state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PngEncodeGeneral)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
