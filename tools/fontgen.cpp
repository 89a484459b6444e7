// fontgen: draws the game's bitmap fonts from the glyph sources in
// content/fonts/ (see content/fonts/README.md for the source format) and
// writes, for every font id, "<id>.png" (white glyphs on transparent) and
// "<id>.fnt" (an AngelCode XML description) into an output folder.
//
//   fontgen <sources> <out>                  the font pairs
//   fontgen <sources> --sheet <png> [scale]  a preview of every font id
//   fontgen <sources> --default-data <design>
//                                            the compiled-in data of the
//                                            built-in font, drawn from a
//                                            design with 5-row capitals
//
// Any fault in a source stops the tool with "file:line: message".

#include <stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "kit/Ascii.h"

namespace fs = std::filesystem;

namespace {

// Carries messages that already name their place in the sources. It derives from
// std::runtime_error, so the single handler in main prints it like any other failure and returns
// 1.
struct SourceError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Being [[noreturn]], it lets callers use an optional or an iterator right after the check that
// calls it, without an else branch.
[[noreturn]] void fail(const std::string& file, int line, const std::string& message) {
  throw SourceError(file + ":" + std::to_string(line) + ": " + message);
}

// ---------------------------------------------------------------- UTF-8

std::vector<char32_t> decodeUtf8(const std::string& s) {
  std::vector<char32_t> out;
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t cp = 0;
    // The lead byte gives the top bits and the number of bytes to follow; each of those adds six
    // bits. For C3 A9 the lead leaves 3 with one byte to come, and 3 << 6 \| 0x29 gives U+00E9.
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      extra = 3;
    } else {
      throw std::runtime_error("bad UTF-8");
    }
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= s.size()) throw std::runtime_error("bad UTF-8");
      unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) throw std::runtime_error("bad UTF-8");
      cp = (cp << 6) | (d & 0x3F);
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

