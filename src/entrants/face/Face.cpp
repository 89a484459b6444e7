#include "entrants/face/Face.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/BitmapDataUtil.h"
#include "core/Num.h"
#include "core/Random.h"
#include "data/Faces.h"
#include "entrants/face/Piece.h"
#include "kit/BitmapData.h"
#include "kit/Matrix.h"
#include "media/Art.h"
#include "media/loc/Importer.h"

namespace face {

static_assert(Face::kHeadColor == (Piece::kFaceColor0 & 0xFFFFFFu), "the height is measured on the outline");

// A rectangle of whole pixels, x0 and y0 in it, x1 and y1 past it.
struct FacePixelBox {
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  FacePixelBox unitedWith(const FacePixelBox& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
  }
};

// A part made (and, when asked, mirrored) from one drawn face: its picture
// and its anchors. A face is composed from four such parts, and the same
// part serves every face that uses it, so each is made once and kept
// (bounded, the least recently used forgotten first). A kept picture is
// only ever drawn from, never drawn on. It holds only the box of the
// part's canvas where something is drawn, from column `left` and row
// `top`: the transparent margins change nothing they are drawn onto, and
// the picture is drawn as lying at its place on the canvas.
struct FaceMadePart {
  std::shared_ptr<const kit::BitmapData> picture;
  int32_t left = 0;
  int32_t top = 0;
  // The part's canvas, and where in it the picture is not fully
  // transparent.
  int32_t width = 0, height = 0;
  FacePixelBox drawn;
  // The anchors and colours; its pixel vectors are emptied once the
  // picture holds them.
  Piece piece;
};

namespace {

// The palette image, decoded on first use and again only when another
// language pack (which may bring its own image) comes in use.
struct PaletteCache {
  std::shared_ptr<kit::BitmapData> image;
  uint64_t pack = 0;
};

PaletteCache& paletteCache() {
  static PaletteCache instance;
  return instance;
}

const kit::BitmapData& paletteImage() {
  PaletteCache& cache = paletteCache();
  const uint64_t pack = loc::Importer::get_packNumber();
  if (!cache.image || cache.pack != pack) {
    cache.image = Art::getBitmapData(Face::kPalettePath);
    cache.pack = pack;
  }
  return *cache.image;
}

const kit::Point& anchor(const std::optional<kit::Point>& point, const char* part) {
  if (!point) throw std::runtime_error(std::string("Face part without anchors: ") + part);
  return *point;
}

kit::Point midpoint(const kit::Point& a, const kit::Point& b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// The transform (p - from) * (sx, sy) + to.
kit::Matrix placing(const kit::Point& from, double sx, double sy, const kit::Point& to) {
  return {sx, 0, 0, sy, to.x - from.x * sx, to.y - from.y * sy};
}

// The smallest box around the pixels of a picture that are not fully
// transparent (empty when there are none).
FacePixelBox drawnBoxOf(const kit::BitmapData& picture) {
  const int32_t w = picture.get_width();
  const int32_t h = picture.get_height();
  const uint32_t* pixels = picture.pixels();
  FacePixelBox box{w, h, 0, 0};
  for (int32_t y = 0; y < h; ++y) {
    const uint32_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(w);
    for (int32_t x = 0; x < w; ++x) {
      if ((row[x] >> 24) == 0) continue;
      box.x0 = std::min(box.x0, x);
      box.x1 = std::max(box.x1, x + 1);
      box.y0 = std::min(box.y0, y);
      box.y1 = y + 1;
    }
  }
  return box.empty() ? FacePixelBox{} : box;
}

// Draws a part's picture with the transform, touching only the target
// pixels that its drawn box can reach (a pixel more on every side): every
// other target pixel would take a fully transparent source pixel, which
// leaves it as it is, so the result is the same as drawing it whole.
// Returns the box of target pixels it may have changed.
FacePixelBox reachOf(const FacePixelBox& drawn, const kit::Matrix& at, int32_t w, int32_t h) {
  if (drawn.empty()) return {};
  const kit::Point a = at.transformPoint({static_cast<double>(drawn.x0), static_cast<double>(drawn.y0)});
  const kit::Point b = at.transformPoint({static_cast<double>(drawn.x1), static_cast<double>(drawn.y1)});
  const FacePixelBox reach{std::max(static_cast<int32_t>(std::floor(std::min(a.x, b.x))) - 1, 0),
                           std::max(static_cast<int32_t>(std::floor(std::min(a.y, b.y))) - 1, 0),
                           std::min(static_cast<int32_t>(std::ceil(std::max(a.x, b.x))) + 1, w),
                           std::min(static_cast<int32_t>(std::ceil(std::max(a.y, b.y))) + 1, h)};
  return reach.empty() ? FacePixelBox{} : reach;
}

FacePixelBox drawFacePicture(kit::BitmapData& target, const kit::BitmapData& picture,
                             const FacePixelBox& drawn, const kit::Matrix& at) {
  const FacePixelBox reach = reachOf(drawn, at, target.get_width(), target.get_height());
  if (reach.empty()) return {};
  const kit::Rectangle clip(reach.x0, reach.y0, reach.x1 - reach.x0, reach.y1 - reach.y0);
  target.draw(picture, &at, nullptr, kit::BlendMode::NORMAL, &clip);
  return reach;
}

// The part's whole canvas as a picture of its own.
std::shared_ptr<kit::BitmapData> wholePicture(const FaceMadePart& part) {
  auto whole = kit::BitmapData::create(part.width, part.height, true, 0);
  const kit::BitmapData& box = *part.picture;
  const auto boxW = static_cast<size_t>(box.get_width());
  for (int32_t y = 0; y < box.get_height(); ++y) {
    const uint32_t* from = box.pixels() + static_cast<size_t>(y) * boxW;
    std::copy(from, from + boxW,
              whole->pixels() + static_cast<size_t>(part.top + y) * static_cast<size_t>(part.width) +
                  static_cast<size_t>(part.left));
  }
  whole->markChanged();
  return whole;
}

// Draws a part as drawFacePicture draws its whole canvas, within `clip`
// (target pixels) as well: the kept box is drawn at its place on the
// canvas, which takes the same source pixel for every target pixel.
FacePixelBox drawPart(kit::BitmapData& target, const FaceMadePart& part, const kit::Matrix& at,
                      const FacePixelBox& within) {
  FacePixelBox reach = reachOf(part.drawn, at, target.get_width(), target.get_height());
  reach = {std::max(reach.x0, within.x0), std::max(reach.y0, within.y0), std::min(reach.x1, within.x1),
           std::min(reach.y1, within.y1)};
  if (reach.empty()) return {};
  const kit::Rectangle clip(reach.x0, reach.y0, reach.x1 - reach.x0, reach.y1 - reach.y0);
  target.drawInCanvas(*part.picture, part.left, part.top, part.width, part.height, at, &clip);
  return reach;
}

FacePixelBox drawPart(kit::BitmapData& target, const FaceMadePart& part, const kit::Matrix& at) {
  return drawPart(target, part, at, FacePixelBox{0, 0, target.get_width(), target.get_height()});
}

// Face::replaceColors within a box of the picture, every pixel outside it
// being `outside` (the whole picture when the palette would change that).
void recolourFaceBox(kit::BitmapData& bitmap, int32_t palette, FacePixelBox box, uint32_t outside) {
  const kit::BitmapData& image = paletteImage();
  // The row of the palette, outside the image when it does not fit.
  const int64_t row = 10 * static_cast<int64_t>(palette);
  const int32_t y = row >= 0 && row < image.get_height() ? static_cast<int32_t>(row) : -1;
  // An opaque picture stays opaque.
  const uint32_t alpha = bitmap.get_transparent() ? 0 : 0xFF000000u;
  // Five source colours, and the shaded skin as a sixth where the image
  // has its column; otherwise the sixth maps the first to itself.
  const size_t keys = image.get_width() >= 60 ? 6 : 5;
  std::array<uint32_t, 6> from{};
  std::array<uint32_t, 6> to{};
  for (size_t k = 0; k < keys; ++k) {
    const int32_t x = 10 * static_cast<int32_t>(k);
    from[k] = image.getPixel32(x, 0);
    to[k] = (y < 0 ? 0 : image.getPixel32(x, y)) | alpha;
  }
  if (keys == 5) {
    from[5] = from[0];
    to[5] = to[0];
  }
  const int32_t w = bitmap.get_width();
  const int32_t h = bitmap.get_height();
  if (std::find(from.begin(), from.begin() + static_cast<std::ptrdiff_t>(keys), outside) !=
      from.begin() + static_cast<std::ptrdiff_t>(keys))
    box = {0, 0, w, h};
  box = {std::max(box.x0, 0), std::max(box.y0, 0), std::min(box.x1, w), std::min(box.y1, h)};
  if (box.empty()) {
    bitmap.markChanged();
    return;
  }
  // The first equal source wins: the sources are tried from the last to
  // the first against the pixel as it was, four pixels at a time where the
  // processor can.
#if defined(__SSE2__)
  __m128i fromV[6];
  __m128i toV[6];
  for (size_t k = 0; k < 6; ++k) {
    fromV[k] = _mm_set1_epi32(static_cast<int32_t>(from[k]));
    toV[k] = _mm_set1_epi32(static_cast<int32_t>(to[k]));
  }
#endif
  for (int32_t py = box.y0; py < box.y1; ++py) {
    uint32_t* pixels = bitmap.pixels() + static_cast<size_t>(py) * static_cast<size_t>(w);
    int32_t px = box.x0;
#if defined(__SSE2__)
    for (; px + 4 <= box.x1; px += 4) {
      const __m128i was = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + px));
      __m128i now = was;
      for (size_t k = 6; k-- > 0;) {
        const __m128i equal = _mm_cmpeq_epi32(was, fromV[k]);
        now = _mm_or_si128(_mm_and_si128(equal, toV[k]), _mm_andnot_si128(equal, now));
      }
      _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + px), now);
    }
#endif
    for (; px < box.x1; ++px) {
      const uint32_t was = pixels[px];
      uint32_t now = was;
      for (size_t k = 6; k-- > 0;) now = was == from[k] ? to[k] : now;
      pixels[px] = now;
    }
  }
  bitmap.markChanged();
}

