#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kit {
class BitmapData;
}
namespace booth {
class Mark;
class Page;
}  // namespace booth

namespace support {

// What a page's facts hold, for drawing a page without the rules engine:
// the text of a fact id of the document (none: not drawn), and the picture
// of a picture fact (null: not drawn).
struct SketchFacts {
  std::function<std::optional<std::string>(const std::string& factId)> text;
  std::function<std::shared_ptr<kit::BitmapData>(const std::string& factId, const booth::Mark& mark)> picture;
  // The nation whose sheet an emblem comes from.
  std::string nation;
};

// A page drawn as the desk draws it (the placing rules of the document on
// the desk, kept short: no links are filtered and nothing is clickable):
// the inner picture with its markers painted over, each text in its font,
// colour, alignment and flow, each picture, and each emblem's genuine seal
// at half strength at a random place in its area. For the contact sheet of
// the documents and the content check.
std::shared_ptr<kit::BitmapData> sketchPage(const booth::Page& page, const SketchFacts& facts);

}  // namespace support
