// Fuzzes the reading of a language pack's texts: the input up to the first
// NUL byte is "data/Loc.csv", the rest "data/Text.xml". The pack is read as
// loading reads it, the texts as the text lookup reads them, and the whole
// input goes through the key of English texts and the markup clean-up.
// Only std::runtime_error may come out of the readers.
#include <cstddef>
#include <cstdint>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "kit/Zip.h"
#include "media/Lang.h"
#include "media/loc/Importer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t nul = input.find('\0');
  const std::string_view csv = input.substr(0, nul);
  const std::string_view xml = nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1);

  (void)loc::Importer::makeEnKey(input);
  (void)Lang::cleanHtml(input);
  (void)Lang::getReplaced(input, Repl::List{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"});

  std::vector<kit::ZipEntry> entries(3);
  entries[0].name = "data/Loc.csv";
  entries[0].data.assign(csv.begin(), csv.end());
  entries[1].name = "data/LocVersion.txt";
  entries[1].data = {'1'};
  entries[2].name = "data/Text.xml";
  entries[2].data.assign(xml.begin(), xml.end());
  try {
    (void)loc::Importer::checkPack(kit::Zip::write(entries), "fuzz.zip");
  } catch (const std::runtime_error&) {
  }

  pugi::xml_document doc;
  if (doc.load_buffer(xml.data(), xml.size())) {
    try {
      Lang::loadFromXml(doc, "Text.xml");
    } catch (const std::runtime_error&) {
    }
    Lang::reset();
  }
  return 0;
}
