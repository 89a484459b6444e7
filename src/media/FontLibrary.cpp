// Loading fonts by name into the shared font store.
#include "media/FontLibrary.h"

#include <pugixml.hpp>
#include <stdexcept>

#include "core/FileError.h"
#include "core/Num.h"
#include "core/XmlAccess.h"

namespace pxBitmapFont {

namespace {

// What a glyph's numbers may be: a place in a picture, and offsets and an
// advance of a few glyphs at most. Anything beyond is a broken file, and
// would only make the pen's sums overflow.
struct GlyphRange {
  const char* name;
  int32_t min;
  int32_t max;
};
constexpr GlyphRange kGlyphRanges[] = {
    {"x", 0, FontLibrary::kMaxGlyphPlace},
    {"y", 0, FontLibrary::kMaxGlyphPlace},
    {"width", 0, FontLibrary::kMaxGlyphPlace},
    {"height", 0, FontLibrary::kMaxGlyphPlace},
    {"xoffset", -FontLibrary::kMaxGlyphMove, FontLibrary::kMaxGlyphMove},
    {"yoffset", -FontLibrary::kMaxGlyphMove, FontLibrary::kMaxGlyphMove},
    {"xadvance", -FontLibrary::kMaxGlyphMove, FontLibrary::kMaxGlyphMove},
};

void checkGlyphs(const pugi::xml_document& doc, const std::string& description, const std::string& path) {
  for (pugi::xml_node font = doc.child("font"); font; font = font.next_sibling("font")) {
    for (pugi::xml_node c = font.child("chars").child("char"); c; c = c.next_sibling("char")) {
      for (const GlyphRange& range : kGlyphRanges) {
        const pugi::xml_attribute a = c.attribute(range.name);
        if (!a) continue;
        // Read as the font reads it (a number beyond 32 bits as its end).
        const int32_t value = Num::parseInt(a.value());
        if (value >= range.min && value <= range.max) continue;
        throw fileError(path,
                        XmlAccess::errorAt(description,
                                           "char \"" + std::string(c.attribute("letter").value()) +
                                               "\": " + range.name + " " + a.value() + " is outside " +
                                               Num::formatInt(range.min) + " to " + Num::formatInt(range.max),
                                           c.offset_debug()));
      }
    }
  }
}

}  // namespace

void FontLibrary::reset() { PxBitmapFont::clearStore(); }

std::shared_ptr<PxBitmapFont> FontLibrary::loadAngelCodeFont(std::shared_ptr<kit::BitmapData> picture,
                                                             const std::string& description,
                                                             const std::string& path) {
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(description.data(), description.size());
  if (!parsed) {
    throw fileError(
        path,
        XmlAccess::errorAt(description, std::string("not a font description (") + parsed.description() + ")",
                           parsed.offset));
  }
  checkGlyphs(doc, description, path);
  auto font = std::make_shared<PxBitmapFont>();
  font->loadAngelCode(std::move(picture), doc);
  return font;
}

std::shared_ptr<PxBitmapFont> FontLibrary::getFont(const std::string& name, const PictureReader& readPicture,
                                                   const TextReader& readText) {
  if (auto stored = PxBitmapFont::fetch(name)) return stored;
  const std::string base = "assets/fonts/" + name;
  auto picture = readPicture(base + ".png");
  auto font = loadAngelCodeFont(std::move(picture), readText(base + ".fnt"), base + ".fnt");
  PxBitmapFont::store(name, font);
  return font;
}

}  // namespace pxBitmapFont
