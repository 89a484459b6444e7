#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "shell/screen/Confirm.h"
#include "shell/screen/GameScreen.h"
#include "shell/screen/load/LoadGrid.h"

class MouseCapture;

namespace booth {
class FactSet;
}
namespace kit {
class Bitmap;
class MouseEvent;
class Shape;
class Sprite;
}  // namespace kit
namespace pxBitmapFont {
class PxTextField;
}
namespace save {
class DamagedSave;
class SaveNode;
}  // namespace save
namespace ui {
class Button;
class TouchScroll;
}  // namespace ui

namespace screen {

class LoadButton;
struct LoadTabTemplate;
class Menu;

// The story's start ("load", from the title's story button): every save
// point of the player as a tree on a grid of days (columns on the wide
// canvas, rows on the tall one) and lines of play. The player starts a new
// game (the first cell, then the intro), continues any save point (after a
// summary of it, then the morning newspaper of its day), or switches to
// deleting and removes a save point with every save made after it (after a
// question; the save manager backs the saves up first). Above the grid, a
// square for every ending of the story, lit for those reached in any game.
// The grid scrolls by dragging, with momentum. Ctrl+S or Alt+S reads the
// saves again. Song "Theme"; Escape does not pause here.
//
// A save whose file cannot be read, or whose day is not a day of the story,
// is shown as damaged and cannot be continued (it can be deleted): chosen,
// it says why in a box; a save found so only when chosen is marked then.
class LoadScreen : public GameScreen {
 public:
  explicit LoadScreen(ScreenHost& host);
  ~LoadScreen() override;

  // The buttons of the saves, as last built (createLoadButtons).
  const std::vector<std::shared_ptr<LoadButton>>& buttons() const { return loadButtons; }

  // Reads the tree of saves and builds its buttons anew; buttons of saves
  // that were there before glide from their old places. Returns the root.
  std::shared_ptr<save::SaveNode> createLoadButtons();
  // Adds the button of a save and, depth first, those of the saves that
  // continue it: the first on the same track, each further one on a new
  // track below everything the earlier ones used. Returns the last track
  // used.
  int32_t addLoadButton(const std::shared_ptr<const LoadTabTemplate>& tabTemplate,
                        const std::shared_ptr<LoadButton>& parentButton,
                        const std::shared_ptr<save::SaveNode>& saveNode, int32_t track);
  // The holder's x for n tracks: 0 on the wide canvas; the tracks centred
  // on the tall one.
  double getLoadButtonsHolderX(int32_t n) const;
  void set_mode(LoadMode value);
  void set_scroll(double value);
  double get_scrollMax() const;
  // The button of a save (by id), or null.
  std::shared_ptr<LoadButton> findButton(const std::string& saveId) const;

  // A headline as the summary shows it: up to 30 characters whole, a
  // longer one cut after its last whole word that leaves room for an
  // ellipsis ("…"), 30 characters in all.
  static std::string shortHeadline(const std::string& headline);
  // The summary of a save: "load_summary" with its day, the first headline
  // of that day's newspaper, savings, family, tokens and apartment.
  static std::string summaryText(const save::SaveNode& node,
                                 const std::shared_ptr<const booth::FactSet>& facts);

  void onEnterFrame() override;
  void onKeyDown(kit::KeyboardEvent& event) override;
  void menu_onClick(const std::string& id);
  void loadButton_onClick(const std::shared_ptr<save::SaveNode>& saveNode);
  void confirm_onClick(const std::string& id);
  void deleteButton_onClick();
  void scroller_onMouseDown(kit::MouseEvent& event);
  void scroller_onMouseDrag(kit::MouseEvent& event);
  void scroller_onMouseUp(kit::MouseEvent& event);
  void disposeGameScreen() override;
  void listMembers(MemberDisposal& members) override;

 private:
  friend struct LoadScreenPeer;

  void drawEndingsRow();
  void addDayHeaders();
  void addDragHints();
  // Asks in the question box, its message in a smaller type when it would
  // not fit the box.
  void ask(std::function<void(const std::string&)> whenClick, const std::string& message,
           const std::vector<Confirm::ButtonRecord>& records);
  // Tells the player that a save cannot be read, and marks its button.
  void showDamaged(const save::SaveNode& node);
  // A save refused when chosen or continued: why is kept, then told.
  void refuse(const save::SaveNode& node, const save::DamagedSave& why);
  void showMessage(const std::string& message);
  kit::Point pointerOf(const kit::MouseEvent& event) const;

  LoadGrid grid;
  std::shared_ptr<Menu> menu;
  std::shared_ptr<pxBitmapFont::PxTextField> title;
  // The band lines above and below the scrolling window and the endings
  // row, just over the wall. The wall is a picture of its own ("backdrop",
  // laid row by row); painted through a drawing under these lines, it
  // would be sampled pixel by pixel over the whole canvas every frame.
  std::shared_ptr<kit::Shape> bands;
  int32_t highestDay = 0;
  std::shared_ptr<kit::Sprite> scroller;
  std::shared_ptr<kit::Sprite> loadButtonsHolder;
  std::vector<std::shared_ptr<LoadButton>> loadButtons;
  std::shared_ptr<ui::Button> deleteButton;
  LoadMode mode = LoadMode::NORMAL;
  std::unique_ptr<MouseCapture> mouseCapture;
  std::shared_ptr<Confirm> confirm;
  // The box of a message (a damaged save, a failed delete), apart from the
  // question's box: an answer may lead to a message.
  std::shared_ptr<Confirm> messageBox;
  std::shared_ptr<save::SaveNode> confirmingSaveNode;
  int32_t numTracks = 0;
  std::vector<std::shared_ptr<kit::Bitmap>> dragScrollBitmaps;
  std::vector<std::shared_ptr<pxBitmapFont::PxTextField>> dayHeaders;
  std::unique_ptr<ui::TouchScroll> touchScroll;
  double scroll = 0;
  // The ids of the saves that cannot be continued (their files could not
  // be read, or their day is not the story's) at the last build.
  std::set<std::string> damagedIds;
  // Of those, the saves whose day is not the story's: the day as stored,
  // nothing for a save that holds no day.
  std::map<std::string, std::optional<std::string>> outsideStoryDays;
};

}  // namespace screen
