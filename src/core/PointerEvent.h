#pragma once

#include <cstdint>

#include "kit/MouseEvent.h"

// The game's view of a pointer event: every pointer event is a mouse event
// of the kit, and the mouse is pointer number 0. Also the names of the six
// pointer event types that the game listens to.
class PointerEvent {
 public:
  static constexpr const char* MOUSE_DOWN = "mouseDown";
  static constexpr const char* MOUSE_MOVE = "mouseMove";
  static constexpr const char* MOUSE_UP = "mouseUp";
  static constexpr const char* MOUSE_OVER = "mouseOver";
  static constexpr const char* MOUSE_OUT = "mouseOut";
  static constexpr const char* RIGHT_MOUSE_DOWN = "rightMouseDown";

  explicit PointerEvent(kit::MouseEvent& event) : event_(&event) {}

  kit::MouseEvent& event() const { return *event_; }
  kit::MouseEvent* operator->() const { return event_; }
  int32_t get_touchPointID() const { return touchPointID(*event_); }

  // The pointer number of any mouse event: 0.
  static int32_t touchPointID(const kit::MouseEvent&) { return 0; }

 private:
  kit::MouseEvent* event_;
};
