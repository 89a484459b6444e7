/*
 * Builds and runs one budget row on top of a shared Line. The constructor lays out the texts,
 * gives optional lines their check boxes and a mouse listener, and ends with set_enabled, which
 * paints the state. A press goes through set_enabled as well, then plays a sound and calls
 * whenClick. The blink only changes which box is visible, never the line. Its callback and the
 * mouse listener both hold a bare `this`.
 */
#include "night/BudgetLineSprite.h"

#include <cmath>
#include <utility>

#include "core/BitmapDataUtil.h"
#include "core/Money.h"
#include "core/Num.h"
#include "core/Tweener.h"
#include "data/FontDef.h"
#include "data/Fonts.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/MouseEvent.h"
#include "media/Art.h"
#include "media/PxBitmapFont.h"
#include "media/PxTextField.h"
#include "media/Speaker.h"
#include "night/Line.h"

namespace night {

BudgetLineSprite::BudgetLineSprite(std::shared_ptr<Line> line, double right, bool tall)
    : budgetLine(std::move(line)) {
  set_name("budgetLine");
  lineHeight = tall ? kLineHeightTall : kLineHeightShort;
  const auto fontDef = data::Fonts::get(kFont);

  textFieldL = fontDef->makeTextField();
  textFieldL->set_name("name");
  textFieldL->set_text(budgetLine->name);
  const auto& font = *textFieldL->get_font();
  // Shifts the fields by the font's measures: a capHeight of 9 and an ascent of 12 give -3. Both
  // texts share this y, so they stand on one line.
  const double y = font.capHeight - font.ascent;
  textFieldL->set_x(0);
  textFieldL->set_y(y);
  addChild(textFieldL);

  textFieldR = fontDef->makeTextField();
  textFieldR->set_name("cost");
  textFieldR->set_text(Money::format(budgetLine->cost));
  // The text is set before this, since the position depends on its width: right 200 and width 30
  // give x 170.
  textFieldR->set_x(right - textFieldR->finalWidth);
  textFieldR->set_y(y);
  addChild(textFieldR);

  if (optional()) {
    const auto picture = Art::getBitmapData(kCheckPicture);
    // The width serves as the side of both squares; the second is cut from y = side, directly
    // under the first.
    const double side = picture->get_width();
    checkEnabledBitmap = std::make_shared<kit::Bitmap>(BitmapDataUtil::copy(*picture, {0, 0, side, side}));
    checkEnabledBitmap->set_name("checkEnabled");
    checkDisabledBitmap =
        std::make_shared<kit::Bitmap>(BitmapDataUtil::copy(*picture, {0, side, side, side}));
    checkDisabledBitmap->set_name("checkDisabled");
    // Cut to a whole pixel: a right edge of 200.5 puts the box at 210.
    const double checkX = std::trunc(right + 10);
    const double checkY = y + textFieldL->finalHeight * 0.5 - checkEnabledBitmap->get_height() * 0.5;
    for (const auto& check : {checkEnabledBitmap, checkDisabledBitmap}) {
      check->set_x(checkX);
      check->set_y(checkY);
      addChild(check);
    }
    // The whole row takes the press, the gap between name and amount too,
    // not only the letters and the box.
    get_graphics().beginFill(0x000000, 0);
    // Leaves equal room above and below the capitals' height: with lineHeight 17 and capHeight 9
    // the area runs from -4 to 13.
    get_graphics().drawRect(0, -(lineHeight - font.capHeight) / 2, checkX + side, lineHeight);
    get_graphics().endFill();
    mouseDownHandle_ =
        addMouseListener(kit::MouseEvent::MOUSE_DOWN, [this](kit::MouseEvent&) { this_onMouseDown(); });
    set_useHandCursor(true);
    set_buttonMode(true);
  }

  // Comes last because it colours both fields and shows one of the boxes, which must exist by
  // then.
  set_enabled(budgetLine->enabled);
}

// A running blink would otherwise call into a destroyed row.
BudgetLineSprite::~BudgetLineSprite() { Tweener::stop(HandlerKey(this, "tween_flashCheck")); }

bool BudgetLineSprite::optional() const { return budgetLine->mustPay != MustPay::YES; }

bool BudgetLineSprite::get_enabled() const { return budgetLine->enabled; }

bool BudgetLineSprite::set_enabled(bool value) {
  // The line is shared, so the budget's total changes at once. Budget::balance writes to the line
  // without repainting, so a row it switches off needs this call to show its new state.
  budgetLine->enabled = value;
  int32_t color = 0;
  if (optional()) {
    color = value ? kMinusColor : kDisabledColor;
  } else {
    color = budgetLine->cost >= 0 ? kPlusColor : kMinusColor;
  }
  textFieldL->set_color(color);
  textFieldR->set_color(color);
  if (checkEnabledBitmap) checkEnabledBitmap->set_visible(value);
  if (checkDisabledBitmap) checkDisabledBitmap->set_visible(!value);
  return value;
}

void BudgetLineSprite::this_onMouseDown() {
  set_enabled(!budgetLine->enabled);
  Speaker::play(budgetLine->enabled ? "button-drop" : "button-down");
  // Called last, so the owner finds the new state already stored in the line.
  if (whenClick) whenClick();
}

void BudgetLineSprite::flashCheck() {
  if (!optional()) return;
  // The key pairs this row with a name, so stopping it leaves the blinks of other rows alone.
  Tweener::tween(
      HandlerKey(this, "tween_flashCheck"), [this](double p) { tween_flashCheck(p); }, 2.0);
}

void BudgetLineSprite::tween_flashCheck(double p) {
  if (!checkEnabledBitmap || !checkDisabledBitmap) return;
  // Progress 0 gives 0 (hidden), 0.2 gives 1 (shown), 0.5 gives 2 (hidden) and 1 gives 5, so the
  // last step leaves the box visible.
  const int32_t n = Num::truncToInt((p + 0.01) * 5);
  const bool show = n % 2 == 1;
  // The state is read at each step, so a toggle during the blink changes which box blinks.
  checkEnabledBitmap->set_visible(show && budgetLine->enabled);
  checkDisabledBitmap->set_visible(show && !budgetLine->enabled);
}

// The destructor stops the blink too, so a row that was never disposed of is covered as well.
void BudgetLineSprite::dispose() {
  mouseDownHandle_.remove();
  Tweener::stop(HandlerKey(this, "tween_flashCheck"));
}

}  // namespace night
