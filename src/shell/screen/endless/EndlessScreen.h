#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/EndlessId.h"
#include "shell/screen/GameScreen.h"
#include "ui/DiagramLine.h"

class RankedScoreEntry;

namespace endless {
class Style;
}
namespace kit {
class BitmapData;
class Sprite;
}  // namespace kit
namespace pxBitmapFont {
class PxTextField;
}
namespace ui {
class Button;
}

namespace screen {

class Confirm;
class Menu;

// The endless-mode menu ("endless"): the scoring styles in the upper row,
// the courses in the lower, a dotted line joining the chosen pair, and
// under each course the best score of the chosen style there (with the
// player's place when the leaderboards know it). Play starts a run of the
// pair, Back goes to the title, Leaderboards (while the leaderboards layer
// runs) opens their page. A run that has just ended comes back here and is
// shown once, printed on a chit. The chosen pair is kept in the settings.
// Behind it all, the queue at night; the title on its plate.
class EndlessScreen : public GameScreen {
 public:
  static constexpr double kTitleY = 15.0;
  static constexpr double kScoreSpacingY = 2.0;
  static constexpr uint32_t kLineColor = 0xFFFFFFFF;
  static constexpr const char* kBackgroundPicture = "assets/EndlessBack.png";
  // The result's chit (the question box's size) and its print.
  static constexpr const char* kResultChitPicture = "assets/EndlessResultChit.png";
  static constexpr int32_t kResultInkColor = 0x2A2C35;
  explicit EndlessScreen(ScreenHost& host);
  ~EndlessScreen() override;

  // The settings' pair (the default style and course when none is kept).
  endless::Id get_endlessId() const;
  void set_endlessId(const endless::Id& id);

  void menu_onClick(const std::string& id);
  void styleButton_onClick(ui::Button& button);
  void courseButton_onClick(ui::Button& button);
  // Keeps the pair, shows its style's scores and draws the line.
  void select(const endless::Id& id);
  void allTimeStats_onGotRankedScore(const RankedScoreEntry& entry);
  // With no leaderboards service, the leaderboards button shows this
  // machine's board of the chosen style: its best run on every course.
  void showLocalBoard();

  void disposeGameScreen() override;
  void listMembers(MemberDisposal& members) override;

 private:
  friend struct EndlessScreenPeer;

  // One score field under a course button, for one style.
  struct ScoreTextField {
    std::shared_ptr<pxBitmapFont::PxTextField> textField;
    endless::Id endlessId;
    double centerX = 0;
  };

  // A style's button: its card on the two looks, the description in
  // `descriptionFont`.
  std::shared_ptr<ui::Button> makeStyleButton(const endless::Style& style,
                                              const std::shared_ptr<kit::BitmapData>& normal,
                                              const std::shared_ptr<kit::BitmapData>& pressed,
                                              const std::string& descriptionFont);

  // The rows of style and course buttons: their tops and the gaps between
  // their buttons, set by the constructor for the layout in use.
  double stylesY = 60;
  double coursesY = 170;
  double styleSpacingX = 20;
  double courseSpacingX = 20;
  std::shared_ptr<Menu> menu;
  std::shared_ptr<Confirm> confirm;
  // This machine's board (showLocalBoard), made on first need.
  std::shared_ptr<Confirm> boardConfirm;
  // Course by course, and within a course style by style, in file order.
  std::vector<ScoreTextField> scoreTextFields;
  ui::DottedLineDrawer dottedLineDrawer;
  std::shared_ptr<kit::Sprite> dottedLineSprite;
  std::map<std::string, std::shared_ptr<ui::Button>> styleButtons;
  std::map<std::string, std::shared_ptr<ui::Button>> courseButtons;
};

}  // namespace screen
