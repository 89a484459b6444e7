/*
 * Cuts a button's looks out of one picture of stacked 19-row frames and switches between them. The
 * disabled look is added only when the picture is tall enough, so enabling or disabling a button
 * later looks that mode up by name.
 */
#include "ui/PushButton.h"

#include "core/BitmapDataUtil.h"
#include "kit/BitmapData.h"
#include "media/Art.h"
#include "ui/Button.h"
#include "ui/Mode.h"

namespace Util {

namespace {
constexpr int32_t kFrameHeight = 19;
}

std::shared_ptr<ui::Button> makePushButton(const std::string& text, int32_t textAlign, bool red) {
  const auto art = Art::getBitmapData(red ? "assets/PushButtonRed.png" : "assets/PushButton.png");
  const int32_t width = art->get_width();
  auto button = ui::Button::create();
  button
      ->addMode("normal", BitmapDataUtil::copy2(*art, 0, 0, width, kFrameHeight),
                BitmapDataUtil::copy2(*art, 0, kFrameHeight, width, kFrameHeight))
      .setText(text)
      .setTextAlign(textAlign)
      .setTextNormalColor(red ? 0xCC2E2E : 0x556855)
      .setTextPressedColor(0x000000)
      .apply();
  // At 57 rows or more a third frame starts at row 38. It serves as both released and pressed
  // look.
  if (art->get_height() >= 3 * kFrameHeight) {
    const auto off = BitmapDataUtil::copy2(*art, 0, 2 * kFrameHeight, width, kFrameHeight);
    button->addMode("disabled", off, off)
        .setText(text)
        .setTextAlign(textAlign)
        .setTextNormalColor(kDisabledLabelColor)
        .setTextPressedColor(kDisabledLabelColor);
  }
  return button;
}

void setPushButtonEnabled(ui::Button& button, bool enabled) {
  button.set_enabled(enabled);
  // Without a disabled look only the enabled flag changes.
  if (button.findMode("disabled") != nullptr) button.set_mode(enabled ? "normal" : "disabled");
}

}  // namespace Util
