#include "shell/screen/pause/PauseScreen.h"

#include <cmath>

#include "core/MemberDisposal.h"
#include "media/Lang.h"
#include "shell/screen/Confirm.h"
#include "shell/screen/Menu.h"
#include "shell/screen/ScreenHost.h"
#include "shell/screen/settings/SettingsMenu.h"
#include "ui/Layout.h"

namespace screen {

PauseScreen::PauseScreen(ScreenHost& host) : GameScreen(host) {
  set_name("pauseScreen");
  addBackdrop();
  const double hb = addHeader(Lang::text.get("menu_paused"));
  menu = std::make_shared<Menu>(*this, std::trunc(Layout::current().pixelHeight * 270.0 / 320.0));
  menu->addPushButton("resume", Lang::text.get("menu_resume"));
  menu->addPushButton("mainmenu", Lang::text.get("menu_mainmenu"));
  menu->addPushButton("quit", Lang::text.get("menu_quit"));
  menu->whenClick = [this](const std::string& id) { menu_onClick(id); };

  settingsMenu = std::make_shared<SettingsMenu>(host, true);
  settingsMenu->set_x(std::floor(Layout::current().pixelWidth * 0.5 - settingsMenu->get_width() * 0.5));
  settingsMenu->set_y(hb + std::trunc(Layout::current().pixelHeight * 40.0 / 320.0));
  addChild(settingsMenu);

  // The three buttons stand on the wall, between the option rows and the
  // skirting board: centred at 270 of 320 the last one hung over the floor.
  const double rowsBottom = settingsMenu->getBounds(this).bottom();
  const double floorTop = getChildByName("backdrop")->get_y() + kBackdropFloorTop;
  menu->centerY = std::trunc((rowsBottom + floorTop) * 0.5);
  menu->applyCenterY();
}

PauseScreen::~PauseScreen() = default;

void PauseScreen::onEnterFrame() {
  // Resuming and leaving dispose this screen, its menu and its box, so they
  // wait for the frame after the click instead of running inside it.
  const std::string action = std::move(pendingAction_);
  pendingAction_.clear();
  if (action.empty()) return;
  if (action == "resume") host().togglePause();
  if (action == "mainmenu") host().fadeToMainMenu();
}

void PauseScreen::menu_onClick(const std::string& id) {
  if (id == "resume") {
    pendingAction_ = "resume";
  } else if (id == "mainmenu") {
    // Text ids: pause_ask_mainmenu pause_ask_mainmenu_endless
    const bool endless = host().inEndlessRun();
    showConfirm("confirm-mainmenu", Lang::text.get("menu_mainmenu"),
                Lang::text.get(endless ? "pause_ask_mainmenu_endless" : "pause_ask_mainmenu"));
  } else if (id == "confirm-mainmenu") {
    pendingAction_ = "mainmenu";
  } else if (id == "quit") {
    showConfirm("confirm-quit", Lang::text.get("menu_quit"), Lang::text.get("pause_ask_quit"));
  } else if (id == "confirm-quit") {
    host().quit();
  } else if (id == "confirm-cancel") {
    // The box takes itself off; the next question gets a fresh one. The
    // old box is still answering this click, so it is released with the
    // screen rather than now.
    if (confirm) cancelledConfirms_.push_back(confirm);
    confirm.reset();
  }
}

void PauseScreen::showConfirm(const std::string& id, const std::string& text, const std::string& question) {
  if (!confirm) confirm = Confirm::create();
  confirm->show(*this, [this](const std::string& answer) { menu_onClick(answer); }, question,
                {{id, text, true}, {"confirm-cancel", Lang::text.get("confirm_cancel")}});
}

void PauseScreen::listMembers(MemberDisposal& members) {
  GameScreen::listMembers(members);
  members.member("menu", menu);
  members.member("settingsMenu", settingsMenu);
  members.member("confirm", confirm);
  for (auto& old : cancelledConfirms_) members.member("cancelledConfirm", old);
}

}  // namespace screen
