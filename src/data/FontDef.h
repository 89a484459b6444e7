#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace pugi {
class xml_node;
}
namespace pxBitmapFont {
class PxBitmapFont;
class PxTextField;
}  // namespace pxBitmapFont

namespace data {

// One font of the fonts file: the id by which widgets ask for it, the font
// files' name and an optional line height. The font itself is loaded on
// first use and kept.
class FontDef {
 public:
  // Reads a "font" element: "id" and "file" are required ("font is missing
  // attribute id"), "lineheight" is optional (its digits, 0 without any).
  explicit FontDef(const pugi::xml_node& element);

  std::string id;
  // 0: the font's own line height applies.
  int32_t lineHeight = 0;
  // The font's name as Util::getFont takes it.
  std::string filename;

  // The bitmap font, loaded with Util::getFont on the first call.
  const std::shared_ptr<pxBitmapFont::PxBitmapFont>& get_font();
  // A new text field in this font; with a line height, its line spacing is
  // that height less the font's own (negative draws the lines closer).
  std::shared_ptr<pxBitmapFont::PxTextField> makeTextField();

 private:
  std::shared_ptr<pxBitmapFont::PxBitmapFont> font_;
};

}  // namespace data
