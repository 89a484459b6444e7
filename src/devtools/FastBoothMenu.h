#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/EventDisposer.h"
#include "kit/Sprite.h"

namespace kit {
class MouseEvent;
}
namespace pxBitmapFont {
class PxTextField;
}

namespace test {

// One tab of a menu bar: a plain tab without items, a dropdown tab with.
struct MenuTab {
  std::string name;
  std::optional<std::vector<std::string>> items;
};

// The one-line menu bar of the development screens: tabs (black on white)
// side by side, each a plain tab or one that opens a dropdown panel of
// items (white on black). The menu knows nothing of what its tabs mean:
// every choice goes to the owner as (tab name, item), the item "" for a
// plain tab. Display names: a tab is named by its label, its panel
// "<label> panel", an item "<label>;<item>" (so an item holding ";" can
// never be chosen). Text in "regular_short"; a missing font throws
// "Font not found: regular_short".
//
// A panel taller than the canvas below the bar is clipped there and
// scrolls with the wheel. A label wider than its slot keeps its own width
// (no negative padding) and pushes the next tabs right.
class FastBoothMenu : public kit::Sprite {
 public:
  using WhenClickItem = std::function<void(const std::string& tab, const std::string& item)>;

  // Scroll step of the wheel, in pixels a notch.
  static constexpr double kWheelStep = 10;

  // width: the bar's width, shared out in equal slots; line: a divider
  // line under the bar across the whole canvas.
  FastBoothMenu(const std::vector<MenuTab>& tabs, WhenClickItem whenClickItem, double width,
                bool line = true);
  ~FastBoothMenu() override;

  EventDisposer eventDisposer;
  // The dropdown panel of each dropdown tab, by the tab's label.
  std::map<std::string, std::shared_ptr<kit::Sprite>> panelSprites;
  WhenClickItem whenClickItem;
  // The panel made last.
  std::shared_ptr<kit::Sprite> panelSprite;
  // Whose coordinates an opened panel is kept inside the canvas in: the
  // game's root (its owner sets it); none: the stage's.
  std::weak_ptr<const kit::DisplayObject> canvasSpace;

  std::shared_ptr<pxBitmapFont::PxTextField> addMenuButton(const std::string& label, int32_t width);
  void addMenuDropdown(const std::shared_ptr<pxBitmapFont::PxTextField>& button,
                       const std::vector<std::string>& items);

  // Opens the tab's panel (closing any other), or closes it when open.
  void dropdown_onClick(kit::MouseEvent& event);
  // A plain tab: greyed for half a second, every panel closed, reported.
  void tab_onClick(kit::MouseEvent& event);
  // An item: reported, then every panel closed.
  void item_onClick(kit::MouseEvent& event);
  // Scrolls a clipped panel by the wheel, within its content.
  void panel_onMouseWheel(kit::Sprite& panel, int32_t delta);
  // The item under the click: the target's name when it is a text field,
  // else the panel's first child whose box holds the point; none when none.
  std::optional<std::string> findItemName(kit::MouseEvent& event) const;
  static void resetBackgroundColor(pxBitmapFont::PxTextField& field);

  void hidePanels();

 private:
  struct PanelSize {
    double frameHeight = 0;
    double visibleHeight = 0;
  };
  std::map<const kit::Sprite*, PanelSize> panelSizes_;
};

}  // namespace test
