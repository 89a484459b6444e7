// Fuzzes the endings file and the picture-story pages: the input is read
// as Ends.xml and as Intro.xml. Only the readers' own errors
// (std::runtime_error) may come out; every ending read is looked up by its
// id, its pages resolved, and its bit must be one of the 32.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Guarded.h"
#include "data/Ends.h"
#include "data/StoryPages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  guarded([&] {
    data::Ends::loadText(text, "Ends.xml");
    for (const std::string& id : data::Ends::getEndIds()) {
      const auto end = data::Ends::getEnd(id);
      if (end->id != id) std::abort();
      const int32_t index = data::EndDef::bitIndex(end->getNumber());
      if (index < 0 || index > 31) std::abort();
      for (const data::StoryPage& page : data::Ends::getPages(*end)) {
        (void)page.textColor();
        (void)page.whenTokens();
      }
    }
  });
  data::Ends::reset();
  guarded([&] {
    for (const data::StoryPage& page : data::StoryPages::introFromText(text, "Intro.xml"))
      (void)page.textColor();
  });
  return 0;
}
