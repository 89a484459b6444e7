#pragma once

#include <string>

#include "shell/screen/ScreenHost.h"

namespace kit {
class Stage;
}
namespace screen {
class GameScreen;
}

// What the development tools (devtools/, above the shell) may see and do of
// the running game, which implements it: what a screen may ask
// (screen::ScreenHost: the day, quitting), and the game's frames and
// screens, which the soak tester watches and plays through. The tools
// never see the game object itself.
class DevHost : public screen::ScreenHost {
 public:
  // The stage the game runs on: its frames.
  virtual kit::Stage& stage() = 0;
  // The screen shown now and its name; null and "" while there is none.
  virtual screen::GameScreen* currentScreen() const = 0;
  virtual std::string currentScreenName() const = 0;
  // An error that escaped, reported as the game's frames report theirs
  // (the message box, and the run ends).
  virtual void reportError(const std::string& text) = 0;
};
