#pragma once

#include <memory>

#include "kit/EventDispatcher.h"
#include "shell/screen/GameScreen.h"

namespace kit {
class Bitmap;
class MouseEvent;
}  // namespace kit

namespace screen {

class Intro;

// The opening story of a new game ("intro"): the pages of Intro.xml over
// black, then the morning newspaper of day 1 ("news"). A click away from
// the "next" button shows the page whole at once. Song "Theme" (the title's
// and the load screen's, so it plays on); Escape pauses.
class IntroScreen : public GameScreen {
 public:
  explicit IntroScreen(ScreenHost& host);
  ~IntroScreen() override;

  std::shared_ptr<kit::Bitmap> fillBitmap;
  std::shared_ptr<Intro> intro;

  void intro_onDone();
  void this_onClick(kit::MouseEvent& event);
  void listMembers(MemberDisposal& members) override;

 private:
  kit::ListenerHandle clickHandle_;
};

}  // namespace screen
