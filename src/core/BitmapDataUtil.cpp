/*
 * Cuts, recolours, thins and turns pictures. Cutting and turning work out the wanted size in
 * doubles and throw before anything is allocated when a side falls outside the limits. A
 * silhouette is made by cloning first and then running a colour transform over the clone. The
 * in-place operations that take a shared pointer hand a null one straight back.
 */
#include "core/BitmapDataUtil.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Num.h"

namespace {

// The whole part of a picture side, refused before it is turned into an
// integer when it could not make a picture.
int32_t side(double v, const kit::Rectangle& rect) {
  const double whole = std::trunc(v);
  // Written as a negated range test so that NaN, which fails every comparison, is refused too. A
  // side of 16.7 passes as 16, while 0.9 becomes 0 and throws.
  if (!(whole >= 1 && whole <= kit::BitmapData::kMaxSide)) {
    throw std::runtime_error("Cannot copy a rectangle of size " + Num::formatFloat(rect.width) + " x " +
                             Num::formatFloat(rect.height) + ": " + rect.toString());
  }
  return static_cast<int32_t>(whole);
}

}  // namespace

std::shared_ptr<kit::BitmapData> BitmapDataUtil::copy(const kit::BitmapData& source,
                                                      const kit::Rectangle& rect) {
  const int32_t w = side(rect.width, rect);
  const int32_t h = side(rect.height, rect);
  auto out = kit::BitmapData::create(w, h, true, 0x00000000);
  out->copyPixels(source, rect, kit::Point(0, 0));
  return out;
}

std::shared_ptr<kit::BitmapData> BitmapDataUtil::copy2(const kit::BitmapData& source, int32_t x, int32_t y,
                                                       int32_t width, int32_t height) {
  // A negative or zero width or height is refused by the size check in copy.
  return copy(source, kit::Rectangle(x, y, width, height));
}

const std::shared_ptr<kit::BitmapData>& BitmapDataUtil::applyColorTransform(
    const std::shared_ptr<kit::BitmapData>& picture, const kit::ColorTransform& transform) {
  if (picture) picture->colorTransform(picture->get_rect(), transform);
  // The reference is to the caller's own pointer, so it is valid only as long as the argument is.
  return picture;
}

kit::ColorTransform BitmapDataUtil::createForceColorTransform(uint32_t color) {
  // Zero multipliers wipe the old RGB and the offsets put the new one in. For 0x80FF0000 the alpha
  // multiplier is 128 / 255, about 0.5, and the red offset is 255.
  return kit::ColorTransform(0, 0, 0, ((color >> 24) & 0xFF) / 255.0, (color >> 16) & 0xFF,
                             (color >> 8) & 0xFF, color & 0xFF, 0);
}

std::shared_ptr<kit::BitmapData> BitmapDataUtil::createShadow(const kit::BitmapData& picture,
                                                              uint32_t color) {
  // The transform works in place, so it must run on a clone to leave the given picture alone.
  std::shared_ptr<kit::BitmapData> shadow = picture.clone();
  applyColorTransform(shadow, createForceColorTransform(color));
  return shadow;
}

void BitmapDataUtil::replaceColor(kit::BitmapData& picture, uint32_t from, uint32_t to) {
  // The full mask brings alpha into the comparison: a pixel with the RGB of `from` but another
  // alpha stays as it is.
  picture.threshold(picture, picture.get_rect(), kit::Point(0, 0), "==", from, to, 0xFFFFFFFF);
}

const std::shared_ptr<kit::BitmapData>& BitmapDataUtil::makeGreyscaleFromRed(
    const std::shared_ptr<kit::BitmapData>& picture) {
  if (!picture) return picture;
  const kit::Rectangle all = picture->get_rect();
  // Red is only read, so the second copy still finds the original values.
  picture->copyChannel(*picture, all, kit::Point(0, 0), kit::BitmapDataChannel::RED,
                       kit::BitmapDataChannel::GREEN);
  picture->copyChannel(*picture, all, kit::Point(0, 0), kit::BitmapDataChannel::RED,
                       kit::BitmapDataChannel::BLUE);
  return picture;
}

const std::shared_ptr<kit::BitmapData>& BitmapDataUtil::dither(
    const std::shared_ptr<kit::BitmapData>& picture) {
  if (!picture) return picture;
  const int32_t w = picture->get_width();
  const int32_t h = picture->get_height();
  for (int32_t y = 0; y < h; ++y) {
    // Starting at y & 1 shifts odd rows by one: row 0 clears x = 0, 2, 4 and row 1 clears x = 1,
    // 3, 5.
    for (int32_t x = (y & 1); x < w; x += 2) picture->setPixel32(x, y, 0x00000000);
  }
  return picture;
}

BitmapDataUtil::Transformed BitmapDataUtil::getPixelatedTransformed(
    const std::shared_ptr<kit::BitmapData>& picture, double angle, double scale) {
  // No copy is made here, so changing the result's picture also changes the one passed in. A null
  // picture comes back as null with the identity.
  if (!picture || (angle == 0 && std::abs(scale - 1) < 0.00001)) return {kit::Matrix(), picture};
  const double w = picture->get_width();
  const double h = picture->get_height();
  kit::Matrix m;
  // The centre goes to the origin first, because rotation and scaling act about the origin.
  m.translate(-w * 0.5, -h * 0.5);
  m.rotate(angle * std::numbers::pi / 180);
  m.scale(scale, scale);
  const kit::Point corners[] = {m.transformPoint({0, 0}), m.transformPoint({w, 0}), m.transformPoint({w, h}),
                                m.transformPoint({0, h})};
  // The smallest upright box around the four turned corners gives the size of the result.
  double minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const kit::Point& c : corners) {
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  // Halves are cut to whole numbers so that each side is even and the centre falls on a pixel
  // boundary. An extent of 15 gives (1 + 15) / 2 = 8 and a side of 16; an extent of 10 gives 5.5,
  // cut to 5, and a side of 10.
  const double halfW = std::trunc((1 + maxX - minX) * 0.5);
  const double halfH = std::trunc((1 + maxY - minY) * 0.5);
  // Checked before they become integers: a turn or scale that is not a
  // number, or one that leaves no pixel or too many, cannot make a picture.
  if (!(halfW >= 1 && halfH >= 1 && 2 * halfW <= kit::BitmapData::kMaxSide &&
        2 * halfH <= kit::BitmapData::kMaxSide && 4 * halfW * halfH <= kit::BitmapData::kMaxPixels)) {
    throw std::runtime_error("Cannot turn a picture by " + Num::formatFloat(angle) +
                             " degrees and scale it by " + Num::formatFloat(scale) +
                             ": the result would be " + Num::formatFloat(2 * halfW) + " x " +
                             Num::formatFloat(2 * halfH) + " pixels");
  }
  // Moves the centre from the origin to the middle of the new picture. This must precede the draw,
  // and the returned matrix includes it.
  m.translate(halfW, halfH);
  auto out =
      kit::BitmapData::create(static_cast<int32_t>(2 * halfW), static_cast<int32_t>(2 * halfH), true, 0);
  out->draw(*picture, &m, nullptr, kit::BlendMode::NORMAL, nullptr, false);
  // No half-transparent edge pixels remain.
  const kit::Rectangle all = out->get_rect();
  std::vector<uint32_t> pixels = out->getVector(all);
  for (uint32_t& p : pixels) {
    // 0xFEFFFFFF needs its own test because its alpha, 0xFE, passes the first one.
    if ((p >> 24) < 0xF0 || p == 0xFEFFFFFF) p = 0;
  }
  out->setVector(all, pixels);
  return {m, out};
}
