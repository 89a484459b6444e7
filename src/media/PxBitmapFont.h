#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/IDisposable.h"
#include "kit/BitmapData.h"
#include "kit/Point.h"
#include "kit/Rectangle.h"

namespace pugi {
class xml_document;
}

namespace pxBitmapFont {

// A bitmap font: one picture holding every glyph and a table giving, for
// each character, the glyph's rectangle in the picture, the offset at which
// it is drawn and how far the pen moves after it. All text of the game is
// measured and drawn with these fonts; loaded fonts are shared by name
// through the static store.
class PxBitmapFont : public IDisposable {
 public:
  PxBitmapFont();
  PxBitmapFont(const PxBitmapFont&) = delete;
  PxBitmapFont& operator=(const PxBitmapFont&) = delete;
  ~PxBitmapFont() override = default;

  // Loads the glyphs of an AngelCode ".fnt" XML description whose
  // rectangles lie in `picture`. A null picture leaves the font empty.
  PxBitmapFont& loadAngelCode(std::shared_ptr<kit::BitmapData> picture,
                              const pugi::xml_document& description);
  // Loads a letter strip: glyph boxes separated by the colour of the top-left
  // pixel, holding the characters of `letters` in order.
  PxBitmapFont& loadPixelizer(std::shared_ptr<kit::BitmapData> picture, std::string_view letters);
  // Finds the glyph boxes of a letter strip (appended to `boxes`) and returns
  // a copy of the picture with the background made transparent.
  std::shared_ptr<kit::BitmapData> prepareBitmapData(const kit::BitmapData& picture,
                                                     std::vector<kit::Rectangle>& boxes);

  void reset();
  void setGlyph(int32_t charCode, const kit::Rectangle& rect, int32_t offsetX = 0, int32_t offsetY = 0,
                int32_t advanceX = 0);
  // Applies the ascent rule to one glyph of the given letter.
  void setMetrics(std::string_view letter, const kit::Rectangle& rect, double yOffset);

  // Position of the glyph record that draws `charCode`: its own, else "*"
  // inside the table's range, else 0 (the empty record).
  int32_t getGlyphIndex(int32_t charCode) const;
  int32_t getGlyphRectX(int32_t position) const { return glyphValue(position, 0); }
  int32_t getGlyphRectY(int32_t position) const { return glyphValue(position, 1); }
  int32_t getGlyphRectWidth(int32_t position) const { return glyphValue(position, 2); }
  int32_t getGlyphRectHeight(int32_t position) const { return glyphValue(position, 3); }
  int32_t getGlyphOffsetX(int32_t position) const { return glyphValue(position, 4); }
  int32_t getGlyphOffsetY(int32_t position) const { return glyphValue(position, 5); }
  int32_t getGlyphAdvanceX(int32_t position) const { return glyphValue(position, 6); }
  // Appends one glyph record; returns the table length right after its
  // first value was appended.
  int32_t pushGlyphData(int32_t x, int32_t y, int32_t width, int32_t height, int32_t offsetX, int32_t offsetY,
                        int32_t advanceX);

  // Draws one line of text into target with the pen starting at (x, y),
  // tinted with color (0xRRGGBB) when useColor is set.
  void render(kit::BitmapData& target, std::string_view text, int32_t color, double alpha, double x, double y,
              int32_t letterSpacing, bool useColor = true);
  // Draws the outline under a line of text: the text as render draws it
  // (tinted) at each of the nine pens (x + dx, y + dy), dx and dy 0 to 2,
  // dy the outer. For the usual font, whose picture holds one ink colour on
  // transparent black, and whole pens, it blends each pixel as those nine
  // draws would, in one pass over the glyphs; other fonts and pens draw the
  // nine times.
  void renderOutline(kit::BitmapData& target, std::string_view text, int32_t color, double alpha, double x,
                     double y, int32_t letterSpacing);
  // Pixel width of one line of text.
  int32_t getTextWidth(std::string_view text, int32_t letterSpacing = 0, double fontScale = 1.0) const;
  int32_t getFontHeight() const { return _maxHeight; }
  int32_t get_descent() const { return _maxHeight - ascent; }
  int32_t get_numLetters() const { return _num_letters; }
  const std::string& get_glyphString() const { return _glyphString; }
  const std::shared_ptr<kit::BitmapData>& get_bitmapData() const { return _bitmapData; }

  // Drops the picture reference (the picture itself is left alone) and the
  // glyph tables. A font in the store is shared and is not disposed.
  void dispose() override;

  // The font store, shared by every text field. clearStore empties it
  // (FontLibrary::reset for tests).
  static void store(const std::string& name, std::shared_ptr<PxBitmapFont> font);
  static std::shared_ptr<PxBitmapFont> fetch(const std::string& name);
  static void clearStore();

  // Blends source's rectangle [left, right) x [top, bottom) into target at
  // (destX, destY), tinted with color (0xRRGGBB, -1 for none) and faded by
  // alpha. Parts outside the target are cut away on every side.
  static void copyPixelsWithColor(kit::BitmapData& target, const kit::BitmapData& source, int32_t left,
                                  int32_t top, int32_t right, int32_t bottom, int32_t destX, int32_t destY,
                                  int32_t color, double alpha);

  // Reads the next code point of UTF-8 text at `pos` and moves past it; a
  // byte that does not start a well-formed sequence reads as U+FFFD.
  static int32_t nextCodePoint(std::string_view text, size_t& pos);
  // The byte offset at which each character of UTF-8 text starts, as
  // nextCodePoint reads them, then the text's length.
  static std::vector<size_t> characterStarts(std::string_view text);

  static const kit::Point ZERO_POINT;

  int32_t ascent = 0;
  int32_t capHeight = 0;
  int32_t spaceWidth = 0;

 private:
  int32_t glyphValue(int32_t position, int32_t field) const;
  bool renderOutlineOnce(kit::BitmapData& target, std::string_view text, int32_t color, double alpha,
                         double x, double y, int32_t letterSpacing);
  // Whether every pixel of the picture is 0 or `ink`, and then 1 for each
  // ink pixel and 0 for the others; read again when the picture or its
  // version changes.
  struct InkSummary {
    const kit::BitmapData* picture = nullptr;
    uint64_t version = 0;
    bool oneInk = false;
    uint32_t ink = 0;
    std::vector<uint8_t> mask;
  };
  const InkSummary& inkSummary();
  // Fills _asciiAdvance from the tables; every change to them calls it.
  void tableAdvances();
  void applyAscentRule(int32_t letterCode, double yOffsetPlusHeight, double height);

  std::shared_ptr<kit::BitmapData> _bitmapData;
  std::vector<int32_t> _glyphs;
  std::vector<int32_t> _glyphData;
  int32_t _num_letters = 0;
  std::string _glyphString;
  int32_t _maxHeight = 0;
  kit::Point _point;
  InkSummary _ink;
  // The advance of each code below 128, as the tables give it: measuring
  // looks these up directly.
  std::array<int32_t, 128> _asciiAdvance{};
  // Room reused from one outline to the next: where the glyphs land and
  // how many ink pixels each target pixel gets.
  struct Placed {
    int32_t left, top, right, bottom;
    int64_t x, y;
  };
  std::vector<Placed> _placed;
  std::vector<uint32_t> _hits;
};

}  // namespace pxBitmapFont
