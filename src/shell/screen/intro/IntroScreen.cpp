#include "shell/screen/intro/IntroScreen.h"

#include "core/MemberDisposal.h"
#include "core/Util.h"
#include "data/StoryPages.h"
#include "kit/Bitmap.h"
#include "kit/DisplayObject.h"
#include "kit/MouseEvent.h"
#include "shell/screen/ScreenHost.h"
#include "shell/screen/intro/Intro.h"
#include "ui/Layout.h"

namespace screen {

IntroScreen::IntroScreen(ScreenHost& host) : GameScreen(host) {
  set_name("introScreen");
  songId = "Theme";
  enablePause();
  fillBitmap = Util::makeFillBitmap(Layout::current().pixelWidth, Layout::current().pixelHeight, 0x000000);
  fillBitmap->set_name("fill");
  addChild(fillBitmap);
  addBackdrop(1);

  intro = std::make_shared<Intro>(data::StoryPages::loadIntro());
  intro->whenDone = [this] { intro_onDone(); };
  addChild(intro);

  clickHandle_ =
      addMouseListener(kit::MouseEvent::CLICK, [this](kit::MouseEvent& event) { this_onClick(event); });
}

IntroScreen::~IntroScreen() { removeEventListener(clickHandle_); }

void IntroScreen::intro_onDone() { host().fadeToScreen("news"); }

void IntroScreen::this_onClick(kit::MouseEvent& event) {
  if (GameScreen::isOnButton(dynamic_cast<const kit::DisplayObject*>(event.get_target()))) return;
  if (intro) intro->endFlipNow();
}

void IntroScreen::listMembers(MemberDisposal& members) {
  GameScreen::listMembers(members);
  members.member("intro", intro);
  members.member("fillBitmap", fillBitmap);
}

}  // namespace screen
