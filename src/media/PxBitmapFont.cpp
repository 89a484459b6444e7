// Glyph tables, the two loaders, measuring and drawing of bitmap fonts.
#include "media/PxBitmapFont.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <pugixml.hpp>

#include "core/Num.h"

namespace pxBitmapFont {

namespace {

constexpr int32_t kRecord = 7;
// Highest code point a glyph may have; the table is indexed by code point.
constexpr int32_t kMaxCode = 0x10FFFF;

// Truncation toward zero that never overflows: NaN gives 0, values beyond
// the range of Int stop at its ends.
int32_t truncInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

int32_t floorInt(double v) { return truncInt(std::floor(v)); }

// A channel result of the blend: scaled to 0 ... 255 and cut to that range.
uint32_t channel(double v) {
  double scaled = v * 255.0;
  if (!(scaled > 0)) return 0;
  if (scaled >= 255.0) return 255;
  return static_cast<uint32_t>(scaled);
}

// The blend of one source pixel over a target pixel: the tint's channels
// (premultiplied by the opacity) scale the source's, and the target shows
// through by what the source and the opacity leave.
struct Tint {
  double a;
  double r;
  double g;
  double b;
  bool opaqueTarget;
};

Tint tintOf(int32_t color, double alpha, bool opaqueTarget) {
  // An opacity outside 0 ... 1 would push the blend beyond a channel's range.
  const double a = std::isnan(alpha) ? 0.0 : std::clamp(alpha, 0.0, 1.0);
  Tint t{a, a, a, a, opaqueTarget};
  if (color != -1) {
    t.r = ((color >> 16) & 0xFF) / 255.0 * a;
    t.g = ((color >> 8) & 0xFF) / 255.0 * a;
    t.b = (color & 0xFF) / 255.0 * a;
  }
  return t;
}

inline uint32_t blendOver(uint32_t s, uint32_t d, const Tint& t) {
  const double sa = (s >> 24) / 255.0;
  const double k = sa * t.a;
  const double inv = 1.0 - k;
  const uint32_t outA = channel(((d >> 24) / 255.0) * inv + k);
  const uint32_t outR = channel(((s >> 16) & 0xFF) / 255.0 * t.r + ((d >> 16) & 0xFF) / 255.0 * inv);
  const uint32_t outG = channel(((s >> 8) & 0xFF) / 255.0 * t.g + ((d >> 8) & 0xFF) / 255.0 * inv);
  const uint32_t outB = channel((s & 0xFF) / 255.0 * t.b + (d & 0xFF) / 255.0 * inv);
  uint32_t word = (outA << 24) | (outR << 16) | (outG << 8) | outB;
  if (t.opaqueTarget) word |= 0xFF000000u;
  return word;
}

int32_t attributeInt(const pugi::xml_node& node, const char* name) {
  pugi::xml_attribute a = node.attribute(name);
  return a ? Num::parseInt(a.value()) : 0;
}

// The font store, shared by every text field.
std::map<std::string, std::shared_ptr<PxBitmapFont>>& storedFonts() {
  static std::map<std::string, std::shared_ptr<PxBitmapFont>> fonts;
  return fonts;
}

}  // namespace

const kit::Point PxBitmapFont::ZERO_POINT{0, 0};

PxBitmapFont::PxBitmapFont() : _glyphData(kRecord, 0), _point(0, 0) {}

std::vector<size_t> PxBitmapFont::characterStarts(std::string_view text) {
  std::vector<size_t> starts;
  size_t pos = 0;
  while (pos < text.size()) {
    starts.push_back(pos);
    nextCodePoint(text, pos);
  }
  starts.push_back(text.size());
  return starts;
}

int32_t PxBitmapFont::nextCodePoint(std::string_view text, size_t& pos) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char c = byte(pos);
  if (c < 0x80) {
    ++pos;
    return c;
  }
  int extra = 0;
  int32_t cp = 0;
  int32_t least = 0;
  if ((c & 0xE0) == 0xC0) {
    extra = 1;
    cp = c & 0x1F;
    least = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2;
    cp = c & 0x0F;
    least = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3;
    cp = c & 0x07;
    least = 0x10000;
  } else {
    ++pos;
    return 0xFFFD;
  }
  if (pos + extra >= text.size()) {
    ++pos;
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    unsigned char d = byte(pos + k);
    if ((d & 0xC0) != 0x80) {
      ++pos;
      return 0xFFFD;
    }
    cp = (cp << 6) | (d & 0x3F);
  }
  pos += extra + 1;
  if (cp < least || cp > kMaxCode || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
  return cp;
}

void PxBitmapFont::reset() {
  _bitmapData.reset();
  _ink = {};
  _num_letters = 0;
  _glyphs.clear();
  _glyphData.assign(kRecord, 0);
  tableAdvances();
  _maxHeight = 0;
  ascent = 0;
  capHeight = 0;
  _glyphString.clear();
}

int32_t PxBitmapFont::pushGlyphData(int32_t x, int32_t y, int32_t width, int32_t height, int32_t offsetX,
                                    int32_t offsetY, int32_t advanceX) {
  _glyphData.push_back(x);
  const int32_t position = static_cast<int32_t>(_glyphData.size());
  _glyphData.insert(_glyphData.end(), {y, width, height, offsetX, offsetY, advanceX});
  tableAdvances();
  return position;
}

void PxBitmapFont::setGlyph(int32_t charCode, const kit::Rectangle& rect, int32_t offsetX, int32_t offsetY,
                            int32_t advanceX) {
  const int32_t position = static_cast<int32_t>(_glyphData.size());
  const int32_t height = truncInt(rect.height);
  _glyphData.insert(_glyphData.end(), {truncInt(rect.x), truncInt(rect.y), truncInt(rect.width), height,
                                       offsetX, offsetY, advanceX});
  // A code no text can hold gets a record but no entry in the table.
  if (charCode >= 0 && charCode <= kMaxCode) {
    if (static_cast<size_t>(charCode) >= _glyphs.size()) _glyphs.resize(static_cast<size_t>(charCode) + 1, 0);
    _glyphs[static_cast<size_t>(charCode)] = position;
  }
  tableAdvances();
  ++_num_letters;
  const int64_t bottom = static_cast<int64_t>(floorInt(rect.height)) + offsetY;
  if (bottom > _maxHeight) _maxHeight = static_cast<int32_t>(std::min<int64_t>(bottom, INT32_MAX));
}

void PxBitmapFont::applyAscentRule(int32_t letterCode, double yOffsetPlusHeight, double height) {
  if (letterCode == 'A' || (letterCode == '0' && ascent == 0)) {
    ascent = truncInt(yOffsetPlusHeight);
    capHeight = truncInt(height);
  }
}

void PxBitmapFont::setMetrics(std::string_view letter, const kit::Rectangle& rect, double yOffset) {
  if (letter.size() != 1) return;
  applyAscentRule(static_cast<unsigned char>(letter[0]), yOffset + rect.height, rect.height);
}

void PxBitmapFont::tableAdvances() {
  for (int32_t c = 0; c < 128; ++c) _asciiAdvance[c] = getGlyphAdvanceX(getGlyphIndex(c));
}

int32_t PxBitmapFont::getGlyphIndex(int32_t charCode) const {
  const auto size = static_cast<int64_t>(_glyphs.size());
  if (charCode < 0 || charCode >= size) return 0;
  const int32_t own = _glyphs[static_cast<size_t>(charCode)];
  if (own != 0) return own;
  if (charCode == 0) return 0;
  if ('*' < size) return _glyphs['*'];
  return 0;
}

int32_t PxBitmapFont::glyphValue(int32_t position, int32_t field) const {
  const int64_t index = static_cast<int64_t>(position) + field;
  if (index < 0 || index >= static_cast<int64_t>(_glyphData.size())) return 0;
  return _glyphData[static_cast<size_t>(index)];
}

PxBitmapFont& PxBitmapFont::loadAngelCode(std::shared_ptr<kit::BitmapData> picture,
                                          const pugi::xml_document& description) {
  reset();
  if (!picture) return *this;
  _glyphString.clear();
  _bitmapData = std::move(picture);

  pugi::xml_node chars;
  for (pugi::xml_node font = description.child("font"); font; font = font.next_sibling("font")) {
    pugi::xml_node c = font.child("chars");
    if (c) chars = c;
  }
  if (!chars) return *this;

  int32_t minYOffset = 10000;
  for (pugi::xml_node c = chars.child("char"); c; c = c.next_sibling("char"))
    minYOffset = std::min(minYOffset, attributeInt(c, "yoffset"));

  for (pugi::xml_node c = chars.child("char"); c; c = c.next_sibling("char")) {
    const kit::Rectangle rect(attributeInt(c, "x"), attributeInt(c, "y"), attributeInt(c, "width"),
                              attributeInt(c, "height"));
    int32_t offsetX = attributeInt(c, "xoffset");
    const int32_t offsetY =
        static_cast<int32_t>(static_cast<int64_t>(attributeInt(c, "yoffset")) - minYOffset);
    std::string letter = c.attribute("letter").value();
    if (letter == "&amp;") {
      letter = "&";
    } else if (letter == "&gt;") {
      letter = ">";
    } else if (letter == "&lt;") {
      letter = "<";
    } else if (letter == "&quot;") {
      letter = "\"";
    } else if (letter == "space") {
      letter = " ";
    }
    _glyphString += letter;
    size_t pos = 0;
    const int32_t code = letter.empty() ? 0 : nextCodePoint(letter, pos);
    applyAscentRule(code, static_cast<double>(offsetY) + rect.height, rect.height);
    int32_t advance = attributeInt(c, "xadvance");
    if (rect.width > advance) {
      advance = truncInt(rect.width);
      offsetX = 0;
    }
    if (letter == " ") spaceWidth = advance;
    const bool blank = letter.empty() || letter == " ";
    setGlyph(code, rect, offsetX, blank ? 1 : offsetY, advance);
  }
  return *this;
}

PxBitmapFont& PxBitmapFont::loadPixelizer(std::shared_ptr<kit::BitmapData> picture,
                                          std::string_view letters) {
  reset();
  _glyphString = std::string(letters);
  if (!picture) return *this;
  std::vector<kit::Rectangle> boxes;
  _bitmapData = prepareBitmapData(*picture, boxes);
  size_t pos = 0;
  for (const kit::Rectangle& box : boxes) {
    // More boxes than letters: the extra boxes name no character.
    if (pos >= letters.size()) break;
    const int32_t code = nextCodePoint(letters, pos);
    applyAscentRule(code, box.height, box.height);
    setGlyph(code, box, 0, 0, floorInt(box.width));
  }
  return *this;
}

std::shared_ptr<kit::BitmapData> PxBitmapFont::prepareBitmapData(const kit::BitmapData& picture,
                                                                 std::vector<kit::Rectangle>& boxes) {
  const int32_t width = picture.get_width();
  const int32_t height = picture.get_height();
  auto prepared = picture.clone();
  if (width == 0 || height == 0) return prepared;
  const uint32_t* px = picture.pixels();
  const uint32_t backgroundWord = px[0];
  const uint32_t background = backgroundWord & 0xFFFFFF;
  const auto isBackground = [&](int32_t x, int32_t y) {
    return (px[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] & 0xFFFFFF) ==
           background;
  };
  int32_t y = 0;
  while (y < height) {
    int32_t tallest = 0;
    int32_t x = 0;
    while (x < width) {
      if (isBackground(x, y)) {
        ++x;
        continue;
      }
      // A box that reaches the picture's edge ends there.
      int32_t right = x + 1;
      while (right < width && !isBackground(right, y)) ++right;
      int32_t bottom = y + 1;
      while (bottom < height && !isBackground(x, bottom)) ++bottom;
      const int32_t boxHeight = bottom - y;
      boxes.emplace_back(x, y, right - x, boxHeight);
      _maxHeight = std::max(_maxHeight, boxHeight);
      tallest = std::max(tallest, boxHeight);
      x = right + 1;
    }
    y += tallest + 1;
  }
  uint32_t* out = prepared->pixels();
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  for (size_t i = 0; i < count; ++i)
    if (out[i] == backgroundWord) out[i] = 0;
  prepared->markChanged();
  return prepared;
}

int32_t PxBitmapFont::getTextWidth(std::string_view text, int32_t letterSpacing, double fontScale) const {
  int64_t sum = 0;
  int64_t n = 0;
  // Every row is measured as it is laid out, often more than once: the text
  // is stepped by pointer, and eight bytes at a time while they are all
  // ASCII (the fuzz build traces every comparison of numbers).
  const unsigned char* const start = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char* const end = start + text.size();
  const unsigned char* p = start;
  const int32_t* const advance = _asciiAdvance.data();
  while (p != end) {
    if (static_cast<size_t>(end - p) >= 8) {
      uint64_t eight;
      std::memcpy(&eight, p, 8);
      if ((eight & 0x8080808080808080ull) == 0) {
        sum += static_cast<int64_t>(advance[p[0]]) + advance[p[1]] + advance[p[2]] + advance[p[3]] +
               advance[p[4]] + advance[p[5]] + advance[p[6]] + advance[p[7]];
        p += 8;
        n += 8;
        continue;
      }
    }
    if (*p < 0x80) {
      sum += advance[*p];
      ++p;
    } else {
      size_t pos = static_cast<size_t>(p - start);
      sum += getGlyphAdvanceX(getGlyphIndex(nextCodePoint(text, pos)));
      p = start + pos;
    }
    ++n;
  }
  const double scaled = std::floor(static_cast<double>(sum) * fontScale + 0.5);
  if (!std::isfinite(scaled)) return 0;
  double width = scaled;
  if (n >= 2) width += static_cast<double>(n - 1) * letterSpacing;
  if (!(width >= -2147483648.0 && width <= 2147483647.0)) return 0;
  return static_cast<int32_t>(width);
}

void PxBitmapFont::render(kit::BitmapData& target, std::string_view text, int32_t color, double alpha,
                          double x, double y, int32_t letterSpacing, bool useColor) {
  _point = kit::Point(x, y);
  size_t pos = 0;
  while (pos < text.size()) {
    const int32_t glyph = getGlyphIndex(nextCodePoint(text, pos));
    if (_bitmapData && glyph != 0 && std::isfinite(_point.x) && std::isfinite(_point.y)) {
      const int64_t rx = getGlyphRectX(glyph);
      const int64_t ry = getGlyphRectY(glyph);
      const int64_t destX = static_cast<int64_t>(truncInt(_point.x)) + getGlyphOffsetX(glyph);
      const int64_t destY = static_cast<int64_t>(truncInt(_point.y)) + getGlyphOffsetY(glyph);
      const int64_t right = rx + getGlyphRectWidth(glyph);
      const int64_t bottom = ry + getGlyphRectHeight(glyph);
      const auto fits = [](int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; };
      if (fits(destX) && fits(destY) && fits(right) && fits(bottom))
        copyPixelsWithColor(target, *_bitmapData, static_cast<int32_t>(rx), static_cast<int32_t>(ry),
                            static_cast<int32_t>(right), static_cast<int32_t>(bottom),
                            static_cast<int32_t>(destX), static_cast<int32_t>(destY), useColor ? color : -1,
                            alpha);
    }
    // Summed wide: a font made in code may hold any advance.
    _point.x += static_cast<double>(getGlyphAdvanceX(glyph)) + letterSpacing;
  }
}

void PxBitmapFont::renderOutline(kit::BitmapData& target, std::string_view text, int32_t color, double alpha,
                                 double x, double y, int32_t letterSpacing) {
  if (renderOutlineOnce(target, text, color, alpha, x, y, letterSpacing)) return;
  for (int dy = 0; dy <= 2; ++dy)
    for (int dx = 0; dx <= 2; ++dx) render(target, text, color, alpha, x + dx, y + dy, letterSpacing, true);
}

const PxBitmapFont::InkSummary& PxBitmapFont::inkSummary() {
  const kit::BitmapData* picture = _bitmapData.get();
  if (picture && (_ink.picture != picture || _ink.version != picture->get_version())) {
    _ink = {picture, picture->get_version(), true, 0, {}};
    const uint32_t* px = picture->pixels();
    const size_t count =
        static_cast<size_t>(picture->get_width()) * static_cast<size_t>(picture->get_height());
    _ink.mask.assign(count, 0);
    for (size_t i = 0; i < count; ++i) {
      if (px[i] == 0) continue;
      _ink.mask[i] = 1;
      if (px[i] == _ink.ink) continue;
      if (_ink.ink != 0) {
        _ink.oneInk = false;
        _ink.mask.clear();
        break;
      }
      _ink.ink = px[i];
    }
  }
  return _ink;
}

// The nine draws of an outline, each pixel blended as often as they would
// blend it. A source pixel of 0 leaves every target pixel as it is, so when
// every other pixel of the font's picture is one ink colour, a target pixel
// ends as the ink blended over it once for every ink pixel the nine draws
// put there, in any order: that count is the glyphs' ink drawn once, summed
// over the 3 x 3 pens. Pens and places the draws could cut or round apart
// (beyond 2^30) are left to the nine draws, as is any other font.
bool PxBitmapFont::renderOutlineOnce(kit::BitmapData& target, std::string_view text, int32_t color,
                                     double alpha, double x, double y, int32_t letterSpacing) {
  constexpr double kMaxPen = 1073741824.0;
  const auto whole = [&](double v) { return v == std::floor(v) && std::abs(v) <= kMaxPen; };
  if (!whole(x) || !whole(y)) return false;
  if (!_bitmapData) return false;
  const InkSummary& ink = inkSummary();
  if (!ink.oneInk) return false;
  const kit::BitmapData& source = *_bitmapData;
  const int64_t sw = source.get_width();
  const int64_t sh = source.get_height();
  const int64_t tw = target.get_width();
  const int64_t th = target.get_height();

  // Where each glyph lands from the pen (x, y); the other eight draws land
  // it 0 to 2 pixels right and down. Only what some draw can put inside the
  // target counts: from 2 pixels left of and above it.
  _placed.clear();
  int64_t x0 = tw, y0 = th, x1 = -2, y1 = -2;
  double pen = x;
  const int64_t penY = static_cast<int64_t>(y);
  size_t pos = 0;
  while (pos < text.size()) {
    const int32_t glyph = getGlyphIndex(nextCodePoint(text, pos));
    if (glyph != 0) {
      if (!(std::abs(pen) <= kMaxPen)) return false;
      const int64_t left = getGlyphRectX(glyph);
      const int64_t top = getGlyphRectY(glyph);
      const int64_t right = left + getGlyphRectWidth(glyph);
      const int64_t bottom = top + getGlyphRectHeight(glyph);
      const int64_t destX = static_cast<int64_t>(pen) + getGlyphOffsetX(glyph);
      const int64_t destY = penY + getGlyphOffsetY(glyph);
      if (std::abs(destX) > static_cast<int64_t>(kMaxPen) || std::abs(destY) > static_cast<int64_t>(kMaxPen))
        return false;
      // The rectangles every draw refuses whole.
      if (left >= 0 && top >= 0 && left < right && top < bottom && right <= sw && bottom <= sh) {
        // The part that lands from (-2, -2) to the target's far edges.
        const int64_t cl = std::max(left, left + (-2 - destX));
        const int64_t ct = std::max(top, top + (-2 - destY));
        const int64_t cr = std::min(right, left + (tw - destX));
        const int64_t cb = std::min(bottom, top + (th - destY));
        if (cl < cr && ct < cb) {
          const int64_t px = destX + (cl - left);
          const int64_t py = destY + (ct - top);
          _placed.push_back({static_cast<int32_t>(cl), static_cast<int32_t>(ct), static_cast<int32_t>(cr),
                             static_cast<int32_t>(cb), px, py});
          x0 = std::min(x0, px);
          y0 = std::min(y0, py);
          x1 = std::max(x1, px + (cr - cl));
          y1 = std::max(y1, py + (cb - ct));
        }
      }
    }
    pen += static_cast<double>(getGlyphAdvanceX(glyph)) + letterSpacing;
  }
  _point = kit::Point(pen + 2, y + 2);
  if (_placed.empty() || ink.ink == 0) return true;

  // The cells cover [x0 - 2, x1 + 2) x [y0 - 2, y1 + 2): each counts the
  // ink pixels the nine draws put there. An ink pixel of the draw from the
  // pen counts in its own cell and the cells up to 2 right and 2 down of it
  // (where the other draws put it); only ink pixels are visited, so no pass
  // goes over every cell but the count's own.
  const int64_t w = (x1 - x0) + 4;
  const int64_t h = (y1 - y0) + 4;
  const size_t cells = static_cast<size_t>(w * h);
  // The loops over pixels step pointers: they run for every pixel, and the
  // fuzz build traces every comparison of numbers (not of pointers).
  _hits.assign(cells, 0);
  const uint8_t* mask = ink.mask.data();
  for (const Placed& p : _placed) {
    for (int64_t sy = p.top; sy < p.bottom; ++sy) {
      const uint8_t* m = mask + sy * sw + p.left;
      const uint8_t* const end = m + (p.right - p.left);
      uint32_t* cell = _hits.data() + (p.y - y0 + 2 + (sy - p.top)) * w + (p.x - x0 + 2);
      for (; m != end; ++m, ++cell) {
        if (*m == 0) continue;
        // The three rows from the pixel's own down, three cells each.
        uint32_t* const own = cell;
        uint32_t* const below = own + w;
        uint32_t* const twoBelow = below + w;
        own[0] += 1;
        own[1] += 1;
        own[2] += 1;
        below[0] += 1;
        below[1] += 1;
        below[2] += 1;
        twoBelow[0] += 1;
        twoBelow[1] += 1;
        twoBelow[2] += 1;
      }
    }
  }

  const Tint tint = tintOf(color, alpha, !target.get_transparent());
  uint32_t* dst = target.pixels();
  // What the nine draws reach inside the target.
  const int64_t fromX = std::max<int64_t>(0, x0);
  const int64_t toX = std::min<int64_t>(tw, x1 + 2);
  const int64_t fromY = std::max<int64_t>(0, y0);
  const int64_t toY = std::min<int64_t>(th, y1 + 2);
  bool haveLast = false;
  uint32_t lastDest = 0;
  uint32_t lastCount = 0;
  uint32_t lastWord = 0;
  for (int64_t ty = fromY; ty < toY; ++ty) {
    const uint32_t* count = _hits.data() + (ty - y0 + 2) * w + (fromX - x0 + 2);
    const uint32_t* const end = count + (toX - fromX);
    uint32_t* pixel = dst + ty * tw + fromX;
    for (; count != end; ++count, ++pixel) {
      const uint32_t n = *count;
      if (n == 0) continue;
      uint32_t& d = *pixel;
      if (haveLast && n == lastCount && d == lastDest) {
        d = lastWord;
        continue;
      }
      // Blended n times; once a blend leaves the pixel as it is, the rest
      // do too.
      uint32_t word = d;
      for (uint32_t i = 0; i < n; ++i) {
        const uint32_t next = blendOver(ink.ink, word, tint);
        if (next == word) break;
        word = next;
      }
      haveLast = true;
      lastDest = d;
      lastCount = n;
      lastWord = word;
      d = word;
    }
  }
  target.markChanged();
  return true;
}

void PxBitmapFont::copyPixelsWithColor(kit::BitmapData& target, const kit::BitmapData& source, int32_t left,
                                       int32_t top, int32_t right, int32_t bottom, int32_t destX,
                                       int32_t destY, int32_t color, double alpha) {
  const int32_t tw = target.get_width();
  const int32_t th = target.get_height();
  if (destX >= tw || destY >= th || left < 0 || top < 0 || left >= right || top >= bottom ||
      right > source.get_width() || bottom > source.get_height())
    return;
  int64_t l = left, t = top, r = right, b = bottom, dx = destX, dy = destY;
  if ((r - l) + dx > tw) r -= (r - l) + dx - tw;
  if ((b - t) + dy > th) b -= (b - t) + dy - th;
  // A destination left of or above the target loses the part outside.
  if (dx < 0) {
    l -= dx;
    dx = 0;
  }
  if (dy < 0) {
    t -= dy;
    dy = 0;
  }
  if (l >= r || t >= b) return;

  const Tint tint = tintOf(color, alpha, !target.get_transparent());
  const uint32_t* src = source.pixels();
  uint32_t* dst = target.pixels();
  const size_t sw = static_cast<size_t>(source.get_width());
  const size_t dw = static_cast<size_t>(tw);
  // A glyph is mostly runs of the same pixel over the same background: the
  // blend of the pixel pair before is used again while the pair repeats
  // (starting from the blend of transparent black over it). The pixels are
  // stepped by pointer: the fuzz build traces comparisons of numbers.
  uint32_t lastSource = 0;
  uint32_t lastDest = 0;
  uint32_t lastWord = blendOver(0, 0, tint);
  for (int64_t sy = t; sy < b; ++sy) {
    const uint32_t* from = src + static_cast<size_t>(sy) * sw + static_cast<size_t>(l);
    const uint32_t* const end = from + (r - l);
    uint32_t* to = dst + static_cast<size_t>(dy + (sy - t)) * dw + static_cast<size_t>(dx);
    for (; from != end; ++from, ++to) {
      const uint32_t s = *from;
      uint32_t& d = *to;
      if (s == lastSource && d == lastDest) {
        d = lastWord;
        continue;
      }
      const uint32_t word = blendOver(s, d, tint);
      lastSource = s;
      lastDest = d;
      lastWord = word;
      d = word;
    }
  }
  target.markChanged();
}

void PxBitmapFont::dispose() {
  _bitmapData.reset();
  _ink = {};
  _glyphs.clear();
  _glyphData.clear();
  tableAdvances();
  _num_letters = 0;
}

void PxBitmapFont::store(const std::string& name, std::shared_ptr<PxBitmapFont> font) {
  storedFonts()[name] = std::move(font);
}

std::shared_ptr<PxBitmapFont> PxBitmapFont::fetch(const std::string& name) {
  const auto& fonts = storedFonts();
  auto it = fonts.find(name);
  return it == fonts.end() ? nullptr : it->second;
}

void PxBitmapFont::clearStore() { storedFonts() = {}; }

}  // namespace pxBitmapFont
