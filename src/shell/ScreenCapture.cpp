/*
 * Drives a capture with a tween: start() fixes the clock step and starts the tween, whose updates
 * name and count the frames, and stop() ends both. All state sits in one static object behind
 * capture().
 */
#include "shell/ScreenCapture.h"

#include <cmath>

#include "core/Clock.h"
#include "core/Tween.h"
#include "core/Tweener.h"
#include "kit/BitmapData.h"
#include "kit/DisplayObject.h"
#include "shell/FileUtil.h"
#include "ui/Layout.h"

namespace {

// The sprite is held weakly, so a capture does not keep it alive.
struct Capture {
  double fps = 30;
  int32_t frame = 0;
  std::string prefix;
  std::weak_ptr<kit::DisplayObject> sprite;
  std::shared_ptr<Tween> tween;
  std::string lastFrameName;
};

Capture& capture() {
  static Capture c;
  return c;
}

// The key uses the address of the static state, which reset() overwrites in place, so the key
// stays valid.
const HandlerKey kKey(&capture(), "ScreenCapture.self_onTimer");

}  // namespace

double ScreenCapture::get_fps() { return capture().fps; }
int32_t ScreenCapture::get_frame() { return capture().frame; }
const std::string& ScreenCapture::get_lastFrameName() { return capture().lastFrameName; }

void ScreenCapture::start(const std::shared_ptr<kit::DisplayObject>& sprite_, const std::string& prefix_,
                          double fps_, double duration) {
  // Written as a negation so that NaN is refused too; 1 / fps below needs a finite rate above 0.
  if (!(fps_ > 0) || !std::isfinite(fps_)) return;
  Capture& c = capture();
  c.sprite = sprite_;
  c.prefix = prefix_;
  c.fps = fps_;
  c.tween = Tweener::tween(
      kKey, [](double t) { self_onTimer(t); }, duration);
  Clock::fixedFrameDelta = 1.0 / c.fps;
}

void ScreenCapture::stop() {
  std::shared_ptr<Tween>& tween = capture().tween;
  if (!tween) return;
  tween->stop();
  tween.reset();
  Clock::fixedFrameDelta = 0;
}

// The tween is still held after it ends by itself, so its own flag is asked too.
bool ScreenCapture::get_running() {
  const std::shared_ptr<Tween>& tween = capture().tween;
  return tween && tween->running;
}

// Frame 42 gives "000000042"; a number of more than nine digits is not cut.
std::string ScreenCapture::frameName(const std::string& prefix_, int32_t n) {
  std::string digits = std::to_string(n);
  if (digits.size() < 9) digits.insert(0, 9 - digits.size(), '0');
  return "Z-" + prefix_ + "-" + digits + ".png";
}

// Named before counting, so the first frame is number 0.
void ScreenCapture::self_onTimer(double) {
  Capture& c = capture();
  c.lastFrameName = frameName(c.prefix, c.frame);
  ++c.frame;
}

void ScreenCapture::saveScreenshot(const kit::DisplayObject& sprite_, const std::string& name) {
  auto picture = kit::BitmapData::create(Layout::current().pixelWidth, Layout::current().pixelHeight, false,
                                         0xFF000000u);
  picture->draw(sprite_);
  FileUtil::saveBitmapData(*picture, name);
}

void ScreenCapture::reset() {
  if (capture().tween) capture().tween->stop();
  capture() = Capture();
}
