// Layout and drawing of the bitmap-font text field.
#include "media/PxTextField.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string_view>

#include "core/Num.h"
#include "core/StringUtil.h"
#include "media/PxDefaultFontGenerator.h"

namespace pxBitmapFont {

namespace {

std::string withoutLastCharacter(const std::string& text) {
  const auto starts = PxBitmapFont::characterStarts(text);
  if (starts.size() < 2) return text;
  return text.substr(0, starts[starts.size() - 2]);
}

// Strips trailing spaces and characters of codes 9 to 13.
std::string rtrim(const std::string& s) {
  size_t end = s.size();
  while (end > 0 && StringUtil::isWhite(s[end - 1])) --end;
  return s.substr(0, end);
}

// The most words of a line that keepLastWordsTogether breaks again. It
// measures every run of the line's words (n(n+1)/2 texts, each up to the
// whole line) and tries every break on every row, so its work grows with
// the cube of the words, each time the field is laid out. A headline or a
// paragraph of a paper has far fewer; a longer line (a block of text run
// together, a language pack's long paragraph) keeps the rows the wrapping
// gave it rather than cost a frame.
constexpr size_t kMostWordsBrokenAgain = 64;

}  // namespace

namespace {

std::function<std::string()>& hyphenSource() {
  static std::function<std::string()> source;
  return source;
}

}  // namespace

void PxTextField::setHyphenSource(std::function<std::string()> source) { hyphenSource() = std::move(source); }

PxTextField::PxTextField(std::shared_ptr<PxBitmapFont> font) : _font(std::move(font)) {
  if (!_font) {
    if (!PxBitmapFont::fetch("default")) PxDefaultFontGenerator::generateAndStoreDefaultFont();
    _font = PxBitmapFont::fetch("default");
  }
  _bitmapData = kit::BitmapData::create(1, 1, true, 0);
  _bitmap = std::make_shared<kit::Bitmap>(_bitmapData);
  addChild(_bitmap);
  _mtx = std::make_unique<kit::Matrix>();
  _pendingTextChange = true;
  updateBitmapData();
  _bitmap->set_bitmapData(_bitmapData);
}

std::shared_ptr<PxTextField> PxTextField::create(std::shared_ptr<PxBitmapFont> font) {
  return std::make_shared<PxTextField>(std::move(font));
}

void PxTextField::changed() {
  _pendingTextChange = true;
  update();
}

const std::string& PxTextField::set_text(const std::string& text) {
  if (text != _text) {
    _text = text;
    changed();
  }
  return _text;
}

const std::shared_ptr<PxBitmapFont>& PxTextField::set_font(std::shared_ptr<PxBitmapFont> font) {
  if (font != _font) {
    _font = std::move(font);
    changed();
  }
  return _font;
}

int32_t PxTextField::set_color(int32_t color) {
  set_useColor(true);
  if (color != _color) {
    _color = color;
    changed();
  }
  return color;
}

#define PX_PLAIN_SETTER(type, name, field)   \
  type PxTextField::set_##name(type value) { \
    if (value != field) {                    \
      field = value;                         \
      changed();                             \
    }                                        \
    return value;                            \
  }

PX_PLAIN_SETTER(bool, useColor, _useColor)
PX_PLAIN_SETTER(int32_t, outlineColor, _outlineColor)
PX_PLAIN_SETTER(int32_t, shadowColor, _shadowColor)
PX_PLAIN_SETTER(bool, background, _background)
PX_PLAIN_SETTER(int32_t, alignment, _alignment)
PX_PLAIN_SETTER(int32_t, paddingX, _paddingX)
PX_PLAIN_SETTER(int32_t, paddingY, _paddingY)
PX_PLAIN_SETTER(int32_t, lineSpacing, _lineSpacing)
PX_PLAIN_SETTER(bool, autoUpperCase, _autoUpperCase)
PX_PLAIN_SETTER(bool, wordWrap, _wordWrap)
PX_PLAIN_SETTER(bool, fixedWidth, _fixedWidth)
PX_PLAIN_SETTER(bool, multiLine, _multiLine)
PX_PLAIN_SETTER(bool, keepLastWordsTogether, _keepLastWordsTogether)

#undef PX_PLAIN_SETTER

bool PxTextField::set_outline(bool value) {
  if (value != _outline) {
    _outline = value;
    _shadow = false;
    changed();
  }
  return value;
}

