#pragma once

#include <cstdint>

namespace kit {

// Turns SDL's keys into the key codes of kit::Keyboard, which the game's
// key handling compares against. Letters, digits and punctuation follow the
// key's symbol in the user's layout; keys whose symbol is not a plain ASCII
// character (a letter with an accent on a national layout) fall back to
// the key's position on a US keyboard, so every physical key gives a code.
class SdlKeys {
 public:
  // The key code for an SDL key symbol and scan code; 0 for keys without one.
  static uint32_t keyCode(int32_t sym, int32_t scancode);
  // The character a key types, as far as a key event tells it: the symbol's
  // ASCII character (letters in upper case while Shift is held), and 8, 9,
  // 13 and 27 for Backspace, Tab, Enter and Escape; 0 for other keys.
  static uint32_t charCode(int32_t sym, bool shift);
};

}  // namespace kit
