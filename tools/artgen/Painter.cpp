/*
 * Draws pictures and sheets from their parsed definitions. build starts a drawing; drawFrames or
 * buildSheet makes a canvas per frame, and runCommand paints the command lines onto it in source
 * order, so later commands cover or react to earlier ones. Commands that use another definition go
 * through source and image, which draw it on demand and keep it in images_, while drawing_ holds
 * the definitions in progress to catch one placed inside itself. inputKey and hasWordsIn walk the
 * same command trees without drawing. The salt and the language are part of the key, so both must
 * be set before it is asked for.
 */
#include "artgen/Painter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <pugixml.hpp>
#include <sstream>
#include <utility>

#include "kit/Digest.h"
#include "kit/Files.h"
#include "media/PxBitmapFont.h"

namespace artgen {

using kit::BitmapData;
using pxBitmapFont::PxBitmapFont;

// ---------------------------------------------------------------- fonts

namespace {

// Letters, digits and "_" only, so that an id cannot hold a "/" or "." and lead to files outside
// the font folder.
bool validFontId(const std::string& id) {
  if (id.empty()) return false;
  for (char c : id)
    if (!(isLetterOrDigit(c) || c == '_')) return false;
  return true;
}

}  // namespace

// Loads a font on first use and keeps it for the life of the folder object. The error names no
// source line; Painter::fontFor adds that.
std::shared_ptr<PxBitmapFont> FontFolder::font(const std::string& id) {
  auto it = fonts_.find(id);
  if (it != fonts_.end()) return it->second;
  const std::string base = folder_ + "/" + id;
  if (!validFontId(id) || !kit::Files::exists(base + ".png") || !kit::Files::exists(base + ".fnt"))
    throw std::runtime_error("unknown font \"" + id + "\"");
  auto picture = BitmapData::fromBytes(kit::Files::readBytes(base + ".png"), base + ".png");
  pugi::xml_document doc;
  const auto parsed = doc.load_string(kit::Files::readText(base + ".fnt").c_str());
  if (!parsed) throw std::runtime_error(base + ".fnt: " + parsed.description());
  auto font = std::make_shared<PxBitmapFont>();
  font->loadAngelCode(picture, doc);
  fonts_.emplace(id, font);
  return font;
}

// A digest of both font files, so that a changed font redraws the pictures using it. A missing
// font gives an empty key instead of an error: the fault is reported when the text is drawn, where
// the source line is known.
std::string FontFolder::key(const std::string& id) {
  auto it = keys_.find(id);
  if (it != keys_.end()) return it->second;
  const std::string base = folder_ + "/" + id;
  std::string key;
  if (validFontId(id) && kit::Files::exists(base + ".png") && kit::Files::exists(base + ".fnt"))
    key = kit::Digest::md5Hex(kit::Files::readBytes(base + ".png")) +
          kit::Digest::md5Hex(kit::Files::readText(base + ".fnt"));
  keys_.emplace(id, key);
  return key;
}

// ---------------------------------------------------------------- results

std::string Result::atlasXml() const {
  pugi::xml_document doc;
  auto root = doc.append_child("TextureAtlas");
  const size_t slash = path.rfind('/');
  // Only the file name is written: "ui/icons.png" becomes "icons.png".
  root.append_attribute("imagePath") = (slash == std::string::npos ? path : path.substr(slash + 1)).c_str();
  for (const auto& f : frames) {
    auto e = root.append_child("SubTexture");
    e.append_attribute("name") = f.name.c_str();
    e.append_attribute("x") = f.x;
    e.append_attribute("y") = f.y;
    e.append_attribute("width") = f.width;
    e.append_attribute("height") = f.height;
  }
  std::ostringstream out;
  doc.save(out, "\t", pugi::format_default, pugi::encoding_utf8);
  return out.str();
}

// ---------------------------------------------------------------- drawing context

struct Painter::Ctx {
  const Definition& def;
  const Palette& palette;
  // Where the commands paint: the current frame, or the separate bitmap of a "layer". The context
  // holds references, so it must not outlive the canvas or the definition.
  BitmapData& canvas;
  int32_t frame = 0;       // the frame being drawn
  int32_t frameBlock = 0;  // "frame" blocks met so far at the top level
  bool topLevel = true;    // commands directly below the definition
  // Receives the slice of the picture; null inside layers and sheet frames, where "slice" is
  // refused.
  std::optional<kit::Rectangle>* slice = nullptr;

  const std::string& file() const { return def.file; }
};

namespace {

[[noreturn]] void failAt(const std::string& file, const Node& node, const std::string& message) {
  fail(file, node.line, message);
}

// Reads "clear", "0xAARRGGBB", a palette name, or a name with its own alpha. If "red" is
// 0xFFCC0000 in the palette, "red@128" gives 0x80CC0000. Without "@" the alpha stays -1 and the
// palette's own alpha is kept.
uint32_t parseColour(const Palette& palette, const std::string& token, const std::string& file,
                     int32_t line) {
  if (token == "clear") return 0;
  uint32_t v = 0;
  if (token.starts_with("0x") || token.starts_with("0X")) {
    if (parseArgb(token, v)) return v;
    fail(file, line, "\"" + token + "\" is not a colour 0xAARRGGBB");
  }
  std::string name = token;
  int32_t alpha = -1;
  const size_t at = token.find('@');
  if (at != std::string::npos) {
    name = token.substr(0, at);
    const std::string a = token.substr(at + 1);
    if (!isWholeNumber(a) || a[0] == '-' || std::stoi(a) > 255)
      fail(file, line, "\"" + token + "\": the alpha after @ is a whole number from 0 to 255");
    alpha = std::stoi(a);
  }
  const Palette::Entry* e = palette.byName(name);
  if (e == nullptr)
    fail(file, line, "unknown colour \"" + token + "\" in the palette \"" + palette.name + "\"");
  v = e->argb;
  if (alpha >= 0) v = (v & 0x00FFFFFFu) | (static_cast<uint32_t>(alpha) << 24);
  return v;
}

uint32_t colourAt(const Painter::Ctx& ctx, const Node& node, size_t index);

// Checks the index and returns a reference into the node, valid only as long as the node lives.
const std::string& token(const std::string& file, const Node& node, size_t index, const char* what) {
  if (index >= node.params.size()) failAt(file, node, "\"" + node.word(0) + "\" needs " + std::string(what));
  return node.params[index];
}

void noChildren(const std::string& file, const Node& node) {
  if (!node.nodes.empty()) failAt(file, node, "\"" + node.word(0) + "\" takes no indented lines");
}

// The count includes the command word itself, so "pixel X Y COLOUR" has a count of 4.
void expectCount(const std::string& file, const Node& node, size_t count, const char* form) {
  if (node.params.size() != count) failAt(file, node, std::string("expected \"") + form + "\"");
}

// Replaces the pixels of `source` that are not fully transparent into
// `target` at (x, y).
void stamp(BitmapData& target, const BitmapData& source, int32_t x, int32_t y) {
  const int32_t w = source.get_width();
  const int32_t h = source.get_height();
  const int32_t tw = target.get_width();
  const int32_t th = target.get_height();
  const uint32_t* src = source.pixels();
  uint32_t* dst = target.pixels();
  // Starting at max(0, -y) and max(0, -x) clips at the top and left: at x = -3, source column 3
  // lands in target column 0.
  for (int32_t sy = std::max(0, -y); sy < h && y + sy < th; ++sy)
    for (int32_t sx = std::max(0, -x); sx < w && x + sx < tw; ++sx) {
      const uint32_t p = src[static_cast<size_t>(sy) * w + sx];
      // A half transparent pixel replaces what is below it and is not blended, so the result holds
      // only colours that were in one of the two bitmaps.
      if ((p >> 24) != 0) dst[static_cast<size_t>(y + sy) * tw + (x + sx)] = p;
    }
  // The pixels were written through the raw pointer, so the bitmap has to be told; drawText and
  // "swap" do the same after their own raw writes.
  target.markChanged();
}

// Bayer's 4 x 4 ordered-dither thresholds.
constexpr int32_t kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// The thresholds run from 0 to 15, so level 0 never picks the second colour, 8 picks it on half of
// the pixels and 16 on all. The pattern is tied to the canvas, not to the shape, so neighbouring
// dithered shapes join without a seam.
bool dithered(int32_t x, int32_t y, int32_t level) { return kBayer[y & 3][x & 3] < level; }

// A repeatable pseudo-random number for a pixel: the same seed and place
// always give the same value, whatever was drawn before.
uint32_t noiseAt(int32_t seed, int32_t x, int32_t y) {
  // The casts to unsigned make negative seeds and places wrap in a defined way. Another constant
  // or shift here would change every picture with a noise fill.
  uint64_t h = static_cast<uint64_t>(static_cast<uint32_t>(seed)) * 0x9E3779B97F4A7C15ull;
  h ^= static_cast<uint64_t>(static_cast<uint32_t>(x)) * 0xC2B2AE3D27D4EB4Full;
  h ^= static_cast<uint64_t>(static_cast<uint32_t>(y)) * 0x165667B19E3779F9ull;
  h ^= h >> 31;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 29;
  return static_cast<uint32_t>(h >> 16);
}

// ---------------------------------------------------------------- shapes

struct Shape {
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // bounding box, right and bottom exclusive
  // Need only be right within the bounding box: paintShape tests the box first, and rectShape
  // relies on that by answering true everywhere.
  std::function<bool(int32_t, int32_t)> inside;
};

// The dither level of step `i` of `n`: 0 on the first, 16 on the last.
int32_t ramp(int32_t i, int32_t n) { return n <= 1 ? 0 : std::clamp(i * 16 / (n - 1), 0, 16); }

// How the inside of a shape is coloured: parseFill sets it up, and at() picks colour a or b for
// one pixel.
struct Fill {
  enum class Type { None, Solid, Dither, VDither, HDither, Noise } type = Type::None;
  uint32_t a = 0;
  uint32_t b = 0;
  // For a dither the level from 0 to 16, for noise the percentage of pixels that take colour b.
  int32_t level = 0;
  int32_t seed = 0;

