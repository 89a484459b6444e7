#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/App.h"
#include "kit/NullAudioDevice.h"
#include "kit/Point.h"

namespace kit {

// The app without a window, for tests and tools: nothing of SDL starts.
// Time is virtual: while the app lives it is System::getTimer's source,
// which reads floor(frames x 1000 / frame rate) milliseconds (0 before the
// first frame; exactly 1000 after 60 frames at 60 per second), so runs are
// fast and give the same results every time. Sounds play into the null
// audio device, which mixes exactly the virtual time of each frame.
//
// Input is injected at once as the stage's events, either at stage
// positions (window pixels) or on objects named by their path from the
// stage (see NamePath), at the centre of their bounds on the stage.
// Only one headless app should live at a time: each takes over the timer.
class HeadlessApp : public App {
 public:
  explicit HeadlessApp(const Config& config = {});
  ~HeadlessApp() override;

  // One frame: time moves on by one frame, the audio device mixes that
  // much, ended sounds raise their events, "enterFrame"; then the pretend
  // window follows the stage's display state: full screen takes the
  // screen's size, leaving it gives back the window's last size, each with
  // a "resize".
  void step() override;
  void step(int64_t frames);
  // Frames until quit is asked for. A run that reaches the frame limit
  // without quitting throws "Headless run reached its limit of <n> frames
  // without quitting" rather than running forever.
  int32_t run() override;
  void setFrameLimit(int64_t frames) { frameLimit_ = frames; }
  // The pretend screen's size (1920 x 1080 by default).
  void setScreenSize(int32_t width, int32_t height);
  int64_t frameLimit() const { return frameLimit_; }

  RendererInfo rendererInfo() const override;

  // Virtual milliseconds since the start, as getTimer reads them.
  int32_t virtualTime() const;
  NullAudioDevice& audio() { return audio_; }

  // The pointer, at stage positions.
  void press(double x, double y, MouseButton button = MouseButton::LEFT);
  void move(double x, double y);
  void release(double x, double y, MouseButton button = MouseButton::LEFT);
  // Press and release at one place.
  void click(double x, double y, MouseButton button = MouseButton::LEFT);
  void wheel(double x, double y, int32_t delta);
  // The pointer leaves the window.
  void leave();

  // The same on named objects. Throws when the path names nothing (see
  // NamePath), "Display object <path> is not visible" when it or one of
  // its parents is hidden, and "Display object <path> has no area on the
  // stage" when its bounds are empty.
  Point pointOf(const std::string& path) const;
  void pressOn(const std::string& path, MouseButton button = MouseButton::LEFT);
  void moveTo(const std::string& path);
  void releaseOn(const std::string& path, MouseButton button = MouseButton::LEFT);
  void clickOn(const std::string& path, MouseButton button = MouseButton::LEFT);
  std::shared_ptr<DisplayObject> find(const std::string& path) const;

  // Keys, with key codes of kit::Keyboard; the modifiers also hold for the
  // pointer events that follow.
  void keyDown(uint32_t keyCode, const KeyModifiers& modifiers = {}, bool repeat = false,
               uint32_t charCode = 0);
  void keyUp(uint32_t keyCode, const KeyModifiers& modifiers = {}, uint32_t charCode = 0);
  // Down and up.
  void typeKey(uint32_t keyCode, const KeyModifiers& modifiers = {}, uint32_t charCode = 0);

  // The window's events.
  void resize(int32_t width, int32_t height);
  void focus(bool gained);
  // The user changed the window's display state (the window's own
  // full-screen key): "fullScreen", then "resize" to the new size.
  void changeDisplayState(StageDisplayState state, int32_t width, int32_t height);
  // The user closes the window: "exiting", then the loop ends with code 0.
  void close();

 private:
  NullAudioDevice audio_;
  int64_t frames_ = 0;
  int64_t frameLimit_ = 60LL * 60 * 60;
  int32_t screenWidth_ = 1920;
  int32_t screenHeight_ = 1080;
  bool fullScreen_ = false;
  int32_t windowedWidth_ = 0;
  int32_t windowedHeight_ = 0;
};

}  // namespace kit
