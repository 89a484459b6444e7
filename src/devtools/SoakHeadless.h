#pragma once

#include <cstdint>
#include <string>

class Game;

namespace kit {
class HeadlessApp;
}

// A soak run without a window: the game on the headless app, frame after
// frame as fast as the machine allows (time is the frames'), watched until
// it reaches an ending, fails, gets stuck or runs out of frames.
class SoakHeadless {
 public:
  enum class Outcome { ENDING, ERROR, STUCK, LIMIT, QUIT };

  struct Options {
    // Frames in all (virtual time: 60 a second).
    int64_t maxFrames = 60LL * 60 * 60 * 4;
    // Frames without a line in the soak log before the run counts as stuck.
    int64_t stuckFrames = 60LL * 60 * 3;
    // When set, a file written day by day (and at the end): for each day
    // of the story the most memory in use after any of its frames and the
    // most of the heap touched (kit::memoryFigures), "day <n> <in use>
    // <heap extent>" in kB, one line a day; day 0 is before the first
    // day. Every frame then asks the heap (a few microseconds).
    std::string memoryLog;
  };

  struct Result {
    Outcome outcome = Outcome::QUIT;
    int64_t frames = 0;
    // The ending reached; the screen where it stuck; the error.
    std::string detail;
  };

  // Runs the game (with a soak run started) until one of the outcomes.
  // Errors that escape a frame end the run as ERROR with their text (the
  // game reports them too).
  static Result run(Game& game, kit::HeadlessApp& app, const Options& options);
  static const char* toString(Outcome outcome);
};
