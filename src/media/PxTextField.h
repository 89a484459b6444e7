#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/IPropTarget.h"
#include "core/PropValue.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Graphics.h"
#include "kit/Matrix.h"
#include "kit/Sprite.h"
#include "media/PxBitmapFont.h"
#include "media/PxTextAlign.h"

namespace pxBitmapFont {

// The text field of all game text: a sprite whose one child, a Bitmap,
// shows a picture into which the field lays out and draws its text in a
// bitmap font. Every property change that alters a value re-renders the
// picture at once.
class PxTextField : public kit::Sprite, public IPropTarget {
 public:
  // A field in `font`, or in the built-in font "default" when none is given.
  explicit PxTextField(std::shared_ptr<PxBitmapFont> font = nullptr);
  static std::shared_ptr<PxTextField> create(std::shared_ptr<PxBitmapFont> font = nullptr);

  const std::string& get_text() const { return _text; }
  // Subclasses override this to show their text in their own way; they
  // rely on the base re-rendering on every property change.
  virtual const std::string& set_text(const std::string& text);

  const std::shared_ptr<PxBitmapFont>& get_font() const { return _font; }
  const std::shared_ptr<PxBitmapFont>& set_font(std::shared_ptr<PxBitmapFont> font);
  int32_t get_color() const { return _color; }
  int32_t set_color(int32_t color);
  bool get_useColor() const { return _useColor; }
  bool set_useColor(bool value);
  bool get_outline() const { return _outline; }
  bool set_outline(bool value);
  int32_t get_outlineColor() const { return _outlineColor; }
  int32_t set_outlineColor(int32_t color);
  bool get_shadow() const { return _shadow; }
  bool set_shadow(bool value);
  int32_t get_shadowColor() const { return _shadowColor; }
  int32_t set_shadowColor(int32_t color);
  bool get_background() const { return _background; }
  bool set_background(bool value);
  int32_t get_backgroundColor() const { return _backgroundColor; }
  int32_t set_backgroundColor(int32_t color);
  int32_t get_alignment() const { return _alignment; }
  int32_t set_alignment(int32_t alignment);
  int32_t get_paddingX() const { return _paddingX; }
  int32_t set_paddingX(int32_t padding);
  int32_t get_paddingY() const { return _paddingY; }
  int32_t set_paddingY(int32_t padding);
  int32_t get_lineSpacing() const { return _lineSpacing; }
  int32_t set_lineSpacing(int32_t spacing);
  int32_t get_letterSpacing() const { return _letterSpacing; }
  int32_t set_letterSpacing(int32_t spacing);
  double get_fontScale() const { return _fontScale; }
  double set_fontScale(double scale);
  bool get_autoUpperCase() const { return _autoUpperCase; }
  bool set_autoUpperCase(bool value);
  bool get_wordWrap() const { return _wordWrap; }
  bool set_wordWrap(bool value);
  bool get_fixedWidth() const { return _fixedWidth; }
  bool set_fixedWidth(bool value);
  bool get_multiLine() const { return _multiLine; }
  bool set_multiLine(bool value);
  // A wrapped line does not end with a word alone on its last row (the
  // newspaper's headlines): where the words can be broken into as many
  // rows otherwise, the last row gets company, leaving as few words alone
  // on the rows under the first as can be and the rows above the last
  // filled evenly. A line of more than 64 words keeps its rows (the cost
  // grows with the cube of the words). Off by default.
  bool get_keepLastWordsTogether() const { return _keepLastWordsTogether; }
  bool set_keepLastWordsTogether(bool value);
  int32_t get_numSpacesInTab() const { return _numSpacesInTab; }
  int32_t set_numSpacesInTab(int32_t spaces);
  int32_t get_fieldWidth() const { return _fieldWidth; }

  // The top of the capitals, the baseline and the bottom of the picture,
  // in the parent's coordinates; setting one moves the field.
  double get_capY() const;
  double set_capY(double value);
  double get_baselineY() const;
  double set_baselineY(double value);
  double get_bottomY() const;
  double set_bottomY(double value);

