/*
 * Runs an app without a real window or clock: time advances with the stepped frames, and System
 * takes its time from the frame count while this object lives. Each step() moves the audio on,
 * runs the frame logic and then settles the window size if the display state changed. Input calls
 * go straight to the stage; those that take a path first turn it into a stage point through
 * pointOf().
 */
#include "kit/headless/HeadlessApp.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "kit/System.h"
#include "kit/headless/NamePath.h"

namespace kit {

HeadlessApp::HeadlessApp(const Config& config) : App(config) {
  windowedWidth_ = config.windowWidth;
  windowedHeight_ = config.windowHeight;
  if (config.fullScreen) {
    fullScreen_ = true;
    stage().set_displayState(StageDisplayState::FULL_SCREEN);
    changeWindowSize(screenWidth_, screenHeight_);
  }
  System::setTimeSource([this] { return virtualTime(); });
  if (config.audio) audio_.open(mixer());
}

HeadlessApp::~HeadlessApp() {
  audio_.close();
  // The time source holds this object's address, so it must be gone before the object is.
  System::setTimeSource({});
}

int32_t HeadlessApp::virtualTime() const {
  // From the frame count each time, so that no rounding adds up.
  const double ms = std::floor(static_cast<double>(frames_) * 1000.0 / config().frameRate);
  return ms < std::numeric_limits<int32_t>::max() ? static_cast<int32_t>(ms)
                                                  : std::numeric_limits<int32_t>::max();
}

void HeadlessApp::setScreenSize(int32_t width, int32_t height) {
  if (width < 1 || height < 1)
    throw std::runtime_error("Screen size must be at least 1 x 1: " + std::to_string(width) + " x " +
                             std::to_string(height));
  screenWidth_ = width;
  screenHeight_ = height;
  // While windowed, the new size is just kept for the next switch to full screen.
  if (fullScreen_) changeWindowSize(width, height);
}

void HeadlessApp::step() {
  // Counted first, so that the frame logic sees the time of its own frame.
  ++frames_;
  audio_.advance(1000.0 / config().frameRate);
  runFrameLogic();
  const bool wantFull = stage().isFullScreen();
  if (wantFull != fullScreen_) {
    fullScreen_ = wantFull;
    if (wantFull) {
      // Saved before the resize, while the stage still has its windowed size, so that leaving full
      // screen can restore it.
      windowedWidth_ = stage().get_stageWidth();
      windowedHeight_ = stage().get_stageHeight();
      changeWindowSize(screenWidth_, screenHeight_);
    } else {
      changeWindowSize(windowedWidth_, windowedHeight_);
    }
  }
}

void HeadlessApp::step(int64_t frames) {
  for (int64_t i = 0; i < frames; ++i) step();
}

int32_t HeadlessApp::run() {
  // The limit counts the steps of this call, not frames_. Quitting is tested before the limit, so
  // an app that quits in the last allowed frame still returns its exit code.
  for (int64_t i = 0; !quitRequested(); ++i) {
    if (i >= frameLimit_)
      throw std::runtime_error("Headless run reached its limit of " + std::to_string(frameLimit_) +
                               " frames without quitting");
    step();
  }
  return exitCode();
}

App::RendererInfo HeadlessApp::rendererInfo() const {
  RendererInfo info;
  info.software = true;
  info.driver = "headless";
  return info;
}

void HeadlessApp::press(double x, double y, MouseButton button) { stage().injectMouseDown(x, y, button); }
void HeadlessApp::move(double x, double y) { stage().injectMouseMove(x, y); }
void HeadlessApp::release(double x, double y, MouseButton button) { stage().injectMouseUp(x, y, button); }

void HeadlessApp::click(double x, double y, MouseButton button) {
  press(x, y, button);
  release(x, y, button);
}

void HeadlessApp::wheel(double x, double y, int32_t delta) { stage().injectMouseWheel(x, y, delta); }
void HeadlessApp::leave() { stage().injectMouseLeave(); }

std::shared_ptr<DisplayObject> HeadlessApp::find(const std::string& path) const {
  return NamePath::find(*stagePtr(), path);
}

Point HeadlessApp::pointOf(const std::string& path) const {
  const auto object = find(path);
  // A hidden parent hides the object as well, so the whole chain of parents is tested.
  for (const DisplayObject* o = object.get(); o != nullptr; o = o->get_parent())
    if (!o->get_visible()) throw std::runtime_error("Display object " + path + " is not visible");
  const Rectangle b = object->getBounds(nullptr);
  if (b.isEmpty()) throw std::runtime_error("Display object " + path + " has no area on the stage");
  // The middle of the bounds: x 10, y 20, 100 wide and 40 high give (60, 40). What lies on top
  // there is not checked.
  return {b.x + b.width / 2, b.y + b.height / 2};
}

void HeadlessApp::pressOn(const std::string& path, MouseButton button) {
  const Point p = pointOf(path);
  press(p.x, p.y, button);
}

void HeadlessApp::moveTo(const std::string& path) {
  const Point p = pointOf(path);
  move(p.x, p.y);
}

void HeadlessApp::releaseOn(const std::string& path, MouseButton button) {
  const Point p = pointOf(path);
  release(p.x, p.y, button);
}

void HeadlessApp::clickOn(const std::string& path, MouseButton button) {
  // Looked up once, so the release goes to the same point even if the press moves or hides the
  // object.
  const Point p = pointOf(path);
  click(p.x, p.y, button);
}

void HeadlessApp::keyDown(uint32_t keyCode, const KeyModifiers& modifiers, bool repeat, uint32_t charCode) {
  stage().injectKeyDown(keyCode, charCode, modifiers, repeat);
}

void HeadlessApp::keyUp(uint32_t keyCode, const KeyModifiers& modifiers, uint32_t charCode) {
  stage().injectKeyUp(keyCode, charCode, modifiers);
}

void HeadlessApp::typeKey(uint32_t keyCode, const KeyModifiers& modifiers, uint32_t charCode) {
  keyDown(keyCode, modifiers, false, charCode);
  keyUp(keyCode, modifiers, charCode);
}

void HeadlessApp::resize(int32_t width, int32_t height) {
  if (width < 1 || height < 1)
    throw std::runtime_error("Window size must be at least 1 x 1: " + std::to_string(width) + " x " +
                             std::to_string(height));
  changeWindowSize(width, height);
}

void HeadlessApp::focus(bool gained) {
  if (gained) {
    stage().injectActivate();
  } else {
    stage().injectDeactivate();
  }
}

void HeadlessApp::changeDisplayState(StageDisplayState state, int32_t width, int32_t height) {
  // Set together with the stage's state so that the next step() sees no change and does not
  // replace the given size.
  fullScreen_ = state != StageDisplayState::NORMAL;
  stage().injectDisplayState(state);
  resize(width, height);
}

void HeadlessApp::close() {
  stage().injectExiting();
  quit(0);
}

}  // namespace kit
