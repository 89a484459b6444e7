#include "entrants/face/Face.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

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

namespace {

// The palette image, decoded on first use and again only when the language
// (whose pack may bring its own image) has changed.
struct PaletteCache {
  std::shared_ptr<kit::BitmapData> image;
  std::optional<std::string> language;
};

PaletteCache& paletteCache() {
  static PaletteCache instance;
  return instance;
}

const kit::BitmapData& paletteImage() {
  PaletteCache& cache = paletteCache();
  const std::optional<std::string>& language = loc::Importer::get_curLanguageCode();
  if (!cache.image || cache.language != language) {
    cache.image = Art::getBitmapData(Face::kPalettePath);
    cache.language = language;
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

}  // namespace

Face::Face(const Spec& pSpec, bool forDoc) : spec(pSpec) {
  Piece shoulders(spec.male, spec.shoulders, forDoc);
  shoulders.makeShoulders();
  Piece head(spec.male, spec.head, forDoc);
  head.makeHead();
  Piece eyes(spec.male, spec.eyes, forDoc);
  eyes.makeEyes();
  Piece noseMouth(spec.male, spec.noseMouth, forDoc);
  noseMouth.makeNoseMouth();

  // Each flip bit mirrors its own part: the shoulders and the head about
  // their chins, the eyes and the nose-mouth about the middle of their
  // eyes.
  if (spec.flip & Spec::kFlipShoulders) shoulders.flipOnX(anchor(shoulders.chinPos, "shoulders").x);
  if (spec.flip & Spec::kFlipHead) head.flipOnX(anchor(head.chinPos, "head").x);
  if (spec.flip & Spec::kFlipEyes)
    eyes.flipOnX((anchor(eyes.eyePos0, "eyes").x + anchor(eyes.eyePos1, "eyes").x) / 2);
  if (spec.flip & Spec::kFlipNoseMouth)
    noseMouth.flipOnX(
        (anchor(noseMouth.eyePos0, "nose-mouth").x + anchor(noseMouth.eyePos1, "nose-mouth").x) / 2);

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
  const std::shared_ptr<kit::BitmapData> headPicture = head.getBitmapData();
  const double sE = std::abs(hEye0.x - hEye1.x) / std::abs(eEye0.x - eEye1.x);
  const kit::Matrix eyesAt = placing(eEye0, sE, 1, hEye0);
  headPicture->draw(*eyes.getBitmapData(), &eyesAt);

  // The nose-mouth, going halfway towards the head's nose-to-mouth
  // distance, on the middle of the head's nose and mouth.
  const double sN = (std::abs(hNose.y - hMouth.y) / std::abs(nNose.y - nMouth.y) + 1) / 2;
  const kit::Matrix noseMouthAt = placing(midpoint(nNose, nMouth), 1, sN, midpoint(hNose, hMouth));
  headPicture->draw(*noseMouth.getBitmapData(), &noseMouthAt);

  bitmapData =
      kit::BitmapData::create(headPicture->get_width(), headPicture->get_height(), true, head.clearColor);

  // The shoulders and the head each go halfway towards the other's width;
  // the head never widens by more than 5 %.
  const double aH = std::abs(hShoulder0.x - hShoulder1.x);
  const double aS = std::abs(sShoulder0.x - sShoulder1.x);
  const double sS = (aH / aS + 1) / 2;
  const double sH = std::min((aS / aH + 1) / 2, 1.05);

  const kit::Point sMid = midpoint(sShoulder0, sShoulder1);
  const kit::Matrix shouldersAt = placing(sMid, sS, 1, sMid);
  bitmapData->draw(*shoulders.getBitmapData(), &shouldersAt);

  const kit::Point chin = shouldersAt.transformPoint(sChin);
  const kit::Matrix headAt = placing(hChin, sH, 1, chin);
  bitmapData->draw(*headPicture, &headAt);

  headOnlyBitmapData = kit::BitmapData::create(headPicture->get_width(), headPicture->get_height(), true, 0);
  headOnlyBitmapData->draw(*headPicture, &headAt);
  headOnlyChinPos = chin;

  if (forDoc) return;

  meta = data::Faces::getMetadata(spec);

  const int32_t w = bitmapData->get_width();
  const int32_t h = bitmapData->get_height();
  const uint32_t* pixels = bitmapData->pixels();
  for (int32_t y = 0; y < h && heightInPixels == 0; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      if ((pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] & 0xFFFFFF) ==
          kHeadColor) {
        heightInPixels = h - meta->hairHeightInPixels - y;
        break;
      }
    }
  }

  if (spec.palette != 0) replaceColors(*bitmapData, spec.palette);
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
  const kit::Point bottomCentre(bitmapData->get_width() / 2.0, bitmapData->get_height());
  const kit::Matrix at = placing(bottomCentre, sx, scale, {w / 2.0, static_cast<double>(h + v)});
  photo->draw(*bitmapData, &at);
  if (recolor) {
    BitmapDataUtil::replaceColor(*photo, Piece::kDocFaceColor0, color0.value_or(0) | 0xFF000000u);
    BitmapDataUtil::replaceColor(*photo, Piece::kDocFaceColor1, color1.value_or(0) | 0xFF000000u);
  }
  return photo;
}

std::shared_ptr<kit::BitmapData> Face::getPhotoHeadBitmapData(bool front) const {
  auto photo = kit::BitmapData::create(50, 50, true, 0);
  const double scale = 0.5001;
  const kit::Point centre(headOnlyBitmapData->get_width() / 2.0, headOnlyBitmapData->get_height() / 2.0);
  kit::Matrix at = placing(centre, front ? scale : -scale, scale, {25, 25});
  const kit::Point chin = at.transformPoint(headOnlyChinPos);
  at.translate(25 - chin.x, 42 - chin.y);
  photo->draw(*headOnlyBitmapData, &at);
  replaceColors(*photo, front ? kPalPhotoFront : kPalPhotoBack);
  return photo;
}

void Face::replaceColors(kit::BitmapData& bitmap, int32_t palette) {
  const kit::BitmapData& image = paletteImage();
  // The row of the palette, outside the image when it does not fit.
  const int64_t row = 10 * static_cast<int64_t>(palette);
  const int32_t y = row >= 0 && row < image.get_height() ? static_cast<int32_t>(row) : -1;
  // An opaque picture stays opaque.
  const uint32_t alpha = bitmap.get_transparent() ? 0 : 0xFF000000u;
  std::array<uint32_t, 5> from{};
  std::array<uint32_t, 5> to{};
  for (int32_t k = 0; k < 5; ++k) {
    from[static_cast<size_t>(k)] = image.getPixel32(10 * k, 0);
    to[static_cast<size_t>(k)] = (y < 0 ? 0 : image.getPixel32(10 * k, y)) | alpha;
  }
  uint32_t* pixels = bitmap.pixels();
  const size_t count = static_cast<size_t>(bitmap.get_width()) * static_cast<size_t>(bitmap.get_height());
  for (size_t i = 0; i < count; ++i) {
    for (size_t k = 0; k < 5; ++k) {
      if (pixels[i] == from[k]) {
        pixels[i] = to[k];
        break;
      }
    }
  }
  bitmap.markChanged();
}

void Face::reset() {
  paletteCache() = PaletteCache();
  Piece::reset();
}

}  // namespace face