  // A fixed row width in pixels; 0 turns fixed width off.
  int32_t setWidth(int32_t width);
  // The width the widest word of `text` (words parted by spaces and line
  // breaks) takes on a row of this field: a field at least as wide breaks
  // no word of it. A caption of a few words is set so (setWidth with the
  // larger of its room and this), never cut with a hyphen.
  int32_t widestWord(const std::string& text) const;
  double setAlpha(double alpha);
  double getAlpha() const { return _alpha; }

  void update();
  // Lays out and draws the text into the field's picture, every glyph moved
  // by the offsets.
  void updateBitmapData(double offsetX = 0, double offsetY = 0);
  void updateGlyphs(bool = false, bool = false, bool = false) {}
  // Draws the rendered text into a vector drawing at (x, y).
  void drawText(kit::Graphics& graphics, double x = 0, double y = 0);
  // Lets the font, the picture and the bitmap child go; the field is not
  // used again.
  void destroy();
  // Lets the picture go while the field is out of sight: the field then
  // draws nothing, and its bitmap child measures nothing, but the field
  // still measures (its bounds, as the desk's hit tests and word lists
  // read them) what the picture covered. holdPicture draws it again from
  // the field's properties, the same pixels; a property changed meanwhile
  // draws it at once, as always.
  void dropPicture();
  void holdPicture();
  bool holdsPicture() const { return _bitmapData != nullptr; }

  const std::shared_ptr<kit::BitmapData>& get_bitmapData() const { return _bitmapData; }
  // The rows of the last layout, for tests and developer tools.
  const std::vector<std::string>& debugRows() const { return _rows; }
  const std::shared_ptr<kit::Bitmap>& get_bitmap() const { return _bitmap; }

  // Properties by name, for state machines and developer tools: the
  // field's own (through their getters and setters) and the display
  // object's position, scale, rotation, alpha and visibility. Subclasses
  // extend both and fall back to these; an unknown name throws.
  PropValue getProp(const std::string& name) const override;
  void setProp(const std::string& name, const PropValue& value) override;
  static const std::vector<std::string>& propNames();

  // The field's own content: its drawing and, while the picture is let
  // go, the place the picture took.
  bool contentRect(kit::Rectangle& out, bool withStrokes) const override;

  // Where the hyphen text of split words comes from: the user-interface
  // text "wrap_hyphen" once the text lookup is wired in. Read at every
  // layout; "NONE" stands for no hyphen. Until set, the hyphen is "-".
  static void setHyphenSource(std::function<std::string()> source);

  bool hyphenated = false;
  int32_t finalWidth = 0;
  int32_t finalHeight = 0;

 private:
  void changed();
  int32_t measure(const std::string& text) const;
  void layoutLine(const std::string& line, std::vector<std::string>& rows, int32_t& calcWidth,
                  const std::string& hyphen);
  // The last row of a wrapped line (rows[first...]), a word alone, gets
  // company: the line's words broken again into as many rows.
  void keepLastWordsTogether(std::vector<std::string>& rows, size_t first, const std::string& hyphen) const;

  std::shared_ptr<PxBitmapFont> _font;
  // Where the bitmap child showed the picture let go (field coordinates);
  // none while the picture is held or when it showed nothing.
  std::optional<kit::Rectangle> _droppedArea;
  std::string _text;
  int32_t _color = 0;
  bool _useColor = true;
  bool _outline = false;
  int32_t _outlineColor = 0;
  bool _shadow = false;
  int32_t _shadowColor = 0;
  bool _background = false;
  int32_t _backgroundColor = 0xFFFFFF;
  int32_t _alignment = PxTextAlign::LEFT;
  int32_t _paddingX = 0;
  int32_t _paddingY = 0;
  int32_t _lineSpacing = 0;
  int32_t _letterSpacing = 0;
  double _fontScale = 1.0;
  bool _autoUpperCase = false;
  bool _wordWrap = true;
  bool _fixedWidth = false;
  int32_t _numSpacesInTab = 4;
  std::string _tabSpaces = "    ";
  bool _pendingTextChange = false;
  int32_t _fieldWidth = 1;
  bool _multiLine = false;
  bool _keepLastWordsTogether = false;
  double _alpha = 1.0;
  std::shared_ptr<kit::BitmapData> _bitmapData;
  std::shared_ptr<kit::Bitmap> _bitmap;
  std::unique_ptr<kit::Matrix> _mtx;
  std::vector<std::string> _rows;
};

}  // namespace pxBitmapFont
