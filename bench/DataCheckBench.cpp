// Costs of checking at start-up that the game can play its data: the check
// on data already read, and with every reader it asks reading its file
// first, as at start-up (the files the title does not need would otherwise
// be read with the first day).
// Run: build/bench/bench --benchmark_filter=DataCheck
#include <benchmark/benchmark.h>

#include <string>

#include "data/Bodies.h"
#include "data/DataCheck.h"
#include "data/DataLookup.h"
#include "data/Days.h"
#include "data/Emblems.h"
#include "data/Endlesses.h"
#include "data/Ends.h"
#include "data/Errors.h"
#include "data/Faces.h"
#include "data/News.h"
#include "data/Nights.h"
#include "data/PaperDefs.h"
#include "data/Paths.h"
#include "data/Speeches.h"
#include "data/Travelers.h"
#include "entrants/DayTables.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "media/loc/Importer.h"

namespace {

void loadGameData() {
  loc::Importer::init();
  Art::load(std::string(CHECKPOINT_GAME_DIR) + "/assets/");
  Lang::load();
  data::DataLookup::install();
}

// The readers the check reads, forgotten.
void forgetReaders() {
  data::Days::reset();
  data::Travelers::reset();
  data::Nights::reset();
  data::News::reset();
  data::Ends::reset();
  data::Faces::reset();
  data::PaperDefs::reset();
  data::Speeches::reset();
  data::Errors::reset();
  data::Endlesses::reset();
  data::Emblems::reset();
  data::Bodies::reset();
  data::Paths::reset();
}

void BM_DataCheckOnReadData(benchmark::State& state) {
  loadGameData();
  (void)data::DataCheck::findErrors();
  for (auto _ : state) benchmark::DoNotOptimize(data::DataCheck::findErrors());
}
BENCHMARK(BM_DataCheckOnReadData)->Unit(benchmark::kMillisecond);

void BM_DataCheckAtStartUp(benchmark::State& state) {
  loadGameData();
  for (auto _ : state) {
    forgetReaders();
    benchmark::DoNotOptimize(data::DataCheck::findErrors());
  }
}
BENCHMARK(BM_DataCheckAtStartUp)->Unit(benchmark::kMillisecond);

// The whole check of the day tables that the content test runs (days built,
// entrants made, faults looked for): far too slow for start-up.
void BM_DataCheckValidate(benchmark::State& state) {
  loadGameData();
  (void)DayTables::validate();
  for (auto _ : state) benchmark::DoNotOptimize(DayTables::validate());
}
BENCHMARK(BM_DataCheckValidate)->Unit(benchmark::kMillisecond);

}  // namespace
