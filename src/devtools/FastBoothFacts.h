#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/IDisposable.h"
#include "kit/Sprite.h"

namespace booth {
class Fact;
}
namespace screen {
class ScreenHost;
}
namespace pxBitmapFont {
class PxTextField;
}

namespace test {

class FastBoothMenu;

// One line of the facts panel: "<path> = <value>" of one fact of the
// game's fact store. Blue for 2 s after it is made, orange for 2 s after
// each change of the value, white otherwise (game-clock time).
class FastBoothFactLine {
 public:
  static constexpr uint32_t kNewColor = 0x8080FF;
  static constexpr uint32_t kChangedColor = 0xFF8000;
  static constexpr uint32_t kNormalColor = 0xFFFFFF;
  static constexpr double kHighlightSeconds = 2;

  FastBoothFactLine(const booth::Fact& fact, int32_t width);
  ~FastBoothFactLine();
  FastBoothFactLine(const FastBoothFactLine&) = delete;
  FastBoothFactLine& operator=(const FastBoothFactLine&) = delete;

  const std::string factPath;
  std::string factValueText;
  std::shared_ptr<pxBitmapFont::PxTextField> textField;

  // From the game's fact store: false when the fact is gone; a changed
  // value is shown in orange.
  bool update();
  void resetColor();

 private:
  void armTimer();
};

// The game's facts (GameState::instance->facts, in path order), one line
// each, refreshed every frame, under a menu bar: LOAD, SAVE and CLEAR, and
// in the overlay form also SCEN (a test scenario) and TRAV (one entrant).
// LOAD and SAVE work on the development tools' save folder (DevSaves),
// never on the player's saves; CLEAR empties the game state in memory.
//
// With a height the lines are clipped to it below the bar and scroll with
// the wheel; without (0) they run on downwards.
class FastBoothFacts : public kit::Sprite, public IDisposable {
 public:
  FastBoothFacts(int32_t targetWidth, bool overlay = false, int32_t height = 0);
  ~FastBoothFacts() override;

  std::shared_ptr<FastBoothMenu> menu;
  std::shared_ptr<kit::Sprite> linesParent;
  std::vector<std::unique_ptr<FastBoothFactLine>> lines;
  int32_t targetWidth = 0;
  // Told what went wrong in a menu action (a save that does not load, a
  // SET without a value); the fast booth writes it in its day log.
  std::function<void(const std::string& problem)> whenProblem;
  // The game the panel stands in (its owner sets it): TRAV asks it for the
  // entrant, and disposal takes the overlay form off its root. None: TRAV
  // does nothing.
  screen::ScreenHost* host = nullptr;

  // Refreshes every line, drops those of vanished facts, adds lines for new
  // facts and stacks them from y 11 down.
  void update();
  bool hasLine(const booth::Fact& fact) const;
  // LOAD, SAVE, CLEAR, TRAV, SCEN, and "SET" with "<path> = <value>" (a
  // value in double quotes may hold blanks); then update. A SET with fewer
  // than three words stores nothing and says so in the log.
  void menu_onClickItem(const std::string& name, const std::string& item);
  void dispose() override;

  // The wheel over the lines: kit::MouseEvent's delta, positive away from
  // the user, scrolls back up.
  void lines_onMouseWheel(int32_t delta);

 private:
  int32_t height_ = 0;
  double scrollY_ = 0;
  std::set<std::string> paths_;
  void applyScroll();
};

}  // namespace test
