#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kit/BitmapData.h"
#include "media/PxBitmapFont.h"

namespace support {

// Reads the words drawn into a picture from its pixels, as a player reads a
// stamp or a plate: the pixels of one exact colour inside a rectangle,
// matched glyph by glyph against the glyphs of the font they were written
// in (at a whole scale, with extra columns between the letters).
struct InkRead {
  // The lines read, top to bottom, joined by "\n"; a blank where the pen
  // moved at least a space; "?" where no glyph matches the ink, and "?" at
  // the end when ink was left that no glyph read.
  std::string text;
  // The bounding box of every pixel of the colour in the rectangle
  // (right < left when there is none), in the picture's coordinates.
  int32_t left = 0, top = 0, right = -1, bottom = -1;
};

namespace inkreader {

using Ink = std::set<std::pair<int32_t, int32_t>>;  // (x, y) from the pen

struct Glyph {
  std::string text;
  Ink ink;
  int32_t firstColumn = 0;  // leftmost inked column from the pen
  int32_t advance = 0;
};

inline std::string utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

// Every glyph of the alphabet as ink from the pen at (0, 0).
inline std::vector<Glyph> glyphsOf(pxBitmapFont::PxBitmapFont& font, const std::u32string& alphabet,
                                   int32_t spacing) {
  std::vector<Glyph> glyphs;
  constexpr int32_t kPad = 8;
  for (const char32_t c : alphabet) {
    Glyph g;
    g.text = utf8(c);
    const int32_t index = font.getGlyphIndex(static_cast<int32_t>(c));
    if (index == 0) continue;
    g.advance = font.getGlyphAdvanceX(index) + spacing;
    kit::BitmapData canvas(g.advance + 2 * kPad + 8, font.getFontHeight() + 2 * kPad, true, 0);
    font.render(canvas, g.text, 0xFFFFFF, 1.0, kPad, kPad, 0);
    for (int32_t y = 0; y < canvas.get_height(); ++y)
      for (int32_t x = 0; x < canvas.get_width(); ++x)
        if ((canvas.getPixel32(x, y) >> 24) != 0) g.ink.insert({x - kPad, y - kPad});
    if (g.ink.empty()) continue;
    g.firstColumn = g.ink.begin()->first;
    for (const auto& [x, y] : g.ink) g.firstColumn = std::min(g.firstColumn, x);
    glyphs.push_back(std::move(g));
  }
  return glyphs;
}

// Reads one line: `mask` rows are the line's rows, the pen's top at row
// `penY` (may lie above or below the first row).
inline std::string readLine(const std::vector<std::vector<bool>>& mask, int32_t penY,
                            const std::vector<Glyph>& glyphs, int32_t spaceAdvance,
                            std::set<std::pair<int32_t, int32_t>>& used) {
  const int32_t h = static_cast<int32_t>(mask.size());
  const int32_t w = h == 0 ? 0 : static_cast<int32_t>(mask[0].size());
  auto at = [&](int32_t x, int32_t y) { return x >= 0 && y >= 0 && x < w && y < h && mask[y][x]; };
  auto inkInColumn = [&](int32_t x) {
    for (int32_t y = 0; y < h; ++y)
      if (mask[y][x]) return true;
    return false;
  };
  std::string text;
  int32_t pen = -1000;  // where the last glyph left the pen
  int32_t x = 0;
  while (true) {
    while (x < w && !inkInColumn(x)) ++x;
    if (x >= w) break;
    // The glyph whose first inked column is x, its pen no further left than
    // where the last one ended; the one that explains the most ink wins.
    const Glyph* best = nullptr;
    int32_t bestPen = 0;
    for (const Glyph& g : glyphs) {
      const int32_t q = x - g.firstColumn;
      if (pen != -1000 && q < pen) continue;
      bool fits = true;
      for (const auto& [gx, gy] : g.ink)
        if (!at(q + gx, penY + gy)) {
          fits = false;
          break;
        }
      if (!fits) continue;
      // Every inked pixel in the glyph's columns is the glyph's own.
      for (int32_t cx = std::max(q, x); cx < q + g.advance && cx < w && fits; ++cx)
        for (int32_t cy = 0; cy < h && fits; ++cy)
          if (mask[cy][cx] && g.ink.count({cx - q, cy - penY}) == 0) fits = false;
      if (!fits) continue;
      if (best == nullptr || g.ink.size() > best->ink.size() ||
          (g.ink.size() == best->ink.size() && g.advance > best->advance)) {
        best = &g;
        bestPen = q;
      }
    }
    if (best == nullptr) {
      text += "?";
      ++x;
      pen = -1000;
      continue;
    }
    if (pen != -1000 && bestPen - pen >= spaceAdvance) text += " ";
    text += best->text;
    for (const auto& [gx, gy] : best->ink) used.insert({bestPen + gx, penY + gy});
    pen = bestPen + best->advance;
    x = std::max(x + 1, pen);
  }
  return text;
}

}  // namespace inkreader

// The alphabet read unless a caller gives its own: printable ASCII and the
// German letters.
inline const std::u32string& defaultInkAlphabet() {
  static const std::u32string alphabet = [] {
    std::u32string a;
    for (char32_t c = 0x21; c <= 0x7E; ++c) a += c;
    return a + U"ÄÖÜäöüß";
  }();
  return alphabet;
}

// Reads the ink of `colour` (exact 0xAARRGGBB) in the rectangle (x, y,
// width, height) of `picture`. Lines are told apart by two or more empty
// rows between them (an accent stands one row above its letter, scaled).
inline InkRead readInk(const kit::BitmapData& picture, int32_t x0, int32_t y0, int32_t width, int32_t height,
                       uint32_t colour, pxBitmapFont::PxBitmapFont& font, int32_t scale = 1,
                       int32_t spacing = 0, const std::u32string& alphabet = defaultInkAlphabet()) {
  InkRead read;
  read.left = 1 << 20;
  read.top = 1 << 20;
  read.right = read.bottom = -(1 << 20);
  for (int32_t y = std::max(0, y0); y < std::min(picture.get_height(), y0 + height); ++y)
    for (int32_t x = std::max(0, x0); x < std::min(picture.get_width(), x0 + width); ++x)
      if (picture.getPixel32(x, y) == colour) {
        read.left = std::min(read.left, x);
        read.right = std::max(read.right, x);
        read.top = std::min(read.top, y);
        read.bottom = std::max(read.bottom, y);
      }
  if (read.right < read.left) {
    read.left = 0;
    read.right = -1;
    return read;
  }
  // One mask pixel a scaled pixel, from the ink's top-left corner, which
  // lies on the scaled grid; a block that is not all ink or all not is
  // no scaled pixel.
  const int32_t s = std::max(1, scale);
  const int32_t w = (read.right - read.left) / s + 1;
  const int32_t h = (read.bottom - read.top) / s + 1;
  std::vector<std::vector<bool>> mask(h, std::vector<bool>(w, false));
  bool blocks = true;
  for (int32_t my = 0; my < h; ++my)
    for (int32_t mx = 0; mx < w; ++mx) {
      int32_t count = 0;
      for (int32_t dy = 0; dy < s; ++dy)
        for (int32_t dx = 0; dx < s; ++dx) {
          const int32_t px = read.left + mx * s + dx, py = read.top + my * s + dy;
          if (px < x0 + width && py < y0 + height && px < picture.get_width() && py < picture.get_height() &&
              picture.getPixel32(px, py) == colour)
            ++count;
        }
      mask[my][mx] = count > 0;
      if (count != 0 && count != s * s) blocks = false;
    }
  if (!blocks) {
    read.text = "?(not drawn at scale " + std::to_string(s) + ")";
    return read;
  }
  const auto glyphs = inkreader::glyphsOf(font, alphabet, spacing);
  const int32_t spaceAdvance = std::max(2, font.spaceWidth + spacing);
  // The lines: runs of rows with ink, two or more empty rows apart.
  std::vector<std::pair<int32_t, int32_t>> lines;  // first row, row after the last
  int32_t empty = 0;
  for (int32_t y = 0; y < h; ++y) {
    const bool ink = std::find(mask[y].begin(), mask[y].end(), true) != mask[y].end();
    if (ink) {
      if (lines.empty() || empty >= 2) lines.push_back({y, y + 1});
      lines.back().second = y + 1;
      empty = 0;
    } else {
      ++empty;
    }
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    const auto [first, end] = lines[i];
    std::vector<std::vector<bool>> rows(mask.begin() + first, mask.begin() + end);
    int32_t inkCount = 0;
    for (const auto& r : rows) inkCount += static_cast<int32_t>(std::count(r.begin(), r.end(), true));
    // The pen's row is not known: the reading that leaves the fewest
    // marks unread wins.
    std::string best;
    int32_t bestScore = 1 << 30;
    for (int32_t penY = -font.getFontHeight() - 2; penY <= 2; ++penY) {
      std::set<std::pair<int32_t, int32_t>> used;
      std::string text = inkreader::readLine(rows, penY, glyphs, spaceAdvance, used);
      const int32_t unread = inkCount - static_cast<int32_t>(used.size());
      if (unread > 0) text += "?";
      const int32_t score = static_cast<int32_t>(std::count(text.begin(), text.end(), '?')) * 1000 + unread;
      if (score < bestScore) {
        bestScore = score;
        best = text;
      }
    }
    if (i > 0) read.text += "\n";
    read.text += best;
  }
  return read;
}

}  // namespace support
