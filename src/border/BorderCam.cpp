/*
 * Draws a small four-colour picture of one end of the street and answers presses on it. Each
 * update draws the street at half scale into the monitor's bitmap and then maps every pixel to the
 * palette. A press pans the border view and starts a tween that shows static, and while the static
 * is visible both updates and further presses are ignored. The tween and the mouse listener call
 * back into the object, so dispose must end both before it goes.
 */
#include "border/BorderCam.h"

#include <cmath>

#include "border/Border.h"
#include "core/HandlerKey.h"
#include "core/Num.h"
#include "core/Random.h"
#include "core/Tweener.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Matrix.h"
#include "kit/MouseEvent.h"
#include "media/Art.h"
#include "media/Speaker.h"
#include "ui/Layout.h"

namespace border {

BorderCam::BorderCam(const kit::Rectangle& rect, bool leftSide) : leftSide(leftSide) {
  set_x(rect.x);
  set_y(rect.y);
  screenBitmapData =
      kit::BitmapData::create(Num::truncToInt(rect.width), Num::truncToInt(rect.height), false, 0xFF000000);
  screenBitmap = std::make_shared<kit::Bitmap>(screenBitmapData);
  addChild(screenBitmap);
  noiseBitmap = std::make_shared<kit::Bitmap>(Art::getBitmapData(kNoisePath));
  noiseBitmap->set_visible(false);
  addChild(noiseBitmap);
  const auto paletteImage = Art::getBitmapData(kPalettePath);
  // The colours are sampled ten pixels apart along the top row, at x 0, 10, 20 and 30.
  for (int32_t i = 0; i < 4; ++i) palette[i] = paletteImage->getPixel(i * 10, 0) & 0xFFFFFF;
  set_buttonMode(true);
  set_useHandCursor(true);
  downListener_ =
      addMouseListener(kit::MouseEvent::MOUSE_DOWN, [this](kit::MouseEvent& e) { this_onMouseDown(e); });
}

BorderCam::~BorderCam() { dispose(); }

void BorderCam::applyPalette(kit::BitmapData& picture, const std::array<uint32_t, 4>& palette) {
  std::vector<uint32_t> pixels = picture.getVector(picture.get_rect());
  for (uint32_t& p : pixels) {
    const uint32_t b = p & 0xFF;
    const size_t i = b < 64 ? 0 : (b < 96 ? 1 : (b < 128 ? 2 : 3));
    p = 0xFF000000u | palette[i];
  }
  picture.setVector(picture.get_rect(), pixels);
}

void BorderCam::update() {
  if (border == nullptr || noiseBitmap->get_visible()) return;
  const double width = screenBitmapData->get_width();
  // The left monitor films art x 30 on, the right one the 2 x width pixels
  // that end 20 pixels before the art's right edge.
  const double tx = leftSide ? -30 : 2 * width - (Layout::current().border.width - 20);
  kit::Matrix transform;
  transform.translate(tx, 0);
  transform.scale(0.5, 0.5);
  const auto overlays = border->get_overlayObjectsVisible();
  // The overlays are hidden only for this drawing, and the earlier setting is put back afterwards.
  border->set_overlayObjectsVisible(std::nullopt);
  screenBitmapData->draw(border->get_street(), &transform, nullptr, kit::BlendMode::NORMAL, nullptr, false);
  applyPalette(*screenBitmapData, palette);
  border->set_overlayObjectsVisible(overlays);
}

void BorderCam::this_onMouseDown(kit::MouseEvent&) {
  if (noiseBitmap->get_visible()) return;
  if (border != nullptr) border->panToSide(leftSide);
  Speaker::play("border-pan");
  Tweener::tween(
      HandlerKey(this, "tween_buttonPressed"), [this](double t) { tween_buttonPressed(t); }, 0.5);
}

void BorderCam::tween_buttonPressed(double t) {
  if (t >= 1) {
    noiseBitmap->set_visible(false);
    return;
  }
  noiseBitmap->set_visible(true);
  const double noiseW = noiseBitmap->get_bitmapData()->get_width();
  const double noiseH = noiseBitmap->get_bitmapData()->get_height();
  const double r1 = Random::next(), r2 = Random::next();
  // The noise picture slides by a random whole number of pixels within its spare size: 300 wide
  // over a monitor of 100, it lies between -200 and 0.
  noiseBitmap->set_x(std::floor(-r1 * (noiseW - screenBitmapData->get_width()) + 0.5));
  noiseBitmap->set_y(std::floor(-r2 * (noiseH - screenBitmapData->get_height()) + 0.5));
}

void BorderCam::dispose() {
  Tweener::stop(HandlerKey(this, "tween_buttonPressed"));
  // The handle is cleared after removal, so a second call, such as the destructor's after an
  // explicit dispose, removes nothing twice.
  if (downListener_ != kit::ListenerHandle()) removeEventListener(downListener_);
  downListener_ = kit::ListenerHandle();
  border = nullptr;
}

}  // namespace border
