#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/EventDisposer.h"
#include "core/Stater.h"
#include "night/NightReportLayout.h"
#include "shell/screen/GameScreen.h"

class Day;

namespace kit {
class DisplayObject;
class DisplayObjectContainer;
class Sprite;
}  // namespace kit
namespace night {
class BudgetLineSprite;
class Family;
}  // namespace night
namespace pxBitmapFont {
class PxTextField;
}
namespace ui {
class Button;
class DiagramLine;
class RevealTextField;
class ScrollWindow;
}  // namespace ui

namespace screen {

class Confirm;

// The night report ("night"): the evening of the day that just ended. The
// screen makes the night's model (night::Family) from the day's summary,
// which runs the whole evening, then draws the report (where everything
// goes is night::NightReportLayout): the header and the day, the
// apartment, the family's messages, the budget with a row per line, the
// members' moods, the tokens, the passports and the upgrades. Song "Theme";
// pausable.
//
// The report appears in steps ("off" for a second, the messages letter by
// letter, the budget row by row every 0.25 s, then "on" with the optional
// lines' check boxes blinking once); a resumed night shows it all at once.
// A report too long for the screen in the tightest type scrolls in a
// window of the budget column, following the lines as they appear and
// resting on the budget; the wheel and the arrows beside it scroll it.
// The player may switch optional lines on and off at any time: each toggle
// balances the budget again (optional expenses go off from the last line
// up while the total is negative) and refreshes the total and the sleep
// button's label. Sleep works once: the night is applied, then the game
// goes to the ending the night chose, or saves and goes to the next
// morning's newspaper.
class NightScreen : public GameScreen {
 public:
  static constexpr int32_t kFamilyStatusColor = 0x556855;
  static constexpr int32_t kMessageColor = 0xFFFFFF;
  static constexpr const char* kBackgroundPicture = "assets/NightReport.png";
  // Between the last message and the budget of a scrolled report.
  static constexpr double kScrolledBudgetGap = 6;

  // Builds the report for `day` (the story's day in the game). Throws "The night
  // needs a day" without one, and what the night's model, the fonts and the
  // asset pack throw.
  NightScreen(ScreenHost& host, std::shared_ptr<Day> day);
  // Builds the report of a night the caller made for `day` (the tests lay
  // out nights at their fullest): `family`, when not null, is used as it is
  // instead of one made from the day's summary.
  NightScreen(ScreenHost& host, std::shared_ptr<Day> day, std::unique_ptr<night::Family> family);
  ~NightScreen() override;

  // The night's model: the family, its messages and the budget whose
  // optional lines the player switches.
  night::Family& family() { return *family_; }
  // Whether sleep is still to be had (it works once).
  bool canSleep() const;
  void sleepButton_onClick();
  // Balances the budget, gives every row its state again, and sets the
  // total ("$" and the number, right-aligned to the budget column) and the
  // sleep button's label (the paid line's own, else "budget_sleep").
  void updateBudgetTotal();
  void onEnterFrame() override;
  bool countsPlayTime() const override { return true; }
  void disposeGameScreen() override;
  // Everything shown at once, under the resume overlay; true.
  bool restoreFromStash(const stash::StashedGame& stash) override;
  void listMembers(MemberDisposal& members) override;

 private:
  friend struct NightScreenPeer;

  // The message lines from `top`, `width` wide (the first `firstWidth`,
  // 0: `width`); returns where the budget's space begins.
  double addMessages(const std::string& fontId, double top, double width, double firstWidth = 0);
  // The budget block, centred between `messagesBottom` and the bottom of
  // the report, above the floor (in a scrolled report, under the messages).
  void addBudget(bool tall, double messagesBottom);
  // Where the messages and the budget go: the scroll window's content, or
  // the screen.
  kit::DisplayObjectContainer& reportParent();
  // Scrolls a scrolled report so that a message line or a part of the
  // budget shows.
  void revealInWindow(const kit::DisplayObject& part);
  void stepRevealText();
  void stepRevealBudget();
  void showAll();
  void goToEnd(const std::string& endId);

  std::shared_ptr<Day> day;
  std::unique_ptr<night::Family> family_;
  // Where everything goes, for the layout in use when the report was built
  // (its aspect included).
  night::NightReportLayout::Geometry geometry;
  std::shared_ptr<ui::Button> sleepButton;
  std::shared_ptr<pxBitmapFont::PxTextField> dayTextField;
  // One field per line of the family's messages, top to bottom: a message
  // wider than the report's text column is broken into several.
  std::vector<std::shared_ptr<ui::RevealTextField>> messageTextFields;
  std::vector<std::shared_ptr<night::BudgetLineSprite>> budgetLineSprites;
  std::shared_ptr<kit::Sprite> budgetSprite;
  std::shared_ptr<ui::DiagramLine> budgetDiagramLine;
  std::shared_ptr<pxBitmapFont::PxTextField> budgetTotalTextField;
  // A report too long for the screen, whatever its rows and type: its
  // messages and budget scroll in this window; none when the report fits.
  std::shared_ptr<ui::ScrollWindow> scrollWindow;
  std::unique_ptr<Stater> stater;
  int32_t numVisibleBudgetLines = 0;
  EventDisposer eventDisposer;
  Clock clock;
  // The question shown when the night ends the story in a build without
  // the ending screen.
  std::shared_ptr<Confirm> endConfirm;
};

}  // namespace screen