  uint32_t at(int32_t x, int32_t y, const Shape& s) const {
    switch (type) {
      case Type::Solid:
        return a;
      case Type::Dither:
        return dithered(x, y, level) ? b : a;
      case Type::VDither:
        // The ramp spans the shape's box: over 5 rows the levels are 0, 4, 8, 12 and 16, so the
        // first row is all a and the last all b.
        return dithered(x, y, ramp(y - s.y0, s.y1 - s.y0)) ? b : a;
      case Type::HDither:
        return dithered(x, y, ramp(x - s.x0, s.x1 - s.x0)) ? b : a;
      case Type::Noise:
        // The remainder lies between 0 and 99, so 0 percent never gives b and 100 percent gives
        // nothing else.
        return static_cast<int32_t>(noiseAt(seed, x, y) % 100) < level ? b : a;
      case Type::None:
        break;
    }
    return a;
  }
};

// Reads a fill from token i to the end of the line; the counts are checked relative to i. The
// words for the patterns are tried before the palette, so a colour named "noise" or "dither" could
// not be used as a plain fill.
Fill parseFill(const Painter::Ctx& ctx, const Node& node, size_t i) {
  const std::string& file = ctx.file();
  Fill f;
  const std::string& kind = token(file, node, i, "a colour or a fill");
  if (kind == "dither") {
    expectCount(file, node, i + 4, "fill dither COLOUR COLOUR LEVEL");
    f.type = Fill::Type::Dither;
    f.a = colourAt(ctx, node, i + 1);
    f.b = colourAt(ctx, node, i + 2);
    f.level = wholeNumber(file, node, i + 3);
    if (f.level < 0 || f.level > 16) failAt(file, node, "a dither level lies between 0 and 16");
  } else if (kind == "vdither" || kind == "hdither") {
    expectCount(file, node, i + 3, "fill vdither|hdither COLOUR COLOUR");
    f.type = kind == "vdither" ? Fill::Type::VDither : Fill::Type::HDither;
    f.a = colourAt(ctx, node, i + 1);
    f.b = colourAt(ctx, node, i + 2);
  } else if (kind == "noise") {
    expectCount(file, node, i + 5, "fill noise COLOUR COLOUR PERCENT SEED");
    f.type = Fill::Type::Noise;
    f.a = colourAt(ctx, node, i + 1);
    f.b = colourAt(ctx, node, i + 2);
    f.level = wholeNumber(file, node, i + 3);
    f.seed = wholeNumber(file, node, i + 4);
    if (f.level < 0 || f.level > 100) failAt(file, node, "a noise percentage lies between 0 and 100");
  } else {
    expectCount(file, node, i + 1, "fill COLOUR");
    f.type = Fill::Type::Solid;
    f.a = colourAt(ctx, node, i);
  }
  return f;
}

// Paints a shape with the options of its indented lines (fill, line,
// bevel, shadow) or the colour that ends its own line.
void paintShape(const Painter::Ctx& ctx, const Node& node, const Shape& s, const std::string* shorthand) {
  const std::string& file = ctx.file();
  Fill fill;
  std::optional<uint32_t> line;
  std::optional<std::pair<uint32_t, uint32_t>> bevel;
  std::optional<uint32_t> shadow;
  int32_t sdx = 1, sdy = 1;
  // Set before the indented lines are read, so an indented "fill" replaces the colour at the end
  // of the shape's own line.
  if (shorthand != nullptr) {
    fill.type = Fill::Type::Solid;
    fill.a = parseColour(ctx.palette, *shorthand, file, node.line);
  }
  for (const auto& child : node.nodes) {
    const Node& c = *child;
    noChildren(file, c);
    const std::string& word = c.word(0);
    if (word == "fill") {
      fill = parseFill(ctx, c, 1);
    } else if (word == "line") {
      expectCount(file, c, 2, "line COLOUR");
      line = colourAt(ctx, c, 1);
    } else if (word == "bevel") {
      expectCount(file, c, 3, "bevel LIGHT DARK");
      bevel = std::make_pair(colourAt(ctx, c, 1), colourAt(ctx, c, 2));
    } else if (word == "shadow") {
      if (c.params.size() != 2 && c.params.size() != 4) failAt(file, c, "expected \"shadow COLOUR [DX DY]\"");
      shadow = colourAt(ctx, c, 1);
      if (c.params.size() == 4) {
        sdx = wholeNumber(file, c, 2);
        sdy = wholeNumber(file, c, 3);
      }
    } else {
      failAt(file, c, "unknown shape option \"" + word + "\" (fill, line, bevel or shadow)");
    }
  }
  if (fill.type == Fill::Type::None && !line && !bevel && !shadow)
    failAt(file, node, "\"" + node.word(0) + "\" needs a colour or an indented fill, line, bevel or shadow");

  BitmapData& canvas = ctx.canvas;
  const int32_t cw = canvas.get_width();
  const int32_t ch = canvas.get_height();
  // Tests the shape alone, without the canvas limits, so neighbours beyond the canvas still count
  // as part of the shape.
  auto in = [&](int32_t x, int32_t y) {
    return x >= s.x0 && y >= s.y0 && x < s.x1 && y < s.y1 && s.inside(x, y);
  };
  // A pixel is on the edge if one of its four direct neighbours lies outside the shape. A shape
  // that runs off the canvas therefore gets no line along the canvas border.
  auto edge = [&](int32_t x, int32_t y) {
    return !in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1);
  };
  // What the line leaves over, or the whole shape if there is no line; the bevel is measured
  // against this, so it lies just within the line.
  auto inner = [&](int32_t x, int32_t y) { return in(x, y) && !(line && edge(x, y)); };

