// Feeds arbitrary text to the reader of the day's snapshot (the records the
// day's record registers: stash.StashedDay, the fact store, dates,
// citations, confiscated papers, AttackResult; and names, with their form). What it reads must write
// again and read back, and a StashedDay must go back into a day of its
// number (or be refused by another) and come out again, never crashing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "Guarded.h"
#include "core/CsvTable.h"
#include "data/Days.h"
#include "data/News.h"
#include "entrants/Day.h"
#include "entrants/TravelerNameRecord.h"
#include "kit/SerialRecord.h"
#include "kit/SerialRegistry.h"
#include "kit/Serializer.h"
#include "kit/Unserializer.h"
#include "persistence/stash/FactSnapshot.h"
#include "persistence/stash/StashedDay.h"

namespace {

const kit::SerialRegistry& registry() {
  static const kit::SerialRegistry r = [] {
    kit::SerialRegistry reg;
    stash::StashedDay::registerRecords(reg);
    booth::TravelerNameRecord::registerRecords(reg);
    booth::FactSnapshot::setNameForm(booth::TravelerNameRecord::nameForm());
    return reg;
  }();
  return r;
}

// A day table and news file small enough to build a day of any number.
void loadTables() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  data::Days::loadTexts("DAY,1\nDESC,d\nRULES,+r\nFILL,W\n", "DAY,1\nRULES,+r\n");
  data::News::loadText(
      "RANDOM_WEATHER\n\t* Snow\nRANDOM_SPORTS\n\t* Chess\nRANDOM_POLITICS\n\t* Bread\n"
      "RANDOM_ENTERTAINMENT\n\t* Circus\n",
      "News.txt");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  loadTables();
  guarded([&] {
    const kit::SerialValue value = kit::Unserializer::run(text, registry());
    const std::string again = kit::Serializer::run(value);
    (void)kit::Unserializer::run(again, registry());
    if (value.kind() != kit::SerialValue::Kind::Instance) return;
    const auto stashed = std::dynamic_pointer_cast<stash::StashedDay>(value.asInstance());
    if (!stashed) return;
    const CsvTable table("DAY,1\nRULES,+r\nFILL,W\n");
    const int32_t id = stashed->id >= 1 && stashed->id <= 400 ? stashed->id : 1;
    Day day(id, table);
    if (day.restoreFromStash(*stashed) != (id == stashed->id)) __builtin_trap();
    (void)day.getSummary();
    (void)day.get_canStash();
    (void)kit::Serializer::run(kit::SerialValue::instance(day.makeStash()));
  });
  return 0;
}
