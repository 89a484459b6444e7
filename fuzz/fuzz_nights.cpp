// Fuzzes the night events file and the stored calendar: the input read as
// a night events file (with its checks, every event's calendar entry
// written and read back), and as a stored calendar. Only the readers' own
// errors (std::runtime_error) may come out; anything else, a crash or a
// hang is a fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Guarded.h"
#include "data/Nights.h"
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
  data::Nights::reset();
  return 0;
}
