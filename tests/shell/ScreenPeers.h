#pragma once

#include "shell/screen/endless/EndlessScreen.h"
#include "shell/screen/load/LoadScreen.h"
#include "shell/screen/night/NightScreen.h"
#include "shell/screen/settings/SettingsMenu.h"
#include "shell/screen/title/TitleScreen.h"

// The test peers of the screens: each screen keeps its state private and
// names its peer a friend, and the peer lends the tests what they look at.
// A peer offers only what some test uses, and read-only (a const reference
// to a const screen) where the tests only read; an accessor returns a
// writable reference only where a test sets the part (the title's beat).
// A test that needs more adds its accessor here, by the same rule.

namespace screen {

// What only the save page's tests read of it: the grid and the buttons of
// the saves, the view's scroll, the mode and the boxes.
struct LoadScreenPeer {
  static const auto& grid(const LoadScreen& s) { return s.grid; }
  static const auto& highestDay(const LoadScreen& s) { return s.highestDay; }
  static const auto& scroller(const LoadScreen& s) { return s.scroller; }
  static const auto& loadButtons(const LoadScreen& s) { return s.loadButtons; }
  static const auto& deleteButton(const LoadScreen& s) { return s.deleteButton; }
  static const auto& mode(const LoadScreen& s) { return s.mode; }
  static const auto& confirm(const LoadScreen& s) { return s.confirm; }
  static const auto& messageBox(const LoadScreen& s) { return s.messageBox; }
  static const auto& numTracks(const LoadScreen& s) { return s.numTracks; }
  static const auto& dragScrollBitmaps(const LoadScreen& s) { return s.dragScrollBitmaps; }
  static const auto& dayHeaders(const LoadScreen& s) { return s.dayHeaders; }
  static const auto& scroll(const LoadScreen& s) { return s.scroll; }
};

// What only the night report's tests read of it: its parts (the fields,
// the budget's rows, the sleep button), its state machine, its day and
// where its layout put everything.
struct NightScreenPeer {
  static const auto& day(const NightScreen& s) { return s.day; }
  static const auto& geometry(const NightScreen& s) { return s.geometry; }
  static const auto& stater(const NightScreen& s) { return s.stater; }
  static const auto& sleepButton(const NightScreen& s) { return s.sleepButton; }
  static const auto& dayTextField(const NightScreen& s) { return s.dayTextField; }
  static const auto& messageTextFields(const NightScreen& s) { return s.messageTextFields; }
  static const auto& budgetLineSprites(const NightScreen& s) { return s.budgetLineSprites; }
  static const auto& budgetSprite(const NightScreen& s) { return s.budgetSprite; }
  static const auto& budgetDiagramLine(const NightScreen& s) { return s.budgetDiagramLine; }
  static const auto& budgetTotalTextField(const NightScreen& s) { return s.budgetTotalTextField; }
  static const auto& scrollWindow(const NightScreen& s) { return s.scrollWindow; }
  static const auto& numVisibleBudgetLines(const NightScreen& s) { return s.numVisibleBudgetLines; }
  static const auto& endConfirm(const NightScreen& s) { return s.endConfirm; }
};

// What only the endless menu's tests read of it: its rows of buttons and
// where they go, its scores, the line joining the chosen pair, its menu and
// its boxes.
struct EndlessScreenPeer {
  static const auto& stylesY(const EndlessScreen& s) { return s.stylesY; }
  static const auto& coursesY(const EndlessScreen& s) { return s.coursesY; }
  static const auto& styleSpacingX(const EndlessScreen& s) { return s.styleSpacingX; }
  static const auto& menu(const EndlessScreen& s) { return s.menu; }
  static const auto& confirm(const EndlessScreen& s) { return s.confirm; }
  static const auto& boardConfirm(const EndlessScreen& s) { return s.boardConfirm; }
  static const auto& scoreTextFields(const EndlessScreen& s) { return s.scoreTextFields; }
  static const auto& dottedLineSprite(const EndlessScreen& s) { return s.dottedLineSprite; }
  static const auto& styleButtons(const EndlessScreen& s) { return s.styleButtons; }
  static const auto& courseButtons(const EndlessScreen& s) { return s.courseButtons; }
};

// What only the settings rows' tests read: the rows' values and tips, the
// language's question box and the measures the rows are laid out by.
struct SettingsMenuPeer {
  static const auto& fullscreenSprite(const SettingsMenu& s) { return s.fullscreenSprite; }
  static const auto& nuditySprite(const SettingsMenu& s) { return s.nuditySprite; }
  static const auto& musicSprite(const SettingsMenu& s) { return s.musicSprite; }
  static const auto& soundSprite(const SettingsMenu& s) { return s.soundSprite; }
  static const auto& easyModeSprite(const SettingsMenu& s) { return s.easyModeSprite; }
  static const auto& easyModeTipTextField(const SettingsMenu& s) { return s.easyModeTipTextField; }
  static const auto& dateFormatSprite(const SettingsMenu& s) { return s.dateFormatSprite; }
  static const auto& dateFormatTextField(const SettingsMenu& s) { return s.dateFormatTextField; }
  static const auto& confirm(const SettingsMenu& s) { return s.confirm; }
  static const auto& langSprite(const SettingsMenu& s) { return s.langSprite; }
  static const auto& langTextField(const SettingsMenu& s) { return s.langTextField; }
  static const auto& rowHeight(const SettingsMenu& s) { return s.rowHeight; }
  static const auto& columnX(const SettingsMenu& s) { return s.columnX; }
  static const auto& fontAscent(const SettingsMenu& s) { return s.fontAscent; }
  static const auto& barWidth(const SettingsMenu& s) { return s.barWidth; }
};

// What only the title page's tests read of it or set: its parts, its
// boxes, the beat it bobs to (a test gives its own: the one part a test
// sets) and the soak run's hidden switch; the pages built in the run.
struct TitleScreenPeer {
  static const auto& container(const TitleScreen& s) { return s.container; }
  static const auto& menu(const TitleScreen& s) { return s.menu; }
  static const auto& quitButton(const TitleScreen& s) { return s.quitButton; }
  static const auto& titleBitmap(const TitleScreen& s) { return s.titleBitmap; }
  static const auto& unlockConfirm(const TitleScreen& s) { return s.unlockConfirm; }
  static const auto& noticeConfirm(const TitleScreen& s) { return s.noticeConfirm; }
  static auto& beat(TitleScreen& s) { return s.beat; }
  static const auto& soakSwitch(const TitleScreen& s) { return s.soakSwitch; }
  static int32_t numInstancesCreated() { return TitleScreen::numInstancesCreated; }
};

}  // namespace screen