// Which part of a drawn face a made piece is.
enum class FacePartKind { kShoulders, kHead, kEyes, kNoseMouth };

struct FacePartKey {
  bool male;
  int32_t faceIndex;
  bool forDoc;
  FacePartKind kind;
  bool mirrored;
  bool operator<(const FacePartKey& o) const {
    return std::tie(male, faceIndex, forDoc, kind, mirrored) <
           std::tie(o.male, o.faceIndex, o.forDoc, o.kind, o.mirrored);
  }
};

struct FacePartCache {
  struct Entry {
    std::shared_ptr<const FaceMadePart> part;
    uint64_t lastUse = 0;
  };
  std::map<FacePartKey, Entry> parts;
  // What the kept pictures hold: their pixels and the renderer's summary
  // of their rows (built when a part is made).
  size_t bytes = 0;
  uint64_t uses = 0;
  uint64_t made = 0;
  uint64_t pack = 0;
};

// The pictures kept (Face::kPartBytesKept). The parts of faces stay once
// made (every part of both sexes' faces plain and mirrored, each cut to
// its drawn box, is about 2.5 MB for our forty faces): a judged day
// composes no picture but measures each face from its parts. The parts of
// document faces fill the room left and are the first to go, the oldest
// first: a document's photo is drawn once for its paper, and a part made
// again costs a tenth of a millisecond (the sheets stay decoded). So the
// kept pictures reach this size within the first day of a story and stay
// there. A part's row summary, which the renderer builds when the part is
// first drawn, is built when it is made, so that it is counted too.
size_t bytesOf(const FaceMadePart& part) { return part.picture->bytesHeld(); }

