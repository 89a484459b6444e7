#pragma once

#include <string>

namespace pxBitmapFont {

// Builds the game's built-in font "default" from data compiled into the
// program, for text fields made without a font.
class PxDefaultFontGenerator {
 public:
  static const std::string fontData;
  // Builds the font and stores it under "default".
  static void generateAndStoreDefaultFont();
};

}  // namespace pxBitmapFont
