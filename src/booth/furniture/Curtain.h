#pragma once

#include <functional>
#include <memory>

#include "core/IDisposableAuto.h"
#include "core/IPropTarget.h"
#include "core/Stater.h"
#include "kit/Bitmap.h"
#include "kit/Sprite.h"

namespace booth {

class TravelerSprite;

// The search curtain in the booth window, in front of the entrant figure.
// A search closes it: the two halves of "assets/Curtain.png" grow together
// from the sides while the entrant behind turns into a dark silhouette,
// clothes rustle after 1 s, two camera flashes light the seam at 4 s and
// 6 s (each fading over a second), the search photo is due at 8 s
// (whenPrint), and at 10 s it opens again and the entrant comes back in
// colour. The times count from the moment the halves have met, 0.5 s after
// the close. While it is closed nothing can be handed across the window.
//
// The booth places it at the wall's corner (it does so itself, at
// construction) and closes it with the visit engine's print as whenPrint.
// States "open" (the start) and "closed", each with a 0.5 s transition and
// the sound "curtain-open" on entry.
class Curtain : public kit::Sprite, public IPropTarget, public IDisposableAuto {
 public:
  static constexpr double kMoveSeconds = 0.5;
  static constexpr double kShuffleTime = 1.0;
  static constexpr double kFirstFlashTime = 4.0;
  static constexpr double kSecondFlashTime = 6.0;
  static constexpr double kPrintTime = 8.0;
  static constexpr double kClosedSeconds = 10.0;

  // `travelerSprite` may be null. Throws the asset pack's error without the
  // picture. Starts open (its sound plays).
  explicit Curtain(std::shared_ptr<TravelerSprite> travelerSprite);
  static std::shared_ptr<Curtain> create(std::shared_ptr<TravelerSprite> travelerSprite);

  std::shared_ptr<kit::Bitmap> leftBitmap;
  std::shared_ptr<kit::Bitmap> rightBitmap;
  // A white strip 2 pixels wide on the seam.
  std::shared_ptr<kit::Bitmap> flashBitmap;
  Stater stater;
  // The closed state's time at which the last flash began; 0 when none is
  // fading.
  double flashStartStateTime = 0;
  std::shared_ptr<TravelerSprite> travelerSprite;
  // Called when the search photo is due; may be unset.
  std::function<void()> whenPrint;

  // Stores the callback and closes, also when closed already: that starts
  // the closed period, its flashes and its print again.
  void close(std::function<void()> print);
  // Plays "camera-flash" and lights the seam.
  void flash();
  // True while in "open", from the moment the opening starts.
  bool isOpen() const { return stater.isInState("open"); }
  bool get_open() const { return isOpen(); }
  // Opens or closes unless it already is; whenPrint is kept.
  bool set_open(bool flag);
  double get_openT() const { return openT_; }
  // Lays the halves out for openness t (0 closed, 1 open, both hidden).
  double set_openT(double t);

  // "openT" and the display properties, for the state machine.
  PropValue getProp(const std::string& name) const override;
  void setProp(const std::string& name, const PropValue& value) override;
  // The machine, the callback and the pictures.
  void listMembers(MemberDisposal& members) override;

 private:
  void stepFlashFade();

  double openT_ = 1;
};

}  // namespace booth