FacePartCache& facePartCache() {
  static FacePartCache instance;
  return instance;
}

// Where a part is mirrored: the shoulders and the head about their chins,
// the eyes and the nose-mouth about the middle of their eyes.
double mirrorLineOf(const Piece& piece, FacePartKind kind) {
  switch (kind) {
    case FacePartKind::kShoulders:
      return anchor(piece.chinPos, "shoulders").x;
    case FacePartKind::kHead:
      return anchor(piece.chinPos, "head").x;
    case FacePartKind::kEyes:
      return (anchor(piece.eyePos0, "eyes").x + anchor(piece.eyePos1, "eyes").x) / 2;
    case FacePartKind::kNoseMouth:
      return (anchor(piece.eyePos0, "nose-mouth").x + anchor(piece.eyePos1, "nose-mouth").x) / 2;
  }
  return 0;
}

std::shared_ptr<const FaceMadePart> makeFacePart(const FacePartKey& key);

std::shared_ptr<const FaceMadePart> facePart(const FacePartKey& key) {
  FacePartCache& cache = facePartCache();
  const uint64_t pack = loc::Importer::get_packNumber();
  if (cache.pack != pack) {
    cache.parts.clear();
    cache.bytes = 0;
    cache.pack = pack;
  }
  const uint64_t use = ++cache.uses;
  if (auto found = cache.parts.find(key); found != cache.parts.end()) {
    found->second.lastUse = use;
    return found->second.part;
  }
  std::shared_ptr<const FaceMadePart> part = makeFacePart(key);
  ++cache.made;
  part->picture->rowSpans();
  while (!cache.parts.empty() && cache.bytes + bytesOf(*part) > Face::kPartBytesKept) {
    // The oldest document part, or the oldest part when none is left.
    auto oldest = cache.parts.begin();
    for (auto it = cache.parts.begin(); it != cache.parts.end(); ++it) {
      if (std::make_pair(!it->first.forDoc, it->second.lastUse) <
          std::make_pair(!oldest->first.forDoc, oldest->second.lastUse))
        oldest = it;
    }
    cache.bytes -= bytesOf(*oldest->second.part);
    cache.parts.erase(oldest);
  }
  cache.bytes += bytesOf(*part);
  cache.parts.emplace(key, FacePartCache::Entry{part, use});
  return part;
}

