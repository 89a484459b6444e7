/*
 * Wraps one FastBooth as a game screen: it is built from the host and day, added as a child,
 * driven every frame and listed after the base class's members.
 */
#include "devtools/FastDayScreen.h"

#include "core/MemberDisposal.h"
#include "devtools/FastBooth.h"

namespace screen {

FastDayScreen::FastDayScreen(ScreenHost& host, std::shared_ptr<Day> day) : GameScreen(host) {
  set_name("fastDayScreen");
  enablePause();
  fastBooth = std::make_shared<test::FastBooth>(host, std::move(day));
  addChild(fastBooth);
}

FastDayScreen::~FastDayScreen() = default;

void FastDayScreen::onEnterFrame() {
  if (fastBooth) fastBooth->onEnterFrame();
}

void FastDayScreen::listMembers(MemberDisposal& members) {
  GameScreen::listMembers(members);
  members.member("fastBooth", fastBooth);
}

}  // namespace screen
