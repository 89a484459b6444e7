// Fuzzes the news file: the input read as a news file, every article of
// every news id read, and a morning's newspaper made from it. Only the
// readers' own errors (std::runtime_error) may come out; anything else, a
// crash or a hang is a fault.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "Guarded.h"
#include "data/Days.h"
#include "data/News.h"
#include "entrants/News.h"
#include "facts/FactSet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    // A day whose morning paper holds two of the input's ids.
    data::Days::loadTexts("DAY,1\nDESC,d\nRULES,+r\nNEWS,\"FULL\nVISIT\"\n", "DAY,1\n");
    return true;
  }();
  (void)ready;
  const std::string text(reinterpret_cast<const char*>(data), size);
  guarded([&] {
    data::News::loadText(text, "News.txt");
    for (const std::string& id : data::News::getAllNewsIds()) (void)News::getArticles(id);
    guarded([&] { (void)News(1, std::make_shared<booth::FactSet>()); });
  });
  data::News::reset();
  return 0;
}
