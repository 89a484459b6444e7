// Costs of the language-pack path: the key of an English text, switching to
// a pack of 6000 translations, and reading a 6000-line speech file through
// the extractors with that pack loaded.
// Run: build/bench/bench --benchmark_filter=Loc
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kit/Files.h"
#include "kit/Zip.h"
#include "media/Art.h"
#include "media/loc/Importer.h"

namespace {

// 2000 speakers with 3 lines each give the 6000 translations.
constexpr int kSpeakers = 2000;
constexpr int kLinesPerSpeaker = 3;

std::string line(int speaker, int n) {
  return "Line " + std::to_string(n) + " of speaker " + std::to_string(speaker) + ", with <i>some</i> words!";
}

// A loc folder with "xx.zip" translating every line of the speech file.
class SpeechPack {
 public:
  SpeechPack() {
    // mkdtemp fills in the X's in place, so the pattern has to be a writable array.
    char pattern[] = "/tmp/checkpoint-bench-XXXXXX";
    if (mkdtemp(pattern)) folder_ = pattern;
    std::string speeches;
    std::string csv = "context,english,translation\n";
    for (int s = 0; s < kSpeakers; ++s) {
      speeches += "speaker" + std::to_string(s) + "\n";
      for (int n = 0; n < kLinesPerSpeaker; ++n) {
        speeches += "\t=mood " + line(s, n) + "\n";
        csv += "speech:speaker" + std::to_string(s) + ",\"" + line(s, n) + "\",\"Zeile " + std::to_string(n) +
               " von " + std::to_string(s) + "\"\n";
      }
    }
    speeches_ = std::vector<uint8_t>(speeches.begin(), speeches.end());
    std::vector<kit::ZipEntry> entries(2);
    entries[0].name = "data/Loc.csv";
    entries[0].data.assign(csv.begin(), csv.end());
    entries[1].name = "data/LocVersion.txt";
    entries[1].data = {'1'};
    kit::Files::makeFolders(folder_ + "/loc");
    kit::Files::writeBytes(folder_ + "/loc/xx.zip", kit::Zip::write(entries));
  }
  ~SpeechPack() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  // Replaces the global asset data with a pack made of the speech file alone, then restarts the
  // importer and points it at the temporary folder. It loads no language; callers do that next,
  // inside or ahead of their timed loop.
  void setUp() const {
    Art::reset();
    Art::loadBytes(Art::pack({{"assets/data/Speeches.txt", speeches_}}), "bench Art.dat");
    loc::Importer::reset();
    loc::Importer::init();
    loc::Importer::setLocDir(folder_ + "/loc/");
  }

 private:
  std::string folder_;
  std::vector<uint8_t> speeches_;
};

const SpeechPack& speechPack() {
  // Built at the first call and shared by the benchmarks; the folder is removed when the process
  // exits normally.
  static const SpeechPack pack;
  return pack;
}

void BM_LocMakeEnKey(benchmark::State& state) {
  const std::string text = "Your documents. <b>Next</b> in line!\\nThank you, inspector & good day.";
  for (auto _ : state) benchmark::DoNotOptimize(loc::Importer::makeEnKey(text));
}
BENCHMARK(BM_LocMakeEnKey);

void BM_LocLoadPack(benchmark::State& state) {
  speechPack().setUp();
  for (auto _ : state) loc::Importer::load("xx");
  state.counters["translations"] = static_cast<double>(kSpeakers * kLinesPerSpeaker);
  loc::Importer::reset();
  Art::reset();
}
BENCHMARK(BM_LocLoadPack)->Unit(benchmark::kMillisecond);

void BM_LocTranslatedSpeechFile(benchmark::State& state) {
  speechPack().setUp();
  loc::Importer::load("xx");
  for (auto _ : state) {
    const TabParser parser = loc::Importer::getTabParser("assets/data/Speeches.txt");
    // The parser goes out of scope at the end of each pass, so its destruction is part of the
    // measured time.
    benchmark::DoNotOptimize(parser.root.get());
  }
  loc::Importer::reset();
  Art::reset();
}
BENCHMARK(BM_LocTranslatedSpeechFile)->Unit(benchmark::kMillisecond);

}  // namespace
