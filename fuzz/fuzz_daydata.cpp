// Fuzzes the readers of the day's data: the input read as a night events
// file (with its checks, every event's calendar entry written and read
// back), as a news file (every article of every id read and a newspaper
// made), as a day table (every column read as a day), and as a stored
// calendar. Only the readers' own errors (std::runtime_error) may come out;
// anything else, a crash or a hang is a fault.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "Guarded.h"
#include "core/CsvTable.h"
#include "core/Node.h"
#include "core/Regex.h"
#include "data/DayColumn.h"
#include "data/Days.h"
#include "data/News.h"
#include "data/Nights.h"
#include "entrants/News.h"
#include "facts/FactSet.h"
#include "night/Calendar.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  guarded([&] {
    data::Nights::loadText(text, "Nights.txt");
    night::Calendar calendar;
    for (const std::string& id : data::Nights::getAllEventIds()) calendar.addEvent(3, id);
    guarded([&] { (void)night::Calendar::fromString(calendar.toString()).getEvents(3); });
  });
  guarded([&] { (void)night::Calendar::fromString(text).toString(); });
  guarded([&] {
    data::News::loadText(text, "News.txt");
    for (const std::string& id : data::News::getAllNewsIds()) (void)News::getArticles(id);
  });
  guarded([&] {
    const CsvTable table(text);
    for (int32_t n = 0; n <= 4; ++n) guarded([&] { (void)data::DayColumn::read(table, n); });
    data::Days::loadTexts(text, text);
    (void)data::Days::getNumDays();
    (void)data::Days::getDayIdForTravelerId("A");
    guarded([&] { (void)News(1, std::make_shared<booth::FactSet>()); });
  });
  data::Nights::reset();
  data::News::reset();
  data::Days::reset();
  Regex::reset();
  return 0;
}
