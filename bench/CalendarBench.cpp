/*
 * Times setting, converting and formatting calendar dates. The loops that vary their date cycle
 * through 400 day offsets, so a run of any length stays within the same range.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "calendar/Gregorian.h"
#include "calendar/Tools.h"

// The game's commonest date work: the date of day n from the start date,
// then printed in a settings format.
static void BM_DayDateFromStart(benchmark::State& state) {
  altdate::Gregorian start;
  start.set(false, nullptr, 1982, 10, 23);
  const double startValue = start.get_value();
  int n = 0;
  for (auto _ : state) {
    altdate::Gregorian day;
    day.set_value(startValue + (n++ % 400));
    std::string text = altdate::Tools::format(day, "%Y.%m.%d");
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_DayDateFromStart);

static void BM_SetDate(benchmark::State& state) {
  int n = 0;
  for (auto _ : state) {
    altdate::Gregorian date;
    // Months count from 0, so 10 is November. The day runs from 23 to 422, so all but the first 8
    // of each 400 calls pass a day beyond the month's end.
    date.set(false, nullptr, 1982, 10, 23 + (n++ % 400));
    benchmark::DoNotOptimize(date.get_value());
  }
}
BENCHMARK(BM_SetDate);

static void BM_FormatLongPattern(benchmark::State& state) {
  altdate::Gregorian date;
  date.set(true, nullptr, 1983, 0, 5, 14, 7, 9);
  for (auto _ : state) {
    std::string text = altdate::Tools::format(date, altdate::Tools::FMT_RFC_1123);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_FormatLongPattern);
