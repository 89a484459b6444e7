#pragma once

#include <cstdint>

#include "kit/Event.h"

namespace kit {

// A key going down or up. Key codes are those of kit::Keyboard.
class KeyboardEvent : public Event {
 public:
  static constexpr const char* KEY_DOWN = "keyDown";
  static constexpr const char* KEY_UP = "keyUp";

  explicit KeyboardEvent(std::string type, uint32_t code = 0, uint32_t character = 0)
      : Event(std::move(type), true), keyCode(code), charCode(character) {}

  uint32_t keyCode = 0;
  // The character's code point, 0 for keys without one.
  uint32_t charCode = 0;
  bool altKey = false;
  bool ctrlKey = false;
  bool shiftKey = false;
  // Set on the key-down events that the system repeats while a key is held.
  bool repeat = false;
};

}  // namespace kit
