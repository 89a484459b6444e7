#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kit/Point.h"

// A hidden switch of the title page: presses in a rhythm the developers
// know, inside a small zone at the page's top-left corner, start a soak run
// of the rhythm's soak id. One tapper per rhythm; each counts on its own.
//
// A rhythm of n intervals is one starting press followed by n presses, each
// within kTolerance of its interval after the press before it. A press out
// of time starts the count again with itself as the starting press. Time is
// the system timer's (wall-clock seconds, virtual on the headless app), not
// the game clock, so a running soak's speed-up does not touch it.
class SoakTapper {
 public:
  // How far a press may be off its interval, in seconds.
  static constexpr double kTolerance = 0.1;
  // The side of the square zones at the page's corners, in canvas pixels
  // (which scale with the display): presses in the top-left one are taps,
  // a press in the bottom-right one switches on the stash test.
  static constexpr double kZoneSize = 10;

  SoakTapper(std::string soakId, std::vector<double> taps);

  // Feeds one press; true when it completes the rhythm (the tapper then
  // starts again from nothing).
  bool tap();
  // Feeds one press made at `now` seconds (tap() reads the timer).
  bool tapAt(double now);
  void reset();

  std::string soakId;
  // The interval expected before each counted press, in seconds.
  std::vector<double> taps;
  // Time of the last press seen; 0 after a reset.
  double tapTime = 0;
  // Intervals matched so far; 0 after a reset.
  int32_t tapIndex = 0;

  // The title page's two tappers, in the order they are asked: soak ids
  // "help-corvane" and "ignore-corvane", nine intervals each.
  static std::vector<SoakTapper> makeTitleTappers();

  // What a press on the title page does to the hidden switches, the press
  // at `local` in page pixels on a page of that size. A press in the tap
  // zone goes to each tapper in order until one completes its rhythm (the
  // others are not asked then); any other press resets every tapper. A
  // press in the stash zone also switches on Soaker::testStash. Gives the
  // soak id of the completed rhythm; starting the run is the caller's.
  static std::optional<std::string> onTitlePress(std::vector<SoakTapper>& tappers, const kit::Point& local,
                                                 double width, double height, double now);
  // Whether the hidden switches listen: only in a run with the development
  // switch (devRun: "dev" on the command line) or a build made with
  // CHECKPOINT_DEVTOOLS on.
  static bool listening(bool devRun);
};
