#pragma once

#include <memory>
#include <string>

#include "core/Stater.h"
#include "shell/screen/GameScreen.h"

namespace kit {
class Bitmap;
}
namespace pxBitmapFont {
class PxTextField;
}
namespace ui {
class Button;
}

namespace screen {

class Intro;
class Menu;

// The end of a game ("end"): the picture story of one ending, then, after
// a fade through black, the statistics of the game with one button that
// leads to the title or, for an ending that says so, to the credits.
// Building the screen records the ending in the all-time statistic
// "EndBits" and awards the ending's achievement (again, when a stored game
// resumes here, without further effect). Song: the ending's. Not pausable;
// the pictures advance only by the story's "next" button.
//
// States of `stater`: "intro" (the story), "transition" (2 s to black, 2 s
// of black; on leaving, the story gives way to the statistics page) and
// "stats" (2 s back from black).
class EndScreen : public GameScreen {
 public:
  // Throws "End not found: " + id for an ending the endings file lacks.
  EndScreen(ScreenHost& host, const std::string& endId);
  ~EndScreen() override;

  std::shared_ptr<Menu> menu;
  std::shared_ptr<Intro> intro;
  std::shared_ptr<ui::Button> mainMenuButton;
  std::shared_ptr<pxBitmapFont::PxTextField> statsTextField;
  Stater stater;
  std::shared_ptr<kit::Bitmap> fadeBitmap;
  std::string endId;

  // The game fact that holds, once the screen is built, the sentence that
  // tells the endless mode's code ("end_endless_code" with the code); an
  // ending's page shows it with the text "$End/EndlessCode".
  static constexpr const char* kEndlessCodeFact = "End/EndlessCode";

  // The statistics page's text for the game's facts ("stats_text" filled
  // with the play time, the counters, the ending's number and the count
  // of endings). The entrants processed are the approved, the denied and
  // the detained, the row the text splits them into.
  static std::string statsText(const std::string& endNum);

  void intro_onDone();
  void menu_onClick(const std::string& id);
  // A stored game resumed on its ending: the first page whole at once,
  // under the resume overlay.
  bool restoreFromStash(const stash::StashedGame& stash) override;
  void disposeGameScreen() override;
  void listMembers(MemberDisposal& members) override;

 private:
  void transitionExit();
};

}  // namespace screen