  // The shadow covers only pixels outside the shape, so a shape without a fill does not show its
  // shadow through its middle.
  if (shadow) {
    for (int32_t y = std::max(0, s.y0 + sdy); y < std::min(ch, s.y1 + sdy); ++y)
      for (int32_t x = std::max(0, s.x0 + sdx); x < std::min(cw, s.x1 + sdx); ++x)
        if (in(x - sdx, y - sdy) && !in(x, y)) canvas.setPixel32(x, y, *shadow);
  }
  for (int32_t y = std::max(0, s.y0); y < std::min(ch, s.y1); ++y)
    for (int32_t x = std::max(0, s.x0); x < std::min(cw, s.x1); ++x) {
      if (!in(x, y)) continue;
      if (line && edge(x, y)) {
        canvas.setPixel32(x, y, *line);
        continue;
      }
      // The light side is tested first and wins where both would apply. In a 5 x 5 rectangle with
      // line and bevel, the line takes the outer ring, light takes column 1 and row 1, dark takes
      // the rest of column 3 and row 3, and only the pixel (2, 2) gets the fill.
      if (bevel) {
        if (!inner(x - 1, y) || !inner(x, y - 1)) {
          canvas.setPixel32(x, y, bevel->first);
          continue;
        }
        if (!inner(x + 1, y) || !inner(x, y + 1)) {
          canvas.setPixel32(x, y, bevel->second);
          continue;
        }
      }
      if (fill.type != Fill::Type::None) canvas.setPixel32(x, y, fill.at(x, y, s));
    }
}

// Applies to sizes and radii too, since they pass through numbersOf. drawLine visits each pixel of
// a segment, so this limits one segment to 200001 steps.
constexpr int32_t kMaxCoordinate = 100000;

// The geometry tokens of a shape line, and the colour token that may end
// it (null when the line ends with the numbers).
std::vector<int32_t> numbersOf(const std::string& file, const Node& node, const std::string*& colour) {
  // Only the last token may be something other than a number; it is handed back unread as the
  // colour. The pointer leads into the node's own tokens, so the node must outlive it.
  std::vector<int32_t> values;
  colour = nullptr;
  for (size_t i = 1; i < node.params.size(); ++i) {
    if (isWholeNumber(node.params[i])) {
      values.push_back(wholeNumber(file, node, i));
      // Far-off points would only make lines run for ever off the picture.
      if (std::abs(values.back()) > kMaxCoordinate)
        failAt(
            file, node,
            "\"" + node.params[i] + "\" lies too far out (at most " + std::to_string(kMaxCoordinate) + ")");
    } else if (i + 1 == node.params.size()) {
      colour = &node.params[i];
    } else {
      failAt(file, node, "expected a whole number, found \"" + node.params[i] + "\"");
    }
  }
  return values;
}

Shape rectShape(int32_t x, int32_t y, int32_t w, int32_t h) {
  // A negative width or height gives an empty box, which paints nothing.
  return Shape{x, y, x + std::max(0, w), y + std::max(0, h), [](int32_t, int32_t) { return true; }};
}

// A rectangle whose corners are cut by quarter circles of radius r through
// the pixel centres (radius 1 cuts one pixel per corner).
Shape roundShape(int32_t x, int32_t y, int32_t w, int32_t h, int32_t r) {
  // The radius is held to half the shorter side so that the corners cannot overlap; a negative one
  // becomes 0, a plain rectangle.
  r = std::max(0, std::min(r, std::min(w, h) / 2));
  const int64_t limit = 4ll * r * r - 4ll * r + 2;  // (2r - 1)^2 + 1: four times (r - 1/2)^2 + 1/4
  return Shape{x, y, x + std::max(0, w), y + std::max(0, h), [=](int32_t px, int32_t py) {
                 // Distances are doubled to keep pixel centres whole, and stay 0 outside the
                 // corner columns and rows. Radius 1 has the limit 2, and its corner pixel gives 1
                 // + 1 = 2, which is cut. Radius 2 has the limit 10: the corner gives 9 + 9 and
                 // its two neighbours 9 + 1, so three pixels go.
                 int64_t dx = 0, dy = 0;
                 if (px < x + r) dx = 2ll * (x + r) - (2ll * px + 1);
                 if (px >= x + w - r) dx = (2ll * px + 1) - 2ll * (x + w - r);
                 if (py < y + r) dy = 2ll * (y + r) - (2ll * py + 1);
                 if (py >= y + h - r) dy = (2ll * py + 1) - 2ll * (y + h - r);
                 if (dx <= 0 || dy <= 0) return true;
                 return dx * dx + dy * dy < limit;
               }};
}

// The pixels whose centres lie in the ellipse inscribed in the box.
Shape ellipseShape(int32_t x, int32_t y, int32_t w, int32_t h) {
  // At least 1, so that an empty box still gives a usable formula; the box itself stays empty and
  // paints nothing.
  const int64_t W = std::max(1, w), H = std::max(1, h);
  return Shape{x, y, x + std::max(0, w), y + std::max(0, h), [=](int32_t px, int32_t py) {
                 // Twice the distance of the pixel centre from the middle of the box; the test is
                 // the ellipse equation multiplied out to avoid fractions. In a 5 x 5 box the
                 // corner gives 16 * 25 + 16 * 25 = 800, above 625, and is cut; its neighbour
                 // gives 100 + 400 = 500 and stays.
                 const int64_t dx = 2ll * px + 1 - 2ll * x - W;
                 const int64_t dy = 2ll * py + 1 - 2ll * y - H;
                 return dx * dx * H * H + dy * dy * W * W <= W * W * H * H;
               }};
}

// The pixels whose centres lie inside the polygon (even-odd rule).
Shape polyShape(std::vector<std::pair<int32_t, int32_t>> pts) {
  // Needs at least one point; the "poly" command makes sure of three.
  int32_t x0 = pts[0].first, x1 = x0, y0 = pts[0].second, y1 = y0;
  for (const auto& [px, py] : pts) {
    x0 = std::min(x0, px);
    x1 = std::max(x1, px);
    y0 = std::min(y0, py);
    y1 = std::max(y1, py);
  }
  return Shape{x0, y0, x1 + 1, y1 + 1, [pts = std::move(pts)](int32_t px, int32_t py) {
                 // Points lie on pixel corners and the test uses pixel centres, so the polygon 0
                 // 0, 4 0, 4 4, 0 4 covers the same 16 pixels as a rectangle of 4 x 4.
                 const double cx = px + 0.5, cy = py + 0.5;
                 bool odd = false;
                 // j starts at the last point, which closes the polygon without repeating the
                 // first one in the source.
                 for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                   const double xi = pts[i].first, yi = pts[i].second;
                   const double xj = pts[j].first, yj = pts[j].second;
                   // The first test is false for a level edge, so the division by yj - yi never
                   // meets zero.
                   if ((yi > cy) != (yj > cy) && cx < (xj - xi) * (cy - yi) / (yj - yi) + xi) odd = !odd;
                 }
                 return odd;
               }};
}

