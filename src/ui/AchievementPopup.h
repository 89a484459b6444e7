#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/Stater.h"
#include "kit/Bitmap.h"

namespace kit {
class BitmapData;
class DisplayObjectContainer;
}  // namespace kit

namespace ui {

// An achievement's picture sliding down from the top edge near the right
// corner with a small bounce and the sound "ui-achievement", resting five
// seconds and sliding back up (its bottom 10 rows stay in sight for the
// last moment) before it goes. Each pop-up takes the lowest free of 20
// places in a row running leftwards from the right edge and gives it back
// 0.4 s into its slide up. With all 20 places taken, a new pop-up waits,
// off screen, for the first place to come free (it never covers one that is
// still shown). It manages itself: callers need not hold on to it.
class AchievementPopup : public kit::Bitmap {
 public:
  static constexpr int32_t kSlots = 20;

  // Opens a pop-up of "assets/achievements/" + id + ".png". Throws the
  // asset pack's "Art item not found: ..." for an id without a picture
  // (nothing is shown then).
  static void show(const std::string& id);
  // Makes the pop-up of a picture and starts it (or has it wait).
  static std::shared_ptr<AchievementPopup> create(std::shared_ptr<kit::BitmapData> bitmapData);

  // The container pop-ups are shown in, the game object (whose canvas is
  // Layout::current().pixelWidth wide); the game sets it at start-up. Without one the
  // pop-ups run unseen.
  static void set_host(const std::shared_ptr<kit::DisplayObjectContainer>& host);

  // Bit n is set while a pop-up holds place n.
  static int32_t get_slotsTaken();
  // Pop-ups shown or waiting, for tests.
  static size_t liveCount();
  static size_t waitingCount();
  // No pop-ups, no host, every place free (for tests).
  static void reset();

  explicit AchievementPopup(std::shared_ptr<kit::BitmapData> bitmapData);
  ~AchievementPopup() override;

  Stater stater;
  int32_t slot = 0;

 private:
  void start();
  void leave();
};

}  // namespace ui
