#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "shell/Options.h"
#include "shell/StoryHost.h"

class Day;

namespace endless {
class Endless;
class Result;
}  // namespace endless
namespace kit {
class DisplayObjectContainer;
}

namespace screen {

// What a screen may ask of the game object that hosts it, and nothing more:
// the way to another screen (what the story may: StoryHost, fadeToScreen
// and hasScreen), the story's steps, the picture's shake, the music's beat,
// the pause, the snapshot of the day, the end of the program and its
// command line. Every screen receives its host at construction
// (GameScreen); the game object implements it, tests hand a screen a fake
// one. A screen never sees the game object itself.
class ScreenHost : public StoryHost {
 public:
  // The title; from the day of an endless run, the end of the run.
  virtual void fadeToMainMenu() = 0;
  // A white flash, then black, then the title.
  virtual void flashToTitle(double duration) = 0;
  // Whether the day screen of an endless run is up.
  virtual bool inEndlessRun() const = 0;
  // Pauses the screen shown, or resumes it when paused ("on" <-> "paused";
  // in any other state nothing).
  virtual void togglePause() = 0;
  // How many screens the game has built so far (0 while it builds the
  // one the program opens on).
  virtual uint64_t screensBuilt() const = 0;

  // The story's steps: the next day's newspaper; an ending; the day of an
  // endless run.
  virtual void advanceToNextDay() = 0;
  virtual void fadeToEnd(const std::string& endId) = 0;
  virtual void fadeToEndlessDay(const std::shared_ptr<endless::Endless>& run) = 0;
  // What the story could not show, once; nothing when all is well.
  virtual std::optional<std::string> takeNotice() = 0;
  // The result of the endless run that ended last, once (the endless
  // screen shows it); null when it was taken or no run ended.
  virtual std::shared_ptr<const endless::Result> takeEndlessResult() = 0;
  // The day a screen of the day is built for, and the ending the end
  // screen shows; none while there is none.
  virtual std::shared_ptr<Day> currentDay() const = 0;
  virtual std::optional<std::string> currentEnding() const = 0;

  // Shakes the picture; a running shake is replaced.
  virtual void shake(double duration = 1.0, double magnitude = 2.0) = 0;
  // Where the music's beat stands (0 without music).
  virtual double musicBeat() const = 0;
  // Stores the game in progress between two entrants of the day.
  virtual void storeDay() = 0;
  // The display object every screen stands in (what covers the whole
  // picture, as a box over a page or the stamp tray's margin, goes there);
  // null when there is none.
  virtual std::shared_ptr<kit::DisplayObjectContainer> root() = 0;
  // Stores what must survive and ends the program.
  virtual void quit() = 0;
  // The program's command line (the development screens and switches
  // read it).
  virtual const Options& options() const = 0;

  // Development (the fast test booth, the title page's hidden switches):
  // one entrant by id as the day's only entrant, on the first day that
  // lists it; the start of a day, through its morning paper when the game
  // has that screen, else straight to the day; a soak run of that id
  // (nothing without the development tools).
  virtual void testTraveler(const std::string& travelerId) = 0;
  virtual void jumpToDay(int32_t dayNumber) = 0;
  virtual void startSoak(const std::string& soakId) = 0;
};

}  // namespace screen