bool PxTextField::set_shadow(bool value) {
  if (value != _shadow) {
    _shadow = value;
    _outline = false;
    changed();
  }
  return value;
}

int32_t PxTextField::set_backgroundColor(int32_t color) {
  if (color != _backgroundColor) {
    _backgroundColor = color;
    _background = color != 0;
    changed();
  }
  return color;
}

int32_t PxTextField::set_letterSpacing(int32_t spacing) {
  // The absolute value of the smallest Int does not exist; it stays the
  // largest.
  const int32_t value = spacing == INT32_MIN ? INT32_MAX : std::abs(spacing);
  if (value != _letterSpacing) {
    _letterSpacing = value;
    changed();
  }
  return _letterSpacing;
}

double PxTextField::set_fontScale(double scale) {
  const double value = std::abs(scale);
  if (value != _fontScale) {
    _fontScale = value;
    changed();
  }
  return scale;
}

int32_t PxTextField::set_numSpacesInTab(int32_t spaces) {
  if (spaces <= 0 || spaces == _numSpacesInTab) return spaces;
  _numSpacesInTab = spaces;
  _tabSpaces = std::string(static_cast<size_t>(std::min(spaces, 1024)), ' ');
  changed();
  return spaces;
}

double PxTextField::get_capY() const { return get_y() + (_font ? _font->ascent - _font->capHeight : 0); }

double PxTextField::set_capY(double value) {
  set_y(value - (_font ? _font->ascent - _font->capHeight : 0));
  return value;
}

double PxTextField::get_baselineY() const { return get_y() + (_font ? _font->ascent : 0); }

double PxTextField::set_baselineY(double value) {
  set_y(value - (_font ? _font->ascent : 0));
  return value;
}

double PxTextField::get_bottomY() const { return get_y() + finalHeight; }

double PxTextField::set_bottomY(double value) {
  set_y(value - finalHeight);
  return value;
}

int32_t PxTextField::setWidth(int32_t width) {
  if (width != _fieldWidth) {
    _fieldWidth = width == 0 ? 1 : width;
    _fixedWidth = width != 0;
    changed();
  }
  return width;
}

int32_t PxTextField::widestWord(const std::string& text) const {
  if (!_font) return 0;
  int32_t widest = 0;
  for (const std::string& line :
       StringUtil::split(_autoUpperCase ? StringUtil::toUpperAscii(text) : text, "\n")) {
    for (const std::string& word : StringUtil::split(line, " ")) widest = std::max(widest, measure(word));
  }
  return widest;
}

double PxTextField::setAlpha(double alpha) {
  _alpha = alpha;
  changed();
  return alpha;
}

void PxTextField::update() {
  if (!_pendingTextChange) return;
  updateBitmapData();
  if (_bitmap) _bitmap->set_bitmapData(_bitmapData);
}

int32_t PxTextField::measure(const std::string& text) const {
  return _font->getTextWidth(text, _letterSpacing, _fontScale);
}

