#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The switches given on the program's command line: read once by the
// program's entry (parse) and handed to the game object (Game::Setup),
// which hands them on to what acts on them: start-up's folders (Boot), the
// settings' window mode, the story's first steps (soak run, scenario, fast
// test booth), the first screen and the screens (ScreenHost::options), the
// title page's hidden switches. A plain value: nothing reads it from
// anywhere.
struct Options {
  // "win": stay in a window whatever the stored setting says.
  bool forceWindow = false;
  // "soak" and the soak id after it: start the soak tester.
  std::optional<std::string> soak;
  // "headless" (with "soak"): the soak run without a window, on virtual
  // time, as fast as the machine allows; the program ends at the ending.
  bool headless = false;
  // "seed" and a number (with "soak"): the random numbers of the run start
  // from it, so a run can be played again.
  std::optional<uint64_t> seed;
  // "from" and a day number (with "soak"): the run goes on from the newest
  // save of that day in its save folder instead of a new game (the saves
  // an earlier run left there).
  std::optional<int32_t> soakFromDay;
  // "dev": the development switch; the title page's hidden soak switches
  // listen.
  bool dev = false;
  // "scenario" and a test scenario's id after it (development): start at
  // that moment of the story (assets/data/TestScenarios.xml) instead of the
  // title or a stored game.
  std::optional<std::string> scenario;
  // "fastbooth", optionally followed by a day number: a development run
  // that opens the fast test booth (on that day, else the game's) with the
  // saves of the development tools.
  bool fastBooth = false;
  std::optional<int32_t> fastBoothDay;
  // "softren": ask for software rendering.
  bool forceSoftwareRendering = false;
  // "exportloc": kept; nothing acts on it.
  bool exportLoc = false;
  // "regensaves" and the folder after it: kept; nothing acts on it.
  std::optional<std::string> regenerateSaveDir;
  // Always empty.
  std::vector<std::string> modArgs;
  // "screen", a development screen's name and optionally a day number after
  // it: start on that screen (development only; other names are ignored).
  std::optional<std::string> devScreen;
  std::optional<int32_t> devScreenDay;

  // Reads the arguments (without the program's own name), each compared
  // exactly with the switches; unknown arguments are ignored. A switch's
  // value is taken as a value, never as a further switch ("fastbooth" takes
  // the next argument only when it is a day number, 1 to 999).
  static Options parse(const std::vector<std::string>& args);
};
