#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/EventDispatcher.h"
#include "shell/DevHooks.h"
#include "shell/screen/GameScreen.h"

namespace kit {
class Bitmap;
class MouseEvent;
class Sprite;
}  // namespace kit
namespace ui {
class Button;
}

namespace screen {

class Confirm;
class Menu;
class UnlockConfirm;

// The title page and main menu ("title"): the title picture over black, the
// story and endless buttons in a column, quit at the top right, settings at
// the bottom left, the makers' line at the bottom centre and the version at
// the bottom right. Song "Theme". When the title is the first page the run
// shows, its content rises from below the canvas in twenty steps timed to
// the song's beat; a press ends that at once and does nothing else (the
// buttons take no press while they rise, so the release after it, over
// the final layout, clicks nothing either); a title reached later (a
// resumed game, a test scenario) stands in place at once. Afterwards the
// picture bobs to the beat.
//
// While the game has no screen of the story's ("load") or the endless
// mode's name, its button is disabled. What the save manager mended at
// start-up (a damaged file kept aside, the list of saves made again) and a
// notice of the story (a screen of the story this build lacks) show in a
// box over the page, one after the other, each once.
class TitleScreen : public GameScreen {
 public:
  static constexpr int32_t kTitleTop = 28;

  explicit TitleScreen(ScreenHost& host);
  ~TitleScreen() override;

  void onEnterFrame() override;
  void menu_onClick(const std::string& id);
  void this_onMouseDown(kit::MouseEvent& event);
  void unlockConfirm_onDone(bool success);
  void disposeGameScreen() override;
  void listMembers(MemberDisposal& members) override;

  static void reset() { numInstancesCreated = 0; }

 private:
  friend struct TitleScreenPeer;

  // Title pages built in this run; 1 on the first.
  static int32_t numInstancesCreated;

  // Shows the next notice when there is one and no notice is open.
  void showNextNotice();

  std::shared_ptr<kit::Sprite> container;
  std::shared_ptr<Menu> menu;
  std::shared_ptr<ui::Button> quitButton;
  std::shared_ptr<kit::Bitmap> titleBitmap;
  std::shared_ptr<kit::Bitmap> fillBitmap;
  bool skipped = false;
  // Whether the content rises (the first page of the run).
  bool rises = false;
  std::shared_ptr<UnlockConfirm> unlockConfirm;
  // The box of the notices: the save manager's, then the story's.
  std::shared_ptr<Confirm> noticeConfirm;
  // The song's beat; the game's music player unless a test sets another.
  std::function<double()> beat;
  // The soak tester's hidden switches (none without the development tools).
  DevHooks::TitleSwitch soakSwitch;

  kit::ListenerHandle mouseDownHandle_;
  // The notices still to show, in order.
  std::vector<std::string> noticeTexts_;
};

}  // namespace screen
