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
  return button;
}

}  // namespace Util
