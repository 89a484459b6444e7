/*
 * Names the key codes carried by KeyboardEvent::keyCode and adds constexpr helpers that compute a
 * code from a letter, a digit or a function key number, which covers keys without a constant such
 * as B or F13.
 */
#pragma once

#include <cstdint>

// Key codes of keyboard events, the Flash numbering: letters are their
// upper-case character codes and digits theirs.
namespace kit::Keyboard {

constexpr uint32_t BACKSPACE = 8;
constexpr uint32_t TAB = 9;
constexpr uint32_t ENTER = 13;
constexpr uint32_t SHIFT = 16;
constexpr uint32_t CONTROL = 17;
constexpr uint32_t ALTERNATE = 18;
constexpr uint32_t PAUSE = 19;
constexpr uint32_t CAPS_LOCK = 20;
constexpr uint32_t ESCAPE = 27;
constexpr uint32_t SPACE = 32;
constexpr uint32_t PAGE_UP = 33;
constexpr uint32_t PAGE_DOWN = 34;
constexpr uint32_t END = 35;
constexpr uint32_t HOME = 36;
constexpr uint32_t LEFT = 37;
constexpr uint32_t UP = 38;
constexpr uint32_t RIGHT = 39;
constexpr uint32_t DOWN = 40;
constexpr uint32_t INSERT = 45;
constexpr uint32_t DELETE = 46;
constexpr uint32_t NUMBER_0 = 48;  // up to NUMBER_9 = 57
constexpr uint32_t NUMBER_9 = 57;
constexpr uint32_t A = 65;  // letters up to Z = 90
constexpr uint32_t Z = 90;
// The keypad has codes of its own: 5 is 53 in the digit row and 101 here, so code that accepts
// both must test both.
constexpr uint32_t NUMPAD_0 = 96;  // up to NUMPAD_9 = 105
constexpr uint32_t NUMPAD_9 = 105;
constexpr uint32_t NUMPAD_MULTIPLY = 106;
constexpr uint32_t NUMPAD_ADD = 107;
constexpr uint32_t NUMPAD_ENTER = 108;
constexpr uint32_t NUMPAD_SUBTRACT = 109;
constexpr uint32_t NUMPAD_DECIMAL = 110;
constexpr uint32_t NUMPAD_DIVIDE = 111;
constexpr uint32_t F1 = 112;  // up to F15 = 126
constexpr uint32_t F2 = 113;
constexpr uint32_t F3 = 114;
constexpr uint32_t F4 = 115;
constexpr uint32_t F5 = 116;
constexpr uint32_t F6 = 117;
constexpr uint32_t F7 = 118;
constexpr uint32_t F8 = 119;
constexpr uint32_t F9 = 120;
constexpr uint32_t F10 = 121;
constexpr uint32_t F11 = 122;
constexpr uint32_t F12 = 123;
// Unlike letters and digits, these are not character codes: ';' is character 59 but key 186.
constexpr uint32_t SEMICOLON = 186;
constexpr uint32_t EQUAL = 187;
constexpr uint32_t COMMA = 188;
constexpr uint32_t MINUS = 189;
constexpr uint32_t PERIOD = 190;
constexpr uint32_t SLASH = 191;
constexpr uint32_t BACKQUOTE = 192;
constexpr uint32_t LEFTBRACKET = 219;
constexpr uint32_t BACKSLASH = 220;
constexpr uint32_t RIGHTBRACKET = 221;
constexpr uint32_t QUOTE = 222;

// Nothing is converted or checked, so pass upper case: 'a' would give 97, the code of keypad 1.
constexpr uint32_t letter(char upper) { return static_cast<uint32_t>(upper); }
// Expects 0 to 9: 7 gives 48 + 7 = 55.
constexpr uint32_t digit(int d) { return NUMBER_0 + static_cast<uint32_t>(d); }
// Counts from 1: 5 gives 112 + 4 = 116, which is F5.
constexpr uint32_t functionKey(int n) { return F1 + static_cast<uint32_t>(n - 1); }

}  // namespace kit::Keyboard
