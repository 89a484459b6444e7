// Font descriptions from outside (a language pack may bring its own): any
// XML either fails to parse or loads into a font that measures and draws
// without reading or writing outside its pictures; the game's own loading
// refuses a font with a clear error or loads it the same way.
#include <cstddef>
#include <cstdint>
#include <pugixml.hpp>
#include <string>

#include "Guarded.h"
#include "kit/BitmapData.h"
#include "media/FontLibrary.h"
#include "media/PxBitmapFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pugi::xml_document doc;
  if (!doc.load_buffer(data, size)) return 0;
  auto picture = kit::BitmapData::create(16, 8, true, 0xFFFFFFFF);
  guarded([&] {
    (void)pxBitmapFont::FontLibrary::loadAngelCodeFont(
        picture, std::string(reinterpret_cast<const char*>(data), size), "fuzz.fnt");
  });
  pxBitmapFont::PxBitmapFont font;
  font.loadAngelCode(picture, doc);
  auto target = kit::BitmapData::create(24, 12, true, 0);
  const char* text = "A0*g &<\xC3\xA9\xE2\x80\x94";
  (void)font.getTextWidth(text, 1, 1.5);
  font.render(*target, text, 0x336699, 0.75, -3, -2, 1);
  font.render(*target, text, -1, 1.0, 20, 9, 0, false);
  return 0;
}
