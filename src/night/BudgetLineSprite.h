#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "core/IDisposable.h"
#include "kit/EventDispatcher.h"
#include "kit/Sprite.h"

namespace kit {
class Bitmap;
}
namespace pxBitmapFont {
class PxTextField;
}

namespace night {

class Line;

// One row of the night report's budget: the line's name on the left, its
// amount right-aligned at a given edge and, for a line the player may
// choose to pay or not, a check box to the right of the amount. Pressing
// the row (not releasing) toggles the line; the row shares the line with
// the budget, so a toggle changes the budget itself, and the owner
// re-balances it through whenClick.
//
// Colours: a line that must be paid is white while it brings money or
// costs nothing, red while it costs; an optional line is red while it is
// paid (whatever its sign) and grey-green while it is not.
class BudgetLineSprite : public kit::Sprite, public IDisposable {
 public:
  static constexpr int32_t kPlusColor = 0xFFFFFF;
  static constexpr int32_t kMinusColor = 0xCC2E2E;
  static constexpr int32_t kDisabledColor = 0x556855;
  // The report's one type for its rows and its total, tall rows or short.
  static constexpr const char* kFont = "large";
  static constexpr double kLineHeightTall = 17;
  static constexpr double kLineHeightShort = 13;
  // The check box's two looks, squares as wide as the picture: paid on
  // top, unpaid below.
  static constexpr const char* kCheckPicture = "assets/BudgetLineCheck.png";

  // The row of `line` with the amount's right edge at `right`: tall rows
  // in "title_tall", short ones in "large". Throws "Font not found: " + id
  // without the font, and the asset pack's error when an optional line's
  // check box picture is missing.
  BudgetLineSprite(std::shared_ptr<Line> line, double right, bool tall);
  ~BudgetLineSprite() override;

  bool get_enabled() const;
  // Stores the choice in the line, then colours the row and shows the box
  // of that state. Neither plays a sound nor calls whenClick.
  bool set_enabled(bool value);

  // The player's press: the opposite choice, "button-drop" when the line is
  // now paid or "button-down" when not, then whenClick. A line that must be
  // paid does not listen.
  void this_onMouseDown();
  // Makes an optional line's check box blink for 2 s (restarting a running
  // blink); it ends showing the box of the current state. Nothing for a
  // line that must be paid.
  void flashCheck();
  // One step of the blink at progress p (0 to 1): the box of the current
  // state shows while int((p + 0.01) * 5) is odd, neither while it is even.
  void tween_flashCheck(double p);
  // Stops listening to the mouse and blinking; the row keeps its children
  // (the screen discards the row). The owner's member walk calls it too.
  void dispose() override;

  double lineHeight = kLineHeightShort;
  // Called after each toggle by the player.
  std::function<void()> whenClick;
  std::shared_ptr<Line> budgetLine;
  std::shared_ptr<pxBitmapFont::PxTextField> textFieldL;
  std::shared_ptr<pxBitmapFont::PxTextField> textFieldR;
  // Null on a line that must be paid.
  std::shared_ptr<kit::Bitmap> checkEnabledBitmap;
  std::shared_ptr<kit::Bitmap> checkDisabledBitmap;

 private:
  bool optional() const;

  kit::ListenerHandle mouseDownHandle_;
};

}  // namespace night
