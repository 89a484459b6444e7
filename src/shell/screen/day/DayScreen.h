#pragma once

#include <memory>
#include <string>

#include "shell/screen/GameScreen.h"

class Day;

namespace booth {
class Booth;
}
namespace border {
class Border;
}

namespace screen {

// The screen of a working day ("day"): the booth scene below and the border
// scene above it, in one display list, both built for the game's day. Each
// frame the booth steps before the border, so the street sees the booth's
// state of the same frame (the horn sounds in the frame the shift ends).
// Keys go to the booth only; Escape pauses (the game takes it first). The
// screen binds what both scenes ask of the game (the snapshot between
// entrants, the fade to the night, an ending, the white flash, the shake),
// stores both scenes in the day snapshot and takes them back from it.
class DayScreen : public GameScreen {
 public:
  // Builds both scenes for the day (Layout::init first). The booth's
  // content is checked before anything is built: a missing picture or font
  // throws one error naming each problem, and nothing is left half-built.
  // Throws "The day screen needs a day" for a null day.
  DayScreen(ScreenHost& host, std::shared_ptr<Day> day);
  ~DayScreen() override;

  std::shared_ptr<Day> day;
  std::shared_ptr<booth::Booth> booth;
  std::shared_ptr<border::Border> border;

  void onEnterFrame() override;
  bool countsPlayTime() const override { return true; }
  bool leavesHolesInHeap() const override { return true; }
  void onKeyDown(kit::KeyboardEvent& event) override;
  // Removes both scenes and the resume overlay, then disposes the border
  // and the booth, each once (each refers to the other).
  void disposeGameScreen() override;
  // Both scenes' records; none once the scenes are gone.
  std::shared_ptr<stash::StashedDayScreen> makeStash() override;
  // The booth, then the border, from the snapshot's scenes, then the resume
  // overlay. A part that does not fit answers false and the scenes are
  // taken down at once, so a half-restored booth never shows; the game
  // then drops the snapshot.
  bool restoreFromStash(const stash::StashedGame& stash) override;

 private:
  void bindGame();
  void disposeScenes();
};

}  // namespace screen
