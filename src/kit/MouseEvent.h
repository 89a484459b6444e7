#pragma once

#include "kit/Event.h"

namespace kit {

class DisplayObject;

// A pointer event. The mouse is the only pointer, number 0. Stage
// coordinates are window pixels; local coordinates are those of the
// target.
class MouseEvent : public Event {
 public:
  static constexpr const char* MOUSE_DOWN = "mouseDown";
  static constexpr const char* MOUSE_UP = "mouseUp";
  static constexpr const char* CLICK = "click";
  static constexpr const char* DOUBLE_CLICK = "doubleClick";
  static constexpr const char* RIGHT_MOUSE_DOWN = "rightMouseDown";
  static constexpr const char* RIGHT_MOUSE_UP = "rightMouseUp";
  static constexpr const char* RIGHT_CLICK = "rightClick";
  static constexpr const char* MIDDLE_MOUSE_DOWN = "middleMouseDown";
  static constexpr const char* MIDDLE_MOUSE_UP = "middleMouseUp";
  static constexpr const char* MIDDLE_CLICK = "middleClick";
  static constexpr const char* MOUSE_MOVE = "mouseMove";
  static constexpr const char* MOUSE_OVER = "mouseOver";
  static constexpr const char* MOUSE_OUT = "mouseOut";
  static constexpr const char* ROLL_OVER = "rollOver";
  static constexpr const char* ROLL_OUT = "rollOut";
  static constexpr const char* MOUSE_WHEEL = "mouseWheel";
  // The left button went up away from the object it went down on.
  static constexpr const char* RELEASE_OUTSIDE = "releaseOutside";

  explicit MouseEvent(std::string type, bool bubbles = true) : Event(std::move(type), bubbles) {}

  double stageX = 0;
  double stageY = 0;
  double localX = 0;
  double localY = 0;
  bool buttonDown = false;
  bool altKey = false;
  bool ctrlKey = false;
  bool shiftKey = false;
  // Wheel steps, positive away from the user.
  int32_t delta = 0;
  // For over and out: the object the pointer comes from or goes to.
  DisplayObject* relatedObject = nullptr;

  int32_t get_touchPointID() const { return 0; }
};

}  // namespace kit
