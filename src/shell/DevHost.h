#pragma once

#include <memory>
#include <string>

class Day;

namespace kit {
class Stage;
}
namespace screen {
class GameScreen;
}

// What the development tools (devtools/, above the shell) may see and do of
// the running game, which implements it: the soak tester watches the
// game's frames and screens and plays them through it. The tools never see
// the game object itself.
class DevHost {
 public:
  virtual ~DevHost() = default;

  // The stage the game runs on: its frames.
  virtual kit::Stage& stage() = 0;
  // The screen shown now and its name; null and "" while there is none.
  virtual screen::GameScreen* currentScreen() const = 0;
  virtual std::string currentScreenName() const = 0;
  // The game's day; null while there is none.
  virtual std::shared_ptr<Day> currentDay() const = 0;
  // Stores what must survive and ends the program.
  virtual void quit() = 0;
  // An error that escaped, reported as the game's frames report theirs
  // (the message box, and the run ends).
  virtual void reportError(const std::string& text) = 0;
};
