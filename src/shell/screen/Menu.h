#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/IDisposable.h"

namespace kit {
class BitmapData;
class DisplayObjectContainer;
}  // namespace kit
namespace ui {
class Button;
}

namespace screen {

// The buttons of a menu-like screen. Not a display object: it adds the
// buttons it makes to a container the screen gives it, keeps them by text
// id, centres them on the canvas width, stacks the push buttons in a column
// centred on `centerY`, and reports a click on any of its buttons with the
// button's id through whenClick. What an id means is the screen's business.
class Menu : public IDisposable {
 public:
  // The container is not owned; it must outlive the menu's use of it.
  Menu(kit::DisplayObjectContainer& sprite, double centerY);
  ~Menu() override;
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;

  // The vertical centre of the column, in the container's coordinates.
  double centerY = 0;
  // Every managed button by id. A second button of an id already present
  // replaces the first here; the first stays on the container and still
  // reports its clicks.
  std::map<std::string, std::shared_ptr<ui::Button>> buttons;
  // The buttons of the centred column, in the order added.
  std::vector<std::shared_ptr<ui::Button>> centerButtons;
  // Gets the id of a clicked button; none: clicks are ignored.
  std::function<void(const std::string&)> whenClick;

  // The standard push button (Util::makePushButton, normal kind) in the
  // centred column; the column is stacked again.
  std::shared_ptr<ui::Button> addPushButton(const std::string& id, const std::string& text,
                                            int32_t textAlign = 3);
  // A picture button, centred horizontally, outside the column (its y stays
  // 0 until the caller moves it). frameHeight 0: the whole picture is both
  // looks; otherwise the released look is the first frameHeight rows and
  // the pressed look the next frameHeight rows.
  std::shared_ptr<ui::Button> addImageButton(const std::string& id,
                                             const std::shared_ptr<kit::BitmapData>& bitmapData,
                                             int32_t frameHeight = 0,
                                             const std::optional<std::string>& fontName = std::nullopt);
  // A label without pictures at x = floor(canvas width / 2), outside the
  // column.
  std::shared_ptr<ui::Button> addTextButton(const std::string& id, const std::string& text,
                                            int32_t textNormalColor, int32_t textPressedColor,
                                            const std::string& fontName);
  // Manages a button made elsewhere, outside the column, where it stands.
  std::shared_ptr<ui::Button> addButton(const std::shared_ptr<ui::Button>& button);
  // Registers the button under its id (in the column when `center`), binds
  // its click and adds it as the container's top child.
  void manageButton(const std::shared_ptr<ui::Button>& button, bool center = false);
  // Stacks the column around centerY with Layout::current().menuItemPaddingY between
  // the buttons; the first y is truncated toward zero.
  void applyCenterY();
  // The button of that id, or null.
  std::shared_ptr<ui::Button> getButton(const std::string& id) const;
  void button_onClick(ui::Button& button);

  // Disposes every button of the map and forgets the container, the
  // buttons and whenClick. The buttons stay on the container.
  void dispose() override;

 private:
  void placeCentred(ui::Button& button) const;

  kit::DisplayObjectContainer* sprite_ = nullptr;
};

}  // namespace screen
