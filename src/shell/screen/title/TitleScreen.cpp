/*
 * Builds the title page and animates it to the beat of the music. The picture and the menu sit in
 * one container, which may climb into view from below once per run; afterwards the picture alone
 * bobs. The frame handler works out positions from the current beat and keeps no clock of its own.
 * Notices wait in a queue and appear one box at a time. Menu ids lead to other screens, to
 * quitting or to a link, and the endless mode passes through an unlock box until it is unlocked.
 */
#include "shell/screen/title/TitleScreen.h"

#include <cmath>

#include "core/MemberDisposal.h"
#include "core/Util.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/MouseEvent.h"
#include "kit/Sprite.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "media/Music.h"
#include "persistence/SaveManager.h"
#include "shell/Settings.h"
#include "shell/VersionChecker.h"
#include "shell/screen/Confirm.h"
#include "shell/screen/Menu.h"
#include "shell/screen/ScreenHost.h"
#include "shell/screen/title/SaveNoticeText.h"
#include "shell/screen/title/UnlockConfirm.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "ui/Mode.h"
#include "ui/PushButton.h"

namespace screen {

int32_t TitleScreen::numInstancesCreated = 0;

namespace {

// Halves go up for negative numbers too: -2.5 gives -2, where std::round would give -3.
double roundHalfUp(double x) { return std::floor(x + 0.5); }

std::shared_ptr<kit::BitmapData> solid(int32_t w, int32_t h, uint32_t rgb) {
  // The colour comes without alpha, so full opacity is put in here.
  return kit::BitmapData::create(w, h, false, 0xFF000000u | rgb);
}

}  // namespace

TitleScreen::TitleScreen(ScreenHost& host) : GameScreen(host) {
  set_name("titleScreen");
  songId = "Theme";
  ++numInstancesCreated;
  // The rise belongs to the very start: it is left out if this page was built before or if the
  // host has already built another screen.
  rises = numInstancesCreated == 1 && host.screensBuilt() == 0;
  const int32_t w = Layout::current().pixelWidth;
  const int32_t h = Layout::current().pixelHeight;
  // Holds the host by reference, so the host must outlive this page.
  beat = [&host] { return host.musicBeat(); };

  fillBitmap = Util::makeFillBitmap(w, h, 0x000000);
  fillBitmap->set_name("fill");
  addChild(fillBitmap);

  container = std::make_shared<kit::Sprite>();
  container->set_name("container");
  // Starts just below the canvas. Without a rise, the first onEnterFrame moves it to 0.
  container->set_y(h);
  // While the content rises its buttons take no press: the press that ends
  // the rise lands on the page, and the release that follows, over
  // whatever button the final layout has put under the pointer, completes
  // no click (a click is a press and a release on the same object).
  container->set_mouseChildren(!rises);
  addChild(container);

  titleBitmap = std::make_shared<kit::Bitmap>(Art::getBitmapData("assets/Title.png"));
  titleBitmap->set_name("titlePicture");
  titleBitmap->set_x(std::floor(w / 2.0 - titleBitmap->get_width() / 2.0));
  titleBitmap->set_y(kTitleTop);
  container->addChild(titleBitmap);

  menu =
      std::make_shared<Menu>(*container, static_cast<int32_t>(Layout::current().pixelHeight * 260.0 / 320.0));
  auto story = menu->addPushButton("story", Lang::text.get("menu_story"));
  auto endless = menu->addPushButton("endless", Lang::text.get("menu_endless"));
  // Disabled, not broken, until the game has the screens they lead to.
  Util::setPushButtonEnabled(*story, host.hasScreen("load"));
  Util::setPushButtonEnabled(*endless, host.hasScreen("endless"));

  quitButton = menu->addImageButton("quit", Art::getBitmapData("assets/QuitButton.png"), 17);
  quitButton->set_x(w - quitButton->get_width() - 10);
  quitButton->set_y(10);
  // Hidden until the final layout is reached; onEnterFrame shows it.
  quitButton->set_visible(false);

  auto settings = menu->addImageButton("settings", Art::getBitmapData("assets/SettingsButton.png"), 29);
  settings->set_x(10);
  settings->set_y(h - 10 - settings->get_height());

  auto credit = ui::Button::create("regular");
  credit->id = "credit";
  credit->addMode("normal", solid(140, 12, 0x000000), solid(140, 12, 0x556855))
      .setText(Lang::text.get("created_by"))
      .setTextNormalColor(0x556855)
      .setTextPressedColor(0x000000)
      .apply();
  credit->set_x(std::floor(w / 2.0 - credit->get_width() / 2.0));
  credit->set_y(h - credit->get_height() - 10);
  // This button is made by hand, so it needs its id set and has to be handed to the menu to be
  // handled like the others.
  menu->addButton(credit);

  auto version = menu->addImageButton("version", Art::getBitmapData("assets/VersionButton.png"), 12,
                                      std::string("regular"));
  version->findMode("normal")
      ->setText(VersionChecker::decoratedVersion())
      .setTextNormalColor(0x3B483B)
      .setTextPressedColor(0x000000)
      .apply();
  version->set_x(w - version->get_width() - 10);
  version->set_y(h - version->get_height() - 10);

  menu->whenClick = [this](const std::string& id) { menu_onClick(id); };
  // What start-up mended in the save folder, then what the story could not
  // show: each told once, in a box of its own.
  for (const save::SaveManager::Notice& told : save::SaveManager::takePlayerNotices()) {
    noticeTexts_.push_back(saveNoticeText(told));
  }
  if (auto notice = host.takeNotice()) noticeTexts_.push_back(std::move(*notice));
  showNextNotice();
  mouseDownHandle_ =
      addMouseListener(kit::MouseEvent::MOUSE_DOWN, [this](kit::MouseEvent& e) { this_onMouseDown(e); });
  // The hook may be empty; soakSwitch then stays empty too and presses do no more than end the
  // rise.
  if (const auto& makeSwitch = DevHooks::get().makeTitleSwitch) soakSwitch = makeSwitch(host.options().dev);
}

TitleScreen::~TitleScreen() = default;

// Shows the oldest waiting text unless a box is still open. An open box is known by its parent, so
// the same Confirm can be used again once it has left the page.
void TitleScreen::showNextNotice() {
  if (noticeTexts_.empty() || (noticeConfirm && noticeConfirm->get_parent() != nullptr)) return;
  if (!noticeConfirm) {
    noticeConfirm = Confirm::create();
    noticeConfirm->set_name("notice");
  }
  // Taken out of the queue before the box opens, so that no text is shown twice.
  const std::string text = std::move(noticeTexts_.front());
  noticeTexts_.erase(noticeTexts_.begin());
  // Shown on the page and not in the container, whose children take no mouse input during the
  // rise.
  noticeConfirm->show(*this, nullptr, text, {Confirm::ButtonRecord("ok", Lang::text.get("confirm_ok"))});
}

void TitleScreen::onEnterFrame() {
  // The next notice once the one before is closed.
  showNextNotice();
  const double h = Layout::current().pixelHeight;
  // One unit of b is two beats, and the small offset lets each movement start slightly ahead of
  // the beat.
  const double b = (beat ? beat() : 0.0) * 0.5 + 0.035;
  // The rise lasts while b is below 20, close to 40 beats, unless a press has set skipped.
  if (!skipped && rises && b < 20) {
    const double n = std::floor(b);
    const double f = b - n;
    // Twenty steps, each moving during its first fifth and then resting. At beat 11, b is 5.535,
    // so the step is complete and p = 6 / 20 = 0.3; on a canvas 320 high that puts y at 330 * 0.7
    // = 231.
    double p = (n + Util::smoothstep(0, 0.2, f)) / 20;
    if (p > 1) p = 1;
    container->set_y(roundHalfUp(Util::lerp(h + 10, 0, p)));
    return;
  }
  const double half = b * 0.5;
  const double f = half - std::floor(half);
  // One cycle takes four beats: the picture sinks by 5 pixels in the first tenth, stays there, and
  // comes back between 0.5 and 0.6. At beat 1, f is 0.2675 and e is 5; at beat 3, f is 0.7675 and
  // e is 0.
  const double d = Util::smoothstep(0, 0.1, f) - Util::smoothstep(0.5, 0.6, f);
  const double e = roundHalfUp(Util::lerp(0, 5, d));
  container->set_y(0);
  // Set on every frame from here on, which is harmless to repeat and needs no separate step for
  // the end of the rise.
  container->set_mouseChildren(true);
  titleBitmap->set_y(kTitleTop + e);
  if (quitButton) quitButton->set_visible(true);
}

void TitleScreen::this_onMouseDown(kit::MouseEvent& event) {
  // Set before the check below, so that a press ends the rise in ordinary runs as well.
  skipped = true;
  // The soak tester's hidden switches, in development runs.
  if (!soakSwitch) return;
  // Stage coordinates are turned into the page's own, to match the layout size passed with them.
  const std::optional<std::string> soakId =
      soakSwitch(globalToLocal(kit::Point(event.stageX, event.stageY)), Layout::current().pixelWidth,
                 Layout::current().pixelHeight);
  if (soakId) host().startSoak(*soakId);
}

void TitleScreen::menu_onClick(const std::string& id) {
  if (id == "story") {
    // The screen is asked for again here, so the id is harmless even if it arrives while its
    // button is disabled.
    if (host().hasScreen("load")) host().fadeToScreen("load");
  } else if (id == "endless") {
    if (!host().hasScreen("endless")) return;
    if (Settings::instance().get_endlessUnlocked()) {
      host().fadeToScreen("endless");
      return;
    }
    // Built at the first need and kept, so later clicks show the same box again.
    if (!unlockConfirm) {
      unlockConfirm =
          std::make_shared<UnlockConfirm>(Lang::text.get("endless_unlock"), Lang::fixed.endless_code,
                                          [this](bool success) { unlockConfirm_onDone(success); });
    }
    unlockConfirm->show(*this);
  } else if (id == "quit") {
    host().quit();
  } else if (id == "credit") {
    host().fadeToScreen("credit");
  } else if (id == "version") {
    openLink(VersionChecker::downloadLink());
  } else if (id == "settings") {
    host().fadeToScreen("settings");
  }
}

// The unlocking is stored before the fade, so the next click on "endless" goes straight there. A
// box closed without success changes nothing.
void TitleScreen::unlockConfirm_onDone(bool success) {
  if (!success) return;
  Settings::instance().set_endlessUnlocked(true);
  host().fadeToScreen("endless");
}

void TitleScreen::disposeGameScreen() {
  // The quit button goes with the menu, once.
  quitButton.reset();
  // The listener captures this, so it is removed before the base class takes the page apart.
  mouseDownHandle_.remove();
  GameScreen::disposeGameScreen();
}

// The two boxes are built on demand, so either may still be null when it is listed.
void TitleScreen::listMembers(MemberDisposal& members) {
  GameScreen::listMembers(members);
  members.member("menu", menu);
  members.member("unlockConfirm", unlockConfirm);
  members.member("noticeConfirm", noticeConfirm);
}

}  // namespace screen