void PxTextField::keepLastWordsTogether(std::vector<std::string>& rows, size_t first,
                                        const std::string& hyphen) const {
  const auto endsCut = [&hyphen](const std::string& row) { return !hyphen.empty() && row.ends_with(hyphen); };
  const auto oneWord = [](const std::string& row) { return row.find(' ') == std::string::npos; };
  const auto from = rows.begin() + static_cast<std::ptrdiff_t>(first);
  if (!oneWord(rows.back()) || rows.back().empty() || std::any_of(from, rows.end(), endsCut)) return;
  std::vector<std::string> words;
  for (auto row = from; row != rows.end(); ++row) {
    for (const std::string& word : StringUtil::split(*row, " "))
      if (!word.empty()) words.push_back(word);
  }
  const size_t n = words.size();
  const size_t count = rows.size() - first;
  if (n < 3 || count < 2 || n > kMostWordsBrokenAgain) return;
  // The line's words broken into the same number of rows, each within the
  // field, at the least cost: a word alone on the last row costs most, one
  // alone on a row under the first costs some (so a word comes down to the
  // last only where that is worth it), and among equals the rows above the
  // last are filled evenly.
  constexpr double kAloneLast = 1e9;
  constexpr double kAlone = 1e8;
  const auto joined = [&words](size_t i, size_t j) {  // words[i..j) on a row
    std::string row = words[i];
    for (size_t k = i + 1; k < j; ++k) row += " " + words[k];
    return row;
  };
  std::vector<std::vector<int32_t>> widths(n + 1, std::vector<int32_t>(n + 1, 0));
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j <= n; ++j) widths[i][j] = measure(joined(i, j));
  constexpr double kNone = std::numeric_limits<double>::infinity();
  // best[r][j]: the least cost of words[0..j) on r rows; start[r][j] where
  // the last of them starts.
  std::vector<std::vector<double>> best(count + 1, std::vector<double>(n + 1, kNone));
  std::vector<std::vector<size_t>> start(count + 1, std::vector<size_t>(n + 1, 0));
  best[0][0] = 0;
  for (size_t r = 1; r <= count; ++r) {
    for (size_t j = 1; j <= n; ++j) {
      for (size_t i = 0; i < j; ++i) {
        if (best[r - 1][i] == kNone || widths[i][j] > _fieldWidth) continue;
        const bool last = r == count && j == n;
        const bool alone = j - i == 1 && r > 1;
        const double slack = static_cast<double>(_fieldWidth - widths[i][j]);
        const double cost =
            best[r - 1][i] + (alone ? (last ? kAloneLast : kAlone) : 0) + (last ? 0 : slack * slack);
        if (cost < best[r][j]) {
          best[r][j] = cost;
          start[r][j] = i;
        }
      }
    }
  }
  if (best[count][n] == kNone || best[count][n] >= kAloneLast) return;
  std::vector<std::string> laid(count);
  for (size_t r = count, j = n; r > 0; j = start[r][j], --r) laid[r - 1] = joined(start[r][j], j);
  rows.resize(first);
  rows.insert(rows.end(), laid.begin(), laid.end());
}

void PxTextField::layoutLine(const std::string& line, std::vector<std::string>& rows, int32_t& calcWidth,
                             const std::string& hyphen) {
  if (!_fixedWidth) {
    const std::string row = StringUtil::replaceAll(line, "\t", _tabSpaces);
    calcWidth = std::max(calcWidth, measure(row));
    rows.push_back(row);
    return;
  }
  // The words still to lay out are words[first...]: a row taken off the
  // front moves `first` on instead of erasing (which made a line of many
  // short words in a narrow field quadratic), and a word cut in two puts
  // its head back in the slot before it.
  std::vector<std::string> words =
      StringUtil::split(StringUtil::replaceAll(line, "\t", _wordWrap ? " \t " : _tabSpaces), " ");
  size_t first = 0;
  const auto left = [&] { return words.size() - first; };
  const auto putFirst = [&](std::string head) {
    if (first > 0) {
      words[--first] = std::move(head);
    } else {
      words.insert(words.begin(), std::move(head));
    }
  };
  std::string txt;
  // Texts measured again and again, kept across the words so that their
  // room is reused: the word (a copy, as the cuts below write into the
  // list), the row with the word, and a piece of a cut word.
  std::string w;
  std::string candidate;
  std::string piece;
  // The character starts of a word being cut (see below), kept for the
  // same reason.
  std::vector<size_t> starts;
  size_t k = 0;
  bool rowsChanged = false;
  while (k < left()) {
    w = words[first + k];
    rowsChanged = false;
    candidate = txt;
    candidate += w;
    if (_wordWrap) {
      if (measure(candidate) > _fieldWidth) {
        if (txt.empty()) {
          // Words before this one left the row empty (empty words next to
          // a tab): they are done, and the word cut below is words[first].
          first += k;
          k = 0;
          // The word's character starts, read only as far as a cut looks:
          // a long word is cut row by row, and reading it whole for each
          // cut made its layout quadratic.
          starts.assign(1, 0);
          const auto readTo = [&w, &starts](size_t n) {
            size_t pos = starts.back();
            while (starts.size() <= n && pos < w.size()) {
              PxBitmapFont::nextCodePoint(w, pos);
              starts.push_back(pos);
            }
          };
          // firstOf(n): the first n characters (the whole word when it has
          // fewer); hasMore(n): the word has more than n characters.
          const auto firstOf = [&](size_t n) {
            readTo(n);
            return w.substr(0, starts[std::min(n, starts.size() - 1)]);
          };
          const auto hasMore = [&](size_t n) {
            readTo(n + 1);
            return starts.size() > n + 1;
          };
          // The width of firstOf(n) followed by the hyphen.
          const auto measureCut = [&](size_t n) {
            readTo(n);
            piece.assign(w, 0, starts[std::min(n, starts.size() - 1)]);
            piece += hyphen;
            return measure(piece);
          };
          if (!hasMore(1) || measureCut(1) > _fieldWidth) {
            // The field is narrower than one character and the hyphen: the
            // word goes one character to a row, without hyphens, so that
            // the layout always moves on.
            hyphenated = true;
            if (!hasMore(0)) {
              ++first;
            } else if (!hasMore(1)) {
              rows.push_back(w);
              ++first;
            } else {
              words[first].assign(w, firstOf(1).size());
              putFirst(firstOf(1));
            }
            if (!_multiLine) first = words.size();
            k = 0;
            rowsChanged = true;
            continue;
          }
          hyphenated = true;
          size_t n = 1;
          while (hasMore(n) && measureCut(n + 1) < _fieldWidth) ++n;
          const std::string head = firstOf(n);
          words[first].assign(w, head.size());
          putFirst(head + hyphen);
        } else {
          rows.push_back(rtrim(txt));
        }
        txt.clear();
        if (_multiLine) {
          const size_t drop = (w == "\t" && k < left()) ? k + 1 : k;
          first += std::min(drop, left());
        } else {
          first = words.size();
        }
        k = 0;
        rowsChanged = true;
      } else {
        if (w == "\t") txt += _tabSpaces;
        txt += w;
        const bool tabBefore = k > 0 && words[first + k - 1] == "\t";
        const bool tabAfter = k + 1 < left() && words[first + k + 1] == "\t";
        if (!tabBefore && !tabAfter) txt += " ";
        ++k;
      }
    } else {
      if (measure(candidate) > _fieldWidth) {
        if (w.empty()) break;
        const auto starts = PxBitmapFont::characterStarts(w);
        bool cut = false;
        for (size_t i = 0; i + 1 < starts.size(); ++i) {
          const std::string_view c = std::string_view(w).substr(starts[i], starts[i + 1] - starts[i]);
          piece = txt;
          piece += c;
          if (measure(piece) <= _fieldWidth) {
            txt += c;
          } else {
            rows.push_back(withoutLastCharacter(txt));
            txt.clear();
            first = words.size();
            rowsChanged = true;
            cut = true;
            break;
          }
        }
        // Every character fitting after all cannot happen with widths that
        // add up; should it, the text so far ends the line.
        if (!cut) break;
      } else {
        txt += w;
        txt += ' ';
        ++k;
      }
    }
  }
  if (!rowsChanged) {
    calcWidth = std::max(calcWidth, measure(txt));
    rows.push_back(rtrim(txt));
  }
}

