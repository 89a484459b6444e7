#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "persistence/stash/StashedGame.h"

namespace screen {

class GameScreen;
class ScreenHost;

// One screen the game can build, with all the game knows of it.
struct ScreenRow {
  // The name the game asks for it by (exact, case-sensitive).
  const char* name = nullptr;
  // A new screen for that host.
  std::shared_ptr<GameScreen> (*make)(ScreenHost& host) = nullptr;
  // The story leads through it: while a build lacks it, the way to it
  // leads to the title instead, with a word for the player.
  bool story = false;
  // Built for the game's day, which is made from "Game/Day" when the game
  // has none.
  bool needsDay = false;
  // A development screen: the game starts on it only when the command line
  // asks for it ("screen NAME").
  bool development = false;
  // The snapshot of a game in progress that resumes on it, if any.
  std::optional<stash::Screen> snapshot = std::nullopt;
  // That snapshot is stored as the game turns to the screen (the night,
  // the end). A change to any other screen deletes the stored game; the
  // day screen stores its own between two entrants.
  bool storedOnArrival = false;
  // The pictures it decodes when it is built (on an ordinary day; a name
  // once for each time it is asked for, the largest first), which a change
  // decodes ahead during its fade the first time it builds the screen
  // (later times it decodes what the screen took when built last).
  std::vector<std::string> largePictures = {};
  // The sounds its build starts (ids of the sound table) and whether it
  // sets text in the story's fonts: the first time it is asked for, a
  // change loads them ahead during its fade, one a frame after the
  // pictures (each a few milliseconds the first time).
  std::vector<std::string> soundsAhead = {};
  bool fontsAhead = false;
};

// The screens the game can build, by name: one row each, the one table that
// the game's screen switch, the story and the snapshots read. A name
// outside the table is no screen.
class Screens {
 public:
  // The development test card, shown at start while there is no title.
  static constexpr const char* kTestCard = "testcard";
  // The development screen of the border scene alone.
  static constexpr const char* kBorderDev = "borderdev";
  // The development stand-in of the day screen, the fast test booth (the
  // command line's "fastbooth"; the development tools build it).
  static constexpr const char* kFastDay = "fastday";

  // Every row, in the order the game's screen switch tests the names.
  static const std::vector<ScreenRow>& rows();
  // The row of that name, or null.
  static const ScreenRow* find(const std::string& name);

  // Whether the table holds the name.
  static bool has(const std::string& name);
  // Whether the name is one of the development screens.
  static bool isDevelopment(const std::string& name);
  // Whether the story leads through the screen of that name.
  static bool isStory(const std::string& name);
  // Whether the screen of that name is built for the game's day.
  static bool needsDay(const std::string& name);
  // The screen a snapshot of that kind resumes on.
  static std::string forSnapshot(stash::Screen snapshot);
  // The snapshot stored as the game turns to the screen of that name
  // (storedOnArrival); none: the stored game is deleted.
  static std::optional<stash::Screen> storedOnArrival(const std::string& name);
  // The screen a name builds: "day" is the development stand-in of the day
  // screen while the fast test booth is on.
  static std::string builtName(const std::string& name, bool fastBooth);
  // A new screen of that name for the host. Throws "Screen not found: " +
  // name.
  static std::shared_ptr<GameScreen> make(const std::string& name, ScreenHost& host);
  // A new pause screen for the host.
  static std::shared_ptr<GameScreen> makePause(ScreenHost& host);
  // The row's large pictures; empty for a name outside the table.
  static std::vector<std::string> largePicturesOf(const std::string& name);
  // The loading of the row's sounds and fonts ahead, one step each; none
  // for a name outside the table.
  static std::vector<std::function<bool()>> warmUpsOf(const std::string& name);
};

}  // namespace screen
