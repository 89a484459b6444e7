#pragma once

#include <functional>
#include <memory>
#include <string>

namespace kit {
class DisplayObject;
}

namespace border {

// What the border scene needs of the booth scene of the same day. The
// booth implements it (booth::Booth derives from it); tests fake it. The
// border is given the booth at construction and keeps it in step with the
// street through these calls and the three callbacks, which the border sets.
class IBooth {
 public:
  virtual ~IBooth() = default;

  // Set by the border at construction; the booth calls them.
  // The entrant leaves the booth: "left" or "right", a special direction
  // ("right-bomb", "left-guard", "right-boss", ...) or an exit path of the
  // entrant's own.
  std::function<void(const std::string& leaveDir)> whenTravelerLeaves;
  // A detention starts; true when the entrant resists.
  std::function<void(bool wantResist)> whenDetainStart;
  // The detained entrant is taken away.
  std::function<void(bool wantResist)> whenDetaineeLeaves;

  // The booth is empty (or in its intro) and the day's time is not up.
  virtual bool get_readyForNextTraveler() const = 0;
  // Not an endless run, no attack today, the day's minimum of entrants
  // reached and the shift's time past.
  virtual bool get_timeIsUp() const = 0;
  // The next entrant is called (the first real one of the day starts the
  // day clock).
  virtual void onCallingNextTraveler() = 0;
  // Lets the next entrant (or a guard, or the boss, for a chat) walk in
  // when the booth is empty: its "empty" state becomes "entering".
  virtual void acceptNextTraveler() = 0;
  // The booth waits while the border plays an event.
  virtual void goBusyWithBorder() = 0;
  // The guards stand outside, ready to take the detainee.
  virtual void onGuardsReadyToDetain() = 0;
  // The day's intro starts in the booth.
  virtual void startIntro() = 0;
  // The desk item with that id that is being dragged by any pointer, or
  // null (the rifles' keys, "KeyTranq" and "KeyKill").
  virtual std::shared_ptr<kit::DisplayObject> getDraggingDeskItemWithId(const std::string& id) = 0;
};

}  // namespace border
