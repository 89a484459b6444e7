#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

class Day;
class DevHost;
namespace kit {
struct Point;
}
namespace screen {
class GameScreen;
class ScreenHost;
}  // namespace screen

// What the shell asks of the development tools (devtools/), which stand
// above it: they drive the game and its screens. The tools install these
// before the game starts (DevTools::install; the program's entry and the
// tests call it); without them the shell starts no soak run, the title page
// has no hidden switches and there is no fast test booth.
class DevHooks {
 public:
  // Hears the title page's presses, at `local` in page pixels on a page of
  // that size; gives the soak id of the run a press completes.
  using TitleSwitch =
      std::function<std::optional<std::string>(const kit::Point& local, double width, double height)>;

  struct Set {
    // Starts a soak run of that id on the game; with quitAtEnd the program
    // ends at its ending.
    std::function<void(const std::shared_ptr<DevHost>& game, const std::string& soakId, bool quitAtEnd)>
        startSoak;
    // Whether a soak run is going.
    std::function<bool()> soaking;
    // The hidden switches of one title page (each page counts its own
    // presses); devRun: the command line's development switch ("dev").
    std::function<TitleSwitch(bool devRun)> makeTitleSwitch;
    // The fast test booth's screen for a day.
    std::function<std::shared_ptr<screen::GameScreen>(screen::ScreenHost& host, std::shared_ptr<Day> day)>
        makeFastDayScreen;
  };

  static void install(Set hooks);
  static const Set& get();
  // Whether a soak run is going; false without the tools.
  static bool soaking();
};
