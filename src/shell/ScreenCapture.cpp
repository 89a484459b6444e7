#include "shell/ScreenCapture.h"

#include <cmath>

#include "core/Clock.h"
#include "core/Tween.h"
#include "core/Tweener.h"
#include "kit/BitmapData.h"
#include "kit/DisplayObject.h"
#include "shell/FileUtil.h"
#include "ui/Layout.h"

double ScreenCapture::fps = 30;
int32_t ScreenCapture::frame = 0;
std::string ScreenCapture::prefix;
std::weak_ptr<kit::DisplayObject> ScreenCapture::sprite;
std::shared_ptr<Tween> ScreenCapture::tween;
std::string ScreenCapture::lastFrameName;

namespace {
const HandlerKey kKey(&ScreenCapture::frame, "ScreenCapture.self_onTimer");
}

void ScreenCapture::start(const std::shared_ptr<kit::DisplayObject>& sprite_, const std::string& prefix_,
                          double fps_, double duration) {
  if (!(fps_ > 0) || !std::isfinite(fps_)) return;
  sprite = sprite_;
  prefix = prefix_;
  fps = fps_;
  tween = Tweener::tween(
      kKey, [](double t) { self_onTimer(t); }, duration);
  Clock::fixedFrameDelta = 1.0 / fps;
}

void ScreenCapture::stop() {
  if (!tween) return;
  tween->stop();
  tween.reset();
  Clock::fixedFrameDelta = 0;
}

bool ScreenCapture::get_running() { return tween && tween->running; }

std::string ScreenCapture::frameName(const std::string& prefix_, int32_t n) {
  std::string digits = std::to_string(n);
  if (digits.size() < 9) digits.insert(0, 9 - digits.size(), '0');
  return "Z-" + prefix_ + "-" + digits + ".png";
}

void ScreenCapture::self_onTimer(double) {
  lastFrameName = frameName(prefix, frame);
  ++frame;
}

void ScreenCapture::saveScreenshot(const kit::DisplayObject& sprite_, const std::string& name) {
  auto picture = kit::BitmapData::create(Layout::current().pixelWidth, Layout::current().pixelHeight, false,
                                         0xFF000000u);
  picture->draw(sprite_);
  FileUtil::saveBitmapData(*picture, name);
}

void ScreenCapture::reset() {
  if (tween) tween->stop();
  tween.reset();
  fps = 30;
  frame = 0;
  prefix.clear();
  sprite.reset();
  lastFrameName.clear();
}
