#pragma once

#include <memory>
#include <optional>
#include <string>

class Day;

namespace stash {
class StashedGame;
}

// What the story (Story) and the snapshots of a game in progress
// (GameSnapshots) steer of the game object, which implements it: the day
// and the ending the screens are built for, the way to a screen, the stored
// game and the development runs. Neither sees the game object itself.
class StoryHost {
 public:
  virtual ~StoryHost() = default;

  // The day the day, night and news screens are built for, and the ending
  // the end screen shows.
  virtual std::shared_ptr<Day>& storyDay() = 0;
  virtual std::optional<std::string>& storyEnding() = 0;
  virtual void fadeToScreen(const std::string& name, bool instant = false) = 0;
  // Whether the game can build a screen of that name.
  virtual bool hasScreen(const std::string& name) const = 0;
  // The screen start-up shows when there is nothing to resume.
  virtual std::string firstScreenName() const = 0;
  // "day" builds the fast test booth from now on.
  virtual void useFastBooth() = 0;
  // Resumes a stored game (GameSnapshots::restoreFromStash).
  virtual bool resume(const std::shared_ptr<stash::StashedGame>& stash) = 0;
  // Starts a soak run of that id (nothing without the development tools);
  // with quitAtEnd the program ends at its ending.
  virtual void startSoak(const std::string& soakId, bool quitAtEnd) = 0;
};
