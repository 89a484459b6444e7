/*
 * Covers a restored screen while it settles, then holds it until the player resumes. The
 * constructor builds all the parts at once with the icon and button hidden, and update counts
 * frames, reveals them and tells the owner what to do. A click only sets a flag that the next
 * update reports, so the owner removes the overlay from its own frame step and not from inside the
 * button's callback.
 */
#include "ui/UnstashOverlay.h"

#include <cmath>

#include "core/BitmapDataUtil.h"
#include "core/Util.h"
#include "kit/BitmapData.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "ui/Button.h"
#include "ui/Layout.h"

namespace ui {

UnstashOverlay::UnstashOverlay() {
  const int32_t w = Layout::current().pixelWidth;
  const int32_t h = Layout::current().pixelHeight;
  set_mouseEnabled(true);
  set_mouseChildren(true);

  // Added first, so that it lies beneath the icon and the button.
  backgroundBitmap = Util::makeFillBitmap(w, h, 0xFF000000);
  addChild(backgroundBitmap);

  iconBitmap = std::make_shared<kit::Bitmap>(Art::getBitmapData("assets/UnstashIcon.png"));
  const double iconW = iconBitmap->get_bitmapData()->get_width();
  const double iconH = iconBitmap->get_bitmapData()->get_height();
  iconBitmap->set_x(std::floor(w * 0.5 - iconW * 0.5));
  // The icon ends 5 above the middle and the button starts 10 below that: on a canvas 320 high, an
  // icon of 40 sits at 115 and the button at 165.
  iconBitmap->set_y(std::floor(h * 0.5 - iconH - 5));
  iconBitmap->set_visible(false);
  addChild(iconBitmap);

  const auto image = Art::getBitmapData("assets/UnstashButton.png");
  // The picture holds two looks, normal above pressed. An odd height is rounded down, so 41 gives
  // two looks of 20 and leaves out the last row.
  const int32_t lookH = static_cast<int32_t>(image->get_height() * 0.5);
  const auto normal = BitmapDataUtil::copy(*image, kit::Rectangle(0, 0, image->get_width(), lookH));
  const auto pressed = BitmapDataUtil::copy(*image, kit::Rectangle(0, lookH, image->get_width(), lookH));
  resumeButton = Button::create();
  resumeButton->addMode("normal", normal, pressed)
      .setText(Lang::text.get("menu_resume"))
      .setTextNormalColor(0x85A4B1)
      .setTextPressedColor(0x000000)
      .apply();
  resumeButton->set_visible(false);
  resumeButton->set_x(std::floor(w * 0.5 - resumeButton->get_width() * 0.5));
  resumeButton->set_y(iconBitmap->get_y() + iconH + 10);
  // The callback holds a plain pointer to this overlay, so the overlay must outlive any click on
  // the button.
  resumeButton->whenClick = [this](Button& button) { resumeButton_onClick(button); };
  addChild(resumeButton);
}

UpdateResult UnstashOverlay::update() {
  frameCount += 1;
  if (frameCount >= kNumPrepFrames) {
    backgroundBitmap->set_alpha(0.5);
    iconBitmap->set_visible(true);
    resumeButton->set_visible(true);
  }
  // Tested before the frame count, and the flag is not cleared, so further calls keep returning
  // DONE.
  if (resumeButtonClicked) return UpdateResult::DONE;
  return frameCount < kNumPrepFrames ? UpdateResult::RUNGAME : UpdateResult::PAUSED;
}

void UnstashOverlay::resumeButton_onClick(Button&) { resumeButtonClicked = true; }

void UnstashOverlay::dispose() {
  while (get_numChildren() > 0) removeChildAt(0);
  if (resumeButton) {
    // The looks were cut for this button alone.
    for (const auto& mode : resumeButton->modes) {
      // Freed while the button still lists its modes, before its own dispose runs.
      for (const auto& bitmap : {mode->normalBitmap, mode->pressedBitmap})
        if (bitmap && bitmap->get_bitmapData()) bitmap->get_bitmapData()->dispose();
    }
    resumeButton->dispose();
  }
  if (backgroundBitmap) {
    if (backgroundBitmap->get_bitmapData()) backgroundBitmap->get_bitmapData()->dispose();
    backgroundBitmap->set_bitmapData(nullptr);
  }
  // Only detached, because other users of the asset pack may share this picture.
  if (iconBitmap) iconBitmap->set_bitmapData(nullptr);
}

}  // namespace ui
