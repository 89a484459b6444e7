#pragma once

#include <memory>
#include <string>

#include "shell/screen/GameScreen.h"

namespace kit {
class Bitmap;
}

namespace screen {

class Menu;
class SettingsMenu;

// The settings page ("settings"): the header, the option rows, "back" to
// the title, the button that opens the update page, the two link buttons of
// the top corners and, while the picture is drawn by software, a snail at
// the top right. Song "Theme". A language switch rebuilds the page.
class SettingsScreen : public GameScreen {
 public:
  explicit SettingsScreen(ScreenHost& host);
  ~SettingsScreen() override;

  std::shared_ptr<Menu> menu;
  std::shared_ptr<SettingsMenu> settingsMenu;
  std::shared_ptr<kit::Bitmap> snailBitmap;

  void menu_onClick(const std::string& id);
  void listMembers(MemberDisposal& members) override;
};

}  // namespace screen
