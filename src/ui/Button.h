#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/IDisposable.h"
#include "kit/EventDispatcher.h"
#include "kit/Sprite.h"
#include "ui/Mode.h"

namespace kit {
class BitmapData;
}
namespace pxBitmapFont {
class PxTextField;
}

namespace ui {

// The game's clickable button: a sprite showing one of several named looks
// (modes), each a picture for the normal and the pressed state with an
// optional label in a bitmap font. It follows the mouse from press to
// release, plays "button-down" on an accepted press and "button-up" on a
// completed click, and reports the click to its one listener whenClick.
// Only the kit's mouse events reach it: no keys, no touch of its own.
//
// While disabled it ignores presses and clicks and shows the arrow pointer
// (button mode and hand cursor follow `enabled`); a hold that began before
// still ends on release.
class Button : public kit::Sprite, public IDisposable {
 public:
  explicit Button(const std::string& fontName = "ui_large");
  ~Button() override;
  static std::shared_ptr<Button> create(const std::string& fontName = "ui_large");

  // A free label for the owner; the button never reads it.
  std::optional<std::string> id;
  std::function<void(Button&)> whenClick;
  // The looks in the order added; owned by the button.
  std::vector<std::shared_ptr<Mode>> modes;
  std::shared_ptr<Mode> curMode;
  // The label, made on first need and shared by every look.
  std::shared_ptr<pxBitmapFont::PxTextField> textField;
  bool pressed = false;
  std::string fontName;

  // The current look's name, "" when none is current.
  std::string get_mode() const;
  // Makes the named look current and applies it (again, when it already
  // is: that refreshes a changed label). An unknown name changes nothing.
  std::string set_mode(const std::string& name);
  bool get_enabled() const { return enabled_; }
  bool set_enabled(bool value);

  // Adds a look and returns it for chaining. The pictures are wrapped in new
  // bitmaps below everything added before (the pressed one below the normal
  // one) and hidden; the first look added becomes current and starts the
  // press handling. Throws "Button is disposed" after dispose.
  Mode& addMode(const std::string& name, const std::shared_ptr<kit::BitmapData>& normalBitmapData,
                const std::shared_ptr<kit::BitmapData>& pressedBitmapData = nullptr);
  // The first look of that name, or null.
  Mode* findMode(const std::string& name) const;
  // The look after the current one, round to the first.
  void cycleMode();
  // Shows the current look's picture (pressed or not), its overlays and its
  // label, and hides every other child. Throws "Font not found: " + the
  // font name when the look has a label and the font has no definition.
  void applyCurMode();
  // Removes every listener, drops whenClick, lets go of the looks, the
  // children and the label. The button is not used again.
  void dispose() override;

  // The mouse handlers, as the kit's listeners call them.
  void this_onMouseDown();
  void this_onMouseOver();
  void this_onMouseLeave();
  void this_onMouseUp();
  void this_onMouseClick();

 private:
  void removeHoldListeners();

  bool enabled_ = true;
  bool disposed_ = false;
  // The text last given to the label; none before the first.
  std::optional<std::string> labelText_;
  kit::ListenerHandle clickHandle_;
  kit::ListenerHandle downHandle_;
  // Only between an accepted press and the release.
  kit::ListenerHandle stageUpHandle_;
  kit::ListenerHandle overHandle_;
  kit::ListenerHandle outHandle_;
};

}  // namespace ui