std::shared_ptr<const FaceMadePart> makeFacePart(const FacePartKey& key) {
  std::optional<Piece> piece;
  if (key.mirrored) {
    // The mirrored part from the unmirrored one (kept as well).
    FacePartKey plain = key;
    plain.mirrored = false;
    const std::shared_ptr<const FaceMadePart> unmirrored = facePart(plain);
    piece.emplace(unmirrored->piece);
    const std::shared_ptr<kit::BitmapData> whole = wholePicture(*unmirrored);
    const kit::BitmapData& picture = *whole;
    piece->colorVector.assign(picture.pixels(),
                              picture.pixels() + static_cast<size_t>(picture.get_width()) *
                                                     static_cast<size_t>(picture.get_height()));
    piece->flipOnX(mirrorLineOf(*piece, key.kind));
  } else {
    piece.emplace(key.male, key.faceIndex, key.forDoc);
    switch (key.kind) {
      case FacePartKind::kShoulders:
        piece->makeShoulders();
        break;
      case FacePartKind::kHead:
        piece->makeHead();
        break;
      case FacePartKind::kEyes:
        piece->makeEyes();
        break;
      case FacePartKind::kNoseMouth:
        piece->makeNoseMouth();
        break;
    }
  }
  const std::shared_ptr<kit::BitmapData> whole = piece->getBitmapData();
  const FacePixelBox drawn = drawnBoxOf(*whole);
  // Only the box with something drawn is kept (at least one pixel).
  const int32_t left = drawn.empty() ? 0 : drawn.x0;
  const int32_t top = drawn.empty() ? 0 : drawn.y0;
  const int32_t columns = drawn.empty() ? 1 : drawn.x1 - drawn.x0;
  const int32_t rows = drawn.empty() ? 1 : drawn.y1 - drawn.y0;
  auto kept = kit::BitmapData::create(columns, rows, true, 0);
  const auto wholeW = static_cast<size_t>(whole->get_width());
  for (int32_t y = 0; y < rows; ++y) {
    const uint32_t* from =
        whole->pixels() + static_cast<size_t>(top + y) * wholeW + static_cast<size_t>(left);
    std::copy(from, from + columns, kept->pixels() + static_cast<size_t>(y) * static_cast<size_t>(columns));
  }
  kept->markChanged();
  piece->colorVector = std::vector<uint32_t>();
  piece->pieceVector = std::vector<uint32_t>();
  return std::make_shared<const FaceMadePart>(FaceMadePart{std::move(kept), left, top, whole->get_width(),
                                                           whole->get_height(), drawn, std::move(*piece)});
}

// What a pixel of a head drawn in the face colours is, for the view from
// behind.
enum class HeadPixel { kClear, kSkin, kEdge, kOther };

HeadPixel headPixelOf(uint32_t c) {
  if ((c >> 24) == 0) return HeadPixel::kClear;
  if (c == Piece::kFaceColor1 || c == Piece::kFaceColor2 || c == Piece::kFaceColor3) return HeadPixel::kSkin;
  if (c == Piece::kFaceColor0 || c == Piece::kClothesColor0 || c == Piece::kClothesColor1)
    return HeadPixel::kEdge;
  return HeadPixel::kOther;
}

}  // namespace

