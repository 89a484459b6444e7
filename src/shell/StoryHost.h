#pragma once

#include <string>

// What the story (Story) and the snapshots of a game in progress
// (GameSnapshots) steer of the game object, which implements it: the way to
// a screen. Neither sees the game object itself; the day and the ending are
// the story's own. The hosts widen one another, each operation declared
// once: a screen's host (screen::ScreenHost) is a StoryHost with more, the
// development tools' (DevHost) a ScreenHost with more.
class StoryHost {
 public:
  virtual ~StoryHost() = default;

  // The switch: fades to black (or goes black at once when instant) and
  // builds the named screen.
  virtual void fadeToScreen(const std::string& name, bool instant = false) = 0;
  // Whether the game can build a screen of that name.
  virtual bool hasScreen(const std::string& name) const = 0;
};
