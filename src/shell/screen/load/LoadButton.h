#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/IDisposable.h"
#include "kit/Point.h"
#include "kit/Sprite.h"
#include "shell/screen/load/LoadGrid.h"
#include "ui/DiagramLine.h"

namespace kit {
class BitmapData;
}
namespace save {
class SaveHeader;
class SaveNode;
}  // namespace save
namespace ui {
class Button;
}

namespace screen {

// The pictures every button of one tree shares, and the drawer of their
// links. Made anew each time the load screen builds its tree.
struct LoadTabTemplate {
  // Reads "assets/LoadButtonNew.png", "LoadButtonSet.png" and
  // "LoadButtonLatest.png" (each a released look above a pressed one of
  // the same height) and "LoadButtonDel.png" (the delete mark).
  explicit LoadTabTemplate(const LoadGrid& grid);

  LoadGrid grid;
  std::shared_ptr<kit::BitmapData> newNormalImage;
  std::shared_ptr<kit::BitmapData> newPressedImage;
  std::shared_ptr<kit::BitmapData> setNormalImage;
  std::shared_ptr<kit::BitmapData> setPressedImage;
  std::shared_ptr<kit::BitmapData> latestNormalImage;
  std::shared_ptr<kit::BitmapData> latestPressedImage;
  std::shared_ptr<kit::BitmapData> delImage;
  ui::DottedLineDrawer dottedLineDrawer;
};

// One save point on the load screen: a button in its day's cell of the
// grid, on its line of play (track), showing the save's date and money,
// with a dotted link back to the save it continues. The new-game point
// (the tree's root) shows no text and is never marked for deleting; the
// newest save has a look of its own; a save whose file cannot be read says
// so instead of its date.
class LoadButton : public kit::Sprite, public IDisposable {
 public:
  using ClickHandler = std::function<void(const std::shared_ptr<save::SaveNode>&)>;

  static constexpr double kGlideTime = 0.5;

  // Builds and places the button; `parentButton` is the button of the save
  // this one continues (none for the root).
  LoadButton(std::shared_ptr<const LoadTabTemplate> tabTemplate,
             const std::shared_ptr<LoadButton>& parentButton, std::shared_ptr<save::SaveNode> saveNode,
             int32_t track, ClickHandler whenClick, bool damaged = false);
  ~LoadButton() override;

  std::shared_ptr<save::SaveNode> saveNode;
  std::shared_ptr<ui::Button> button;
  ClickHandler whenClick;
  int32_t track = 0;
  kit::Point lerpPrePos;
  kit::Point lerpCurPos;
  std::weak_ptr<LoadButton> parentButton;
  std::shared_ptr<const LoadTabTemplate> tabTemplate;
  // The save's file could not be read: it cannot be continued.
  bool damaged = false;

  // The save's day and its place in the grid (in the button holder).
  int32_t get_day() const;
  // "normal" or "deleting".
  void setMode(LoadMode mode);
  // Glides from `point` to the button's place over 0.5 s, eased at both
  // ends, and draws its link on arrival; less than a pixel away, the link
  // is drawn at once.
  void lerpFrom(const kit::Point& point);
  void lerpPos(double t);
  void drawConnectingLine();
  // Whether the other button shows the same save.
  bool getMatches(const LoadButton& other) const;
  void button_onClick();

  // The label of a save: its local date and time "%m/%d %H:%M", a line
  // break, the money and "C". A save of the damaged kind says
  // "load_damaged" in place of the date.
  static std::string labelText(const save::SaveHeader& header, bool damaged = false);
  // "%m/%d %H:%M" of a save's date in local time; the text
  // "load_date_unknown" for a date that holds no time (0, which a header
  // that did not read gives, or before it) or that the system cannot turn
  // into one.
  static std::string dateText(double milliseconds);

  void dispose() override;

 private:
  bool disposed_ = false;
};

}  // namespace screen
