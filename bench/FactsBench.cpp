// Costs of the facts file: reading our Facts.xml, a document's default
// facts, the groups of an entrant, and a fault-aware purpose draw.
// Run: build/bench/bench --benchmark_filter=Facts
#include <benchmark/benchmark.h>

#include <string>

#include "data/Errors.h"
#include "data/Facts.h"
#include "facts/FactSet.h"
#include "kit/Files.h"

namespace {

const std::string& factsText() {
  // Read at the first call and kept for the life of the process, so later loads time the parsing
  // and not the disk.
  static const std::string text =
      kit::Files::readText(std::string(CHECKPOINT_SOURCE_DIR) + "/content/assets/data/Facts.xml");
  return text;
}

// Sets up the tables the lookups draw on. It is called ahead of the timed loops, so loading is not
// counted in their times.
void loadOurs() {
  data::Facts::loadText(factsText(), "Facts.xml");
  data::Errors::loadText(
      kit::Files::readText(std::string(CHECKPOINT_SOURCE_DIR) + "/content/assets/data/Errors.txt"),
      "Errors.txt");
}

void BM_FactsLoad(benchmark::State& state) {
  // Loads the same text again and again with no reset between, so each pass after the first starts
  // with facts already loaded.
  for (auto _ : state) data::Facts::loadText(factsText(), "Facts.xml");
  data::Facts::reset();
}
BENCHMARK(BM_FactsLoad)->Unit(benchmark::kMillisecond);

void BM_FactsPassportDefaults(benchmark::State& state) {
  loadOurs();
  for (auto _ : state) benchmark::DoNotOptimize(data::Facts::getFacts("Passport"));
  data::Facts::reset();
}
BENCHMARK(BM_FactsPassportDefaults)->Unit(benchmark::kMicrosecond);

void BM_FactsGroupsOfAnEntrant(benchmark::State& state) {
  loadOurs();
  for (auto _ : state) benchmark::DoNotOptimize(data::Facts::getFactGroups("Yelvaria"));
  data::Facts::reset();
}
BENCHMARK(BM_FactsGroupsOfAnEntrant)->Unit(benchmark::kMicrosecond);

void BM_FactsPurposeForAFaultSet(benchmark::State& state) {
  loadOurs();
  // Four rule names in one string, separated by spaces. It is built before the loop, so only the
  // draw and its fault argument are timed.
  const std::string rules = "RulePassportValid RuleEntrySlip RuleResidentCard RuleWorkCard";
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        data::Facts::getRandomPurpose("Yelvaria", rules, std::string("Passport <speech>")));
  }
  data::Facts::reset();
  data::Errors::reset();
}
BENCHMARK(BM_FactsPurposeForAFaultSet)->Unit(benchmark::kMicrosecond);

}  // namespace