std::shared_ptr<kit::BitmapData> Face::backOfHead(const kit::BitmapData& head, double noseY) {
  auto back = head.clone();
  const int32_t w = head.get_width();
  const int32_t h = head.get_height();
  const auto kind = [&](int32_t x, int32_t y) {
    return x < 0 || y < 0 || x >= w || y >= h ? HeadPixel::kClear : headPixelOf(head.getPixel32(x, y));
  };
  int32_t top = -1;
  for (int32_t y = 0; y < h && top < 0; ++y)
    for (int32_t x = 0; x < w; ++x)
      if (kind(x, y) != HeadPixel::kClear) {
        top = y;
        break;
      }
  if (top < 0) return back;
  // Each column's hair from the top: the run of hair (or hat) below the
  // outline, in the upper half of the head above the nose (never an eye or
  // a brow), which the back of the head repeats downwards.
  const double hairEnd = top + (noseY - top) * 0.5;
  std::vector<std::vector<uint32_t>> columnHair(static_cast<size_t>(w));
  for (int32_t x = 0; x < w; ++x) {
    int32_t y = 0;
    while (y < h && kind(x, y) == HeadPixel::kClear) ++y;
    if (y < h && kind(x, y) == HeadPixel::kEdge) ++y;
    for (; y < hairEnd && kind(x, y) == HeadPixel::kOther && columnHair[static_cast<size_t>(x)].size() < 6;
         ++y)
      columnHair[static_cast<size_t>(x)].push_back(head.getPixel32(x, y));
  }
  // Each row's hair at its sides (a band of hair round a bald head).
  std::vector<std::vector<uint32_t>> sideHair(static_cast<size_t>(h));
  // A column without hair of its own borrows the nearest one's; on a head
  // bare on top the band takes its row's own side hair.
  const auto hairAt = [&](int32_t x, int32_t y) -> std::optional<uint32_t> {
    for (int32_t d = 0; d < w; ++d)
      for (const int32_t c : {x - d, x + d}) {
        if (c < 0 || c >= w || columnHair[static_cast<size_t>(c)].empty()) continue;
        const std::vector<uint32_t>& run = columnHair[static_cast<size_t>(c)];
        return run[static_cast<size_t>(y - top) % run.size()];
      }
    const std::vector<uint32_t>& side = sideHair[static_cast<size_t>(y)];
    if (side.empty()) return std::nullopt;
    return side[static_cast<size_t>(x) % side.size()];
  };
  // The rows: those with hair (or a hat) on both sides of the face are
  // covered by it from behind; a head whose top is hair is covered down to
  // the nose at least; below, the nape shows skin.
  std::vector<bool> hairRow(static_cast<size_t>(h), false);
  std::vector<int32_t> left(static_cast<size_t>(h), -1), right(static_cast<size_t>(h), -1);
  for (int32_t y = 0; y < h; ++y) {
    int32_t l = 0;
    while (l < w && kind(l, y) == HeadPixel::kClear) ++l;
    if (l == w) continue;
    int32_t r = w - 1;
    while (kind(r, y) == HeadPixel::kClear) --r;
    left[static_cast<size_t>(y)] = l;
    right[static_cast<size_t>(y)] = r;
    const auto runFrom = [&](int32_t x, int32_t step, bool keep) {
      if (kind(x, y) == HeadPixel::kEdge) x += step;
      int32_t n = 0;
      for (; kind(x, y) == HeadPixel::kOther; x += step, ++n)
        if (keep) sideHair[static_cast<size_t>(y)].push_back(head.getPixel32(x, y));
      return n;
    };
    hairRow[static_cast<size_t>(y)] = runFrom(l, 1, true) >= 2 && runFrom(r, -1, false) >= 2;
  }
  int32_t hairTop = 0, hairCount = 0;
  for (int32_t y = top; y < top + 3 && y < h; ++y)
    for (int32_t x = left[static_cast<size_t>(y)]; x >= 0 && x <= right[static_cast<size_t>(y)]; ++x) {
      const HeadPixel k = kind(x, y);
      if (k == HeadPixel::kClear) continue;
      ++hairCount;
      if (k != HeadPixel::kSkin) ++hairTop;
    }
  const bool hairOnTop = hairCount > 0 && hairTop * 3 > hairCount * 2;
  int32_t lowest = -1;
  for (int32_t y = 0; y < h; ++y)
    if (hairRow[static_cast<size_t>(y)]) lowest = y;
  const int32_t covered = hairOnTop ? std::max(lowest, static_cast<int32_t>(std::floor(noseY))) : lowest;
  // The span the last row with side hair had: rows forced below it stay
  // inside it, so that the ears keep their place.
  int32_t spanL = -1, spanR = -1;
  for (int32_t y = top; y < h; ++y) {
    const int32_t l = left[static_cast<size_t>(y)];
    const int32_t r = right[static_cast<size_t>(y)];
    if (l < 0) continue;
    if (hairRow[static_cast<size_t>(y)]) spanL = l, spanR = r;
    const bool hair = hairRow[static_cast<size_t>(y)] || (hairOnTop && y <= covered);
    for (int32_t x = l; x <= r; ++x) {
      const HeadPixel k = kind(x, y);
      if (k == HeadPixel::kClear) continue;
      const bool edge = kind(x - 1, y) == HeadPixel::kClear || kind(x + 1, y) == HeadPixel::kClear ||
                        kind(x, y - 1) == HeadPixel::kClear || kind(x, y + 1) == HeadPixel::kClear;
      if (hair && spanL >= 0 && x > spanL && x < spanR) {
        if (const auto c = hairAt(x, y)) back->setPixel32(x, y, *c);
      } else if (!hair && y > covered && k == HeadPixel::kOther && !edge) {
        // The nape: what the face showed (eyes, mouth, beard) is skin
        // from behind, in the hair's shadow just below it.
        back->setPixel32(x, y, y <= covered + 2 ? Piece::kFaceColor3 : Piece::kFaceColor1);
      } else if (!hair && y > covered && k == HeadPixel::kSkin && y <= covered + 1) {
        back->setPixel32(x, y, Piece::kFaceColor3);
      }
    }
  }
  back->markChanged();
  return back;
}

