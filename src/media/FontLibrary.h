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
  // A font from its picture and the text of its ".fnt" description; `path`
  // names the description in the error thrown for text that is not XML.
  static std::shared_ptr<PxBitmapFont> loadAngelCodeFont(std::shared_ptr<kit::BitmapData> picture,
                                                         const std::string& description,
                                                         const std::string& path);

  // Forgets every loaded font, the built-in "default" included: the font
  // store back to empty.
  static void reset();
};

}  // namespace pxBitmapFont
