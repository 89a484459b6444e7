#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace screen {

class GameScreen;

// The screens the game can build, by name: the one table that the game's
// screen switch reads. Each screen joins the table in the same change that
// builds it; a name outside the table is no screen.
class Screens {
 public:
  // The development test card, shown at start while there is no title.
  static constexpr const char* kTestCard = "testcard";
  // The development screen of the border scene alone.
  static constexpr const char* kBorderDev = "borderdev";

  // Whether the table holds the name (exact, case-sensitive).
  static bool has(const std::string& name);
  // Whether the name is one of the development screens, which the game
  // starts on only when the command line asks for one ("screen NAME").
  static bool isDevelopment(const std::string& name);
  // A new screen of that name. Throws "Screen not found: " + name.
  static std::shared_ptr<GameScreen> make(const std::string& name);
  // A new pause screen, or null while the game has none.
  static std::shared_ptr<GameScreen> makePause();
  // The largest pictures a screen decodes when it is built, which a
  // change decodes ahead during its fade the first time it builds the
  // screen (later times it decodes what the screen decoded last); empty
  // for most screens.
  static std::vector<std::string> largePicturesOf(const std::string& name);
  // What else the first build of a screen loads that a change loads
  // ahead during its fade, one piece a frame: the day's looped sounds and
  // the fonts of the screens of the story's days (each a few milliseconds
  // the first time); nothing for other screens.
  static std::vector<std::function<void()>> warmUpsOf(const std::string& name);
};

}  // namespace screen