Face::Face(const Spec& pSpec, bool forDoc) : spec(pSpec), forDoc_(forDoc) {
  // Each flip bit mirrors its own part.
  const auto part = [&](int32_t faceIndex, FacePartKind kind, int32_t flipBit) {
    return facePart(FacePartKey{spec.male, faceIndex, forDoc, kind, (spec.flip & flipBit) != 0});
  };
  shoulders_ = part(spec.shoulders, FacePartKind::kShoulders, Spec::kFlipShoulders);
  head_ = part(spec.head, FacePartKind::kHead, Spec::kFlipHead);
  eyes_ = part(spec.eyes, FacePartKind::kEyes, Spec::kFlipEyes);
  noseMouth_ = part(spec.noseMouth, FacePartKind::kNoseMouth, Spec::kFlipNoseMouth);
  const Piece& shoulders = shoulders_->piece;
  const Piece& head = head_->piece;
  const Piece& eyes = eyes_->piece;
  const Piece& noseMouth = noseMouth_->piece;

  const kit::Point& hEye0 = anchor(head.eyePos0, "head");
  const kit::Point& hEye1 = anchor(head.eyePos1, "head");
  const kit::Point& hNose = anchor(head.nosePos, "head");
  const kit::Point& hMouth = anchor(head.mouthPos, "head");
  const kit::Point& hChin = anchor(head.chinPos, "head");
  const kit::Point& eEye0 = anchor(eyes.eyePos0, "eyes");
  const kit::Point& eEye1 = anchor(eyes.eyePos1, "eyes");
  const kit::Point& nNose = anchor(noseMouth.nosePos, "nose-mouth");
  const kit::Point& nMouth = anchor(noseMouth.mouthPos, "nose-mouth");
  const kit::Point& sChin = anchor(shoulders.chinPos, "shoulders");
  const kit::Point& sShoulder0 = anchor(shoulders.shoulderPos0, "shoulders");
  const kit::Point& sShoulder1 = anchor(shoulders.shoulderPos1, "shoulders");
  const kit::Point& hShoulder0 = anchor(head.shoulderPos0, "head");
  const kit::Point& hShoulder1 = anchor(head.shoulderPos1, "head");

  // The eyes, stretched sideways to the head's eye distance, on the head's
  // first eye.
  const double sE = std::abs(hEye0.x - hEye1.x) / std::abs(eEye0.x - eEye1.x);
  eyesAt_ = placing(eEye0, sE, 1, hEye0);

  // The nose-mouth, going halfway towards the head's nose-to-mouth
  // distance, on the middle of the head's nose and mouth.
  const double sN = (std::abs(hNose.y - hMouth.y) / std::abs(nNose.y - nMouth.y) + 1) / 2;
  noseMouthAt_ = placing(midpoint(nNose, nMouth), 1, sN, midpoint(hNose, hMouth));

  // The shoulders and the head each go halfway towards the other's width;
  // the head never widens by more than 5 %.
  const double aH = std::abs(hShoulder0.x - hShoulder1.x);
  const double aS = std::abs(sShoulder0.x - sShoulder1.x);
  const double sS = (aH / aS + 1) / 2;
  const double sH = std::min((aS / aH + 1) / 2, 1.05);

  const kit::Point sMid = midpoint(sShoulder0, sShoulder1);
  shouldersAt_ = placing(sMid, sS, 1, sMid);

  const kit::Point chin = shouldersAt_.transformPoint(sChin);
  headAt_ = placing(hChin, sH, 1, chin);
  headOnlyChinPos = chin;
  headOnlyNoseY = headAt_.transformPoint(hNose).y;

  if (forDoc) return;

  meta = data::Faces::getMetadata(spec);
  heightInPixels = measureHeight();
}

