// Start-up cost of the asset pack: reading, deciphering and splitting it.
// Run: build/bench/bench --benchmark_filter=Art
#include "media/Art.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "kit/Files.h"
#include "media/TEA.h"

namespace {

// A 10 MB pack of 160 items of 64 KiB (pictures, zips and texts alike),
// written once to a temporary folder.
class TenMegabytePack {
 public:
  TenMegabytePack() {
    char pattern[] = "/tmp/checkpoint-bench-XXXXXX";
    // mkdtemp fills in the X's in place, so the pattern has to be a writable array and not a
    // pointer to a literal.
    if (mkdtemp(pattern)) folder_ = pattern;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> items;
    const char* const suffixes[] = {".png", ".zip", ".txt", ".xml"};
    for (int i = 0; i < 160; ++i) {
      std::vector<uint8_t> bytes(64 * 1024);
      // 31 is odd, so every 256 bytes in a row hold each byte value once; the item's number shifts
      // the start, so no two of the 160 items are alike: item 1 begins 1, 32, 63.
      for (size_t j = 0; j < bytes.size(); ++j)
        bytes[j] = static_cast<uint8_t>(j * 31 + static_cast<size_t>(i));
      // The suffixes take turns, 40 items of each: item 5 ends in .zip, as 5 % 4 is 1.
      items.emplace_back("assets/bench/item" + std::to_string(i) + suffixes[i % 4], std::move(bytes));
    }
    file_ = Art::pack(items);
    kit::Files::writeBytes(folder_ + "/Art.dat", file_);
  }
  ~TenMegabytePack() {
    // The file goes first, because rmdir only removes an empty folder.
    unlink((folder_ + "/Art.dat").c_str());
    rmdir(folder_.c_str());
  }
  const std::string& folder() const { return folder_; }
  const std::vector<uint8_t>& file() const { return file_; }

 private:
  std::string folder_;
  std::vector<uint8_t> file_;
};

const TenMegabytePack& tenMegabytes() {
  // Built at the first call, so a run that filters these benchmarks out writes no pack; later
  // repetitions share it, and it is removed at normal exit.
  static const TenMegabytePack pack;
  return pack;
}

void BM_ArtLoadTenMegabytePack(benchmark::State& state) {
  const TenMegabytePack& pack = tenMegabytes();
  for (auto _ : state) {
    Art::load(pack.folder());
    benchmark::DoNotOptimize(Art::getItems().size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(pack.file().size()));
  state.counters["pack_bytes"] = static_cast<double>(pack.file().size());
  Art::reset();
}
BENCHMARK(BM_ArtLoadTenMegabytePack)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

void BM_ArtDecipherTenMegabytes(benchmark::State& state) {
  const TenMegabytePack& pack = tenMegabytes();
  for (auto _ : state) {
    // Works from the bytes kept in memory, so neither reading the file nor splitting it is in this
    // time.
    std::vector<uint8_t> plain = TEA::decryptData(pack.file(), "any sixteen char");
    benchmark::DoNotOptimize(plain.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(pack.file().size()));
}
BENCHMARK(BM_ArtDecipherTenMegabytes)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

void BM_ArtLoadGamePack(benchmark::State& state) {
  const std::string folder = std::string(CHECKPOINT_GAME_DIR) + "/assets/";
  for (auto _ : state) {
    Art::load(folder);
    benchmark::DoNotOptimize(Art::getItems().size());
  }
  // Art::load is given only the folder, so the size for the throughput comes from the file on
  // disk.
  const int64_t size = kit::Files::size(folder + "Art.dat");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
  state.counters["pack_bytes"] = static_cast<double>(size);
  // Counted before the reset below, while the last load's items are still there.
  state.counters["items"] = static_cast<double>(Art::getItems().size());
  Art::reset();
}
BENCHMARK(BM_ArtLoadGamePack)->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);

}  // namespace
