/*
 * Fits the game object to the window and shakes it around the place that fit chose. fit scales and
 * centres the host, lays the four bars around it and records basePos. shake only stores its
 * values; stepShake then has to run each frame to move the host, measuring each offset from
 * basePos so that offsets do not add up, and stopShake puts the host back there.
 */
#include "shell/Canvas.h"

#include <cmath>

#include "core/Random.h"
#include "core/ScreenSettings.h"
#include "core/Util.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Sprite.h"
#include "ui/Layout.h"

Canvas::Canvas(kit::Sprite& host) : host_(host) {
  // The four bars share this small picture; setBitmapSize stretches each bar by its scale, so the
  // 10 x 10 size does not limit them.
  const auto black = kit::BitmapData::create(10, 10, false, 0xFF000000u);
  borderBitmapT = std::make_shared<kit::Bitmap>(black);
  borderBitmapB = std::make_shared<kit::Bitmap>(black);
  borderBitmapL = std::make_shared<kit::Bitmap>(black);
  borderBitmapR = std::make_shared<kit::Bitmap>(black);
  borderBitmapT->set_name("borderT");
  borderBitmapB->set_name("borderB");
  borderBitmapL->set_name("borderL");
  borderBitmapR->set_name("borderR");
  host_.addChild(borderBitmapT);
  host_.addChild(borderBitmapB);
  host_.addChild(borderBitmapL);
  host_.addChild(borderBitmapR);
}

void Canvas::setBitmapSize(kit::Bitmap& bitmap, double width, double height) {
  const auto& data = bitmap.get_bitmapData();
  if (!data) return;
  bitmap.set_scaleX(width / data->get_width());
  bitmap.set_scaleY(height / data->get_height());
}

Canvas::Fit Canvas::fit(int32_t w, int32_t h) {
  const int32_t resMult = Layout::findBestScreenSize(w, h, Layout::current().aspect).resMult;
  ScreenSettings::setResMult(resMult);
  const double sx = resMult;
  const double sy = resMult;
  host_.set_scaleX(sx);
  host_.set_scaleY(sy);
  const double x = std::floor((w - sx * Layout::current().pixelWidth) / 2);
  const double y = std::floor((h - sy * Layout::current().pixelHeight) / 2);
  // The bars are children of the scaled host, so they are measured in canvas pixels, unlike x and
  // y. With a 1300 pixel window, a 570 pixel canvas and resMult 2, x is 80, cw is 650 and bx is
  // 40.
  const double cw = std::floor(w / sx);
  const double ch = std::floor(h / sy);
  const double bx = std::floor((cw - Layout::current().pixelWidth) / 2);
  const double by = std::floor((ch - Layout::current().pixelHeight) / 2);
  setBitmapSize(*borderBitmapT, cw, by);
  borderBitmapT->set_x(-bx);
  borderBitmapT->set_y(-by);
  // The extra pixel covers what flooring by leaves over: 11 spare rows give by = 5, so 5 rows lie
  // above the canvas and 6 below. The right bar gets one for the same reason.
  setBitmapSize(*borderBitmapB, cw, by + 1);
  borderBitmapB->set_x(-bx);
  borderBitmapB->set_y(Layout::current().pixelHeight);
  setBitmapSize(*borderBitmapL, bx, ch - 2 * by);
  borderBitmapL->set_x(-bx);
  borderBitmapL->set_y(0);
  setBitmapSize(*borderBitmapR, bx + 1, ch - 2 * by);
  borderBitmapR->set_x(Layout::current().pixelWidth);
  borderBitmapR->set_y(0);
  basePos = kit::Point(x, y);
  host_.set_x(x);
  host_.set_y(y);
  return {resMult, cw, ch};
}

void Canvas::shake(double now, double duration, double magnitude) {
  shakeStartTime = now;
  shakeDuration = duration;
  shakeMagnitude = magnitude;
  // A shake asked for at time 0 would read as none.
  if (shakeStartTime == 0) shakeStartTime = 1e-9;
}

void Canvas::stepShake(double now) {
  if (shakeStartTime == 0) return;
  const double p = Util::lerpScale(now - shakeStartTime, 0, shakeDuration, 1, 0);
  // The power makes the shake fade quickly at first: at p = 0.5, with resMult 2 and magnitude 10,
  // s is about 7.1 window pixels instead of 10.
  const double s = std::pow(p, 1.5) * (ScreenSettings::resMult() * shakeMagnitude);
  // Written as a negation so that NaN also ends the shake; pow gives NaN for a negative p, and s <
  // 0.001 would be false for it.
  if (!(s >= 0.001)) {
    stopShake();
    return;
  }
  const double a = Random::next() * 2 * M_PI;
  host_.set_x(basePos.x + std::floor(s * std::cos(a)));
  host_.set_y(basePos.y + std::floor(s * std::sin(a)));
}

void Canvas::stopShake() {
  shakeStartTime = 0;
  host_.set_x(basePos.x);
  host_.set_y(basePos.y);
}