// Bresenham's line with both ends drawn; equal ends give one pixel. dy is kept negative so that
// one error term serves both directions. From (0, 0) to (4, 2) it visits (0, 0), (1, 1), (2, 1),
// (3, 2) and (4, 2).
void drawLine(BitmapData& canvas, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour) {
  const int32_t dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int32_t dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int32_t err = dx + dy;
  for (;;) {
    canvas.setPixel32(x0, y0, colour);
    if (x0 == x1 && y0 == y1) break;
    const int32_t e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

// ---------------------------------------------------------------- transforms

struct PlaceOptions {
  // -1 takes the whole picture with all its frames, not the first frame.
  int32_t frame = -1;
  bool mirror = false;
  bool flip = false;
  int32_t turns = 0;
  int32_t scale = 1;
  std::vector<std::pair<uint32_t, uint32_t>> swaps;
};

// Returns a new bitmap made in a fixed order: cut out the area, mirror and flip, swap colours,
// turn, enlarge. The order of the words in the source does not change this.
std::shared_ptr<BitmapData> transformed(const BitmapData& src, const kit::Rectangle& area,
                                        const PlaceOptions& o) {
  const int32_t ax = static_cast<int32_t>(area.x), ay = static_cast<int32_t>(area.y);
  int32_t w = static_cast<int32_t>(area.width), h = static_cast<int32_t>(area.height);
  std::vector<uint32_t> px(static_cast<size_t>(w) * h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const int32_t sx = o.mirror ? w - 1 - x : x;
      const int32_t sy = o.flip ? h - 1 - y : y;
      uint32_t p = src.getPixel32(ax + sx, ay + sy);
      // The first matching swap ends the search, so "swap a b swap b a" exchanges two colours
      // instead of turning one back.
      for (const auto& [from, to] : o.swaps)
        if (p == from) {
          p = to;
          break;
        }
      px[static_cast<size_t>(y) * w + x] = p;
    }
  for (int32_t t = 0; t < o.turns; ++t) {  // a quarter turn clockwise
    std::vector<uint32_t> turned(px.size());
    // Row y becomes column h - 1 - y, and the new rows are h long: in a 3 x 2 picture the top left
    // pixel moves to column 1 of row 0, the new top right. Width and height change places after
    // each turn.
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x)
        turned[static_cast<size_t>(x) * h + (h - 1 - y)] = px[static_cast<size_t>(y) * w + x];
    px.swap(turned);
    std::swap(w, h);
  }
  auto out = BitmapData::create(w * o.scale, h * o.scale, true, 0);
  // Each pixel becomes a square of scale x scale equal pixels, with no smoothing.
  for (int32_t y = 0; y < h * o.scale; ++y)
    for (int32_t x = 0; x < w * o.scale; ++x)
      out->setPixel32(x, y, px[static_cast<size_t>(y / o.scale) * w + x / o.scale]);
  return out;
}

// Reads the options from token i to the end of the line. Each ++i steps to an option's value. A
// repeated option replaces the earlier one, except "swap", which adds to the list.
PlaceOptions parsePlaceOptions(const Painter::Ctx& ctx, const Node& node, size_t i) {
  const std::string& file = ctx.file();
  PlaceOptions o;
  for (; i < node.params.size(); ++i) {
    const std::string& word = node.params[i];
    if (word == "mirror") {
      o.mirror = true;
    } else if (word == "flip") {
      o.flip = true;
    } else if (word == "frame") {
      o.frame = wholeNumber(file, node, ++i);
      if (o.frame < 0) failAt(file, node, "frames are counted from 0");
    } else if (word == "turn") {
      o.turns = wholeNumber(file, node, ++i);
      if (o.turns < 0 || o.turns > 3) failAt(file, node, "\"turn\" takes 0 to 3 quarter turns");
    } else if (word == "scale") {
      o.scale = wholeNumber(file, node, ++i);
      if (o.scale < 1 || o.scale > 16) failAt(file, node, "\"scale\" takes 1 to 16");
    } else if (word == "swap") {
      const uint32_t from = colourAt(ctx, node, ++i);
      const uint32_t to = colourAt(ctx, node, ++i);
      o.swaps.emplace_back(from, to);
    } else {
      failAt(file, node, "unknown option \"" + word + "\" (frame, mirror, flip, turn, scale or swap)");
    }
  }
  return o;
}

// Counts only "frame" blocks directly below the definition, the one place where runCommand accepts
// them. A definition without such blocks is one frame, and a sheet counts as one picture.
int32_t frameCountOf(const Definition& def) {
  if (def.kind == Kind::Sheet) return 1;
  int32_t n = 0;
  for (const auto& child : def.node->nodes)
    if (child->word(0) == "frame") ++n;
  return std::max(1, n);
}

// Frames lie side by side if the definition says across, otherwise below one another: frame 2 of
// 16 x 16 frames starts at x = 32 or at y = 32.
kit::Rectangle frameRect(const Definition& def, int32_t frame) {
  if (def.across) return {static_cast<double>(def.width * frame), 0, double(def.width), double(def.height)};
  return {0, static_cast<double>(def.height * frame), double(def.width), double(def.height)};
}

bool validFrameName(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name)
    if (!(isLetterOrDigit(c) || c == '_' || c == '-' || c == '.')) return false;
  return true;
}

uint32_t colourAt(const Painter::Ctx& ctx, const Node& node, size_t index) {
  return parseColour(ctx.palette, token(ctx.file(), node, index, "a colour"), ctx.file(), node.line);
}

// A language code as the language packs are named: two or three lower-case
// letters, and a region after "-" or "_" ("de", "pt_BR").
bool validLanguageCode(const std::string& code) {
  size_t i = 0;
  while (i < code.size() && code[i] >= 'a' && code[i] <= 'z') ++i;
  // i is the number of leading lower-case letters, so "english" fails with 7, and "de-" fails
  // further down because its region is empty.
  if (i < 2 || i > 3) return false;
  if (i == code.size()) return true;
  if (code[i] != '-' && code[i] != '_') return false;
  const std::string region = code.substr(i + 1);
  return !region.empty() && region.size() <= 8 &&
         std::all_of(region.begin(), region.end(), [](char c) { return isLetterOrDigit(c); });
}

// One line of a "text" command: the English line, or one of a language's.
struct TextLine {
  int32_t x = 0;
  int32_t y = 0;
  std::string font;
  std::string text;
  int32_t align = 0;  // 0 left, 1 centre, 2 right
  int32_t spacing = 0;
  int32_t scale = 1;
};

// The options of a text line from `i` on; a language line may also move
// the text ("at X Y"), change its font and align it left.
void parseTextOptions(const std::string& file, const Node& node, size_t i, TextLine& line,
                      bool languageLine) {
  // Changes only what the options name and leaves the rest of the line as the caller set it. A
  // language line starts as a copy of the English one, so it needs "left" to undo an inherited
  // "centre".
  const auto& p = node.params;
  for (; i < p.size(); ++i) {
    if (p[i] == "centre") {
      line.align = 1;
    } else if (p[i] == "right") {
      line.align = 2;
    } else if (p[i] == "spacing") {
      line.spacing = wholeNumber(file, node, ++i);
    } else if (p[i] == "scale") {
      line.scale = wholeNumber(file, node, ++i);
      if (line.scale < 1 || line.scale > 16) failAt(file, node, "\"scale\" takes 1 to 16");
    } else if (languageLine && p[i] == "left") {
      line.align = 0;
    } else if (languageLine && p[i] == "at") {
      line.x = wholeNumber(file, node, ++i);
      line.y = wholeNumber(file, node, ++i);
    } else if (languageLine && p[i] == "font") {
      line.font = token(file, node, ++i, "a font");
    } else if (languageLine) {
      failAt(file, node, "unknown option \"" + p[i] + "\" (at, font, left, centre, right, spacing or scale)");
    } else {
      failAt(file, node, "unknown option \"" + p[i] + "\" (centre, right, spacing or scale)");
    }
  }
}

