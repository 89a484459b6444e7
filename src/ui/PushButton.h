#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace ui {
class Button;
}

// Util's push-button helper, beside the button it makes.
namespace Util {

// The standard text push button of menus and questions: a ui::Button in
// the default button font with one look "normal" cut from
// "assets/PushButton.png" (or "assets/PushButtonRed.png" for the red kind
// that asks before something is lost): rows 0-18 released, rows 19-37
// pressed. The label is `text` with alignment `textAlign` (1 left, 2 right,
// 3 centre) in 0x556855 (red kind 0xCC2E2E), black while pressed. Throws
// the asset pack's error when the picture is missing. A picture with a
// third look (rows 38-56) gives the button a look "disabled" too: a flat
// grey plate with the label in grey, shown by setPushButtonEnabled.
std::shared_ptr<ui::Button> makePushButton(const std::string& text, int32_t textAlign = 3, bool red = false);

// Enables or disables the button and shows it: the look "normal" while
// enabled, "disabled" while not (when the button has that look).
void setPushButtonEnabled(ui::Button& button, bool enabled);

// The label's colour on the disabled look.
constexpr int32_t kDisabledLabelColor = 0x8F9094;

}  // namespace Util
