/*
 * Turns an atlas text into named tiles and answers which tiles share a name prefix. Loading fills
 * the names and the rectangles in step, and getSequence searches the names once per prefix and
 * caches the answer. Load all atlases before asking for sequences, because a cached one is not
 * extended by later loads.
 */
#include "border/CustomTileset.h"

#include <cmath>
#include <pugixml.hpp>

#include "core/Num.h"
#include "core/XmlAccess.h"
#include "data/XmlSource.h"

namespace border {

CustomTileset::CustomTileset(std::shared_ptr<kit::BitmapData> image) : kit::Tileset(std::move(image)) {}

void CustomTileset::loadRectsFromSparrow(const std::string& atlasText, const std::string& fileName) {
  const auto source = data::XmlSource::fromText(atlasText, fileName);
  const pugi::xml_node root = XmlAccess::root(*source->document);
  if (!root) throw source->error("the file has no root element");
  // Collected apart from the tileset, so an error in the middle of the atlas leaves no half-loaded
  // frames behind.
  std::vector<std::string> newNames;
  std::vector<kit::Rectangle> newRects;
  try {
    for (const pugi::xml_node& element : XmlAccess::children(root, "SubTexture")) {
      const std::string name = XmlAccess::att(element, "name");
      double values[4] = {0, 0, 0, 0};
      const char* keys[4] = {"x", "y", "width", "height"};
      for (int i = 0; i < 4; ++i) {
        const std::string text = XmlAccess::att(element, keys[i]);
        values[i] = Num::parseFloat(text);
        if (!std::isfinite(values[i])) {
          throw XmlAccess::Error("SubTexture " + name + ": " + keys[i] + " is not a number: \"" + text + "\"",
                                 element.offset_debug());
        }
      }
      newNames.push_back(name);
      newRects.emplace_back(values[0], values[1], values[2], values[3]);
    }
  } catch (const XmlAccess::Error& e) {
    // Rethrown through the source, which adds the file to the message.
    throw source->error(e);
  }
  // Both lists must grow together, since a name's index serves as its tile id. With 10 tiles
  // present, the first new frame gets id 10.
  for (size_t i = 0; i < newNames.size(); ++i) {
    names.push_back(newNames[i]);
    addRect(newRects[i]);
  }
}

const std::shared_ptr<const CustomTileset::Sequence>& CustomTileset::getSequence(const std::string& prefix) {
  const auto found = sequences.find(prefix);
  if (found != sequences.end()) return found->second;
  // An empty result is cached as well, so an unmatched prefix is searched only once.
  auto ids = std::make_shared<Sequence>();
  for (size_t id = 0; id < names.size(); ++id) {
    if (names[id].compare(0, prefix.size(), prefix) == 0) ids->push_back(static_cast<int32_t>(id));
  }
  // The returned reference stays valid as more prefixes are added, because std::map doesn't move
  // its entries.
  return sequences.emplace(prefix, std::move(ids)).first->second;
}

kit::Rectangle CustomTileset::getSize(int32_t id) const {
  const kit::Rectangle r = getRect(id);
  return kit::Rectangle(0, 0, r.width, r.height);
}

}  // namespace border
