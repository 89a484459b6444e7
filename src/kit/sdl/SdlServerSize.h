#pragma once

struct SDL_Window;

namespace kit {

// The window's size as the display server has it. Without a window manager
// nothing makes a window full screen: SDL then reports the display's size
// while the X window keeps its own, and a picture laid out for the display
// falls off the window. False where the server cannot be asked (not X11).
// Compiled on its own: the X11 headers define names other files use.
bool serverWindowSize(SDL_Window* window, int& width, int& height);

}  // namespace kit
