// Fuzzes the day tables: the input read as both day tables and the tables'
// checks (the column ids' and rows' problems, and what the start-up check
// finds against a small world of entrants, rules, documents and night
// events, which reads every column a day could have as the day record
// reads it).
// Only the readers' own errors (std::runtime_error) may come out; anything
// else, a crash or a hang is a fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Guarded.h"
#include "data/Days.h"
#include "data/Facts.h"
#include "data/Nights.h"
#include "data/PaperDefs.h"
#include "data/Travelers.h"

namespace {

void loadWorld() {
  data::Facts::loadText(
      "<facts><nations><nation name=\"Velmora\" cities=\"Kelmstad\"/></nations><durations/><jobs/>"
      "<districts/><vaccines/><rulebook/><misc/><purposes/><autopapers/><confiscations/><locs/><groups/>"
      "</facts>",
      "Facts.xml");
  data::PaperDefs::loadText(
      "<ririru><paper id=\"Bulletin\" outer=\"a.png\"><page id=\"criminals\" image=\"a.png\"/></paper>"
      "</ririru>",
      "Ririru.xml");
  data::Travelers::loadText("WALKIN\n\t\" Good day.\nP\nQ\nR\nT\n", "Travelers.txt");
  data::Nights::loadText("EV1\n\t\" Snow on the roofs.\n", "Nights.txt");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (loadWorld(), true);
  (void)ready;
  const std::string text(reinterpret_cast<const char*>(data), size);
  guarded([&] {
    // As the endless table, every column with a number for its id is read
    // as a day and checked; as the story's, each with a description.
    data::Days::loadTexts(text, text);
    (void)data::Days::getNumDays();
    (void)data::Days::getDayIdForTravelerId("A");
    (void)data::Days::checkPlayable();
  });
  data::Days::reset();
  return 0;
}
