#pragma once

struct SDL_Window;

namespace kit {

// What the window needs from the X server beyond what SDL offers. Each
// answers false (or does nothing) where the window is not on X11. Compiled
// on its own: the X11 headers define names other files use. Xlib is SDL's:
// it is found where SDL loaded it, and never loaded here.

// The window's size as the display server has it. Without a window manager
// nothing makes a window full screen: SDL then reports the display's size
// while the X window keeps its own, and a picture laid out for the display
// falls off the window.
bool serverWindowSize(SDL_Window* window, int& width, int& height);

// Marks a window that is not mapped yet as full screen (or not) in the
// state the window manager reads when it maps it (_NET_WM_STATE). A window
// that SDL itself makes full screen is asked again once it is mapped, and
// then waits up to a tenth of a second for the window manager to move it
// (for ever that long where there is none, or where it is full screen
// already); marked before mapping it starts full screen with no wait.
bool markFullScreenBeforeMapping(SDL_Window* window, bool on);
// Gives the window a black background: the display server clears it to
// black when it is mapped (and wherever it is exposed), before anything is
// drawn into it. False when it cannot.
bool clearToBlackOnMapping(SDL_Window* window);
// Whether the window manager holds the window full screen (its
// _NET_WM_STATE says so).
bool serverSaysFullScreen(SDL_Window* window);
// Asks the window manager to take a mapped window out of full screen.
void askToLeaveFullScreen(SDL_Window* window);

// True when OpenGL on the window's X display could only be drawn by the
// processor: the server offers no direct rendering (neither DRI3 nor DRI2;
// a virtual or remote X server), so Mesa would load its software
// rasteriser. Known without loading OpenGL.
bool displayHasNoDirectRendering(SDL_Window* window);

}  // namespace kit
