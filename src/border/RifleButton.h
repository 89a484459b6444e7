#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/EventDisposer.h"
#include "core/IDisposable.h"
#include "core/Stater.h"
#include "kit/Sprite.h"

namespace kit {
class Bitmap;
class DisplayObject;
class MouseEvent;
}  // namespace kit

namespace border {

class IBooth;

// The states of a rifle at the edge of the street, in this order.
enum class RifleState : int32_t {
  OFF = 0,        // out of sight beyond the right edge
  LOCKED = 1,     // only the lock shows, waiting for its key
  UNLOCKING = 2,  // the key turns
  UNLOCKED = 3,   // the whole rifle shows and can be chosen
  DOCKED = 4,     // folded back to the lock; a press brings it out again
};

// One of the two rifles of the street, a sprite at the right edge of the
// canvas: a lock at its left end, the rifle to its right and a row of
// bullets on the rifle. It slides in as a closed lock; the player drags the
// matching key from the desk onto the lock, the key turns and the whole
// rifle slides out. A click on an open rifle chooses it (whenClick), a press
// on its lock folds it back to the lock, a press on a folded rifle brings
// it out again. The border scene switches the rifles on and off, keeps at
// most one chosen, fires and counts the bullets.
//
// Pictures, by the name given ("Tranq", "Kill"): "assets/Rifle<name>.png"
// (normal above chosen, 85 rows each), "assets/RifleLock<name>.png" (empty,
// key in, key turned, side by side), "assets/RifleBullet<name>.png".
class RifleButton : public kit::Sprite, public IDisposable {
 public:
  static constexpr double kRifleHeight = 85;
  // The sideways kick when the rifle is chosen, and its time.
  static constexpr double kSelectKick = 10;
  static constexpr double kSelectKickSeconds = 0.5;

  // Throws the asset pack's error when a picture is missing. Starts off,
  // out of sight, not chosen, every bullet shown.
  RifleButton(IBooth& booth, const std::string& name, std::string soundId, int32_t numBullets);
  ~RifleButton() override;

  // Called when an open rifle that is not chosen is clicked.
  std::function<void(RifleButton&)> whenClick;
  std::string soundId;
  // The mouse pointer over the street while this rifle is chosen.
  std::string scopeAssetName;
  // The path a walker hit by this rifle takes: "tranq" or "shot".
  std::string shotAnim;
  bool isTranq = false;
  Stater stater;
  std::shared_ptr<kit::Bitmap> rifleNormalBitmap;
  std::shared_ptr<kit::Bitmap> rifleSelectBitmap;
  std::shared_ptr<kit::Bitmap> lockNoKeyBitmap;
  std::shared_ptr<kit::Bitmap> lockInsertedKeyBitmap;
  std::shared_ptr<kit::Bitmap> lockTurnedKeyBitmap;
  std::vector<std::shared_ptr<kit::Bitmap>> bulletBitmaps;
  EventDisposer eventDisposer;
  double lockWidth = 0;
  IBooth* booth = nullptr;
  // The key held over the lock, hidden on the desk meanwhile.
  std::shared_ptr<kit::DisplayObject> draggingOverDeskItem;
  // "Key" + name: the desk item that opens this rifle.
  std::string keyDeskItemId;

  RifleState get_state() const;
  // Sends the machine to the state with its slide.
  RifleState set_state(RifleState state);
  bool get_selected() const { return selected_; }
  // Shows the chosen picture; choosing plays the cock and kicks the rifle
  // 10 pixels right, easing back over 0.5 s.
  bool set_selected(bool value);
  int32_t get_numBullets() const { return numBullets_; }
  // Shows the first n bullets (none for n <= 0, all beyond the start).
  int32_t set_numBullets(int32_t n);
  // The x of the button when the whole rifle shows.
  double get_openX() const;
  // Where the case stands once it has come out locked (its lock alone at
  // the canvas's right edge), in its parent's space.
  kit::Rectangle get_lockedBounds() const;

  // The key, lying on the desk where the case came out, goes into the lock
  // as a key carried there does (hidden on the desk) and turns; only a
  // locked case takes it.
  void takeKey(kit::DisplayObject& key);

  void this_onMouseDown(kit::MouseEvent& event);
  void this_onMouseOver(kit::MouseEvent& event);
  void this_onMouseLeave(kit::MouseEvent& event);
  void this_onMouseUp(kit::MouseEvent& event);
  void selected_tween(double t);

  // Takes the machine off the per-frame list and drops the listeners; a key
  // held over the lock goes back on the desk.
  void dispose() override;

 private:
  void forgetKey();

  bool selected_ = false;
  int32_t numBullets_ = 0;
  bool disposed_ = false;
};

}  // namespace border