// Writes a text line into the canvas, every inked pixel exactly `colour`.
void drawText(BitmapData& canvas, PxBitmapFont& font, const TextLine& line, uint32_t colour) {
  const int32_t w = font.getTextWidth(line.text, line.spacing);
  const int32_t h = font.getFontHeight();
  if (w <= 0 || h <= 0) return;
  auto ink = BitmapData::create(w, h, true, 0);
  font.render(*ink, line.text, 0xFFFFFF, 1.0, 0, 0, line.spacing);
  // The font is drawn in white first, then each pixel with any alpha at all takes the full colour,
  // so soft glyph edges turn into hard ones.
  for (int32_t i = 0; i < w * h; ++i)
    if ((ink->pixels()[i] >> 24) != 0) ink->pixels()[i] = colour;
  ink->markChanged();
  PlaceOptions o;
  o.scale = line.scale;
  auto scaled = transformed(*ink, ink->get_rect(), o);
  // Centred and right-aligned text line up by their ink, not by the
  // spacing after the last letter.
  int32_t right = w;
  // Steps back over empty columns at the right, so letter spacing or a trailing space does not
  // shift the text. Measured before scaling, on the unscaled ink.
  while (right > 0) {
    bool empty = true;
    for (int32_t yy = 0; yy < h && empty; ++yy) empty = (ink->getPixel32(right - 1, yy) >> 24) == 0;
    if (!empty) break;
    --right;
  }
  // With 21 inked columns at scale 2 this is 42, so centred text starts 21 pixels left of X and
  // right-aligned text 42.
  const int32_t sw = right * line.scale;
  // Y is the row of the tops of the capitals.
  const int32_t top = line.y - (font.ascent - font.capHeight) * line.scale;
  stamp(canvas, *scaled, line.align == 0 ? line.x : line.align == 1 ? line.x - sw / 2 : line.x - sw, top);
}

}  // namespace

// ---------------------------------------------------------------- the painter

std::shared_ptr<PxBitmapFont> Painter::fontFor(const std::string& file, const Node& node,
                                               const std::string& id) {
  // Gives a font error the file and line of the command that asked for the font.
  try {
    return fonts_.font(id);
  } catch (const std::exception& e) {
    failAt(file, node, e.what());
  }
}

// The kept pictures may hold words in the old language, so they are dropped. Setting the same
// language again keeps them.
void Painter::setLanguage(std::string language) {
  if (language == language_) return;
  language_ = std::move(language);
  images_.clear();
}

// Finds the definition a command names, draws it if needed and applies the options that start at
// token optionsFrom. The result is a fresh bitmap, so the caller can use it without touching the
// kept picture.
std::shared_ptr<BitmapData> Painter::source(const Ctx& ctx, const Node& node, const std::string& name,
                                            size_t optionsFrom) {
  const Definition* d = sources_.find(name);
  // A sheet can also be found by its atlas path, but that names a text file and not a picture.
  if (d == nullptr || (d->kind == Kind::Sheet && d->atlas == name))
    failAt(ctx.file(), node, "unknown part or picture \"" + name + "\"");
  // Without this test two definitions that place each other would call image and source without
  // end.
  if (drawing_.count(d) != 0) failAt(ctx.file(), node, "\"" + name + "\" is placed inside itself");
  PlaceOptions o = parsePlaceOptions(ctx, node, optionsFrom);
  auto whole = image(*d);
  kit::Rectangle area = whole->get_rect();
  // Without the "frame" option the area stays the whole bitmap, which for an animated picture
  // means all frames in their strip.
  if (o.frame >= 0) {
    const int32_t n = frameCountOf(*d);
    if (o.frame >= n)
      failAt(ctx.file(), node,
             "\"" + name + "\" has " + std::to_string(n) + " frame" + (n == 1 ? "" : "s") +
                 "; there is no frame " + std::to_string(o.frame));
    area = frameRect(*d, o.frame);
  }
  return transformed(*whole, area, o);
}

void Painter::runChildren(Ctx& ctx, const Node& node) {
  for (const auto& child : node.nodes) run(ctx, *child);
}

void Painter::run(Ctx& ctx, const Node& node) {
  // A fault below the command (a picture too large to make, an unreadable
  // font) is reported at the command's line too.
  try {
    runCommand(ctx, node);
  } catch (const SourceError&) {
    // Passes outward as it is, so that a frame or layer around the command does not report its own
    // line instead.
    throw;
  } catch (const std::exception& e) {
    failAt(ctx.file(), node, e.what());
  }
}

