/*
 * Scrolls the credits picture inside a clipped sprite under the header, with a menu to go back or
 * open links. The constructor puts the picture on its resting line and starts the countdown. Each
 * frame then either counts down or moves the picture up, and wraps it to below the view once it
 * has left at the top. Its position is relative to the clipped sprite, not to the screen.
 */
#include "shell/screen/credits/CreditScreen.h"

#include <cmath>

#include "core/MemberDisposal.h"
#include "core/Util.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Sprite.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "shell/screen/Menu.h"
#include "shell/screen/ScreenHost.h"
#include "ui/Button.h"
#include "ui/Layout.h"

namespace screen {

CreditScreen::CreditScreen(ScreenHost& host) : GameScreen(host) {
  set_name("creditScreen");
  addBackdrop();
  songId = "Victory";
  const double w = Layout::current().pixelWidth;
  clock.maxDeltaTime = 0.1;
  clock.start();
  const double top = addHeader(Lang::text.get("menu_credits")) + 2;

  scroller = std::make_shared<kit::Sprite>();
  scroller->set_name("scroller");
  scroller->set_y(top);
  scroller->set_scrollRect(kit::Rectangle(0, 0, w, 320 - top));
  addChild(scroller);

  bitmap = std::make_shared<kit::Bitmap>(Art::getBitmapData("assets/Credits.png"));
  bitmap->set_name("credits");
  bitmap->set_x(std::floor(w / 2 - bitmap->get_width() / 2));
  bitmap->set_y(kStopY);
  scroller->addChild(bitmap);
  scrollerY = kStopY;
  stopCountdown = kStopWait;

  menu = std::make_shared<Menu>(*this, static_cast<int32_t>(Layout::current().pixelHeight * 290.0 / 320.0));
  menu->whenClick = [this](const std::string& id) { menu_onClick(id); };
  const bool landscape = Layout::current().aspect.isLandscape();
  // The label centred on its button, as on every other page.
  auto back = menu->addPushButton("back", Lang::text.get("menu_done"));
  if (landscape) {
    back->set_x(20);
    // The names pass out of sight at the wall's skirting, not over the floor.
    scroller->set_scrollRect(kit::Rectangle(0, 0, w, kBackdropFloorTop - top));
  } else {
    // Centres the clipped area between the header and the button. With top 40 and the button at
    // 500, y is 269 - 140 = 129, which leaves 91 pixels above (from 38) and 91 below (from 409).
    scroller->set_y(static_cast<int32_t>(std::floor((back->get_y() + top - 2) * 0.5 - 0.5 * (320 - top))));
  }
  addMediaButtons(*menu);
}

CreditScreen::~CreditScreen() = default;

void CreditScreen::onEnterFrame() {
  clock.update();
  const double dt = clock.get_dt();
  if (stopCountdown > 0) {
    stopCountdown -= dt;
    if (stopCountdown < 0) stopCountdown = 0;
  } else {
    // The old position tells an arrival from a departure: 80.1 to 79.9 snaps back to 80 and rests,
    // while 80 to 79.8 scrolls on.
    const double prev = scrollerY;
    scrollerY -= kSpeed * dt;
    if (scrollerY < -bitmap->get_height()) {
      scrollerY = Layout::current().pixelHeight;
    } else if (scrollerY < kStopY && prev > kStopY) {
      scrollerY = kStopY;
      stopCountdown = kStopWait;
    }
  }
  bitmap->set_y(scrollerY);
}

void CreditScreen::menu_onClick(const std::string& id) {
  if (id == "back") {
    host().fadeToScreen("title");
  } else if (id == "web") {
    openLink(Lang::fixed.url_homepage);
  } else if (id == "twitter") {
    openLink(Lang::fixed.url_twitter);
  }
}

void CreditScreen::listMembers(MemberDisposal& members) {
  GameScreen::listMembers(members);
  members.member("menu", menu);
}

}  // namespace screen
