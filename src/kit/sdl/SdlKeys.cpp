/*
 * Maps an SDL key symbol and scan code to a Keyboard code, and a symbol to the character it types.
 * The key code is looked for in three steps: keys independent of the layout, then the symbol as
 * ASCII, then the key's place on a US keyboard. Each helper answers 0 for a key it does not know,
 * and that 0 is what passes the key on to the next step. Nothing is stored between calls.
 */
#include "kit/sdl/SdlKeys.h"

#include <SDL.h>

#include "kit/Keyboard.h"

namespace kit {

namespace {

// Printable ASCII symbols: letters, digits and the punctuation keys.
uint32_t fromAscii(int32_t c) {
  // Both cases give one code, so 'c' and 'C' are each A + 2; this relies on Keyboard numbering its
  // letters, and likewise its digits, in sequence.
  if (c >= 'a' && c <= 'z') return Keyboard::A + static_cast<uint32_t>(c - 'a');
  if (c >= 'A' && c <= 'Z') return Keyboard::A + static_cast<uint32_t>(c - 'A');
  if (c >= '0' && c <= '9') return Keyboard::NUMBER_0 + static_cast<uint32_t>(c - '0');
  switch (c) {
    case ' ':
      return Keyboard::SPACE;
    case ';':
      return Keyboard::SEMICOLON;
    case '=':
      return Keyboard::EQUAL;
    case ',':
      return Keyboard::COMMA;
    case '-':
      return Keyboard::MINUS;
    case '.':
      return Keyboard::PERIOD;
    case '/':
      return Keyboard::SLASH;
    case '`':
      return Keyboard::BACKQUOTE;
    case '[':
      return Keyboard::LEFTBRACKET;
    case '\\':
      return Keyboard::BACKSLASH;
    case ']':
      return Keyboard::RIGHTBRACKET;
    case '\'':
      return Keyboard::QUOTE;
    default:
      // Symbols such as '&' end here, and keyCode then goes by position: where the 1 key's symbol
      // is '&', it still gives NUMBER_0 + 1.
      return 0;
  }
}

// Keys whose code does not depend on the layout.
uint32_t fromSpecial(int32_t sym) {
  switch (sym) {
    case SDLK_BACKSPACE:
      return Keyboard::BACKSPACE;
    case SDLK_TAB:
      return Keyboard::TAB;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
      return Keyboard::ENTER;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return Keyboard::SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return Keyboard::CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
      return Keyboard::ALTERNATE;
    case SDLK_PAUSE:
      return Keyboard::PAUSE;
    case SDLK_CAPSLOCK:
      return Keyboard::CAPS_LOCK;
    case SDLK_ESCAPE:
      return Keyboard::ESCAPE;
    case SDLK_SPACE:
      return Keyboard::SPACE;
    case SDLK_PAGEUP:
      return Keyboard::PAGE_UP;
    case SDLK_PAGEDOWN:
      return Keyboard::PAGE_DOWN;
    case SDLK_END:
      return Keyboard::END;
    case SDLK_HOME:
      return Keyboard::HOME;
    case SDLK_LEFT:
      return Keyboard::LEFT;
    case SDLK_UP:
      return Keyboard::UP;
    case SDLK_RIGHT:
      return Keyboard::RIGHT;
    case SDLK_DOWN:
      return Keyboard::DOWN;
    case SDLK_INSERT:
      return Keyboard::INSERT;
    case SDLK_DELETE:
      return Keyboard::DELETE;
    case SDLK_KP_MULTIPLY:
      return Keyboard::NUMPAD_MULTIPLY;
    case SDLK_KP_PLUS:
      return Keyboard::NUMPAD_ADD;
    case SDLK_KP_MINUS:
      return Keyboard::NUMPAD_SUBTRACT;
    case SDLK_KP_PERIOD:
      return Keyboard::NUMPAD_DECIMAL;
    case SDLK_KP_DIVIDE:
      return Keyboard::NUMPAD_DIVIDE;
    case SDLK_KP_0:
      return Keyboard::NUMPAD_0;
    default:
      break;
  }
  // SDL numbers keypad 1 to 9 in sequence with 0 after them, so 0 has its own case above; keypad 3
  // gives NUMPAD_0 + 1 + 2.
  if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9)
    return Keyboard::NUMPAD_0 + 1 + static_cast<uint32_t>(sym - SDLK_KP_1);
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return Keyboard::F1 + static_cast<uint32_t>(sym - SDLK_F1);
  // SDL's F13 does not follow its F12, hence a second range: F14 gives F1 + 12 + 1.
  if (sym >= SDLK_F13 && sym <= SDLK_F15) return Keyboard::F1 + 12 + static_cast<uint32_t>(sym - SDLK_F13);
  return 0;
}

// The US-layout character at a scan code, for keys whose symbol is not
// ASCII in the user's layout.
int32_t usCharacter(int32_t scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return 'a' + (scancode - SDL_SCANCODE_A);
  // Scan codes run from 1 to 9 and then 0, unlike ASCII, so 0 is handled apart.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) return '1' + (scancode - SDL_SCANCODE_1);
  switch (scancode) {
    case SDL_SCANCODE_0:
      return '0';
    case SDL_SCANCODE_MINUS:
      return '-';
    case SDL_SCANCODE_EQUALS:
      return '=';
    case SDL_SCANCODE_LEFTBRACKET:
      return '[';
    case SDL_SCANCODE_RIGHTBRACKET:
      return ']';
    case SDL_SCANCODE_BACKSLASH:
    case SDL_SCANCODE_NONUSBACKSLASH:
      return '\\';
    case SDL_SCANCODE_SEMICOLON:
      return ';';
    case SDL_SCANCODE_APOSTROPHE:
      return '\'';
    case SDL_SCANCODE_GRAVE:
      return '`';
    case SDL_SCANCODE_COMMA:
      return ',';
    case SDL_SCANCODE_PERIOD:
      return '.';
    case SDL_SCANCODE_SLASH:
      return '/';
    default:
      return 0;
  }
}

}  // namespace

uint32_t SdlKeys::keyCode(int32_t sym, int32_t scancode) {
  // Goes first because Backspace, Tab, Enter and Escape have symbols below the printable range,
  // and Delete is 127.
  if (const uint32_t special = fromSpecial(sym)) return special;
  if (sym > ' ' && sym < 127) {
    if (const uint32_t code = fromAscii(sym)) return code;
  }
  // A key whose symbol is 'é' (233) at the position of US 2 becomes '2', then NUMBER_0 + 2. An
  // unlisted position gives character 0, which fromAscii turns into 0.
  return fromAscii(usCharacter(scancode));
}

// Uses the symbol alone, with no fallback to the position, so an accented letter gives 0, as do
// the keypad's digits.
uint32_t SdlKeys::charCode(int32_t sym, bool shift) {
  switch (sym) {
    case SDLK_BACKSPACE:
      return 8;
    case SDLK_TAB:
      return 9;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
      return 13;
    case SDLK_ESCAPE:
      return 27;
    default:
      break;
  }
  if (sym >= ' ' && sym < 127) {
    // Shift changes letters only: 'a' (97) becomes 65, while Shift with the 1 key still gives '1'.
    if (shift && sym >= 'a' && sym <= 'z') return static_cast<uint32_t>(sym - 'a' + 'A');
    return static_cast<uint32_t>(sym);
  }
  return 0;
}

}  // namespace kit
