#pragma once

#include <memory>

#include "shell/screen/GameScreen.h"
#include "shell/screen/Screens.h"

class Day;

namespace test {
class FastBooth;
}

namespace screen {

// The development stand-in for the day screen (built through the shell's
// DevHooks, as the shell stands below the tools): while the fast booth is on
// (ScreenSet::usesFastBooth; the command line's "fastbooth"), "day" builds this
// screen, which holds the fast test booth for the game's day in place of
// the booth and border scenes. Escape pauses it; it has no keys and no
// song of its own.
class FastDayScreen : public GameScreen {
 public:
  // The name in the screen table; the game asks for "day".
  static constexpr const char* kName = Screens::kFastDay;

  // Throws "The fast booth needs a day" for a null day.
  FastDayScreen(ScreenHost& host, std::shared_ptr<Day> day);
  ~FastDayScreen() override;

  std::shared_ptr<test::FastBooth> fastBooth;

  void onEnterFrame() override;
  void listMembers(MemberDisposal& members) override;
};

}  // namespace screen
