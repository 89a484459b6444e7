#include "core/BitmapDataUtil.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

std::string formatNumber(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}

// The whole part of a picture side, refused before it is turned into an
// integer when it could not make a picture.
int32_t side(double v, const kit::Rectangle& rect) {
  const double whole = std::trunc(v);
  if (!(whole >= 1 && whole <= kit::BitmapData::kMaxSide)) {
    throw std::runtime_error("Cannot copy a rectangle of size " + formatNumber(rect.width) + " x " +
                             formatNumber(rect.height) + ": " + rect.toString());
  }
  return static_cast<int32_t>(whole);
}

}  // namespace

std::shared_ptr<kit::BitmapData> BitmapDataUtil::copy(const kit::BitmapData& source, const kit::Rectangle& rect) {
  const int32_t w = side(rect.width, rect);
  const int32_t h = side(rect.height, rect);
  auto out = kit::BitmapData::create(w, h, true, 0x00000000);
  out->copyPixels(source, rect, kit::Point(0, 0));
  return out;
}

std::shared_ptr<kit::BitmapData> BitmapDataUtil::copy2(const kit::BitmapData& source, int32_t x, int32_t y,
                                                       int32_t width, int32_t height) {
  return copy(source, kit::Rectangle(x, y, width, height));
}

const std::shared_ptr<kit::BitmapData>& BitmapDataUtil::applyColorTransform(
    const std::shared_ptr<kit::BitmapData>& picture, const kit::ColorTransform& transform) {
  if (picture) picture->colorTransform(picture->get_rect(), transform);
  return picture;
}

kit::ColorTransform BitmapDataUtil::createForceColorTransform(uint32_t color) {
  return kit::ColorTransform(0, 0, 0, ((color >> 24) & 0xFF) / 255.0, (color >> 16) & 0xFF, (color >> 8) & 0xFF,
                             color & 0xFF, 0);
}

std::shared_ptr<kit::BitmapData> BitmapDataUtil::createShadow(const kit::BitmapData& picture, uint32_t color) {
  std::shared_ptr<kit::BitmapData> shadow = picture.clone();
  applyColorTransform(shadow, createForceColorTransform(color));
  return shadow;
}

void BitmapDataUtil::replaceColor(kit::BitmapData& picture, uint32_t from, uint32_t to) {
  picture.threshold(picture, picture.get_rect(), kit::Point(0, 0), "==", from, to, 0xFFFFFFFF);
}

const std::shared_ptr<kit::BitmapData>& BitmapDataUtil::makeGreyscaleFromRed(
    const std::shared_ptr<kit::BitmapData>& picture) {
  if (!picture) return picture;
  const kit::Rectangle all = picture->get_rect();
  picture->copyChannel(*picture, all, kit::Point(0, 0), kit::BitmapDataChannel::RED, kit::BitmapDataChannel::GREEN);
  picture->copyChannel(*picture, all, kit::Point(0, 0), kit::BitmapDataChannel::RED, kit::BitmapDataChannel::BLUE);
  return picture;
}

const std::shared_ptr<kit::BitmapData>& BitmapDataUtil::dither(const std::shared_ptr<kit::BitmapData>& picture) {
  if (!picture) return picture;
  const int32_t w = picture->get_width();
  const int32_t h = picture->get_height();
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = (y & 1); x < w; x += 2) picture->setPixel32(x, y, 0x00000000);
  }
  return picture;
}
