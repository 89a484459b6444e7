/*
 * Makes buttons, puts them in a screen's container and turns their clicks into ids. The add
 * methods differ in how a button gets its look and place, then all meet in manageButton, which
 * registers it and binds its click to button_onClick and so to whenClick. Of them, only
 * addPushButton puts its button in the centred column, which it restacks each time. The buttons
 * hold a plain pointer to the menu, so it must outlive their clicks.
 */
#include "shell/screen/Menu.h"

#include <cmath>

#include "core/BitmapDataUtil.h"
#include "kit/BitmapData.h"
#include "kit/DisplayObjectContainer.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "ui/Mode.h"
#include "ui/PushButton.h"

namespace screen {

Menu::Menu(kit::DisplayObjectContainer& sprite, double centerY_) : centerY(centerY_), sprite_(&sprite) {}

Menu::~Menu() = default;

void Menu::placeCentred(ui::Button& button) const {
  // Needs the button's final width, so the look comes first. On a canvas 640 wide a button of 101
  // gives 269.5, rounded down to 269.
  button.set_x(
      static_cast<int32_t>(std::floor(Layout::current().pixelWidth * 0.5 - button.get_width() * 0.5)));
}

std::shared_ptr<ui::Button> Menu::addPushButton(const std::string& id, const std::string& text,
                                                int32_t textAlign) {
  auto button = Util::makePushButton(text, textAlign);
  // Set before manageButton, which uses the id as the map key and as the name.
  button->id = id;
  manageButton(button, true);
  placeCentred(*button);
  // Runs after the button has joined the column, so that it is counted. The whole column moves: a
  // y set by hand on an earlier push button is lost.
  applyCenterY();
  return button;
}

std::shared_ptr<ui::Button> Menu::addImageButton(const std::string& id,
                                                 const std::shared_ptr<kit::BitmapData>& bitmapData,
                                                 int32_t frameHeight,
                                                 const std::optional<std::string>& fontName) {
  auto button = ui::Button::create(fontName.value_or("ui_large"));
  button->id = id;
  if (frameHeight == 0) {
    button->addMode("normal", bitmapData);
  } else {
    const int32_t width = bitmapData->get_width();
    // With frameHeight 11 the released look is rows 0 to 10 and the pressed look rows 11 to 21;
    // rows below those are not used.
    button->addMode("normal", BitmapDataUtil::copy2(*bitmapData, 0, 0, width, frameHeight),
                    BitmapDataUtil::copy2(*bitmapData, 0, frameHeight, width, frameHeight));
  }
  placeCentred(*button);
  manageButton(button);
  return button;
}

std::shared_ptr<ui::Button> Menu::addTextButton(const std::string& id, const std::string& text,
                                                int32_t textNormalColor, int32_t textPressedColor,
                                                const std::string& fontName) {
  auto button = ui::Button::create(fontName);
  button->id = id;
  button->addMode("normal", nullptr)
      .setText(text)
      .setTextNormalColor(textNormalColor)
      .setTextPressedColor(textPressedColor)
      .apply();
  button->set_x(std::floor(Layout::current().pixelWidth * 0.5));
  manageButton(button);
  return button;
}

std::shared_ptr<ui::Button> Menu::addButton(const std::shared_ptr<ui::Button>& button) {
  manageButton(button);
  return button;
}

void Menu::manageButton(const std::shared_ptr<ui::Button>& button, bool center) {
  // A button without an id is kept under the empty key, the same text its click reports.
  buttons[button->id.value_or("")] = button;
  // Named by its id, so that tools and tests find it on the screen.
  if (button->id && button->get_name().empty()) button->set_name(*button->id);
  if (center) centerButtons.push_back(button);
  // Replaces a click handler the button brought with it, which matters for one handed to
  // addButton.
  button->whenClick = [this](ui::Button& b) { button_onClick(b); };
  if (sprite_ != nullptr) sprite_->addChild(button);
}

void Menu::applyCenterY() {
  if (centerButtons.empty()) return;
  const double s = Layout::current().menuItemPaddingY;
  double total = 0;
  for (const auto& b : centerButtons) total += b->get_height();
  const double n = static_cast<double>(centerButtons.size());
  // Three buttons 19 high with padding 10 around centerY 200 take 57 + 20 = 77, so the first y is
  // 161.5 cut to 161, and the others follow at 190 and 219.
  double y = std::trunc(centerY - (total + (n - 1) * s) * 0.5);
  for (const auto& b : centerButtons) {
    b->set_y(y);
    // The step is cut to a whole number too, so that rows after the first stay on whole pixels.
    y += std::trunc(s + b->get_height());
  }
}

std::shared_ptr<ui::Button> Menu::getButton(const std::string& id) const {
  // Looked up with find: operator[] would add a null entry for an unknown id, which dispose()
  // would then dereference.
  const auto it = buttons.find(id);
  return it == buttons.end() ? nullptr : it->second;
}

void Menu::button_onClick(ui::Button& button) {
  // A copy: the handler may dispose this menu.
  const auto handler = whenClick;
  if (handler) handler(button.id.value_or(""));
}

void Menu::dispose() {
  // Goes through the map alone, since the column shares its buttons and a second pass would
  // dispose them twice.
  for (const auto& [id, button] : buttons) button->dispose();
  // From here on manageButton still registers and binds a button but adds it to no container.
  sprite_ = nullptr;
  buttons.clear();
  centerButtons.clear();
  whenClick = nullptr;
}

}  // namespace screen
