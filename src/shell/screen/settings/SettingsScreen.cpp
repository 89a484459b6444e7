/*
 * Builds the settings page from top to bottom and routes its button ids. The value that addHeader
 * returns places the option rows 40 pixels below it and the snail above it, so the header has to
 * be added first. Clicks come back from the menu as id strings to menu_onClick, which fades to the
 * title or opens a link. The option rows do their own work inside settingsMenu.
 */
#include "shell/screen/settings/SettingsScreen.h"

#include <cmath>

#include "core/MemberDisposal.h"
#include "core/Util.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "shell/RendererCheck.h"
#include "shell/VersionChecker.h"
#include "shell/screen/Menu.h"
#include "shell/screen/ScreenHost.h"
#include "shell/screen/settings/SettingsMenu.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "ui/Mode.h"

namespace screen {

SettingsScreen::SettingsScreen(ScreenHost& host) : GameScreen(host) {
  set_name("settingsScreen");
  songId = "Theme";
  addBackdrop();
  const double hb = addHeader(Lang::text.get("menu_settings"));
  // The menu's height scales with the canvas: 290 of 320, so a canvas 480 high gives 435.
  menu = std::make_shared<Menu>(*this, std::trunc(Layout::current().pixelHeight * 290.0 / 320.0));
  menu->whenClick = [this](const std::string& id) { menu_onClick(id); };

  settingsMenu = std::make_shared<SettingsMenu>(host, false);
  // Centring reads the width, so the rows must be built by now. The floor keeps x on a whole pixel
  // when the difference of the widths is odd.
  settingsMenu->set_x(std::floor(Layout::current().pixelWidth * 0.5 - settingsMenu->get_width() * 0.5));
  settingsMenu->set_y(hb + 40);
  addChild(settingsMenu);

  if (RendererCheck::softwareActive()) {
    snailBitmap = std::make_shared<kit::Bitmap>(Art::getBitmapData("assets/Snail.png"));
    snailBitmap->set_name("snail");
    snailBitmap->set_x(Layout::current().pixelWidth - snailBitmap->get_width() - 5);
    snailBitmap->set_y(hb - snailBitmap->get_height() - 14);
    addChild(snailBitmap);
  }

  menu->addPushButton("back", Lang::text.get("menu_done"));
  if (!VersionChecker::steamActive()) {
    auto b = menu->addImageButton("checkupdates", Art::getBitmapData("assets/CheckUpdatesButton.png"), 17,
                                  std::string("small_tight"));
    b->findMode("normal")
        ->setTextPressedColor(0x000000)
        .setTextNormalColor(0x546754)
        .setText(Lang::text.get("menu_checkforupdates"))
        .apply();
    b->set_x(Layout::current().pixelWidth - b->get_width() - 20);
    b->set_y(Layout::current().pixelHeight - b->get_height() - 20);
  }
  addMediaButtons(*menu);
}

SettingsScreen::~SettingsScreen() = default;

void SettingsScreen::menu_onClick(const std::string& id) {
  if (id == "back") {
    host().fadeToScreen("title");
  } else if (id == "web") {
    openLink(Lang::fixed.url_homepage);
  } else if (id == "twitter") {
    openLink(Lang::fixed.url_twitter);
  } else if (id == "checkupdates") {
    openLink(VersionChecker::downloadLink());
  }
}

// Adds to what the base class lists, so the base call must stay.
void SettingsScreen::listMembers(MemberDisposal& members) {
  GameScreen::listMembers(members);
  members.member("menu", menu);
  members.member("settingsMenu", settingsMenu);
}

}  // namespace screen