void PxTextField::updateBitmapData(double offsetX, double offsetY) {
  if (!_font) return;
  const std::string prepared = _autoUpperCase ? StringUtil::toUpperAscii(_text) : _text;
  hyphenated = false;
  const int32_t fontHeight = _font->getFontHeight();
  int32_t calcWidth = _fieldWidth;

  std::vector<std::string> lines = StringUtil::split(prepared, "\n");
  if (!_multiLine) lines.resize(1);
  std::string hyphen = hyphenSource() ? hyphenSource()() : std::string("-");
  if (hyphen == "NONE") hyphen.clear();

  std::vector<std::string> rows;
  for (const auto& line : lines) {
    const size_t before = rows.size();
    layoutLine(line, rows, calcWidth, hyphen);
    if (_keepLastWordsTogether && _fixedWidth && _wordWrap && rows.size() >= before + 2)
      keepLastWordsTogether(rows, before, hyphen);
  }

  const int64_t count = static_cast<int64_t>(rows.size());
  const int64_t width = static_cast<int64_t>(calcWidth) + 2LL * _paddingX + (_outline ? 2 : 0);
  const double body =
      static_cast<double>(count) * fontHeight * _fontScale + (_shadow ? 1 : 0) + (_outline ? 2 : 0);
  const int64_t height = static_cast<int64_t>(Num::floorToInt(2.0 * _paddingY + std::max(1.0, body))) +
                         (count > 0 ? (count - 1) * static_cast<int64_t>(_lineSpacing) : 0);
  // Negative padding, line spacing or width could ask for an empty or
  // negative picture; the picture keeps at least one pixel each way.
  finalWidth = static_cast<int32_t>(std::clamp<int64_t>(width, 1, INT32_MAX));
  finalHeight = static_cast<int32_t>(std::clamp<int64_t>(height, 1, INT32_MAX));

  if (_bitmapData && !_bitmapData->isDisposed() && _bitmapData->get_width() == finalWidth &&
      _bitmapData->get_height() == finalHeight) {
    _bitmapData->fillRect(_bitmapData->get_rect(), static_cast<uint32_t>(_backgroundColor));
  } else {
    // Made before the old one goes, so that a size the kit refuses leaves
    // the last picture showing.
    auto picture = kit::BitmapData::create(finalWidth, finalHeight, !_background,
                                           static_cast<uint32_t>(_backgroundColor));
    if (_bitmapData) _bitmapData->dispose();
    _bitmapData = std::move(picture);
  }

  const int32_t pitch = _lineSpacing + Num::floorToInt(fontHeight * _fontScale);
  for (size_t r = 0; r < rows.size(); ++r) {
    const std::string& row = rows[r];
    int32_t ox = 0;
    int32_t oy = 0;
    if (_alignment == PxTextAlign::CENTER) {
      const int32_t w = _fixedWidth ? _fieldWidth : finalWidth;
      ox = Num::floorToInt(0.5 * (static_cast<double>(w) - measure(row)));
    } else if (_alignment == PxTextAlign::RIGHT) {
      ox = _fixedWidth ? _fieldWidth - measure(row) : finalWidth - measure(row) - 2 * _paddingX;
    }
    const double rowY = static_cast<double>(pitch) * static_cast<double>(r);
    if (_outline) {
      _font->renderOutline(*_bitmapData, row, _outlineColor, _alpha, offsetX + ox + _paddingX,
                           offsetY + rowY + _paddingY, _letterSpacing);
      ox += 1;
      oy += 1;
    }
    if (_shadow)
      _font->render(*_bitmapData, row, _shadowColor, _alpha, offsetX + 1 + ox + _paddingX,
                    offsetY + 1 + oy + rowY + _paddingY, _letterSpacing, true);
    _font->render(*_bitmapData, row, _color, _alpha, offsetX + ox + _paddingX,
                  offsetY + oy + rowY + _paddingY, _letterSpacing, _useColor);
  }
  _rows = std::move(rows);
  _pendingTextChange = false;
}

