#pragma once

#include "shell/screen/endless/EndlessScreen.h"
#include "shell/screen/load/LoadScreen.h"
#include "shell/screen/night/NightScreen.h"
#include "shell/screen/settings/SettingsMenu.h"
#include "shell/screen/title/TitleScreen.h"

namespace screen {

// What only the save page's tests read of it: the grid and the buttons of
// the saves, the view's scroll, the mode and the boxes.
struct LoadScreenPeer {
  static auto& grid(LoadScreen& s) { return s.grid; }
  static auto& menu(LoadScreen& s) { return s.menu; }
  static auto& title(LoadScreen& s) { return s.title; }
  static auto& bands(LoadScreen& s) { return s.bands; }
  static auto& highestDay(LoadScreen& s) { return s.highestDay; }
  static auto& scroller(LoadScreen& s) { return s.scroller; }
  static auto& loadButtonsHolder(LoadScreen& s) { return s.loadButtonsHolder; }
  static auto& loadButtons(LoadScreen& s) { return s.loadButtons; }
  static auto& deleteButton(LoadScreen& s) { return s.deleteButton; }
  static auto& mode(LoadScreen& s) { return s.mode; }
  static auto& mouseCapture(LoadScreen& s) { return s.mouseCapture; }
  static auto& confirm(LoadScreen& s) { return s.confirm; }
  static auto& messageBox(LoadScreen& s) { return s.messageBox; }
  static auto& confirmingSaveNode(LoadScreen& s) { return s.confirmingSaveNode; }
  static auto& numTracks(LoadScreen& s) { return s.numTracks; }
  static auto& dragScrollBitmaps(LoadScreen& s) { return s.dragScrollBitmaps; }
  static auto& dayHeaders(LoadScreen& s) { return s.dayHeaders; }
  static auto& touchScroll(LoadScreen& s) { return s.touchScroll; }
  static auto& scroll(LoadScreen& s) { return s.scroll; }
  static auto& damagedIds(LoadScreen& s) { return s.damagedIds; }
  static auto& outsideStoryDays(LoadScreen& s) { return s.outsideStoryDays; }
};

// What only the night report's tests read of it: its parts (the fields,
// the budget's rows, the sleep button), its state machine, its day and
// where its layout put everything.
struct NightScreenPeer {
  static auto& day(NightScreen& s) { return s.day; }
  static auto& geometry(NightScreen& s) { return s.geometry; }
  static auto& stater(NightScreen& s) { return s.stater; }
  static auto& sleepButton(NightScreen& s) { return s.sleepButton; }
  static auto& dayTextField(NightScreen& s) { return s.dayTextField; }
  static auto& messageTextFields(NightScreen& s) { return s.messageTextFields; }
  static auto& budgetLineSprites(NightScreen& s) { return s.budgetLineSprites; }
  static auto& budgetSprite(NightScreen& s) { return s.budgetSprite; }
  static auto& budgetDiagramLine(NightScreen& s) { return s.budgetDiagramLine; }
  static auto& budgetTotalTextField(NightScreen& s) { return s.budgetTotalTextField; }
  static auto& scrollWindow(NightScreen& s) { return s.scrollWindow; }
  static auto& numVisibleBudgetLines(NightScreen& s) { return s.numVisibleBudgetLines; }
  static auto& endConfirm(NightScreen& s) { return s.endConfirm; }
};

// What only the endless menu's tests read of it: its rows of buttons and
// where they go, its scores, the line joining the chosen pair, its menu and
// its boxes.
struct EndlessScreenPeer {
  static auto& stylesY(EndlessScreen& s) { return s.stylesY; }
  static auto& coursesY(EndlessScreen& s) { return s.coursesY; }
  static auto& styleSpacingX(EndlessScreen& s) { return s.styleSpacingX; }
  static auto& courseSpacingX(EndlessScreen& s) { return s.courseSpacingX; }
  static auto& menu(EndlessScreen& s) { return s.menu; }
  static auto& confirm(EndlessScreen& s) { return s.confirm; }
  static auto& boardConfirm(EndlessScreen& s) { return s.boardConfirm; }
  static auto& scoreTextFields(EndlessScreen& s) { return s.scoreTextFields; }
  static auto& dottedLineSprite(EndlessScreen& s) { return s.dottedLineSprite; }
  static auto& styleButtons(EndlessScreen& s) { return s.styleButtons; }
  static auto& courseButtons(EndlessScreen& s) { return s.courseButtons; }
};

// What only the settings rows' tests read: the rows, their values and
// tips, the language's question box and the measures the rows are laid
// out by.
struct SettingsMenuPeer {
  static auto& rows(SettingsMenu& s) { return s.rows; }
  static auto& fullscreenSprite(SettingsMenu& s) { return s.fullscreenSprite; }
  static auto& nuditySprite(SettingsMenu& s) { return s.nuditySprite; }
  static auto& musicSprite(SettingsMenu& s) { return s.musicSprite; }
  static auto& soundSprite(SettingsMenu& s) { return s.soundSprite; }
  static auto& easyModeSprite(SettingsMenu& s) { return s.easyModeSprite; }
  static auto& easyModeTipTextField(SettingsMenu& s) { return s.easyModeTipTextField; }
  static auto& dateFormatSprite(SettingsMenu& s) { return s.dateFormatSprite; }
  static auto& dateFormatTextField(SettingsMenu& s) { return s.dateFormatTextField; }
  static auto& confirm(SettingsMenu& s) { return s.confirm; }
  static auto& langSprite(SettingsMenu& s) { return s.langSprite; }
  static auto& langTextField(SettingsMenu& s) { return s.langTextField; }
  static auto& totalWidth(SettingsMenu& s) { return s.totalWidth; }
  static auto& buttonW(SettingsMenu& s) { return s.buttonW; }
  static auto& buttonH(SettingsMenu& s) { return s.buttonH; }
  static auto& rowHeight(SettingsMenu& s) { return s.rowHeight; }
  static auto& columnX(SettingsMenu& s) { return s.columnX; }
  static auto& padding(SettingsMenu& s) { return s.padding; }
  static auto& fontAscent(SettingsMenu& s) { return s.fontAscent; }
  static auto& barWidth(SettingsMenu& s) { return s.barWidth; }
};

// What only the title page's tests read of it or set: its parts, whether
// it rises, its boxes, the beat it bobs to (a test gives its own) and the
// soak run's hidden switches; the pages built in the run.
struct TitleScreenPeer {
  static auto& container(TitleScreen& s) { return s.container; }
  static auto& menu(TitleScreen& s) { return s.menu; }
  static auto& quitButton(TitleScreen& s) { return s.quitButton; }
  static auto& titleBitmap(TitleScreen& s) { return s.titleBitmap; }
  static auto& fillBitmap(TitleScreen& s) { return s.fillBitmap; }
  static auto& skipped(TitleScreen& s) { return s.skipped; }
  static auto& rises(TitleScreen& s) { return s.rises; }
  static auto& unlockConfirm(TitleScreen& s) { return s.unlockConfirm; }
  static auto& noticeConfirm(TitleScreen& s) { return s.noticeConfirm; }
  static auto& beat(TitleScreen& s) { return s.beat; }
  static auto& soakSwitch(TitleScreen& s) { return s.soakSwitch; }
  static int32_t numInstancesCreated() { return TitleScreen::numInstancesCreated; }
};

}  // namespace screen
