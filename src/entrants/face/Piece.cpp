#include "entrants/face/Piece.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/BitmapDataUtil.h"
#include "core/Num.h"
#include "data/FaceSpec.h"
#include "kit/BitmapData.h"
#include "media/Art.h"
#include "media/loc/Importer.h"

namespace face {

namespace {

constexpr int32_t kCellW = Spec::kSizeInSheetX;
constexpr int32_t kCellH = Spec::kSizeInSheetY;
constexpr int32_t kAnchors = 7;

kit::Rectangle cellRect(int32_t cell) {
  return {static_cast<double>((cell % 2) * kCellW), static_cast<double>((cell / 2) * kCellH),
          static_cast<double>(kCellW), static_cast<double>(kCellH)};
}

std::string formatCoord(double v) { return Num::formatFloat(v); }

// A decoded sheet as it is kept. A face sheet is drawn in a few dozen
// colours, so a sheet that covers its four cells and has at most 256 is
// kept as one byte a pixel, an index into its colours (70 KB a sheet
// instead of 280 KB); any other keeps the decoded picture.
struct KeptSheet {
  int32_t width = 0;
  std::vector<uint8_t> indices;
  std::vector<uint32_t> colors;
  std::shared_ptr<const kit::BitmapData> image;
};

KeptSheet keep(std::shared_ptr<const kit::BitmapData> image) {
  KeptSheet kept;
  const int32_t w = image->get_width();
  const int32_t h = image->get_height();
  if (w < 2 * kCellW || h < 2 * kCellH) {
    kept.image = std::move(image);
    return kept;
  }
  const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
  const uint32_t* pixels = image->pixels();
  std::vector<uint8_t> indices(count);
  std::vector<uint32_t> colors;
  // The colour of the pixel before: runs of one colour are the usual case.
  uint32_t last = 0;
  uint8_t lastIndex = 0;
  bool haveLast = false;
  for (size_t i = 0; i < count; ++i) {
    const uint32_t c = pixels[i];
    if (!haveLast || c != last) {
      auto found = std::find(colors.begin(), colors.end(), c);
      if (found == colors.end()) {
        if (colors.size() == 256) {
          kept.image = std::move(image);
          return kept;
        }
        colors.push_back(c);
        found = colors.end() - 1;
      }
      last = c;
      lastIndex = static_cast<uint8_t>(found - colors.begin());
      haveLast = true;
    }
    indices[i] = lastIndex;
  }
  kept.width = w;
  kept.indices = std::move(indices);
  kept.colors = std::move(colors);
  return kept;
}

std::vector<uint32_t> cutCell(const KeptSheet& sheet, int32_t cell) {
  const kit::Rectangle rect = cellRect(cell);
  if (!sheet.image) {
    // Kept as indices, which cover every cell.
    std::vector<uint32_t> out(static_cast<size_t>(kCellW) * static_cast<size_t>(kCellH));
    const auto x0 = static_cast<size_t>(rect.x);
    const auto y0 = static_cast<size_t>(rect.y);
    const auto w = static_cast<size_t>(sheet.width);
    uint32_t* to = out.data();
    for (size_t y = 0; y < static_cast<size_t>(kCellH); ++y) {
      const uint8_t* from = sheet.indices.data() + (y0 + y) * w + x0;
      for (size_t x = 0; x < static_cast<size_t>(kCellW); ++x) *to++ = sheet.colors[from[x]];
    }
    return out;
  }
  const kit::BitmapData& image = *sheet.image;
  // A cell inside the sheet is read straight from it; one that runs past
  // the sheet's edge is cut through a transparent copy, so the missing
  // part reads as transparent pixels.
  if (rect.x >= 0 && rect.y >= 0 && rect.x + rect.width <= image.get_width() &&
      rect.y + rect.height <= image.get_height()) {
    return image.getVector(rect);
  }
  return BitmapDataUtil::copy(image, rect)->getVector({0, 0, rect.width, rect.height});
}

// The sheets decoded, by asset path, each marker sheet checked as it is
// decoded. Decoding a sheet (most of the work of making a part) happens
// once: a day's faces come from every sheet, so all of them (2 MB, kept
// small) stay from the first day on. A change of language (whose pack may
// bring its own sheets) starts afresh.
struct SheetCache {
  std::map<std::string, KeptSheet> sheets;
  std::optional<uint64_t> pack;
};

SheetCache& sheetCache() {
  static SheetCache instance;
  return instance;
}

const KeptSheet& sheet(const std::string& path, bool markers) {
  SheetCache& cache = sheetCache();
  const uint64_t pack = loc::Importer::get_packNumber();
  if (cache.pack != pack) {
    cache.sheets.clear();
    cache.pack = pack;
  }
  auto found = cache.sheets.find(path);
  if (found == cache.sheets.end()) {
    std::shared_ptr<const kit::BitmapData> image = Art::getBitmapData(path);
    if (markers) Piece::checkMarkerSheet(*image, path);
    found = cache.sheets.emplace(path, keep(std::move(image))).first;
  }
  return found->second;
}

}  // namespace

std::string Piece::sheetPath(bool male, int32_t sheet, const std::string& suffix) {
  return std::string("assets/faces/Sheet") + (male ? "M" : "F") + Num::formatInt(sheet) + suffix + ".png";
}

void Piece::checkMarkerSheet(const kit::BitmapData& markers, const std::string& path) {
  const int32_t sheetW = markers.get_width();
  const int32_t sheetH = markers.get_height();
  const uint32_t* pixels = markers.pixels();
  for (int32_t cell = 0; cell < Spec::kNumFacesPerSheet; ++cell) {
    // The anchors in reading order, read in place: the part of a cell past
    // the sheet's edge holds none.
    const int32_t left = (cell % 2) * kCellW;
    const int32_t top = (cell / 2) * kCellH;
    const int32_t right = std::min(left + kCellW, sheetW);
    const int32_t bottom = std::min(top + kCellH, sheetH);
    std::vector<kit::Point> anchors;
    for (int32_t y = top; y < bottom && anchors.size() < kAnchors; ++y) {
      const uint32_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(sheetW);
      for (const uint32_t* at = row + left; at < row + right; ++at) {
        if (*at != kMarkKey) continue;
        anchors.emplace_back(static_cast<double>(at - row - left), static_cast<double>(y - top));
        if (anchors.size() == kAnchors) break;
      }
    }
    const std::string where = "Face marker sheet " + path + " cell " + Num::formatInt(cell) + ": ";
    if (anchors.size() < kAnchors) {
      throw std::runtime_error(where + Num::formatInt(static_cast<int32_t>(anchors.size())) +
                               " anchor pixels, 7 needed (eyes, nose, mouth, chin, shoulders)");
    }
    // Composing divides by the distance of the eyes and of the shoulders
    // across, and of the nose and the mouth down.
    if (anchors[0].x == anchors[1].x)
      throw std::runtime_error(where + "both eye anchors at x " + formatCoord(anchors[0].x));
    if (anchors[2].y == anchors[3].y)
      throw std::runtime_error(where + "nose and mouth anchors both at y " + formatCoord(anchors[2].y));
    if (anchors[5].x == anchors[6].x)
      throw std::runtime_error(where + "both shoulder anchors at x " + formatCoord(anchors[5].x));
  }
}

Piece::Piece(bool male, int32_t faceIndex, bool pForDoc) : width(kCellW), height(kCellH), forDoc(pForDoc) {
  faceColor0 = forDoc ? kDocFaceColor0 : kFaceColor0;
  faceColor1 = forDoc ? kDocFaceColor1 : kFaceColor1;
  faceColor2 = forDoc ? kDocFaceColor1 : kFaceColor2;
  clothesColor0 = forDoc ? kDocFaceColor0 : kClothesColor0;
  clothesColor1 = forDoc ? kDocFaceColor1 : kClothesColor1;
  clearColor = forDoc ? kDocFaceColor1 : 0;

  // A negative index would name a cell left of or above its sheet.
  if (faceIndex < 0) throw std::runtime_error("Face index out of range: " + Num::formatInt(faceIndex));
  const int32_t sheetNumber = faceIndex / Spec::kNumFacesPerSheet;
  const int32_t cell = faceIndex % Spec::kNumFacesPerSheet;
  colorVector = cutCell(face::sheet(sheetPath(male, sheetNumber, forDoc ? "d" : ""), false), cell);
  pieceVector = cutCell(face::sheet(sheetPath(male, sheetNumber, "p"), true), cell);
}

int32_t Piece::addMark(int32_t pixelIndex) {
  const kit::Point point(static_cast<double>(pixelIndex % width), static_cast<double>(pixelIndex / width));
  struct Slot {
    std::optional<kit::Point>* pos;
    int32_t kind;
  };
  const Slot slots[] = {{&eyePos0, kMarkEye},          {&eyePos1, kMarkEye},  {&nosePos, kMarkNose},
                        {&mouthPos, kMarkMouth},       {&chinPos, kMarkChin}, {&shoulderPos0, kMarkShoulder},
                        {&shoulderPos1, kMarkShoulder}};
  for (const Slot& slot : slots) {
    if (!slot.pos->has_value()) {
      *slot.pos = point;
      return slot.kind;
    }
  }
  return kMarkNone;
}

Piece& Piece::make(const Rule& rule) {
  const uint32_t paintS = forDoc ? faceColor1 : clothesColor0;
  for (size_t i = 0; i < pieceVector.size() && i < colorVector.size(); ++i) {
    Action action = rule.other;
    switch (pieceVector[i]) {
      case kShouldersKey:
        action = rule.shouldersKey;
        break;
      case kHeadAndShouldersKey:
        action = rule.headAndShouldersKey;
        break;
      case kEyeKey0:
        action = rule.eyeKey0;
        break;
      case kEyeKey1:
        action = rule.eyeKey1;
        break;
      case kNoseMouthKey0:
        action = rule.noseMouthKey0;
        break;
      case kNoseMouthKey1:
        action = rule.noseMouthKey1;
        break;
      case kEyeNoseMouthKey:
        action = rule.eyeNoseMouthKey;
        break;
      case kMarkKey:
        switch (addMark(static_cast<int32_t>(i))) {
          case kMarkEye:
            action = rule.markEye;
            break;
          case kMarkNose:
          case kMarkMouth:
            action = rule.markNoseOrMouth;
            break;
          case kMarkShoulder:
            action = rule.markShoulder;
            break;
          default:
            action = rule.markChinOrNone;
            break;
        }
        break;
      default:
        break;
    }
    uint32_t& pixel = colorVector[i];
    switch (action) {
      case Action::kClear:
        pixel = 0;
        break;
      case Action::kKeep:
        break;
      case Action::kKeepSkinCleared:
        if (pixel == faceColor1) pixel = 0;
        break;
      case Action::kPaintS:
        pixel = paintS;
        break;
      case Action::kPaintFace0:
        pixel = faceColor0;
        break;
      case Action::kPaintFace1:
        pixel = faceColor1;
        break;
    }
  }
  return *this;
}

// Each make operation is one column of the table of keys:
// shoulders, head-and-shoulders, eye 0, eye 1, nose-mouth 0, nose-mouth 1,
// eye-nose-mouth, then the anchors (eye, nose or mouth, chin or dropped,
// shoulder), then every other value.
Piece& Piece::makeShoulders() {
  using A = Action;
  return make({A::kKeep, A::kPaintS, A::kClear, A::kClear, A::kPaintS, A::kPaintS, A::kPaintS, A::kPaintS,
               A::kPaintS, A::kPaintS, A::kPaintS, A::kClear});
}

Piece& Piece::makeHead() {
  using A = Action;
  return make({A::kClear, A::kKeep, A::kPaintFace0, A::kPaintFace1, A::kPaintFace0, A::kPaintFace1,
               A::kPaintFace1, A::kPaintFace1, A::kPaintFace1, A::kKeep, A::kClear, A::kKeep});
}

Piece& Piece::makeEyes() {
  using A = Action;
  return make({A::kClear, A::kClear, A::kKeepSkinCleared, A::kKeepSkinCleared, A::kClear, A::kClear,
               A::kKeepSkinCleared, A::kKeepSkinCleared, A::kClear, A::kClear, A::kClear, A::kClear});
}

Piece& Piece::makeNoseMouth() {
  using A = Action;
  return make({A::kClear, A::kClear, A::kClear, A::kClear, A::kKeepSkinCleared, A::kKeepSkinCleared,
               A::kKeepSkinCleared, A::kClear, A::kKeepSkinCleared, A::kClear, A::kClear, A::kClear});
}

void Piece::flipOnX(double x) {
  const int64_t xi = static_cast<int64_t>(std::floor(x));
  std::vector<uint32_t> mirrored(colorVector.size(), 0);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t c = 0; c < width; ++c) {
      const int64_t target = 2 * xi - 1 - c;
      if (target < 0 || target >= width) continue;
      const size_t from = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(c);
      if (from < colorVector.size())
        mirrored[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(target)] =
            colorVector[from];
    }
  }
  colorVector = std::move(mirrored);
  const double axis = static_cast<double>(xi);
  for (std::optional<kit::Point>* pos :
       {&nosePos, &mouthPos, &eyePos0, &eyePos1, &chinPos, &shoulderPos0, &shoulderPos1}) {
    if (pos->has_value()) **pos = flipPointOnX(axis, **pos);
  }
  std::swap(eyePos0, eyePos1);
}

void Piece::reset() { sheetCache() = SheetCache(); }

kit::Point Piece::flipPointOnX(double x, const kit::Point& point) { return {2 * x - point.x, point.y}; }

std::shared_ptr<kit::BitmapData> Piece::getBitmapData() const {
  auto bitmap = kit::BitmapData::create(width, height, true, 0);
  bitmap->setVector({0, 0, static_cast<double>(width), static_cast<double>(height)}, colorVector);
  return bitmap;
}

}  // namespace face
