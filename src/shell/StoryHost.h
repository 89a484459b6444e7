#pragma once

#include <memory>
#include <string>

namespace stash {
class StashedGame;
}

// What the story (Story) and the snapshots of a game in progress
// (GameSnapshots) steer of the game object, which implements it: the way to
// a screen, the stored game and the development runs. Neither sees the game
// object itself; the day and the ending are the story's own.
class StoryHost {
 public:
  virtual ~StoryHost() = default;

  virtual void fadeToScreen(const std::string& name, bool instant = false) = 0;
  // Whether the game can build a screen of that name.
  virtual bool hasScreen(const std::string& name) const = 0;
  // The screen start-up shows when there is nothing to resume.
  virtual std::string firstScreenName() const = 0;
  // Whether "day" builds the fast test booth from now on.
  virtual void useFastBooth(bool on) = 0;
  // Resumes a stored game (GameSnapshots::restoreFromStash).
  virtual bool resume(const std::shared_ptr<stash::StashedGame>& stash) = 0;
  // Starts a soak run of that id (nothing without the development tools);
  // with quitAtEnd the program ends at its ending.
  virtual void startSoak(const std::string& soakId, bool quitAtEnd) = 0;
};