namespace {

// The first row, from the top, of a picture drawn in the face colours that
// holds the head's outline colour and gives a height other than 0 (h less
// the hair less the row), and that height; nothing when no row of those
// from `from` to `to` does.
std::optional<int32_t> heightFromRows(const kit::BitmapData& picture, int32_t hair, int32_t from,
                                      int32_t to) {
  const int32_t w = picture.get_width();
  const int32_t h = picture.get_height();
  const uint32_t* pixels = picture.pixels();
  for (int32_t y = std::max(from, 0); y < std::min(to, h); ++y) {
    const uint32_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(w);
    for (int32_t x = 0; x < w; ++x) {
      if ((row[x] & 0xFFFFFF) == Face::kHeadColor) {
        if (h - hair - y != 0) return h - hair - y;
        break;
      }
    }
  }
  return std::nullopt;
}

// A picture of a face's size kept for measuring heights, so that a judged
// entrant costs no picture of his own.
std::shared_ptr<kit::BitmapData>& measuringPictureKept() {
  static std::shared_ptr<kit::BitmapData> picture;
  return picture;
}

kit::BitmapData& measuringPicture(int32_t w, int32_t h) {
  std::shared_ptr<kit::BitmapData>& picture = measuringPictureKept();
  if (!picture || picture->get_width() != w || picture->get_height() != h)
    picture = kit::BitmapData::create(w, h, true, 0);
  return *picture;
}

}  // namespace

int32_t Face::measureHeight() const {
  const int32_t w = head_->width;
  const int32_t h = head_->height;
  const int32_t hair = meta->hairHeightInPixels;
  // Above the rows the eyes and the nose-mouth can reach, the composed face
  // is the shoulders with the bare head drawn over them: those rows are
  // drawn alone, clipped as composing clips them (the same pixels), and
  // the outline is looked for there first. The head lands on whole rows
  // (its transform keeps the height), a row of margin for safety.
  const FacePixelBox eyesReach = reachOf(eyes_->drawn, eyesAt_, w, h);
  const FacePixelBox noseReach = reachOf(noseMouth_->drawn, noseMouthAt_, w, h);
  int32_t touched = h;
  if (!eyesReach.empty()) touched = std::min(touched, eyesReach.y0);
  if (!noseReach.empty()) touched = std::min(touched, noseReach.y0);
  const int32_t limit = std::min(h, static_cast<int32_t>(std::floor(touched + headAt_.ty)) - 1);
  const FacePixelBox shouldersReach = reachOf(shoulders_->drawn, shouldersAt_, w, h);
  const FacePixelBox headReach = reachOf(head_->drawn, headAt_, w, h);
  const FacePixelBox both = shouldersReach.unitedWith(headReach);
  if (!both.empty() && both.y0 < limit) {
    kit::BitmapData& band = measuringPicture(w, h);
    // The band is drawn a few rows at a time from the top, and the outline
    // is mostly met in the first of them: the rows below are not drawn.
    // Rows above the parts' reach are clear, so the first rows scanned
    // with the composed face are the band's.
    constexpr int32_t kRowsAtATime = 8;
    for (int32_t y0 = both.y0; y0 < limit; y0 += kRowsAtATime) {
      const int32_t y1 = std::min(limit, y0 + kRowsAtATime);
      band.fillRect(kit::Rectangle(0, y0, w, y1 - y0), head_->piece.clearColor);
      const FacePixelBox rows{0, y0, w, y1};
      drawPart(band, *shoulders_, shouldersAt_, rows);
      drawPart(band, *head_, headAt_, rows);
      if (const auto height = heightFromRows(band, hair, y0, y1)) return *height;
    }
  }
  return heightFromRows(*composeUnrecoloured(), hair, 0, h).value_or(0);
}

std::shared_ptr<kit::BitmapData> Face::composeUnrecoloured() const {
  // The head's own copy, which the eyes and the nose-mouth are drawn on.
  if (!headPicture_) {
    const std::shared_ptr<kit::BitmapData> headPicture = wholePicture(*head_);
    FacePixelBox headDrawn = head_->drawn;
    headDrawn = headDrawn.unitedWith(drawPart(*headPicture, *eyes_, eyesAt_));
    headDrawn = headDrawn.unitedWith(drawPart(*headPicture, *noseMouth_, noseMouthAt_));
    headPicture_ = headPicture;
    headDrawn_[0] = headDrawn.x0;
    headDrawn_[1] = headDrawn.y0;
    headDrawn_[2] = headDrawn.x1;
    headDrawn_[3] = headDrawn.y1;
  }
  const uint32_t clear = head_->piece.clearColor;
  auto composed = kit::BitmapData::create(head_->width, head_->height, true, clear);
  const FacePixelBox shouldersReach = drawPart(*composed, *shoulders_, shouldersAt_);
  const FacePixelBox headReach =
      drawFacePicture(*composed, *headPicture_,
                      FacePixelBox{headDrawn_[0], headDrawn_[1], headDrawn_[2], headDrawn_[3]}, headAt_);
  const FacePixelBox reach = shouldersReach.unitedWith(headReach);
  composedReach_[0] = reach.x0;
  composedReach_[1] = reach.y0;
  composedReach_[2] = reach.x1;
  composedReach_[3] = reach.y1;
  return composed;
}