// Carries out one command on the context's canvas. Blocks such as "frame" and "layer" come back
// here through runChildren.
void Painter::runCommand(Ctx& ctx, const Node& node) {
  const std::string& file = ctx.file();
  const auto& p = node.params;
  const std::string& word = p[0];
  BitmapData& canvas = ctx.canvas;
  const std::string* colour = nullptr;

  if (word == "frame") {
    if (!ctx.topLevel || ctx.def.kind == Kind::Sheet)
      failAt(file, node, "\"frame\" blocks stand only directly below a part or picture");
    if (p.size() != 1) failAt(file, node, "\"frame\" takes no values");
    // The whole definition is run once per frame, and each run enters only the block whose number
    // matches. Commands outside the blocks are therefore painted in every frame: with "fill", two
    // "frame" blocks and "outline", the run for frame 1 does the fill, the second block and the
    // outline.
    const int32_t k = ctx.frameBlock++;
    if (k == ctx.frame) {
      // Makes a "frame" or "slice" inside the block an error; frameCountOf would not have counted
      // a nested block.
      ctx.topLevel = false;
      runChildren(ctx, node);
      ctx.topLevel = true;
    }
  } else if (word == "slice") {
    noChildren(file, node);
    expectCount(file, node, 5, "slice X Y WIDTH HEIGHT");
    if (!ctx.topLevel || ctx.slice == nullptr)
      failAt(file, node, "\"slice\" stands only directly below a picture");
    const int32_t x = wholeNumber(file, node, 1), y = wholeNumber(file, node, 2);
    const int32_t w = wholeNumber(file, node, 3), h = wholeNumber(file, node, 4);
    if (x < 0 || y < 0 || w < 1 || h < 1 || x + w > canvas.get_width() || y + h > canvas.get_height())
      failAt(file, node,
             "the slice must have a positive size and lie inside the " + std::to_string(canvas.get_width()) +
                 " x " + std::to_string(canvas.get_height()) + " picture");
    // The line is met again in the run for each frame, so it is stored only in the first;
    // otherwise an animated picture would seem to have two slices.
    if (ctx.frame == 0) {
      if (ctx.slice->has_value()) failAt(file, node, "a picture has one slice");
      *ctx.slice = kit::Rectangle(x, y, w, h);
    }
  } else if (word == "fill") {
    noChildren(file, node);
    const Fill f = parseFill(ctx, node, 1);
    // The canvas is treated as one rectangle, so a vdither or hdither ramp runs over its full
    // height or width.
    const Shape all = rectShape(0, 0, canvas.get_width(), canvas.get_height());
    for (int32_t y = 0; y < canvas.get_height(); ++y)
      for (int32_t x = 0; x < canvas.get_width(); ++x) canvas.setPixel32(x, y, f.at(x, y, all));
  } else if (word == "rect" || word == "round" || word == "ellipse" || word == "circle" || word == "poly") {
    const auto v = numbersOf(file, node, colour);
    Shape s;
    if (word == "rect" || word == "ellipse") {
      if (v.size() != 4) failAt(file, node, "expected \"" + word + " X Y WIDTH HEIGHT [COLOUR]\"");
      s = word == "rect" ? rectShape(v[0], v[1], v[2], v[3]) : ellipseShape(v[0], v[1], v[2], v[3]);
    } else if (word == "round") {
      if (v.size() != 5) failAt(file, node, "expected \"round X Y WIDTH HEIGHT RADIUS [COLOUR]\"");
      s = roundShape(v[0], v[1], v[2], v[3], v[4]);
    } else if (word == "circle") {
      if (v.size() != 3 || v[2] < 0) failAt(file, node, "expected \"circle X Y RADIUS [COLOUR]\"");
      // X and Y name the middle pixel, so the box is an odd number wide: "circle 8 8 3" covers
      // columns 5 to 11.
      s = ellipseShape(v[0] - v[2], v[1] - v[2], 2 * v[2] + 1, 2 * v[2] + 1);
    } else {
      if (v.size() < 6 || v.size() % 2 != 0) failAt(file, node, "expected \"poly X Y X Y X Y ... [COLOUR]\"");
      std::vector<std::pair<int32_t, int32_t>> pts;
      for (size_t i = 0; i < v.size(); i += 2) pts.emplace_back(v[i], v[i + 1]);
      s = polyShape(std::move(pts));
    }
    paintShape(ctx, node, s, colour);
  } else if (word == "line") {
    noChildren(file, node);
    const auto v = numbersOf(file, node, colour);
    if (colour == nullptr || v.size() < 4 || v.size() % 2 != 0)
      failAt(file, node, "expected \"line X Y X Y ... COLOUR\"");
    const uint32_t c = parseColour(ctx.palette, *colour, file, node.line);
    // Each further pair of numbers continues from the point before it, so 6 numbers give two
    // joined segments. The path is not closed.
    for (size_t i = 2; i < v.size(); i += 2) drawLine(canvas, v[i - 2], v[i - 1], v[i], v[i + 1], c);
  } else if (word == "pixel") {
    noChildren(file, node);
    expectCount(file, node, 4, "pixel X Y COLOUR");
    canvas.setPixel32(wholeNumber(file, node, 1), wholeNumber(file, node, 2), colourAt(ctx, node, 3));
  } else if (word == "grid") {
    if (p.size() != 1 && p.size() != 3) failAt(file, node, "expected \"grid [X Y]\"");
    const int32_t gx = p.size() == 3 ? wholeNumber(file, node, 1) : 0;
    const int32_t gy = p.size() == 3 ? wholeNumber(file, node, 2) : 0;
    std::vector<std::pair<char, uint32_t>> keys;
    size_t width = 0;
    int32_t row = 0;
    for (const auto& child : node.nodes) {
      const Node& c = *child;
      noChildren(file, c);
      // A line of three words starting with "key" defines a letter for the rows after it; it may
      // stand between rows and does not count as one.
      if (c.params.size() == 3 && c.word(0) == "key") {
        if (c.params[1].size() != 1 || c.params[1] == ".")
          failAt(file, c, "a key is one character other than \".\"");
        keys.emplace_back(c.params[1][0], colourAt(ctx, c, 2));
        continue;
      }
      if (c.params.size() != 1) failAt(file, c, "a grid row is one word of palette letters and \".\"");
      const std::string& r = c.word(0);
      // The first row sets the width for all others, so a missing or extra letter is caught
      // instead of shifting the picture.
      if (width == 0) width = r.size();
      if (r.size() != width)
        failAt(
            file, c,
            "the grid row is " + std::to_string(r.size()) + " wide, the first row " + std::to_string(width));
      for (size_t i = 0; i < r.size(); ++i) {
        const char letter = r[i];
        // A dot leaves the pixel as earlier commands painted it.
        if (letter == '.') continue;
        uint32_t argb = 0;
        // The grid's own keys come before the palette's letters. The first key for a letter is the
        // one found, so defining it again has no effect.
        auto key = std::find_if(keys.begin(), keys.end(), [&](const auto& k) { return k.first == letter; });
        if (key != keys.end()) {
          argb = key->second;
        } else if (const Palette::Entry* e = ctx.palette.byLetter(letter)) {
          argb = e->argb;
        } else {
          failAt(file, c,
                 "unknown colour letter \"" + std::string(1, letter) + "\" in the palette \"" +
                     ctx.palette.name + "\"");
        }
        canvas.setPixel32(gx + static_cast<int32_t>(i), gy + row, argb);
      }
      ++row;
    }
    if (row == 0) failAt(file, node, "the grid has no rows");
  } else if (word == "text") {
    if (p.size() < 6)
      failAt(file, node,
             "expected \"text X Y FONT COLOUR \\\"TEXT\\\" [centre|right] [spacing N] [scale N]\"");
    // The tokens are X, Y, font, colour and text at 1 to 5, with the options from 6 on. The colour
    // holds for all languages.
    const uint32_t c = colourAt(ctx, node, 4);
    TextLine english;
    english.x = wholeNumber(file, node, 1);
    english.y = wholeNumber(file, node, 2);
    english.font = p[3];
    english.text = p[5];
    parseTextOptions(file, node, 6, english, false);
    // The lines of other languages are read (and their faults reported)
    // whatever the language drawn; those of the painter's language replace
    // the English line.
    std::vector<TextLine> lines;
    for (const auto& child : node.nodes) {
      const Node& l = *child;
      noChildren(file, l);
      if (!validLanguageCode(l.word(0)) || l.params.size() < 2)
        failAt(file, l,
               "expected a language line \"CODE \\\"TEXT\\\" [at X Y] [font FONT] [left|centre|right] "
               "[spacing N] [scale N]\" below \"text\"");
      // Starting from the English line means a translation states only what differs, such as its
      // place or font.
      TextLine line = english;
      line.text = l.params[1];
      parseTextOptions(file, l, 2, line, true);
      // Loads the font even for a language that is not being drawn, so a wrong font name is found
      // in every build that draws this text.
      fontFor(file, l, line.font);
      // All lines with the painter's code are kept, so one English line can become two in another
      // language, each with its own "at".
      if (l.word(0) == language_) lines.push_back(line);
    }
    // Used when no language is set or this text has no line in it.
    if (lines.empty()) lines.push_back(english);
    for (const TextLine& line : lines) drawText(canvas, *fontFor(file, node, line.font), line, c);
  } else if (word == "place") {
    noChildren(file, node);
    if (p.size() < 4) failAt(file, node, "expected \"place NAME X Y [options]\"");
    const int32_t x = wholeNumber(file, node, 2), y = wholeNumber(file, node, 3);
    auto img = source(ctx, node, p[1], 4);
    stamp(canvas, *img, x, y);
  } else if (word == "tile") {
    noChildren(file, node);
    if (p.size() < 6) failAt(file, node, "expected \"tile NAME X Y WIDTH HEIGHT [options]\"");
    const int32_t x = wholeNumber(file, node, 2), y = wholeNumber(file, node, 3);
    const int32_t w = wholeNumber(file, node, 4), h = wholeNumber(file, node, 5);
    auto img = source(ctx, node, p[1], 6);
    const int32_t tw = img->get_width(), th = img->get_height();
    // The loops skip what lies off the canvas, but xx and yy still count from the tile area's
    // corner, so the pattern does not slip: at x = -5 with a tile 4 wide, canvas column 0 shows
    // tile column 5 % 4 = 1.
    for (int32_t yy = std::max(0, -y); yy < h && y + yy < canvas.get_height(); ++yy)
      for (int32_t xx = std::max(0, -x); xx < w && x + xx < canvas.get_width(); ++xx) {
        const uint32_t px = img->getPixel32(xx % tw, yy % th);
        if ((px >> 24) != 0) canvas.setPixel32(x + xx, y + yy, px);
      }
  } else if (word == "outline" || word == "shadow") {
    noChildren(file, node);
    const int32_t w = canvas.get_width(), h = canvas.get_height();
    // The tests read this copy, because pixels painted here would otherwise count as solid and the
    // outline or shadow would spread from itself.
    auto before = canvas.clone();
    // Places outside the canvas count as empty. Both commands paint only pixels that were fully
    // transparent, so the drawing itself is not changed.
    auto solid = [&](int32_t x, int32_t y) {
      return x >= 0 && y >= 0 && x < w && y < h && (before->getPixel32(x, y) >> 24) != 0;
    };
    if (word == "outline") {
      if (p.size() != 2 && !(p.size() == 3 && p[2] == "diagonal"))
        failAt(file, node, "expected \"outline COLOUR [diagonal]\"");
      const uint32_t c = colourAt(ctx, node, 1);
      const bool diagonal = p.size() == 3;
      for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
          if (solid(x, y)) continue;
          bool near = solid(x - 1, y) || solid(x + 1, y) || solid(x, y - 1) || solid(x, y + 1);
          if (diagonal)
            near = near || solid(x - 1, y - 1) || solid(x + 1, y - 1) || solid(x - 1, y + 1) ||
                   solid(x + 1, y + 1);
          if (near) canvas.setPixel32(x, y, c);
        }
    } else {
      if (p.size() != 2 && p.size() != 4) failAt(file, node, "expected \"shadow COLOUR [DX DY]\"");
      const uint32_t c = colourAt(ctx, node, 1);
      const int32_t dx = p.size() == 4 ? wholeNumber(file, node, 2) : 1;
      const int32_t dy = p.size() == 4 ? wholeNumber(file, node, 3) : 1;
      for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
          if (!solid(x, y) && solid(x - dx, y - dy)) canvas.setPixel32(x, y, c);
    }
  } else if (word == "swap") {
    noChildren(file, node);
    expectCount(file, node, 3, "swap COLOUR COLOUR");
    const uint32_t from = colourAt(ctx, node, 1), to = colourAt(ctx, node, 2);
    uint32_t* px = canvas.pixels();
    // Compares all 32 bits, so the same colour with another alpha is left alone.
    for (int32_t i = 0; i < canvas.get_width() * canvas.get_height(); ++i)
      if (px[i] == from) px[i] = to;
    canvas.markChanged();
  } else if (word == "layer") {
    if (p.size() != 1) failAt(file, node, "\"layer\" takes no values");
    // Drawn on an empty bitmap of its own, so that "outline", "shadow" or "swap" in the layer act
    // only on the layer's commands and not on what is already below.
    auto layer = BitmapData::create(canvas.get_width(), canvas.get_height(), true, 0);
    // The frame number is passed on, but topLevel is false and the slice null, so "frame" and
    // "slice" are errors in a layer.
    Ctx inner{ctx.def, ctx.palette, *layer, ctx.frame, 0, false, nullptr};
    runChildren(inner, node);
    stamp(canvas, *layer, 0, 0);
  } else {
    failAt(file, node, "unknown command \"" + word + "\"");
  }
}

