#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/Point.h"
#include "kit/TileContainer.h"

namespace border {

class CustomTileset;
class Person;

// The queue in front of the checkpoint: a fixed set of walkers standing at
// the stops of the path "waiting-line", index 0 at the far end, the last
// index at the front. The line works as a loop: advance sends the front
// walker into the booth on "enter-left" and moves everybody else up one
// stop in a ripple from the front backwards; when the walker's path says
// "arrived-in-booth" it is put back at the far end and the owner is told.
// At the end of the day the line disperses; during attacks it panics,
// panics around a poisoned walker, or rushes the blown wall.
//
// Walkers who are dead (on a death animation) are never given a new path.
// A line of fewer than three walkers still stands: its path has one stop
// (the walkers at its start and its end), and advance on an empty line
// does nothing.
class WaitingLine : public kit::TileContainer {
 public:
  static constexpr const char* kPersonId = "waiting";
  static constexpr const char* kTargetId = "waiting-target";
  static constexpr const char* kPersonPrefix = "Man0";
  static constexpr const char* kTargetPrefix = "Target0";
  static constexpr const char* kTargetPathPrefix = "target";

  // Builds and places the line of `count` walkers; with `withTarget`, the
  // walker at index trunc(0.25 x count) is the day's target. Ordinary
  // walkers take their looks from `looks` in turn (sequence prefixes such
  // as "Man0", "Man3"), starting at a random one; none: all "Man0".
  WaitingLine(std::shared_ptr<CustomTileset> tileset, int32_t count, bool withTarget,
              std::vector<std::string> looks = {});
  ~WaitingLine() override;

  std::function<void(Person& arrived)> whenArriveInBooth;
  std::vector<std::shared_ptr<Person>> people;
  bool havePlayedPanicSound = false;
  bool haveDispersed = false;

  // The number of stops of "waiting-line" for a line of n walkers.
  static int32_t stopsFor(int32_t n) { return n - 2 < 1 ? 1 : n - 2; }

  void onEnterFrame(double dt);
  void advance();
  void person_onEvent(Person* person, const std::string& event);
  void disperse();
  void panic();
  void poisonPanic(const kit::Point& point);
  void rushWall();
  void playPanicSound();

 private:
  std::shared_ptr<CustomTileset> tileset_;
};

}  // namespace border
