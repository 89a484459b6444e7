#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shell/screen/GameScreen.h"

namespace screen {

class Confirm;
class Menu;
class SettingsMenu;

// The overlay while the game is paused: the header, the short option rows
// (full screen, nudity, music, sound) and three choices: resume, back to
// the main menu and quit, the last two asked again in a question box that
// says what leaving costs and whose red button is the action itself.
class PauseScreen : public GameScreen {
 public:
  explicit PauseScreen(ScreenHost& host);
  ~PauseScreen() override;

  std::shared_ptr<Menu> menu;
  std::shared_ptr<SettingsMenu> settingsMenu;
  // Made on first need, dropped on cancel.
  std::shared_ptr<Confirm> confirm;

  // Carries out a resume or a return to the title asked for by a click.
  void onEnterFrame() override;
  void menu_onClick(const std::string& id);
  void showConfirm(const std::string& id, const std::string& text, const std::string& question);
  void listMembers(MemberDisposal& members) override;

 private:
  std::vector<std::shared_ptr<Confirm>> cancelledConfirms_;
  std::string pendingAction_;
};

}  // namespace screen
