#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kit/BitmapData.h"
#include "media/PxBitmapFont.h"

namespace pxBitmapFont {

// Fonts by name: the body of the game's font lookup. A font is the pair
// "assets/fonts/<name>.png" and "assets/fonts/<name>.fnt", loaded once and
// then shared through the font store. The readers are the asset pack's
// picture lookup (a language pack's copy first) and the data-reading path's
// text lookup; each throws its own error for a missing item.
class FontLibrary {
 public:
  using PictureReader = std::function<std::shared_ptr<kit::BitmapData>(const std::string& path)>;
  using TextReader = std::function<std::string(const std::string& path)>;

  // The stored font of that name, else the font loaded through the readers
  // and stored under the name.
  static std::shared_ptr<PxBitmapFont> getFont(const std::string& name, const PictureReader& readPicture,
                                               const TextReader& readText);
  // The largest place and size of a glyph in its picture, and the largest
  // offset and advance (either way) that a font may give a glyph.
  static constexpr int32_t kMaxGlyphPlace = 16384;
  static constexpr int32_t kMaxGlyphMove = 1024;

  // A font from its picture and the text of its ".fnt" description; `path`
  // names the description in errors ("path:line: message" and the line):
  // text that is not XML ("not a font description (...)"), and a char whose
  // x, y, width or height is outside 0 to kMaxGlyphPlace or whose xoffset,
  // yoffset or xadvance is outside -kMaxGlyphMove to kMaxGlyphMove.
  static std::shared_ptr<PxBitmapFont> loadAngelCodeFont(std::shared_ptr<kit::BitmapData> picture,
                                                         const std::string& description,
                                                         const std::string& path);

  // Forgets every loaded font, the built-in "default" included: the font
  // store back to empty.
  static void reset();
};

}  // namespace pxBitmapFont
