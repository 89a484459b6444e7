#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The switches given on the program's command line, read once at start-up
// and kept in statics for the parts that ask for them.
class CommandLine {
 public:
  // "win": stay in a window whatever the stored setting says.
  static inline bool forceWindow = false;
  // "soak" and the soak id after it: start the soak tester.
  static inline std::optional<std::string> soak;
  // "headless" (with "soak"): the soak run without a window, on virtual
  // time, as fast as the machine allows; the program ends at the ending.
  static inline bool headless = false;
  // "seed" and a number (with "soak"): the random numbers of the run start
  // from it, so a run can be played again.
  static inline std::optional<uint64_t> seed;
  // "dev": the development switch; the title page's hidden soak switches
  // listen.
  static inline bool dev = false;
  // "scenario" and a test scenario's id after it (development): start at
  // that moment of the story (assets/data/TestScenarios.xml) instead of the
  // title or a stored game.
  static inline std::optional<std::string> scenario;
  // "fastbooth", optionally followed by a day number: a development run
  // that opens the fast test booth (on that day, else the game's) with the
  // saves of the development tools.
  static inline bool fastBooth = false;
  static inline std::optional<int32_t> fastBoothDay;
  // "softren": ask for software rendering.
  static inline bool forceSoftwareRendering = false;
  // "exportloc": kept; nothing acts on it.
  static inline bool exportLoc = false;
  // "regensaves" and the folder after it: kept; nothing acts on it.
  static inline std::optional<std::string> regenerateSaveDir;
  // Always empty.
  static inline std::vector<std::string> modArgs;
  // "screen", a development screen's name and optionally a day number after
  // it: start on that screen (development only; other names are ignored).
  static inline std::optional<std::string> devScreen;
  static inline std::optional<int32_t> devScreenDay;

  // Reads the arguments (without the program's own name), each compared
  // exactly with the switches; unknown arguments are ignored. A switch's
  // value is taken as a value, never as a further switch ("fastbooth" takes
  // the next argument only when it is a day number, 1 to 999). Starts from the
  // defaults, so a second call does not mix with the first.
  static void parse(const std::vector<std::string>& args);

  // Every static back to its default.
  static void reset();
};