// The inverse of decodeUtf8: the size of the code point picks one to four bytes. U+2014 takes the
// third branch and becomes E2 80 94.
std::string encodeUtf8(char32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

std::string describe(char32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  std::string s = buf;
  // Control characters, the space and DEL get the number alone, since between quotes they would be
  // invisible or upset the terminal.
  if (cp > 32 && cp != 127) s += " '" + encodeUtf8(cp) + "'";
  return s;
}

// A character token of the sources: one character as itself, or "U+XXXX".
std::optional<char32_t> parseChar(const std::string& token) {
  // The size test keeps a lone "U" usable as a plain character. "U+" with no digits falls through
  // to the decoder, yields two code points and is refused.
  if (token.size() > 2 && (token[0] == 'U' || token[0] == 'u') && token[1] == '+') {
    char32_t cp = 0;
    for (size_t i = 2; i < token.size(); ++i) {
      const int v = kit::ascii::hexValue(token[i]);
      // Index 8 is the last one accepted, so at most seven hex digits are read and the value stays
      // within 28 bits.
      if (v < 0 || i > 8) return std::nullopt;
      cp = cp * 16 + static_cast<char32_t>(v);
    }
    return cp;
  }
  std::vector<char32_t> cps;
  try {
    cps = decodeUtf8(token);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (cps.size() != 1) return std::nullopt;
  return cps[0];
}

// Accepts an optional minus and decimal digits, with no plus sign or blanks. The limit of six
// characters keeps the result between -99999 and 999999, so the sum in the loop cannot overflow an
// int.
std::optional<int> parseNumber(const std::string& token) {
  if (token.empty()) return std::nullopt;
  size_t i = (token[0] == '-') ? 1 : 0;
  if (i == token.size() || token.size() > 6) return std::nullopt;
  int v = 0;
  for (; i < token.size(); ++i) {
    if (token[i] < '0' || token[i] > '9') return std::nullopt;
    v = v * 10 + (token[i] - '0');
  }
  return token[0] == '-' ? -v : v;
}

std::vector<std::string> splitWords(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// True for a non-empty line made up of dots and hashes alone. Callers trim first, so pixel rows
// may be indented in the sources.
bool isGridRow(const std::string& s) { return !s.empty() && s.find_first_not_of(".#") == std::string::npos; }

// ---------------------------------------------------------------- pixels

// A pixel grid placed in the cell: `top` is the cell row of its first row
// (negative for accents above the cell), columns count from the pen.
struct Glyph {
  int top = 0;
  int w = 0;
  int h = 0;
  // Row by row, w * h entries, nonzero for ink. w, h and px have to change together, because at()
  // and set() compute the index from w.
  std::vector<uint8_t> px;
  std::optional<int> advance;  // set by monospacing; else width + spacing

  // Reads outside the grid count as empty. Callers lean on this: defaultData asks for one column
  // past the right edge and for cell rows the grid does not cover.
  bool at(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && px[y * w + x] != 0; }
  // Has no range check, unlike at(), so the caller must have sized px for the position.
  void set(int x, int y) { px[y * w + x] = 1; }

  // Ink bounds in cell coordinates; false when the glyph has no ink.
  bool ink(int& left, int& top_, int& right, int& bottom) const {
    // The bounds start inverted, so the first inked pixel sets all four, and right stays at -1
    // when there is none. Both ends are inclusive. Rows are shifted by `top` at the end, columns
    // are not. After a false return the outputs hold no usable bounds.
    left = w;
    right = -1;
    top_ = h;
    bottom = -1;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (at(x, y)) {
          left = std::min(left, x);
          right = std::max(right, x);
          top_ = std::min(top_, y);
          bottom = std::max(bottom, y);
        }
    if (right < 0) return false;
    top_ += top;
    bottom += top;
    return true;
  }
};

// The union of two grids, `b` moved right by dx; rows stay in cell rows.
Glyph merge(const Glyph& a, const Glyph& b, int dx) {
  int left = std::min(0, dx);
  int right = std::max(a.w, dx + b.w);
  int top = std::min(a.top, b.top);
  int bottom = std::max(a.top + a.h, b.top + b.h);
  Glyph g;
  g.top = top;
  g.w = right - left;
  g.h = bottom - top;
  g.px.assign(static_cast<size_t>(g.w * g.h), 0);
  auto paint = [&](const Glyph& s, int ox) {
    for (int y = 0; y < s.h; ++y)
      for (int x = 0; x < s.w; ++x)
        if (s.at(x, y)) g.set(x + ox - left, y + s.top - top);
  };
  paint(a, 0);
  paint(b, dx);
  return g;
}

struct Mark {
  Glyph grid;
  // When unset, compose takes the design's markGap for a mark above and 0 for one below.
  std::optional<int> gap;
};

struct Design {
  std::string name;
  std::string file;
  int height = 0;
  // Rows from the top of the cell down to the baseline, which makes row `base` the first one below
  // it. With base 5, capitals fill rows 0 to 4.
  int base = 0;
  int spacing = 1;
  // Tells a spacing given in the file from the default of 1, so that build lets a derived design
  // inherit its source's spacing unless it states its own.
  bool spacingSet = false;
  int markGap = 1;
  // Cell rows a drawn row takes (a design scaled from another in height).
  int rowScale = 1;
  std::map<char32_t, Glyph> glyphs;
  std::map<std::string, Mark> marks;
  // A design derived from this one skips these codes when copying glyphs and composes them afresh.
  std::set<char32_t> composedCodes;  // built by compose.txt, not drawn
  // Set at the end of build, which returns at once for a design that has it. A design that several
  // others derive from is thus built and scaled once.
  bool composed = false;

  int advanceOf(const Glyph& g) const { return g.advance ? *g.advance : g.w + spacing; }
};

struct Recipe {
  // Kept because recipes are applied long after they are read, and errors met then still have to
  // name their line in the file.
  int line = 0;
  char32_t target = 0;
  std::optional<char32_t> base;  // none: an empty base
  std::vector<std::string> ops;
};

struct Derivation {
  int line = 0;
  std::string from;
  int scaleX = 1;
  int scaleY = 1;
  // Cell width in pixels of the finished, already scaled design; 0 leaves the glyphs proportional.
  int monospace = 0;
};

// ---------------------------------------------------------------- reading

struct Sources {
  std::map<std::string, Design> designs;
  std::map<std::string, Derivation> derivations;
  std::vector<Recipe> recipes;
  std::string recipeFile;
  std::vector<std::pair<std::string, std::string>> fontIds;  // id, design
};

// Opens in binary mode and drops the carriage return itself, so files with either kind of line
// ending read the same on every platform.
std::vector<std::string> readLines(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SourceError(path.string() + ": cannot be read");
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Parses one design file into a local Design and stores it in `sources` at the end. Nothing is
// derived or composed here: a source design may sit in a file that is read later, so checks that
// need it wait for build.
void readDesign(const fs::path& path, Sources& sources) {
  const std::string file = path.string();
  auto lines = readLines(path);
  Design d;
  d.file = file;
  std::optional<Derivation> derivation;
  size_t i = 0;
  // Counts the key itself, so n is one more than the number of values: need(lineNo, w, 2) asks for
  // a key and one value.
  auto need = [&](int lineNo, const std::vector<std::string>& w, size_t n) {
    if (w.size() != n) fail(file, lineNo, "\"" + w[0] + "\" takes " + std::to_string(n - 1) + " value(s)");
  };
  auto number = [&](int lineNo, const std::string& token, int lo, int hi) {
    auto v = parseNumber(token);
    if (!v || *v < lo || *v > hi)
      fail(file, lineNo,
           "\"" + token + "\" is not a number from " + std::to_string(lo) + " to " + std::to_string(hi));
    return *v;
  };
  while (i < lines.size()) {
    int lineNo = static_cast<int>(i) + 1;
    std::string line = trim(lines[i]);
    ++i;
    if (line.empty() || line.rfind("//", 0) == 0) continue;
    if (isGridRow(line)) fail(file, lineNo, "pixel row outside a glyph or mark");
    auto w = splitWords(line);
    const std::string& key = w[0];
    if (key != "design" && d.name.empty()) fail(file, lineNo, "the file must start with \"design <name>\"");
    if (key == "design") {
      need(lineNo, w, 2);
      if (!d.name.empty()) fail(file, lineNo, "a second \"design\" line");
      d.name = w[1];
      if (sources.designs.count(d.name)) fail(file, lineNo, "design \"" + d.name + "\" is defined twice");
    } else if (key == "from") {
      Derivation dv;
      dv.line = lineNo;
      if (w.size() < 2) fail(file, lineNo, "\"from\" needs a design name");
      dv.from = w[1];
      for (size_t k = 2; k < w.size(); ++k) {
        // An option whose values are cut off, such as "scale 2" at the end of the line, fails this
        // length test and ends up in the unknown option error, which shows the right form.
        if (w[k] == "scale" && k + 2 < w.size()) {
          dv.scaleX = number(lineNo, w[k + 1], 1, 8);
          dv.scaleY = number(lineNo, w[k + 2], 1, 8);
          k += 2;
        } else if (w[k] == "monospace" && k + 1 < w.size()) {
          dv.monospace = number(lineNo, w[k + 1], 1, 64);
          k += 1;
        } else {
          fail(file, lineNo, "unknown option \"" + w[k] + "\" (scale X Y, monospace N)");
        }
      }
      derivation = dv;
    } else if (key == "height") {
      need(lineNo, w, 2);
      d.height = number(lineNo, w[1], 1, 64);
    } else if (key == "base") {
      need(lineNo, w, 2);
      d.base = number(lineNo, w[1], 1, 64);
    } else if (key == "spacing") {
      need(lineNo, w, 2);
      d.spacing = number(lineNo, w[1], 0, 16);
      d.spacingSet = true;
    } else if (key == "mark-gap") {
      need(lineNo, w, 2);
      d.markGap = number(lineNo, w[1], 0, 16);
    } else if (key == "glyph" || key == "mark") {
      if (w.size() < 2) fail(file, lineNo, "\"" + key + "\" needs a name");
      Glyph g;
      // Takes the rows straight after the header and moves the outer index past them. A blank line
      // or a comment ends the grid, so a row following one is reported as lying outside a glyph or
      // mark.
      std::vector<std::string> rows;
      while (i < lines.size() && isGridRow(trim(lines[i]))) rows.push_back(trim(lines[i++]));
      if (rows.empty()) fail(file, lineNo, key + " " + w[1] + " has no pixel rows");
      g.w = static_cast<int>(rows[0].size());
      g.h = static_cast<int>(rows.size());
      for (size_t r = 0; r < rows.size(); ++r)
        if (static_cast<int>(rows[r].size()) != g.w)
          fail(file, lineNo + 1 + static_cast<int>(r),
               "row is " + std::to_string(rows[r].size()) + " wide, the first row " + std::to_string(g.w));
      for (const auto& r : rows)
        for (char c : r) g.px.push_back(c == '#' ? 1 : 0);
      if (key == "glyph") {
        if (w.size() != 2) fail(file, lineNo, "\"glyph\" takes one character");
        auto cp = parseChar(w[1]);
        if (!cp) fail(file, lineNo, "\"" + w[1] + "\" is not one character or U+XXXX");
        int height = d.height;
        // A derived design has no height of its own; its glyphs are measured against the source
        // design in build. For others the height must already be known here, which is why it has
        // to precede the glyphs.
        if (height == 0 && !derivation)
          fail(file, lineNo, "\"height\" (or \"from\") must come before the glyphs");
        if (!derivation && g.h != height)
          fail(file, lineNo,
               "glyph " + describe(*cp) + " has " + std::to_string(g.h) + " rows, the design " +
                   std::to_string(height));
        if (d.glyphs.count(*cp)) fail(file, lineNo, "glyph " + describe(*cp) + " is drawn twice");
        d.glyphs[*cp] = g;
      } else {
        // A mark may have any number of rows. Its `top` stays 0 until compose places it against
        // the ink of a letter.
        Mark m;
        m.grid = g;
        for (size_t k = 2; k < w.size(); ++k) {
          if (w[k] == "gap" && k + 1 < w.size()) {
            m.gap = number(lineNo, w[k + 1], 0, 16);
            ++k;
          } else {
            fail(file, lineNo, "unknown mark option \"" + w[k] + "\"");
          }
        }
        if (d.marks.count(w[1])) fail(file, lineNo, "mark \"" + w[1] + "\" is drawn twice");
        d.marks[w[1]] = m;
      }
    } else {
      fail(file, lineNo, "unknown line \"" + key + "\"");
    }
  }
  if (d.name.empty()) fail(file, 1, "the file defines no design");
  if (!derivation) {
    if (d.height == 0 || d.base == 0) fail(file, 1, "a design needs \"height\" and \"base\"");
    if (d.base > d.height) fail(file, 1, "\"base\" lies below the cell");
  } else {
    if (d.height != 0 || d.base != 0)
      fail(file, derivation->line, "a derived design takes its height and base from its source");
    sources.derivations[d.name] = *derivation;
  }
  sources.designs[d.name] = std::move(d);
}

void readRecipes(const fs::path& path, Sources& sources) {
  const std::string file = path.string();
  sources.recipeFile = file;
  auto lines = readLines(path);
  for (size_t i = 0; i < lines.size(); ++i) {
    int lineNo = static_cast<int>(i) + 1;
    std::string line = trim(lines[i]);
    if (line.empty() || line.rfind("//", 0) == 0) continue;
    auto w = splitWords(line);
    if (w.size() < 2) fail(file, lineNo, "a recipe needs a character and a base");
    Recipe r;
    r.line = lineNo;
    auto t = parseChar(w[0]);
    if (!t) fail(file, lineNo, "\"" + w[0] + "\" is not one character or U+XXXX");
    r.target = *t;
    if (w[1] != "none") {
      auto b = parseChar(w[1]);
      if (!b) fail(file, lineNo, "\"" + w[1] + "\" is not one character, U+XXXX or none");
      r.base = *b;
    }
    // The steps are stored as plain words and checked in compose, so a faulty step is reported
    // when a design first needs that recipe.
    r.ops.assign(w.begin() + 2, w.end());
    sources.recipes.push_back(r);
  }
}

// Must run after the designs are read, since each name is looked up in them. The ids become file
// names and are therefore held to a narrow set of characters.
void readFontIds(const fs::path& path, Sources& sources) {
  const std::string file = path.string();
  auto lines = readLines(path);
  std::set<std::string> seen;
  for (size_t i = 0; i < lines.size(); ++i) {
    int lineNo = static_cast<int>(i) + 1;
    std::string line = trim(lines[i]);
    if (line.empty() || line.rfind("//", 0) == 0) continue;
    auto w = splitWords(line);
    if (w.size() != 2) fail(file, lineNo, "a line holds a font id and a design name");
    for (char c : w[0])
      if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
        fail(file, lineNo, "font id \"" + w[0] + "\" may hold only a-z, 0-9 and _");
    if (!seen.insert(w[0]).second) fail(file, lineNo, "font id \"" + w[0] + "\" is listed twice");
    if (!sources.designs.count(w[1])) fail(file, lineNo, "no design \"" + w[1] + "\"");
    sources.fontIds.emplace_back(w[0], w[1]);
  }
}

// ---------------------------------------------------------------- building

int capTop(const Design& d) {
  auto it = d.glyphs.find(U'A');
  int l = 0, t = 0, r = 0, b = 0;
  if (it != d.glyphs.end() && it->second.ink(l, t, r, b)) return t;
  return 0;
}

// Builds a letter from a base by running the recipe's steps from left to right, each on the result
// of the one before. A second mark above is therefore placed over the first. Glyphs are looked up
// as they stand now, so a base that is itself composed needs an earlier recipe.
Glyph compose(const Design& d, const Recipe& r, const std::string& recipeFile) {
  Glyph g;
  if (r.base) {
    auto it = d.glyphs.find(*r.base);
    if (it == d.glyphs.end())
      fail(recipeFile, r.line, "design \"" + d.name + "\" has no glyph " + describe(*r.base));
    g = it->second;
    // A base copied from a monospaced source brings a fixed advance along. Without this a recipe
    // with no steps would keep it.
    g.advance.reset();
  } else {
    g.top = 0;
    g.w = 0;
    g.h = 0;
  }
  for (const auto& op : r.ops) {
    // Cuts at the first colon alone, so the rest of a join still holds both its gap and its
    // character: "join:1:l" gives "join" and "1:l".
    size_t colon = op.find(':');
    std::string kind = op.substr(0, colon);
    std::string arg = colon == std::string::npos ? "" : op.substr(colon + 1);
    if (kind == "shorten") {
      // The letter a row shorter on the same baseline: the last of its
      // drawn rows that repeats the row above it is left out, and what is
      // above it moves down a row.
      const int k = d.rowScale;
      auto sameRows = [&](int a, int b) {
        for (int y = 0; y < k; ++y)
          for (int x = 0; x < g.w; ++x)
            if (g.at(x, a + y) != g.at(x, b + y)) return false;
        return true;
      };
      int drop = -1;
      // Walks in whole drawn rows, k grid rows at a time, and keeps the last match. For an O with
      // rows ###, #.#, #.#, #.#, ### and k = 1, rows 2 and 3 both repeat the row above, so row 3
      // is dropped. Blank rows do not count, or the empty space below a letter would be taken.
      for (int y = k; y + k <= g.h; y += k) {
        bool inked = false;
        for (int x = 0; x < g.w; ++x) inked = inked || g.at(x, y);
        if (inked && sameRows(y, y - k)) drop = y;
      }
      if (drop < 0)
        fail(recipeFile, r.line, "\"shorten\": " + describe(r.target) + " has no row to leave out");
      Glyph shorter;
      // The grid starts k rows lower, so rows above the dropped one keep their index and sink by
      // k, while rows below it lose k from their index and stay where they were in the cell. The
      // baseline does not move.
      shorter.top = g.top + k;
      shorter.w = g.w;
      shorter.h = g.h - k;
      shorter.px.assign(static_cast<size_t>(shorter.w * shorter.h), 0);
      for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x)
          if (g.at(x, y) && (y < drop || y >= drop + k)) shorter.set(x, y < drop ? y : y - k);
      g = shorter;
      continue;
    }
    if (kind == "join") {
      size_t c2 = arg.find(':');
      auto gap = parseNumber(arg.substr(0, c2));
      auto other = c2 == std::string::npos ? std::nullopt : parseChar(arg.substr(c2 + 1));
      if (!gap || !other) fail(recipeFile, r.line, "\"" + op + "\" is not join:<gap>:<character>");
      auto it = d.glyphs.find(*other);
      if (it == d.glyphs.end())
        fail(recipeFile, r.line, "design \"" + d.name + "\" has no glyph " + describe(*other));
      // The gap counts from the full width of the grid, not from its ink: a 3 wide letter with gap
      // 1 puts the next one at column 4. A negative gap makes the two overlap. Both keep their own
      // cell rows.
      g = merge(g, it->second, g.w + *gap);
      continue;
    }
    if (kind != "above" && kind != "below" && kind != "below-right")
      fail(recipeFile, r.line, "unknown step \"" + op + "\" (above:, below:, below-right:, join:, shorten)");
    auto mit = d.marks.find(arg);
    if (mit == d.marks.end())
      fail(recipeFile, r.line, "design \"" + d.name + "\" has no mark \"" + arg + "\"");
    const Mark& m = mit->second;
    Glyph mark = m.grid;
    int l = 0, t = 0, rt = 0, b = 0;
    bool hasInk = g.ink(l, t, rt, b);
    // With no ink to centre on, the mark is centred in the width of the base. An empty base of
    // width 0 takes the width of the mark, so the mark lands at column 0.
    if (!hasInk) {
      l = 0;
      rt = std::max(g.w, mark.w) - 1;
    }
    int inkW = rt - l + 1;
    // Centred, half a pixel to the right where it cannot be exact. A mark
    // wider than its letter (the diaeresis over the stem of an i) reaches
    // out on both sides: the halving rounds down, also below zero, or the
    // mark would start at the stem and read as a letter and an apostrophe.
    const int room = inkW - mark.w + 1;
    // Ink 5 wide and a mark 2 wide give room 4 and an offset of 2, where exact centring would be
    // 1.5. A stem 1 wide under a mark 3 wide gives room -1 and an offset of -1, one column out on
    // each side. "below-right" instead lines up the right edges.
    int x = (kind == "below-right") ? rt - mark.w + 1 : l + (room >= 0 ? room / 2 : -((1 - room) / 2));
    if (kind == "above") {
      int gap = m.gap ? *m.gap : d.markGap;
      // Leaves `gap` empty rows between mark and ink. For ink starting at row 0, a gap of 1 and a
      // mark 1 high, the mark goes to row -2 and row -1 stays clear.
      mark.top = hasInk ? t - gap - mark.h : capTop(d);
    } else {
      int gap = m.gap ? *m.gap : 0;
      mark.top = hasInk ? b + 1 + gap : d.base;
    }
    // merge takes the union of both row ranges, even for a grid without rows. Moving the empty
    // base to the mark first keeps the result as high as the mark; with top 0 and a mark at row 5
    // it would gain five blank rows.
    if (g.h == 0) {
      g.top = mark.top;
      g.h = 0;
    }
    g = merge(g, mark, x);
  }
  return g;
}

// Enlarges by repeating pixels: each output pixel reads the source pixel at its position divided
// by the factor. `top` scales too, so accents stay above the cell. The advance is not carried
// over; build restores it.
Glyph scaled(const Glyph& g, int sx, int sy) {
  Glyph s;
  s.top = g.top * sy;
  s.w = g.w * sx;
  s.h = g.h * sy;
  s.px.assign(static_cast<size_t>(s.w * s.h), 0);
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x)
      if (g.at(x / sx, y / sy)) s.set(x, y);
  return s;
}

// Finishes one design in place, and the order matters: build the source, copy its drawn glyphs and
// marks, scale, compose, then monospace. Recipes thus work on scaled bases and marks, and the
// fixed cell is applied to whole letters including their accents.
void build(const std::string& name, Sources& sources, std::set<std::string>& busy) {
  Design& d = sources.designs.at(name);
  if (d.composed) return;
  // `busy` holds the designs on the current chain of derivations. Meeting one again means a cycle,
  // which would otherwise recurse without end.
  if (!busy.insert(name).second) fail(d.file, 1, "design \"" + name + "\" derives from itself");
  auto dit = sources.derivations.find(name);
  if (dit != sources.derivations.end()) {
    const Derivation& dv = dit->second;
    if (!sources.designs.count(dv.from)) fail(d.file, dv.line, "no design \"" + dv.from + "\"");
    // The references to this design and its source stay valid across the recursion, because build
    // changes map values but adds no designs to the map.
    build(dv.from, sources, busy);
    const Design& src = sources.designs.at(dv.from);
    // Own glyphs are drawn in the source's cell, before any scaling.
    for (auto& [cp, g] : d.glyphs)
      if (g.h != src.height)
        fail(d.file, dv.line,
             "glyph " + describe(cp) + " must have the " + std::to_string(src.height) + " rows of design \"" +
                 src.name + "\"");
    // Accented letters are built again on this design's own bases.
    std::map<char32_t, Glyph> own = std::move(d.glyphs);
    d.glyphs.clear();
    for (const auto& [cp, g] : src.glyphs)
      if (!src.composedCodes.count(cp)) d.glyphs[cp] = g;
    // Own glyphs go in after the inherited ones, so they replace them. Own marks win as well,
    // through the count test below.
    for (auto& [cp, g] : own) d.glyphs[cp] = g;
    for (const auto& [mn, m] : src.marks)
      if (!d.marks.count(mn)) d.marks[mn] = m;
    d.height = src.height;
    d.base = src.base;
    if (!d.spacingSet) d.spacing = src.spacing;
    d.markGap = src.markGap;
    d.rowScale = src.rowScale;
    if (dv.scaleX != 1 || dv.scaleY != 1) {
      for (auto& [cp, g] : d.glyphs) {
        std::optional<int> adv = g.advance;
        g = scaled(g, dv.scaleX, dv.scaleY);
        // scaled() returns a glyph without an advance, so the one saved above is put back in the
        // new pixel size: 6 at scale 2 becomes 12.
        if (adv) g.advance = *adv * dv.scaleX;
      }
      for (auto& [mn, m] : d.marks) {
        m.grid = scaled(m.grid, dv.scaleX, dv.scaleY);
        if (m.gap) m.gap = *m.gap * dv.scaleY;
      }
      d.height *= dv.scaleY;
      d.base *= dv.scaleY;
      d.markGap *= dv.scaleY;
      d.rowScale *= dv.scaleY;
      // This also scales a spacing stated in the derived file, which is therefore written in
      // source pixels: spacing 1 with scale 2 gives 2.
      d.spacing *= dv.scaleX;
    }
  }
  for (const auto& r : sources.recipes)
    if (!d.glyphs.count(r.target)) {
      d.glyphs[r.target] = compose(d, r, sources.recipeFile);
      d.composedCodes.insert(r.target);
    }
  if (dit != sources.derivations.end() && dit->second.monospace > 0) {
    int cell = dit->second.monospace;
    for (auto& [cp, g] : d.glyphs) {
      if (cp == U'\t') continue;
      if (g.w < cell) {
        // An odd remainder goes to the right: a 3 wide glyph in a cell of 6 gets one empty column
        // before it and two after.
        int pad = (cell - g.w) / 2;
        Glyph wide;
        wide.top = g.top;
        wide.w = cell;
        wide.h = g.h;
        wide.px.assign(static_cast<size_t>(wide.w * wide.h), 0);
        g = merge(wide, g, pad);
        g.w = cell;
      }
      // A glyph too wide for the cell is kept whole and breaks the grid, with one column after it
      // so that it does not touch its neighbour.
      g.advance = g.w <= cell ? cell : g.w + 1;
    }
  }
  // Guarantees the printable ASCII set in each finished design. defaultData looks these up without
  // a check, and writeSheet falls back on the '*'.
  for (char32_t c = 32; c < 127; ++c)
    if (!d.glyphs.count(c)) fail(d.file, 1, "design \"" + name + "\" has no glyph " + describe(c));
  d.composed = true;
  busy.erase(name);
}

Sources readSources(const fs::path& dir) {
  Sources sources;
  std::vector<fs::path> files;
  if (!fs::is_directory(dir)) throw SourceError(dir.string() + ": not a folder");
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".glyphs") files.push_back(e.path());
  // Directory order is unspecified; sorting makes the reading order, and so the first fault
  // reported, the same on each run.
  std::sort(files.begin(), files.end());
  if (files.empty()) throw SourceError(dir.string() + ": no .glyphs files");
  for (const auto& f : files) readDesign(f, sources);
  readRecipes(dir / "compose.txt", sources);
  readFontIds(dir / "fonts.txt", sources);
  std::set<std::string> busy;
  // Builds all designs, also those no font id uses, so their faults are found as well. A design
  // already built as the source of another returns at once.
  for (const auto& [name, d] : sources.designs) build(name, sources, busy);
  return sources;
}

// ---------------------------------------------------------------- writing

struct Placed {
  char32_t cp = 0;
  int x = 0, y = 0, w = 0, h = 0;
  int yoffset = 0;
  int advance = 0;
};

struct Atlas {
  int width = 0, height = 0;
  std::vector<uint32_t> rgba;  // R, G, B, A bytes in memory order
  std::vector<Placed> chars;
  int lineHeight = 0;
  int base = 0;
};

Atlas pack(const Design& d) {
  // Every glyph keeps its full width (so its left bearing is part of the
  // picture) and is cut to its inked rows.
  int lineTop = d.height, lineBottom = 0;
  for (const auto& [cp, g] : d.glyphs) {
    int l = 0, t = 0, r = 0, b = 0;
    if (!g.ink(l, t, r, b)) continue;
    lineTop = std::min(lineTop, t);
    lineBottom = std::max(lineBottom, b + 1);
  }
  Atlas a;
  a.width = 256;
  while (true) {
    int widest = 0;
    for (const auto& [cp, g] : d.glyphs) widest = std::max(widest, g.w + 1);
    if (widest <= a.width) break;
    a.width *= 2;
  }
  // Fills shelves from left to right in code point order, leaving one transparent pixel around
  // each glyph. `shelf` is the height of the tallest glyph in the current row and decides where
  // the next row starts.
  int x = 1, y = 1, shelf = 0;
  for (const auto& [cp, g] : d.glyphs) {
    Placed p;
    p.cp = cp;
    p.advance = d.advanceOf(g);
    if (cp == U'\t') p.advance = 0;
    int l = 0, t = 0, r = 0, b = 0;
    if (g.ink(l, t, r, b)) {
      p.w = g.w;
      p.h = b - t + 1;
      p.yoffset = t - lineTop;
      // The extra 1 keeps the last column free: in a picture 256 wide, a glyph 5 wide still fits
      // at x = 250 but wraps at 251.
      if (x + p.w + 1 > a.width) {
        x = 1;
        y += shelf + 1;
        shelf = 0;
      }
      p.x = x;
      p.y = y;
      x += p.w + 1;
      shelf = std::max(shelf, p.h);
    }
    a.chars.push_back(p);
  }
  a.height = y + shelf + 1;
  a.rgba.assign(static_cast<size_t>(a.width * a.height), 0);
  for (const auto& p : a.chars) {
    if (p.h == 0) continue;
    const Glyph& g = d.glyphs.at(p.cp);
    // yoffset + lineTop is the first inked cell row; taking away the grid's own top gives the grid
    // row to start copying from. For top -2 and ink from row -1 that is 1.
    int rowShift = (p.yoffset + lineTop) - g.top;
    for (int yy = 0; yy < p.h; ++yy)
      for (int xx = 0; xx < p.w; ++xx)
        if (g.at(xx, yy + rowShift))
          a.rgba[static_cast<size_t>((p.y + yy) * a.width + p.x + xx)] = 0xFFFFFFFFu;
  }
  a.lineHeight = lineBottom - lineTop;
  a.base = d.base - lineTop;
  return a;
}

void writePng(const fs::path& path, int w, int h, const std::vector<uint32_t>& rgba) {
  // The last argument is the length of a row in bytes, four per pixel. stb returns 0 on failure.
  if (!stbi_write_png(path.string().c_str(), w, h, 4, rgba.data(), w * 4))
    throw std::runtime_error(path.string() + ": could not be written");
}

std::string letterText(char32_t cp) {
  if (cp == U' ') return "space";
  return encodeUtf8(cp);
}

// Writes both files from one packing, so the rectangles in the description match the picture.
// xoffset is 0 throughout because pack leaves each glyph's left bearing in its picture.
void writeFont(const std::string& id, const Design& d, const fs::path& out) {
  Atlas a = pack(d);
  writePng(out / (id + ".png"), a.width, a.height, a.rgba);
  pugi::xml_document doc;
  auto decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "utf-8";
  auto font = doc.append_child("font");
  auto info = font.append_child("info");
  info.append_attribute("face") = d.name.c_str();
  info.append_attribute("size") = a.lineHeight;
  info.append_attribute("bold") = 0;
  info.append_attribute("italic") = 0;
  info.append_attribute("unicode") = 1;
  info.append_attribute("smooth") = 0;
  info.append_attribute("padding") = "0,0,0,0";
  info.append_attribute("spacing") = "1,1";
  auto common = font.append_child("common");
  common.append_attribute("lineHeight") = a.lineHeight;
  common.append_attribute("base") = a.base;
  common.append_attribute("scaleW") = a.width;
  common.append_attribute("scaleH") = a.height;
  common.append_attribute("pages") = 1;
  common.append_attribute("packed") = 0;
  auto page = font.append_child("pages").append_child("page");
  page.append_attribute("id") = 0;
  page.append_attribute("file") = (id + ".png").c_str();
  auto chars = font.append_child("chars");
  int count = 0;
  for (const auto& p : a.chars) {
    // The text field draws a TAB with the font's glyph for code 9; XML
    // attributes cannot carry a TAB reliably, so it is left out here and
    // the reader's own rule applies.
    if (p.cp == U'\t') continue;
    auto c = chars.append_child("char");
    c.append_attribute("id") = static_cast<unsigned>(p.cp);
    c.append_attribute("x") = p.x;
    c.append_attribute("y") = p.y;
    c.append_attribute("width") = p.w;
    c.append_attribute("height") = p.h;
    c.append_attribute("xoffset") = 0;
    c.append_attribute("yoffset") = p.yoffset;
    c.append_attribute("xadvance") = p.advance;
    c.append_attribute("page") = 0;
    c.append_attribute("chnl") = 15;
    c.append_attribute("letter") = letterText(p.cp).c_str();
    ++count;
  }
  // Set after the loop because the TAB is skipped and so the size of a.chars may be too high;
  // prepending puts it on the element all the same.
  chars.prepend_attribute("count") = count;
  if (!doc.save_file((out / (id + ".fnt")).string().c_str(), "  ", pugi::format_default, pugi::encoding_utf8))
    throw std::runtime_error((out / (id + ".fnt")).string() + ": could not be written");
}

// The built-in font's data: per glyph its letter, width and height digits
// and the pixels as '1' and '0', the glyph padded by one empty column.
std::string defaultData(const Design& d) {
  if (d.base != 5) throw SourceError(d.file + ": the built-in font needs capitals of 5 rows (base 5)");
  std::vector<char32_t> order;
  // The backslash's place holds a second '}' and the backquote's a second apostrophe; the
  // backslash itself follows at the end. That makes 96 records, whose order is part of the data.
  for (char32_t c = 32; c < 127; ++c) order.push_back(c == U'\\' ? U'}' : c == U'`' ? U'\'' : c);
  order.push_back(U'\\');
  std::string out;
  for (char32_t c : order) {
    const Glyph& g = d.glyphs.at(c);
    int l = 0, t = 0, r = 0, b = 0;
    bool ink = g.ink(l, t, r, b);
    if (ink && (t < 0 || b > 6))
      throw SourceError(d.file + ": glyph " + describe(c) + " leaves the 7 rows of the built-in font");
    // The added column is blank because at() returns false past the grid. A glyph 3 wide without
    // ink in row 6 gets the digits 4 and 6, followed by 24 pixels.
    int w = g.w + 1;
    int h = (ink && b == 6) ? 7 : 6;
    if (w < 2 || w > 6)
      throw SourceError(d.file + ": glyph " + describe(c) + " is too wide for the built-in font");
    out += static_cast<char>(c);
    out += static_cast<char>('0' + w);
    out += static_cast<char>('0' + h);
    // Rows here are cell rows, so the grid's own top is subtracted. Rows the grid does not reach
    // come out as '0'.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) out += g.at(x, y - g.top) ? '1' : '0';
  }
  return out;
}

// A preview of every font id: its name, the alphabet and accented letters.
void writeSheet(const Sources& s, const fs::path& path, int scale) {
  const std::vector<std::string> lines = {
      "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789", "abcdefghijklmnopqrstuvwxyz !?.,:;'\"",
      "#$%&()*+-/<=>@[\\]^_`{|}~ Stamp it.",   "ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞß",
      "àáâãäåæçèéêëìíîïðñòóôõöøùúûüýþÿ",       "ĀăĄćĉċČďĐēĕėĘěĝğġĢĥĦĩīĭįİıĲĵķĸĹļĽŀŁń",
      "ņňŉŊōŏŐŒŕŗŘśŝşŠţťŦũūŭůŰųŵŷŸźżŽſ",       "¡¢£¤¥¦§¨©ª«¬­®¯°±²³´µ¶·¸¹º»¼½¾¿×÷",
      "“quotes” ‘single’ „low“ – — … • € ‹›",  "АБВГҐДЕЁЄЖЗИІЇЙКЛМНОПРСТУЎФХЦЧШЩЪЫЬЭЮЯ",
      "абвгґдеёєжзиіїйклмнопрстуўфхцчшщъыьэюя"};
  struct Row {
    const Design* d;
    std::string text;
  };
  std::vector<Row> rows;
  // Falls back to the first design by name when there is none called "small"; readSources has made
  // sure that at least one exists.
  const Design& labelDesign = s.designs.count("small") ? s.designs.at("small") : s.designs.begin()->second;
  int width = 0, height = 4;
  for (const auto& [id, dn] : s.fontIds) {
    const Design& d = s.designs.at(dn);
    rows.push_back({&labelDesign, id + " (" + dn + ")"});
    for (const auto& l : lines) rows.push_back({&d, l});
  }
  // Must step through the text just as the drawing loop below does, with the same '*' for
  // characters the design lacks, or the picture would be too narrow for its rows.
  auto measure = [](const Design& d, const std::string& t) {
    int w = 0;
    for (char32_t c : decodeUtf8(t)) {
      auto it = d.glyphs.find(c);
      if (it == d.glyphs.end()) it = d.glyphs.find(U'*');
      w += d.advanceOf(it->second);
    }
    return w;
  };
  for (const auto& r : rows) {
    width = std::max(width, measure(*r.d, r.text) + 8);
    // The same step as in the drawing loop: a design 8 high takes 16 pixel rows. The two have to
    // change together.
    height += r.d->height + 8;
  }
  // Pixels are stored as R, G, B, A bytes, so on a little-endian machine 0xFF302820 is red 0x20,
  // green 0x28, blue 0x30, opaque.
  std::vector<uint32_t> img(static_cast<size_t>(width * height), 0xFF302820u);
  int y = 4;
  for (const auto& r : rows) {
    int x = 4;
    int top = y + 3;  // room for accents above the cell
    // Sample rows may use the label design too, so the text decides. None of the sample lines
    // contains a space followed by a bracket; one that did would be coloured as a label.
    bool label = r.d == &labelDesign && r.text.find(" (") != std::string::npos;
    uint32_t colour = label ? 0xFF60C0FFu : 0xFFE8F0F0u;
    for (char32_t c : decodeUtf8(r.text)) {
      auto it = r.d->glyphs.find(c);
      if (it == r.d->glyphs.end()) it = r.d->glyphs.find(U'*');
      const Glyph& g = it->second;
      for (int gy = 0; gy < g.h; ++gy)
        for (int gx = 0; gx < g.w; ++gx) {
          int px = x + gx, py = top + g.top + gy;
          if (g.at(gx, gy) && px >= 0 && py >= 0 && px < width && py < height)
            img[static_cast<size_t>(py * width + px)] = colour;
        }
      x += r.d->advanceOf(g);
    }
    y += r.d->height + 8;
  }
  // Enlarges by whole pixels: at scale 2, output columns 0 and 1 both read column 0. scale must be
  // at least 1, which main ensures, because it is a divisor here.
  std::vector<uint32_t> big(static_cast<size_t>(width * scale * height * scale));
  for (int yy = 0; yy < height * scale; ++yy)
    for (int xx = 0; xx < width * scale; ++xx)
      big[static_cast<size_t>(yy * width * scale + xx)] =
          img[static_cast<size_t>((yy / scale) * width + xx / scale)];
  writePng(path, width * scale, height * scale, big);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc < 3) {
      std::cerr
          << "usage: fontgen <sources> <out> | <sources> --sheet <png> [scale] | <sources> --default-data "
             "<design>\n";
      return 2;
    }
    // Reads and builds everything before any mode writes its output, so a fault in a source leaves
    // earlier files untouched.
    Sources sources = readSources(argv[1]);
    std::string mode = argv[2];
    if (mode == "--sheet") {
      if (argc < 4) throw std::runtime_error("--sheet needs a file name");
      // atoi gives 0 for text that is not a number, which the max turns into scale 1.
      int scale = argc > 4 ? std::max(1, std::atoi(argv[4])) : 2;
      writeSheet(sources, argv[3], scale);
      return 0;
    }
    if (mode == "--default-data") {
      if (argc < 4 || !sources.designs.count(argv[3]))
        throw std::runtime_error("--default-data needs a design");
      std::cout << defaultData(sources.designs.at(argv[3])) << "\n";
      return 0;
    }
    // Any second argument other than the two modes is taken as the output folder, which is created
    // along with its parents if needed.
    fs::path out = mode;
    fs::create_directories(out);
    for (const auto& [id, dn] : sources.fontIds) writeFont(id, sources.designs.at(dn), out);
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "fontgen: " << e.what() << "\n";
    return 1;
  }
}