// Runs the definition once per frame on a separate canvas and joins the results in one strip. The
// separate canvases keep a shape or outline that crosses a frame's border out of the next frame.
std::shared_ptr<BitmapData> Painter::drawFrames(const Definition& def, std::optional<kit::Rectangle>* slice) {
  const Palette& palette = sources_.palette(def.palette, def.file, def.node->line);
  const int32_t n = frameCountOf(def);
  auto whole = BitmapData::create(def.across ? def.width * n : def.width,
                                  def.across ? def.height : def.height * n, true, 0);
  for (int32_t i = 0; i < n; ++i) {
    auto canvas = BitmapData::create(def.width, def.height, true, 0);
    Ctx ctx{def, palette, *canvas, i, 0, true, slice};
    runChildren(ctx, *def.node);
    const kit::Rectangle r = frameRect(def, i);
    whole->copyPixels(*canvas, canvas->get_rect(), kit::Point(r.x, r.y));
  }
  return whole;
}

// Returns the finished picture of a definition for placing, drawn at most once per language. The
// key is the definition's address, so the definitions must not move while the painter is in use.
std::shared_ptr<const BitmapData> Painter::image(const Definition& def) {
  auto it = images_.find(&def);
  if (it != images_.end()) return it->second;
  // Marked as in progress while it is drawn. The mark must go on failure too, or a later use would
  // wrongly be reported as placed inside itself.
  drawing_.insert(&def);
  std::shared_ptr<BitmapData> img;
  try {
    if (def.kind == Kind::Sheet) {
      img = buildSheet(def).bitmap;
    } else {
      // Needed by drawFrames but then dropped: a slice matters for a picture's own result, not
      // where it is placed.
      std::optional<kit::Rectangle> slice;
      img = drawFrames(def, &slice);
    }
  } catch (...) {
    drawing_.erase(&def);
    throw;
  }
  drawing_.erase(&def);
  images_.emplace(&def, img);
  return img;
}

Result Painter::buildSheet(const Definition& def) {
  const std::string& file = def.file;
  const Palette& palette = sources_.palette(def.palette, file, def.node->line);
  Result r;
  r.path = def.name;
  r.atlasPath = def.atlas;
  r.frameWidth = def.width;
  r.frameHeight = def.height;
  r.bitmap = BitmapData::create(def.width, def.height, true, 0);
  // The place for the next frame without "at", and the height of the row it stands in.
  int32_t cx = 0, cy = 0, rowHeight = 0;

  // Gives one finished frame its place, checks name, limits and overlap, then copies it in and
  // records it for the atlas.
  auto put = [&](const Node& node, const std::string& name, const BitmapData& img,
                 std::optional<kit::Point> at) {
    if (!validFrameName(name)) failAt(file, node, "\"" + name + "\" is not a frame name");
    for (const auto& f : r.frames)
      if (f.name == name) failAt(file, node, "the frame \"" + name + "\" is in the sheet twice");
    AtlasFrame f;
    f.name = name;
    f.width = img.get_width();
    f.height = img.get_height();
    // A fixed place leaves the running position untouched, so later frames may run into it; the
    // overlap test below reports that.
    if (at) {
      f.x = static_cast<int32_t>(at->x);
      f.y = static_cast<int32_t>(at->y);
    } else {
      // In a sheet 64 wide with a gap of 2, frames 20 wide stand at 0, 22 and 44; the next would
      // end at 86 and opens a new row. The test for cx > 0 lets a frame that is too wide reach the
      // limit check instead of leaving an empty row.
      if (cx > 0 && cx + f.width > def.width) {
        cx = 0;
        cy += rowHeight + def.gap;
        rowHeight = 0;
      }
      f.x = cx;
      f.y = cy;
      cx += f.width + def.gap;
      rowHeight = std::max(rowHeight, f.height);
    }
    if (f.x < 0 || f.y < 0 || f.x + f.width > def.width || f.y + f.height > def.height)
      failAt(file, node,
             "the frame \"" + name + "\" (" + std::to_string(f.x) + ", " + std::to_string(f.y) + ", " +
                 std::to_string(f.width) + " x " + std::to_string(f.height) + ") lies outside the sheet (" +
                 std::to_string(def.width) + " x " + std::to_string(def.height) + ")");
    // Right and bottom edges are exclusive, so frames may touch without counting as overlapping.
    for (const auto& g : r.frames)
      if (f.x < g.x + g.width && g.x < f.x + f.width && f.y < g.y + g.height && g.y < f.y + f.height)
        failAt(file, node, "the frame \"" + name + "\" overlaps the frame \"" + g.name + "\"");
    r.bitmap->copyPixels(img, img.get_rect(), kit::Point(f.x, f.y));
    r.frames.push_back(f);
  };

  for (const auto& child : def.node->nodes) {
    const Node& node = *child;
    const auto& p = node.params;
    if (p[0] == "frame") {
      if (p.size() != 4 && !(p.size() == 7 && p[4] == "at"))
        failAt(file, node, "expected \"frame NAME WIDTH HEIGHT [at X Y]\"");
      const int32_t w = wholeNumber(file, node, 2), h = wholeNumber(file, node, 3);
      if (w < 1 || h < 1 || w > 4096 || h > 4096) failAt(file, node, "a size must lie between 1 and 4096");
      std::optional<kit::Point> at;
      if (p.size() == 7) at = kit::Point(wholeNumber(file, node, 5), wholeNumber(file, node, 6));
      auto canvas = BitmapData::create(w, h, true, 0);
      // topLevel is false, since a sheet's frame is a single picture and cannot hold frames or a
      // slice.
      Ctx ctx{def, palette, *canvas, 0, 0, false, nullptr};
      runChildren(ctx, node);
      put(node, p[1], *canvas, at);
    } else if (p[0] == "frames") {
      noChildren(file, node);
      if (p.size() < 3) failAt(file, node, "expected \"frames PREFIX PART [options]\"");
      const Definition* d = sources_.find(p[2]);
      if (d == nullptr || d->kind == Kind::Sheet)
        failAt(file, node, "unknown part or picture \"" + p[2] + "\"");
      Ctx ctx{def, palette, *r.bitmap, 0, 0, false, nullptr};
      const int32_t n = frameCountOf(*d);
      for (int32_t i = 0; i < n; ++i) {
        // Builds a line that source can read, with "frame i" put before the options of the real
        // line, so each frame gets the same mirroring, turning or swaps. It keeps the real line's
        // number for error messages. A part with 3 frames and the prefix "walk" gives walk0, walk1
        // and walk2.
        Node one;
        one.line = node.line;
        one.params = {"frames", p[2], "frame", std::to_string(i)};
        one.params.insert(one.params.end(), p.begin() + 3, p.end());
        auto img = source(ctx, one, p[2], 2);
        put(node, p[1] + std::to_string(i), *img, std::nullopt);
      }
    } else {
      failAt(file, node, "a sheet holds only \"frame\" and \"frames\" lines, not \"" + p[0] + "\"");
    }
  }
  return r;
}

