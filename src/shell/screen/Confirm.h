#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/IDisposable.h"
#include "kit/Sprite.h"

namespace kit {
class Bitmap;
class DisplayObjectContainer;
}  // namespace kit
namespace pxBitmapFont {
class PxTextField;
}
namespace ui {
class Button;
}

namespace screen {

// The modal question box of the menus: a half-dark veil over the whole
// canvas that takes every press, the box picture "assets/ConfirmBox.png" in
// the middle, a wrapped message and a column of push buttons. A screen
// shows it with a message and button records whenever it needs an answer
// and gets the chosen record's id back through the callback; the box then
// takes itself off its parent. One box can be shown again and again.
class Confirm : public kit::Sprite, public IDisposable {
 public:
  static constexpr int32_t kPadding = 15;
  static constexpr int32_t kButtonHeight = 19;
  static constexpr int32_t kButtonSpacingY = 10;

  // One answer.
  struct ButtonRecord {
    ButtonRecord(std::string id_, std::string text_, bool dangerous_ = false)
        : id(std::move(id_)), text(std::move(text_)), dangerous(dangerous_) {}

    std::string id;
    std::string text;
    // The red push button, for answers that lose something.
    bool dangerous = false;
    // A ready-made button used instead of a standard one, where its caller
    // put it.
    std::shared_ptr<ui::Button> customButton;
  };

  // Builds the veil, the box and the message field; nothing is shown until
  // show. Throws "Font not found: title_tall" without that font.
  Confirm();
  static std::shared_ptr<Confirm> create();
  ~Confirm() override;

  std::shared_ptr<kit::Bitmap> boxBitmap;
  std::shared_ptr<pxBitmapFont::PxTextField> messageTextField;
  // The buttons of the current showing, in order.
  std::vector<std::shared_ptr<ui::Button>> buttons;
  std::function<void(const std::string&)> whenClick;

  // Puts the box on top of `parent` and lays it out for this question; the
  // buttons of an earlier showing are taken off (not disposed). The message
  // is written in the tall title font, or a smaller one when it would not
  // fit above the buttons; at the smallest, its last lines give way to
  // "...".
  void show(kit::DisplayObjectContainer& parent, std::function<void(const std::string&)> whenClick,
            const std::string& message, const std::vector<ButtonRecord>& records);
  // Reports the button's name (its record's id), then takes the box off its
  // parent.
  void button_onClick(ui::Button& button);
  // Releases the message field and the buttons and drops the callback.
  void dispose() override;
};

}  // namespace screen