void PxTextField::drawText(kit::Graphics& graphics, double x, double y) {
  updateBitmapData();
  if (!_bitmapData) return;
  _mtx = std::make_unique<kit::Matrix>();
  _mtx->translate(x, y);
  graphics.beginBitmapFill(_bitmapData, _mtx.get());
  graphics.drawRect(x, y, _bitmapData->get_width(), _bitmapData->get_height());
  graphics.endFill();
}

void PxTextField::destroy() {
  _font.reset();
  _droppedArea.reset();
  if (_bitmap) {
    if (_bitmap->get_parent() == this) removeChild(*_bitmap);
    _bitmap.reset();
  }
  if (_bitmapData) {
    _bitmapData->dispose();
    _bitmapData.reset();
  }
  _mtx.reset();
}

void PxTextField::dropPicture() {
  if (!_bitmapData) return;
  _droppedArea.reset();
  if (_bitmap) {
    if (_bitmap->get_visible() && _bitmapData->get_width() > 0 && _bitmapData->get_height() > 0)
      _droppedArea = _bitmap->getBounds(this);
    _bitmap->set_bitmapData(nullptr);
  }
  _bitmapData.reset();
}

bool PxTextField::contentRect(kit::Rectangle& out, bool withStrokes) const {
  const bool drawn = kit::Sprite::contentRect(out, withStrokes);
  if (_bitmapData || !_droppedArea) return drawn;
  out = drawn ? out.unionWith(*_droppedArea) : *_droppedArea;
  return true;
}

void PxTextField::holdPicture() {
  if (_bitmapData || !_font || !_bitmap) return;
  updateBitmapData();
  _bitmap->set_bitmapData(_bitmapData);
}

const std::vector<std::string>& PxTextField::propNames() {
  static const std::vector<std::string> names = {
      "text",          "color",       "useColor",    "outline",         "outlineColor",
      "shadow",        "shadowColor", "background",  "backgroundColor", "alignment",
      "paddingX",      "paddingY",    "lineSpacing", "letterSpacing",   "fontScale",
      "autoUpperCase", "wordWrap",    "fixedWidth",  "multiLine",       "numSpacesInTab",
      "capY",          "baselineY",   "bottomY",     "hyphenated",      "finalWidth",
      "finalHeight",   "x",           "y",           "scaleX",          "scaleY",
      "rotation",      "alpha",       "visible"};
  return names;
}

