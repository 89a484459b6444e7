/*
 * Builds a bar of tabs, opens and closes the panels that hang from some of them, and turns clicks
 * into callbacks to the owner. The constructor makes the buttons and, for tabs with items, a
 * hidden panel whose items are laid out once; a click on such a tab later only toggles the panel
 * and positions it. Display names carry the data: a tab's name is the key into panelSprites, and
 * an item's name is split back into tab and item when clicked. Listeners are registered through
 * eventDisposer, so disposing it cuts the bar off from the mouse.
 */
#include "devtools/FastBoothMenu.h"

#include <algorithm>
#include <cmath>

#include "core/Tweener.h"
#include "data/FontDef.h"
#include "data/Fonts.h"
#include "devtools/FastBooth.h"
#include "kit/Graphics.h"
#include "kit/MouseEvent.h"
#include "kit/Rectangle.h"
#include "media/PxBitmapFont.h"
#include "media/PxTextField.h"
#include "ui/Layout.h"

namespace test {

namespace {

constexpr const char* kMenuFont = "regular_short";

// Null when the target is not a text field, for example when the click landed on a panel itself.
pxBitmapFont::PxTextField* menuTextField(kit::EventDispatcher* target) {
  return dynamic_cast<pxBitmapFont::PxTextField*>(kit::DisplayObject::fromTarget(target));
}

}  // namespace

FastBoothMenu::FastBoothMenu(const std::vector<MenuTab>& tabs, WhenClickItem whenClickItem, double width,
                             bool line)
    : whenClickItem(std::move(whenClickItem)) {
  set_name("menu");
  if (!tabs.empty()) {
    const int32_t slot = static_cast<int32_t>(std::floor(width / static_cast<double>(tabs.size())));
    double x = 0;
    for (const MenuTab& tab : tabs) {
      // The 1 pixel gaps between buttons are not part of the slot, so the last tab takes what is
      // left. A width of 200 with 4 tabs gives slots of 50; if the buttons fill them they start at
      // 0, 51, 102 and 153, and the last gets 47.
      const auto buttonWidth = static_cast<int32_t>(std::min(width - x, static_cast<double>(slot)));
      const auto button = addMenuButton(tab.name, buttonWidth);
      button->set_x(x);
      x = button->get_x() + button->finalWidth + 1;
      if (tab.items) {
        addMenuDropdown(button, *tab.items);
      } else {
        eventDisposer.addMouse(*button, kit::MouseEvent::CLICK, HandlerKey(this, "tab_onClick"),
                               [this](kit::MouseEvent& e) { tab_onClick(e); });
      }
    }
  }
  if (line) {
    kit::Graphics& g = get_graphics();
    g.lineStyle(1, FastBooth::kDividerColor);
    g.moveTo(0, FastBooth::kBarHeight);
    g.lineTo(Layout::current().pixelWidth, FastBooth::kBarHeight);
  }
}

// The reset timer is keyed by this menu and would otherwise stay pending after it.
FastBoothMenu::~FastBoothMenu() {
  eventDisposer.dispose();
  Tweener::stop(HandlerKey(this, "resetBackgroundColor"));
}

std::shared_ptr<pxBitmapFont::PxTextField> FastBoothMenu::addMenuButton(const std::string& label,
                                                                        int32_t width) {
  const auto field = data::Fonts::get(kMenuFont)->makeTextField();
  field->set_color(0x000000);
  field->set_backgroundColor(static_cast<int32_t>(0xFFFFFFFFu));
  field->set_text(label);
  field->set_name(label);
  // A label wider than its slot keeps its own width: a negative padding
  // would cut the label off.
  field->set_paddingX(std::max(0, static_cast<int32_t>((width - field->finalWidth) * 0.5)));
  field->set_buttonMode(true);
  field->set_useHandCursor(true);
  addChild(field);
  return field;
}

// The button must already have its name, y and height, since the panel takes its key and its place
// below the bar from them. Its x is settled only when it opens.
void FastBoothMenu::addMenuDropdown(const std::shared_ptr<pxBitmapFont::PxTextField>& button,
                                    const std::vector<std::string>& items) {
  eventDisposer.addMouse(*button, kit::MouseEvent::CLICK, HandlerKey(this, "dropdown_onClick"),
                         [this](kit::MouseEvent& e) { dropdown_onClick(e); });
  const std::string tabName = button->get_name();
  auto panel = std::make_shared<kit::Sprite>();
  panelSprite = panel;
  panel->set_name(tabName + " panel");
  panel->set_x(-get_x());
  panel->set_y(button->get_y() + button->finalHeight);
  panel->set_visible(false);
  panel->set_opaqueBackground(0x000000u);
  addChild(panel);
  // The wheel handler keeps a plain pointer: a shared one would make the panel own itself through
  // its listener. panelSprites holds the panel meanwhile.
  kit::Sprite* panelPtr = panel.get();
  eventDisposer.addMouse(*panel, kit::MouseEvent::CLICK, HandlerKey(this, "item_onClick"),
                         [this](kit::MouseEvent& e) { item_onClick(e); });
  eventDisposer.addMouse(*panel, kit::MouseEvent::MOUSE_WHEEL, HandlerKey(this, "panel_onMouseWheel"),
                         [this, panelPtr](kit::MouseEvent& e) { panel_onMouseWheel(*panelPtr, e.delta); });
  panelSprites[tabName] = panel;

  const double pad = FastBooth::kPad;
  const double availableWidth = Layout::current().pixelWidth - 2 * pad;
  const double availableHeight =
      Layout::current().pixelHeight - 2 * FastBooth::kBarHeight - button->finalHeight;
  const auto fontDef = data::Fonts::get(kMenuFont);
  const int32_t rowHeight = fontDef->get_font()->getFontHeight();

  const int32_t count = static_cast<int32_t>(items.size());
  // How many full canvas heights a single column would need, rounded down. 60 items of 10 in a
  // height of 250 need 2.4, so n is 2, step is 30, and the columns hold 31 and 29. Below one full
  // height n is 0, and so is step, which selects the row layout.
  const auto n = static_cast<int32_t>(count * static_cast<double>(rowHeight) / availableHeight);
  const int32_t columns = n <= 2 ? n : 4;
  const int32_t step = columns == 0 ? 0 : count / columns;

  double right = 0;
  double bottom = 0;
  const auto makeItem = [&](const std::string& item) {
    const auto field = fontDef->makeTextField();
    field->set_color(0xFFFFFF);
    field->set_backgroundColor(static_cast<int32_t>(0xFF000000u));
    field->set_paddingX(4);
    field->set_text(item);
    field->set_name(tabName + ";" + item);
    field->set_buttonMode(true);
    field->set_useHandCursor(true);
    return field;
  };
  const auto place = [&](const std::shared_ptr<pxBitmapFont::PxTextField>& field, double x, double y) {
    field->set_x(x);
    field->set_y(y);
    panel->addChild(field);
    right = std::max(right, x + field->finalWidth);
    bottom = std::max(bottom, y + rowHeight);
  };
  if (step == 0) {
    // A short list stands in one row, each item a column of its own; a row
    // that would run off the canvas goes on in a row below.
    double x = pad;
    double y = pad;
    for (const std::string& item : items) {
      const auto field = makeItem(item);
      // The first item of a row is placed even when it is wider than the canvas; without the x >
      // pad test it would wrap and leave the row empty.
      if (x > pad && x + field->finalWidth > pad + availableWidth) {
        x = pad;
        y = bottom;
      }
      place(field, x, y);
      x += field->finalWidth + pad;
    }
  } else {
    // Columns of step + 1 items.
    int32_t placed = 0;
    double x = pad;
    double y = pad;
    for (const std::string& item : items) {
      if (placed > step) {
        // right is the widest edge placed so far, so a new column clears the longest item before
        // it.
        x = right + pad;
        y = pad;
        placed = 0;
      }
      place(makeItem(item), x, y);
      y += rowHeight;
      ++placed;
    }
  }

  const double frameWidth = right + pad;
  const double frameHeight = bottom + pad;
  kit::Graphics& g = panel->get_graphics();
  g.lineStyle(1, 0xFFFFFF);
  g.drawRect(0, 0, frameWidth, frameHeight);
  // Equal heights mean nothing to scroll. A clip is still possible with columns: 30 items of 10 in
  // a height of 250 make one column of 300 before the pads, so the panel is cut and the wheel
  // reaches the rest.
  PanelSize size{frameHeight, frameHeight};
  if (frameHeight > availableHeight) {
    size.visibleHeight = availableHeight;
    panel->set_scrollRect(kit::Rectangle(0, 0, frameWidth, availableHeight));
  }
  panelSizes_[panelPtr] = size;
}

void FastBoothMenu::hidePanels() {
  for (const auto& [name, panel] : panelSprites) panel->set_visible(false);
}

void FastBoothMenu::dropdown_onClick(kit::MouseEvent& event) {
  kit::DisplayObject* tab = kit::DisplayObject::fromTarget(event.get_target());
  if (tab == nullptr) return;
  const auto found = panelSprites.find(tab->get_name());
  if (found == panelSprites.end()) return;
  kit::Sprite& panel = *found->second;
  for (const auto& [name, each] : panelSprites) {
    if (each.get() == &panel) {
      each->set_visible(!each->get_visible());
    } else {
      each->set_visible(false);
    }
  }
  if (!panel.get_visible()) return;
  // Centres the panel under its tab: a tab at 100, 40 wide, with a panel 200 wide puts the panel
  // at 20.
  panel.set_x(tab->get_x() + tab->get_width() * 0.5 - panel.get_width() * 0.5);
  const std::shared_ptr<const kit::DisplayObject> canvas = canvasSpace.lock();
  const kit::DisplayObject* space = canvas ? canvas.get() : get_root();
  // Measured in the canvas's coordinates, because the panel's own x is relative to the bar. A
  // panel whose left edge lies at -15 there is moved 15 to the right.
  const kit::Rectangle bounds = panel.getBounds(space);
  if (bounds.x < 0) {
    panel.set_x(panel.get_x() - bounds.x);
  } else if (bounds.x + bounds.width > Layout::current().pixelWidth) {
    panel.set_x(panel.get_x() - (bounds.x + bounds.width - Layout::current().pixelWidth));
  }
}

void FastBoothMenu::tab_onClick(kit::MouseEvent& event) {
  if (pxBitmapFont::PxTextField* field = menuTextField(event.get_target())) {
    field->set_backgroundColor(static_cast<int32_t>(0xFFC0C0C0u));
    // Held weakly, so the timer does not keep a removed tab alive and does nothing once it is
    // gone.
    const std::weak_ptr<kit::DisplayObject> weak = field->weak_from_this();
    Tweener::timer(
        HandlerKey(this, "resetBackgroundColor"),
        [weak] {
          if (const auto alive = std::dynamic_pointer_cast<pxBitmapFont::PxTextField>(weak.lock())) {
            resetBackgroundColor(*alive);
          }
        },
        0.5);
  }
  hidePanels();
  kit::DisplayObject* target = kit::DisplayObject::fromTarget(event.get_target());
  if (whenClickItem && target != nullptr) whenClickItem(target->get_name(), "");
}

std::optional<std::string> FastBoothMenu::findItemName(kit::MouseEvent& event) const {
  if (pxBitmapFont::PxTextField* field = menuTextField(event.get_target())) return field->get_name();
  const auto* panel = dynamic_cast<const kit::Sprite*>(kit::DisplayObject::fromTarget(event.get_target()));
  if (panel == nullptr) return std::nullopt;
  for (const auto& child : panel->children()) {
    // The click's local point is relative to its target, here the panel, so the children's boxes
    // are taken in the panel's space too.
    if (child->getBounds(panel).contains(event.localX, event.localY)) return child->get_name();
  }
  return std::nullopt;
}

void FastBoothMenu::item_onClick(kit::MouseEvent& event) {
  const std::optional<std::string> name = findItemName(event);
  if (!name) return;
  const size_t at = name->find(';');
  // Exactly one separator is required: "SCEN;abc" reports SCEN and abc, while a name with none or
  // with two is ignored.
  if (at == std::string::npos || name->find(';', at + 1) != std::string::npos) return;
  // Closed first: the owner's handler may change screens.
  hidePanels();
  if (whenClickItem) whenClickItem(name->substr(0, at), name->substr(at + 1));
}

void FastBoothMenu::panel_onMouseWheel(kit::Sprite& panel, int32_t delta) {
  const auto& scroll = panel.get_scrollRect();
  const auto size = panelSizes_.find(&panel);
  if (!scroll || size == panelSizes_.end()) return;
  kit::Rectangle r = *scroll;
  const double most = std::max(0.0, size->second.frameHeight - size->second.visibleHeight);
  // A frame of 300 with 250 visible can scroll by 50 at most. From the top, a delta of -3 moves
  // the view down to 30, and another -3 stops at 50.
  r.y = std::clamp(r.y - delta * kWheelStep, 0.0, most);
  panel.set_scrollRect(r);
}

void FastBoothMenu::resetBackgroundColor(pxBitmapFont::PxTextField& field) {
  field.set_backgroundColor(static_cast<int32_t>(0xFFFFFFFFu));
}

}  // namespace test
