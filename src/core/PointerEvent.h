#pragma once

#include <cstdint>

#include "kit/MouseEvent.h"

// The game's view of a pointer event: every pointer event is a mouse event
// of the kit, and the mouse is pointer number 0. Also the names of the six
// pointer event types that the game listens to.
class PointerEvent {
 public:
  static constexpr const char* MOUSE_DOWN = kit::MouseEvent::MOUSE_DOWN;
  static constexpr const char* MOUSE_MOVE = kit::MouseEvent::MOUSE_MOVE;
  static constexpr const char* MOUSE_UP = kit::MouseEvent::MOUSE_UP;
  static constexpr const char* MOUSE_OVER = kit::MouseEvent::MOUSE_OVER;
  static constexpr const char* MOUSE_OUT = kit::MouseEvent::MOUSE_OUT;
  static constexpr const char* RIGHT_MOUSE_DOWN = kit::MouseEvent::RIGHT_MOUSE_DOWN;

  explicit PointerEvent(kit::MouseEvent& event) : event_(&event) {}

  kit::MouseEvent& event() const { return *event_; }
  kit::MouseEvent* operator->() const { return event_; }
  int32_t get_touchPointID() const { return touchPointID(*event_); }

  // The pointer number of any mouse event: 0.
  static int32_t touchPointID(const kit::MouseEvent&) { return 0; }

 private:
  kit::MouseEvent* event_;
};
