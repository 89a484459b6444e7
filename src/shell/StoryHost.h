#pragma once

#include <string>

// What the story (Story) and the snapshots of a game in progress
// (GameSnapshots) steer of the game object, which implements it: the way to
// a screen. Neither sees the game object itself; the day and the ending are
// the story's own.
class StoryHost {
 public:
  virtual ~StoryHost() = default;

  virtual void fadeToScreen(const std::string& name, bool instant = false) = 0;
  // Whether the game can build a screen of that name.
  virtual bool hasScreen(const std::string& name) const = 0;
};
