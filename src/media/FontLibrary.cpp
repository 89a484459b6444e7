// Loading fonts by name into the shared font store.
#include "media/FontLibrary.h"

#include <pugixml.hpp>
#include <stdexcept>

namespace pxBitmapFont {

void FontLibrary::reset() { PxBitmapFont::clearStore(); }

std::shared_ptr<PxBitmapFont> FontLibrary::loadAngelCodeFont(std::shared_ptr<kit::BitmapData> picture,
                                                             const std::string& description,
                                                             const std::string& path) {
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(description.data(), description.size());
  if (!parsed)
    throw std::runtime_error(path + ": not a font description (" + parsed.description() + " at byte " +
                             std::to_string(parsed.offset) + ")");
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