PropValue PxTextField::getProp(const std::string& name) const {
  if (name == "text") return _text;
  if (name == "color") return _color;
  if (name == "useColor") return _useColor;
  if (name == "outline") return _outline;
  if (name == "outlineColor") return _outlineColor;
  if (name == "shadow") return _shadow;
  if (name == "shadowColor") return _shadowColor;
  if (name == "background") return _background;
  if (name == "backgroundColor") return _backgroundColor;
  if (name == "alignment") return _alignment;
  if (name == "paddingX") return _paddingX;
  if (name == "paddingY") return _paddingY;
  if (name == "lineSpacing") return _lineSpacing;
  if (name == "letterSpacing") return _letterSpacing;
  if (name == "fontScale") return _fontScale;
  if (name == "autoUpperCase") return _autoUpperCase;
  if (name == "wordWrap") return _wordWrap;
  if (name == "fixedWidth") return _fixedWidth;
  if (name == "multiLine") return _multiLine;
  if (name == "numSpacesInTab") return _numSpacesInTab;
  if (name == "capY") return get_capY();
  if (name == "baselineY") return get_baselineY();
  if (name == "bottomY") return get_bottomY();
  if (name == "hyphenated") return hyphenated;
  if (name == "finalWidth") return finalWidth;
  if (name == "finalHeight") return finalHeight;
  if (name == "x") return get_x();
  if (name == "y") return get_y();
  if (name == "scaleX") return get_scaleX();
  if (name == "scaleY") return get_scaleY();
  if (name == "rotation") return get_rotation();
  if (name == "alpha") return get_alpha();
  if (name == "visible") return get_visible();
  throw std::runtime_error("PxTextField has no property " + name);
}

void PxTextField::setProp(const std::string& name, const PropValue& value) {
  const auto integer = [&] { return static_cast<int32_t>(Num::floorToInt(value.asNumber())); };
  if (name == "text") {
    set_text(value.asText());
  } else if (name == "color") {
    set_color(integer());
  } else if (name == "useColor") {
    set_useColor(value.asBool());
  } else if (name == "outline") {
    set_outline(value.asBool());
  } else if (name == "outlineColor") {
    set_outlineColor(integer());
  } else if (name == "shadow") {
    set_shadow(value.asBool());
  } else if (name == "shadowColor") {
    set_shadowColor(integer());
  } else if (name == "background") {
    set_background(value.asBool());
  } else if (name == "backgroundColor") {
    set_backgroundColor(integer());
  } else if (name == "alignment") {
    set_alignment(integer());
  } else if (name == "paddingX") {
    set_paddingX(integer());
  } else if (name == "paddingY") {
    set_paddingY(integer());
  } else if (name == "lineSpacing") {
    set_lineSpacing(integer());
  } else if (name == "letterSpacing") {
    set_letterSpacing(integer());
  } else if (name == "fontScale") {
    set_fontScale(value.asNumber());
  } else if (name == "autoUpperCase") {
    set_autoUpperCase(value.asBool());
  } else if (name == "wordWrap") {
    set_wordWrap(value.asBool());
  } else if (name == "fixedWidth") {
    set_fixedWidth(value.asBool());
  } else if (name == "multiLine") {
    set_multiLine(value.asBool());
  } else if (name == "numSpacesInTab") {
    set_numSpacesInTab(integer());
  } else if (name == "capY") {
    set_capY(value.asNumber());
  } else if (name == "baselineY") {
    set_baselineY(value.asNumber());
  } else if (name == "bottomY") {
    set_bottomY(value.asNumber());
  } else if (name == "x") {
    set_x(value.asNumber());
  } else if (name == "y") {
    set_y(value.asNumber());
  } else if (name == "scaleX") {
    set_scaleX(value.asNumber());
  } else if (name == "scaleY") {
    set_scaleY(value.asNumber());
  } else if (name == "rotation") {
    set_rotation(value.asNumber());
  } else if (name == "alpha") {
    set_alpha(value.asNumber());
  } else if (name == "visible") {
    set_visible(value.asBool());
  } else {
    throw std::runtime_error("PxTextField has no property " + name);
  }
}

}  // namespace pxBitmapFont
