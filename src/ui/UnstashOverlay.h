#pragma once

#include <cstdint>
#include <memory>

#include "core/IDisposable.h"
#include "kit/Bitmap.h"
#include "kit/Sprite.h"

namespace ui {

class Button;

// What the screen under a resume overlay does this frame.
enum class UpdateResult : int32_t {
  // Run its own frame update as usual.
  RUNGAME = 0,
  // Skip its own frame update.
  PAUSED = 1,
  // The player chose to resume: remove and dispose the overlay, then run
  // the frame update.
  DONE = 2,
};

// The cover over a screen restored from a game in progress. For nine frames
// the restored screen runs hidden under opaque black; from the tenth the
// overlay freezes it under a half-transparent veil with the resume icon and
// the "menu_resume" button, until the player clicks the button. The owner
// calls update once a frame before its own frame update and does what the
// result says; the overlay never touches the screen.
class UnstashOverlay : public kit::Sprite, public IDisposable {
 public:
  static constexpr int32_t kNumPrepFrames = 10;

  // Canvas-sized, from Layout's canvas size. Throws the asset pack's error
  // without "assets/UnstashIcon.png" or "assets/UnstashButton.png".
  UnstashOverlay();

  std::shared_ptr<kit::Bitmap> backgroundBitmap;
  std::shared_ptr<kit::Bitmap> iconBitmap;
  std::shared_ptr<Button> resumeButton;
  bool resumeButtonClicked = false;
  int32_t frameCount = 0;

  UpdateResult update();
  void resumeButton_onClick(Button& button);
  // Empties the overlay, disposes the button and lets go of the pictures
  // (the cover and the button's looks, made here, are freed; the icon is
  // the asset pack's and only let go). The owner takes it off its parent
  // first.
  void dispose() override;
};

}  // namespace ui