const std::shared_ptr<kit::BitmapData>& Face::get_bitmapData() const {
  if (!bitmapData_) {
    bitmapData_ = composeUnrecoloured();
    // Outside what the shoulders and the head reached the face is clear.
    if (!forDoc_ && spec.palette != 0) {
      recolourFaceBox(
          *bitmapData_, spec.palette,
          FacePixelBox{composedReach_[0], composedReach_[1], composedReach_[2], composedReach_[3]},
          head_->piece.clearColor);
    }
  }
  return bitmapData_;
}

const std::shared_ptr<kit::BitmapData>& Face::get_headOnlyBitmapData() const {
  if (!headOnlyBitmapData_) {
    if (!headPicture_) get_bitmapData();
    headOnlyBitmapData_ =
        kit::BitmapData::create(headPicture_->get_width(), headPicture_->get_height(), true, 0);
    drawFacePicture(*headOnlyBitmapData_, *headPicture_,
                    FacePixelBox{headDrawn_[0], headDrawn_[1], headDrawn_[2], headDrawn_[3]}, headAt_);
  }
  return headOnlyBitmapData_;
}

double Face::get_heightInMeters() const { return heightInPixels * kHeightMetersPerPixel + kHeightMetersMin; }

std::shared_ptr<kit::BitmapData> Face::getDocBitmapData(double scale, bool flip, bool recolor,
                                                        std::optional<uint32_t> color0,
                                                        std::optional<uint32_t> color1) const {
  const int32_t w = Num::floorToInt(scale * 80 + 0.5);
  const int32_t h = Num::floorToInt(scale * 96 + 0.5);
  auto photo = kit::BitmapData::create(w, h, false, 0xFF000000);
  const int32_t v = Num::floorToInt(3 + 3 * Random::next() + 0.5);
  const double sx = flip ? -scale : scale;
  const kit::BitmapData& picture = *get_bitmapData();
  const kit::Point bottomCentre(picture.get_width() / 2.0, picture.get_height());
  const kit::Matrix at = placing(bottomCentre, sx, scale, {w / 2.0, static_cast<double>(h + v)});
  photo->draw(picture, &at);
  if (recolor) {
    BitmapDataUtil::replaceColor(*photo, Piece::kDocFaceColor0, color0.value_or(0) | 0xFF000000u);
    BitmapDataUtil::replaceColor(*photo, Piece::kDocFaceColor1, color1.value_or(0) | 0xFF000000u);
  }
  return photo;
}

std::shared_ptr<kit::BitmapData> Face::getPhotoHeadBitmapData(bool front) const {
  auto photo = kit::BitmapData::create(50, 50, true, 0);
  const double scale = 0.5001;
  std::shared_ptr<kit::BitmapData> back;
  if (!front) back = backOfHead(*get_headOnlyBitmapData(), headOnlyNoseY);
  const kit::BitmapData& headOnly = front ? *get_headOnlyBitmapData() : *back;
  const kit::Point centre(headOnly.get_width() / 2.0, headOnly.get_height() / 2.0);
  kit::Matrix at = placing(centre, front ? scale : -scale, scale, {25, 25});
  const kit::Point chin = at.transformPoint(headOnlyChinPos);
  at.translate(25 - chin.x, 42 - chin.y);
  photo->draw(headOnly, &at);
  replaceColors(*photo, front ? kPalPhotoFront : kPalPhotoBack);
  return photo;
}

void Face::replaceColors(kit::BitmapData& bitmap, int32_t palette) {
  recolourFaceBox(bitmap, palette, FacePixelBox{0, 0, bitmap.get_width(), bitmap.get_height()}, 0);
}

uint64_t Face::partsMade() { return facePartCache().made; }

size_t Face::partBytesKept() {
  size_t held = 0;
  for (const auto& [key, entry] : facePartCache().parts) held += bytesOf(*entry.part);
  return held;
}

void Face::reset() {
  paletteCache() = PaletteCache();
  facePartCache() = FacePartCache();
  measuringPictureKept().reset();
  Piece::reset();
}

}  // namespace face
