#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "shell/Story.h"
#include "shell/StoryHost.h"

namespace screen {
class ScreenManager;
}
namespace stash {
class StashedGame;
}

// The snapshots of a game in progress that the game object writes to the
// save store's entry "stash" and resumes from: of the day screen between
// two entrants, for the night screen, for the end screen. The game's
// screen switch writes or deletes one on every change (Game::fadeToScreen).
class GameSnapshots {
 public:
  // The game, its story (the day and the ending) and its screens.
  GameSnapshots(StoryHost& game, Story& story, screen::ScreenManager& screens)
      : game_(game), story_(story), screens_(screens) {}
  GameSnapshots(const GameSnapshots&) = delete;
  GameSnapshots& operator=(const GameSnapshots&) = delete;

  // Shown every snapshot as it is stored, when set; true asks for it to be
  // read back and restored at the end of the frame. The development tools
  // (devtools/, above the shell) install it: the soak tester, while it
  // tests snapshots.
  static inline std::function<bool(const stash::StashedGame& stash)> restoreAfterStore;

  // As the game turns to the named screen: the snapshot its row stores on
  // arrival (Screens::storedOnArrival), else the stored game deleted.
  void storeForChangeTo(const std::string& name);
  // Each does nothing without what it stores (no day, not on a day screen,
  // a day that may not be stored now, no ending).
  void makeDayStash();
  void makeNightStash();
  void makeEndStash();
  // Stores the snapshot; a write that fails is reported and the game goes
  // on. A snapshot that restoreAfterStore asks for is read back and
  // restored at the end of the frame (stepSoak).
  void saveStashedGame(const std::shared_ptr<stash::StashedGame>& stash);
  // The store reports a delete that fails and never throws.
  void deleteStashedGame();
  // Resumes a stored game: its facts, its day, then its screen built at
  // once and given the snapshot, fading in from black over 0.5 s. False
  // when there is no snapshot, the game has no such screen, the day is
  // another, or the screen refuses it; then, and when a step throws (the
  // error passes on), the game's facts, play time, day, ending, target
  // screen and name pools are as they were before.
  bool restoreFromStash(const std::shared_ptr<stash::StashedGame>& stash);
  // At start-up: resumes the stored game, if any; one that does not resume
  // (restoreFromStash is false or throws) is kept aside and told
  // (save::SaveManager::keepStashAside). False when nothing was resumed.
  bool resumeStoredGame();
  // At the end of a frame: the restore the soak tester asked for.
  void stepSoak();
  // The soak tester asked for a restore at the end of this frame.
  bool restorePending() const { return soakWantRestoreFromStash_; }

  static void reset() { restoreAfterStore = nullptr; }

 private:
  // The steps of a resume, which may fail half-way (restoreFromStash undoes
  // them): the facts, the story told the point the snapshot resumes
  // (Story::moveTo), then the screen.
  bool resume(const stash::StashedGame& stash, const std::string& name);
  // The story a snapshot resumes: its ending (of the end screen) and the
  // day of "Game/Day" with the snapshot's record of it taken back; none
  // when the day or the night has no day of "Game/Day", or the snapshot's
  // day is another.
  std::optional<Story::Point> storyOf(const stash::StashedGame& stash) const;

  StoryHost& game_;
  Story& story_;
  screen::ScreenManager& screens_;
  bool soakWantRestoreFromStash_ = false;
};