// Draws one pack item afresh and returns it with its frame or slice details. Parts exist only to
// be placed, so they are refused.
Result Painter::build(const Definition& def) {
  if (def.kind == Kind::Part) fail(def.file, def.node->line, "a part is not a pack item");
  if (def.kind == Kind::Sheet) {
    // buildSheet does not mark the sheet itself, so it is done here, as image does it; a frame
    // that places its own sheet is then reported.
    drawing_.insert(&def);
    Result r;
    try {
      r = buildSheet(def);
    } catch (...) {
      drawing_.erase(&def);
      throw;
    }
    drawing_.erase(&def);
    return r;
  }
  Result r;
  r.path = def.name;
  r.frameWidth = def.width;
  r.frameHeight = def.height;
  r.frameCount = frameCountOf(def);
  drawing_.insert(&def);
  try {
    // Drawn even if the picture is already kept from being placed elsewhere, because images_ does
    // not hold the slice.
    r.bitmap = drawFrames(def, &r.slice);
  } catch (...) {
    drawing_.erase(&def);
    throw;
  }
  drawing_.erase(&def);
  // The result and the store share one bitmap, so a change to the result's pixels would show
  // wherever the picture is placed later. If the picture is kept already, the earlier one stays.
  images_.emplace(&def, r.bitmap);
  return r;
}

// ---------------------------------------------------------------- input keys

std::string Painter::definitionKey(const Definition& def, std::set<const Definition*>& seen) {
  // Collects as text what the drawing depends on: the definition, its palette, its fonts and,
  // through recursion, the definitions it places. Nothing is drawn, and unknown names are passed
  // over, to be reported when the item is.
  std::string key = "def " + def.file + " " + def.palette + "\n" + def.node->toString();
  // A definition met again adds its own text but is not followed further, which also ends the walk
  // when definitions place each other.
  if (!seen.insert(&def).second) return key;
  // The whole palette goes in, so changing one colour redraws all items with that palette, whether
  // they use the colour or not.
  auto palette = sources_.palettes().find(def.palette);
  if (palette != sources_.palettes().end())
    for (const auto& e : palette->second.entries)
      key += std::string(1, e.letter) + " " + e.name + " " + std::to_string(e.argb) + "\n";
  std::vector<const Node*> stack = {def.node.get()};
  while (!stack.empty()) {
    const Node* n = stack.back();
    stack.pop_back();
    for (const auto& c : n->nodes) stack.push_back(c.get());
    if (n->params.empty()) continue;
    const std::string& word = n->word(0);
    // The same three commands are followed in hasWordsIn. A new command that uses another
    // definition must be added to both, or changes to that definition would not redraw the
    // pictures using it.
    std::string ref;
    if ((word == "place" || word == "tile") && n->params.size() > 1) ref = n->params[1];
    if (word == "frames" && n->params.size() > 2) ref = n->params[2];
    if (!ref.empty())
      if (const Definition* d = sources_.find(ref)) key += definitionKey(*d, seen);
    // The font's digest joins its name, so editing a font file changes the key although the source
    // line is the same.
    if (word == "text" && n->params.size() > 3)
      key += "font " + n->params[3] + " " + fonts_.key(n->params[3]) + "\n";
    // A language line's own font (its "font" option).
    if (word == "text")
      for (const auto& l : n->nodes)
        for (size_t i = 2; i + 1 < l->params.size(); ++i)
          if (l->params[i] == "font")
            key += "font " + l->params[i + 1] + " " + fonts_.key(l->params[i + 1]) + "\n";
  }
  return key;
}

std::string Painter::inputKey(const Definition& def) {
  // The language is part of the key because the same source gives another picture in each. The
  // digest is one word of fixed length, which suits the state file, where words are split at
  // spaces.
  std::set<const Definition*> seen;
  return kit::Digest::md5Hex("artgen 1 " + salt_ + "\nlanguage " + language_ + "\n" +
                             definitionKey(def, seen));
}

// Tells whether the definition, or one it places directly or through others, has a text line for
// this language. It looks for the code only and does not check the line.
bool Painter::hasWordsIn(const Definition& def, const std::string& language) const {
  std::set<const Definition*> seen;
  std::vector<const Definition*> defs = {&def};
  while (!defs.empty()) {
    const Definition* d = defs.back();
    defs.pop_back();
    // A definition reached by several paths is searched once, and definitions that place each
    // other do not loop.
    if (!seen.insert(d).second) continue;
    std::vector<const Node*> stack = {d->node.get()};
    while (!stack.empty()) {
      const Node* n = stack.back();
      stack.pop_back();
      if (n->params.empty()) continue;
      const std::string& word = n->word(0);
      if (word == "text") {
        for (const auto& l : n->nodes)
          if (l->word(0) == language) return true;
        // The lines below "text" are translations and not commands, so they are not searched for
        // names.
        continue;
      }
      for (const auto& c : n->nodes) stack.push_back(c.get());
      std::string ref;
      if ((word == "place" || word == "tile") && n->params.size() > 1) ref = n->params[1];
      if (word == "frames" && n->params.size() > 2) ref = n->params[2];
      if (!ref.empty())
        if (const Definition* placed = sources_.find(ref)) defs.push_back(placed);
    }
  }
  return false;
}

}  // namespace artgen
