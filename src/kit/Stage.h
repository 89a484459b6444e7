#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/DisplayObjectContainer.h"

namespace kit {

// The window's display states. The two full-screen states both count as
// full screen.
enum class StageDisplayState : int32_t { FULL_SCREEN = 0, FULL_SCREEN_INTERACTIVE = 1, NORMAL = 2 };

enum class MouseButton : uint8_t { LEFT, MIDDLE, RIGHT };

struct KeyModifiers {
  bool alt = false;
  bool ctrl = false;
  bool shift = false;
};

// The root of the display list. A backend feeds it raw input through the
// inject functions (positions in stage pixels) and calls
// dispatchEnterFrame once a frame; the stage turns that input into the
// events of the objects under the pointer:
// - the target of a pointer event is the topmost visible object whose
//   content lies under the pointer; an object that is not mouse-enabled
//   lets the pointer through, a container with mouseChildren off is the
//   target for all of its children, a picture, shape or tile map counts
//   as its container; with nothing under the pointer the stage is the
//   target;
// - mouse events bubble from the target to its parents and the stage;
// - when the target changes, the old one receives mouseOut and the new
//   one mouseOver (rollOut and rollOver go to the objects left or
//   entered, without bubbling);
// - a release sends mouseUp, then click when press and release hit the
//   same object (doubleClick instead, for an object with
//   doubleClickEnabled clicked twice within 500 ms);
// - key events go to the focus, or to the stage.
class Stage : public DisplayObjectContainer {
 public:
  static constexpr int32_t kDoubleClickMs = 500;

  Stage(int32_t width = 0, int32_t height = 0);
  ~Stage() override;

  int32_t get_stageWidth() const { return stageWidth_; }
  int32_t get_stageHeight() const { return stageHeight_; }
  // The pointer's last stage position.
  double get_mouseX() const { return mouseX_; }
  double get_mouseY() const { return mouseY_; }
  bool isMouseDown() const { return leftDown_; }
  // Set by the game; the backend applies it to the window.
  StageDisplayState get_displayState() const { return displayState_; }
  void set_displayState(StageDisplayState s) { displayState_ = s; }
  bool isFullScreen() const { return displayState_ != StageDisplayState::NORMAL; }
  double get_frameRate() const { return frameRate_; }
  void set_frameRate(double v) { frameRate_ = v > 0 ? v : frameRate_; }
  // The object that receives key events (the stage when null).
  DisplayObject* get_focus() const;
  void set_focus(DisplayObject* object);
  // Settings the game makes; ours are fixed (top-left, no scaling, no
  // smoothing), they are kept for the code that reads them back.
  const std::string& get_align() const { return align_; }
  void set_align(const std::string& v) { align_ = v; }
  const std::string& get_scaleMode() const { return scaleMode_; }
  void set_scaleMode(const std::string& v) { scaleMode_ = v; }
  const std::string& get_quality() const { return quality_; }
  void set_quality(const std::string& v) { quality_ = v; }
  // Whether the system's own pointer shows over the window.
  bool get_systemCursorVisible() const { return systemCursorVisible_; }
  void set_systemCursorVisible(bool v) { systemCursorVisible_ = v; }

  // Raw input from a backend.
  void injectMouseMove(double x, double y);
  void injectMouseDown(double x, double y, MouseButton button = MouseButton::LEFT);
  void injectMouseUp(double x, double y, MouseButton button = MouseButton::LEFT);
  void injectMouseWheel(double x, double y, int32_t delta);
  // The pointer left the window: mouseOut on the object it was over, then
  // "mouseLeave" on the stage.
  void injectMouseLeave();
  // The modifier keys held, for the pointer events that follow.
  void setKeyModifiers(const KeyModifiers& m) { modifiers_ = m; }
  void injectKeyDown(uint32_t keyCode, uint32_t charCode = 0, const KeyModifiers& m = {},
                     bool repeat = false);
  void injectKeyUp(uint32_t keyCode, uint32_t charCode = 0, const KeyModifiers& m = {});
  // The window's new size in pixels; "resize" on the stage.
  void injectResize(int32_t width, int32_t height);
  // The window changed its display state by itself; "fullScreen".
  void injectDisplayState(StageDisplayState s);
  // The window gained or lost the input focus; "activate" / "deactivate".
  void injectActivate();
  void injectDeactivate();
  // The window is asked to close; "exiting".
  void injectExiting();
  // One frame: "enterFrame" on the stage.
  void dispatchEnterFrame();

  // The object that a pointer event at this stage position goes to.
  DisplayObject* findMouseTarget(double x, double y);

 private:
  void dispatchMouse(DisplayObject* target, const char* type, DisplayObject* related = nullptr,
                     int32_t delta = 0);
  void updateOver(DisplayObject* target);
  void dispatchPlain(const char* type);

  int32_t stageWidth_ = 0;
  int32_t stageHeight_ = 0;
  double mouseX_ = 0;
  double mouseY_ = 0;
  bool leftDown_ = false;
  StageDisplayState displayState_ = StageDisplayState::NORMAL;
  double frameRate_ = 60;
  std::weak_ptr<DisplayObject> focus_;
  std::string align_ = "TL";
  std::string scaleMode_ = "noScale";
  std::string quality_ = "low";
  bool systemCursorVisible_ = true;
  KeyModifiers modifiers_;
  std::weak_ptr<DisplayObject> over_;
  std::weak_ptr<DisplayObject> pressed_[3];
  std::weak_ptr<DisplayObject> lastClick_;
  int64_t lastClickMs_ = 0;
};

}  // namespace kit
