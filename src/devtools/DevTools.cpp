/*
 * Fills a set of callbacks and hands it to DevHooks, through which the shell can start a soak run,
 * ask whether one is active, read presses on the title page and build the fast day screen.
 */
#include "devtools/DevTools.h"

#include <memory>
#include <utility>
#include <vector>

#include "devtools/FastDayScreen.h"
#include "devtools/SoakTapper.h"
#include "devtools/Soaker.h"
#include "kit/Point.h"
#include "kit/System.h"
#include "shell/DevHooks.h"

void DevTools::install() {
  DevHooks::Set hooks;
  hooks.startSoak = [](const std::shared_ptr<DevHost>& game, const std::string& soakId, bool quitAtEnd) {
    Soaker::start(game, soakId)->quitAtEnd = quitAtEnd;
  };
  hooks.soaking = [] { return Soaker::active; };
  hooks.makeTitleSwitch = [](bool devRun) {
    // The shared pointer keeps one set of tappers alive between presses, and copies of the
    // returned function use that same set; each call of the hook makes a fresh one.
    auto tappers = std::make_shared<std::vector<SoakTapper>>(SoakTapper::makeTitleTappers());
    return [tappers, devRun](const kit::Point& local, double width,
                             double height) -> std::optional<std::string> {
      // Only in development runs.
      if (!SoakTapper::listening(devRun)) return std::nullopt;
      return SoakTapper::onTitlePress(*tappers, local, width, height, kit::System::getTimer() / 1000.0);
    };
  };
  hooks.makeFastDayScreen = [](screen::ScreenHost& host, std::shared_ptr<Day> day) {
    return std::static_pointer_cast<screen::GameScreen>(
        std::make_shared<screen::FastDayScreen>(host, std::move(day)));
  };
  DevHooks::install(std::move(hooks));
}
