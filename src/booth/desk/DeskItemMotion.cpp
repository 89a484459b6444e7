// The desk item's motion: dragging and the drop zones, the per-step update,
// the reveals and the hides.
#include <algorithm>
#include <cmath>

#include "booth/desk/DeskItem.h"
#include "core/ScreenSettings.h"
#include "core/Util.h"
#include "kit/Bitmap.h"
#include "kit/DisplayObjectContainer.h"
#include "media/Speaker.h"
#include "papers/SoundsDef.h"
#include "ui/BoothLayout.h"
#include "ui/DockPoint.h"
#include "ui/Layout.h"
#include "ui/TouchGlow.h"

#if __has_include("booth/furniture/Filer.h")
#include "booth/furniture/Filer.h"
// Set only when the filer header can be included. Without it isOverFiler returns false, so a drag
// has no filer zone and never opens a filer.
#define CHECKPOINT_DESK_HAS_FILER 1
#endif

namespace booth {

namespace {

// The larger of the two axis distances, each floored to whole pixels.
double travel(const kit::Point& from, const kit::Point& to) {
  // A move of 3.9 across and 2.2 down gives 3, so movement short of a whole pixel counts as none.
  return std::max(std::floor(std::abs(to.x - from.x)), std::floor(std::abs(to.y - from.y)));
}

// A countdown less one step, never below 0; kept on the grid of whole
// steps, so that a print's phases fall on the same steps however the time
// was summed.
double countDown(double c, double dt) {
  // A leftover such as 1e-12 lies within the tolerance of step 0 and comes back as exactly 0,
  // which the == 0 tests in animateReveal rely on. Rebuilding the time as steps / 60 keeps the
  // grid only while kStep is a sixtieth.
  const double left = std::max(0.0, c - dt);
  const double steps = std::round(left / DeskItem::kStep);
  return std::abs(left / DeskItem::kStep - steps) < 1e-6 ? steps / 60 : left;
}

// The x at which a page of that width lies centred on the desk.
double deskCentredX(double width) {
  // The desk's middle is floored before half the page is taken off, then the result is floored
  // again. A desk at x 10 and 101 wide has its middle at 60, and a page 31 wide goes to 44.
  const kit::Rectangle& desk = Layout::current().desk;
  return std::floor(std::floor(desk.x + desk.width * 0.5) - width * 0.5);
}

}  // namespace

// Dragging ---------------------------------------------------------------------

bool DeskItem::startCustomDrag(const kit::Point& stagePos) {
  // Returns false and changes nothing when the item is not in the NORMAL state, is already being
  // dragged or has no parent.
  kit::DisplayObjectContainer* parent = get_parent();
  if (state_ != State::NORMAL || dragging_ || !parent) return false;
  // Only one drag is under way at a time: one of another item still open
  // (its release was lost, or this press is a second touch) ends first,
  // dropped where its pointer was last.
  const auto siblings = parent->children();
  // The loop runs over its own copy of the list, because endCustomDrag moves depths and runs
  // callbacks that may change the parent's children meanwhile.
  for (const auto& child : siblings) {
    auto* other = dynamic_cast<DeskItem*>(child.get());
    if (other && other != this && other->dragging_) other->endCustomDrag(other->dragCurStagePos_);
  }
  // Ending the other drag ran callbacks, which may have changed this item's state or parent, so
  // both are checked again before anything is set.
  if (state_ != State::NORMAL || get_parent() != parent) return false;

  const kit::Point local = parent->globalToLocal(stagePos);
  uncoverTexts();
  slideTarget_.reset();
  dragging_ = true;
  draggingMoved_ = false;
  dragStartPlacement_ = placement_.value_or(Placement::OUTER);
  wasDragged_ = true;
  wholeOnDesk_ = false;
  // A docked item first jumps to its lifted place. This has to come before the grip offset is
  // taken below, or the item would leap on the first move.
  if (placement_ == Placement::OUTER && dockPoint_) {
    const kit::Point lifted = dockPoint_->get_toasterPos();
    setPos(lifted.x, lifted.y);
    updateClipRects();
  } else if (placement_ == Placement::INNER && touchGlows_) {
    if (const auto hits = getInnerHittables(kit::Rectangle(stagePos.x, stagePos.y, 1, 1))) {
      for (const Hittable& hit : *hits) {
        if (page_.hasLink && page_.hasLink(hit)) {
          touchGlowId_ = touchGlows_->createGlow(hit.rect);
          break;
        }
      }
    }
  }
  // The grip is the pointer's distance from the item's corner, in the parent's coordinates.
  // updateCustomDrag subtracts it again wherever the item keeps its grip.
  dragStartOffset_ = kit::Point(local.x - get_x(), local.y - get_y());
  dragStartStagePos_ = stagePos;
  dragCurStagePos_ = stagePos;
  touchDrag_.start(local, kit::Point(get_x(), get_y()));
  // Asked before moveDepthToTop, since afterwards the item would be on top already and the sound
  // would never play.
  if (!isOnTop()) playSound(&SoundsDef::toTop);
  moveDepthToTop();
  return true;
}

// The pointer, not the item, picks the zone: the filer first, then the inner booth, then the wall
// or the outer booth. Each zone sets the placement and position afresh, so an item can change form
// several times in one drag.
void DeskItem::updateCustomDrag(const kit::Point& stagePos, double dt) {
  (void)dt;
  kit::DisplayObjectContainer* parent = get_parent();
  if (!dragging_ || !parent) return;
  dragCurStagePos_ = stagePos;
  const kit::Point local = parent->globalToLocal(stagePos);
  touchDrag_.update(local);
  const bool onlyFiler = filerType_ == FilerType::ONLYFILER;
  double x = get_x();
  double y = get_y();
  if (filerType_ != FilerType::NONE && isOverFiler(local)) {
    set_placement(Placement::FILER);
    // The grip only fits the size the item had when pressed. With local.x 200 and a grip of 30 the
    // item goes to 170; when it came from another placement and is 100 wide, it is centred under
    // the pointer at 150. An ONLYFILER item keeps its grip between desk and filer.
    const bool keepGrip =
        dragStartPlacement_ == Placement::FILER || (onlyFiler && dragStartPlacement_ == Placement::INNER);
    x = keepGrip ? local.x - dragStartOffset_.x : local.x - filerSize_.x * 0.5;
    y = keepGrip ? local.y - dragStartOffset_.y : local.y - filerSize_.y * 0.5;
    setPos(x, y);
#ifdef CHECKPOINT_DESK_HAS_FILER
    if (filer_) filer_->openIfClosed();
#endif
  } else if (Layout::current().boothInner.containsPoint(local)) {
    set_placement(Placement::INNER);
    const bool keepGrip =
        dragStartPlacement_ == Placement::INNER || (onlyFiler && dragStartPlacement_ == Placement::FILER);
    x = keepGrip ? local.x - dragStartOffset_.x : local.x - innerSize_.x * 0.5;
    y = keepGrip ? local.y - dragStartOffset_.y : local.y - innerSize_.y * 0.5;
    setPos(x, y);
    // Becomes true for an item brought in from another placement and false for one that was picked
    // up here; it is set ahead of the clamp.
    wholeOnDesk_ = !keepGrip;
    clampInnerOuterPos();
    // The icon is also the record of a pending give: endCustomDrag hands the item over if it is
    // still shown, so coming onto the desk must clear it.
    showGiveIcon(false);
  } else {
    const bool giveable = desk_.giveable && desk_.giveable(*this);
    // A giveable item skips the wall even this high up and is handled as an outer item, so that it
    // can still reach the give zone.
    if (mountSprite_ && !giveable && local.y <= 100) {
      set_placement(Placement::MOUNT);
      const double w = mountSprite_->get_width();
      const double h = mountSprite_->get_height();
      const bool keepGrip = dragStartPlacement_ == Placement::MOUNT;
      x = keepGrip ? local.x - dragStartOffset_.x : local.x - w * 0.5;
      y = keepGrip ? local.y - dragStartOffset_.y : local.y - h * 0.5;
      const kit::Rectangle& wall = Layout::current().wall;
      // The limits hold the item's centre, not its edges, within the wall's sides. For a wall from
      // 0 to 300 and a sprite 40 wide, x stays between -20 and 280. Downwards there is no limit
      // here.
      x = std::max(wall.left() - w * 0.5, std::min(x, wall.right() - w * 0.5));
      y = std::max(wall.top() - h * 0.5, y);
      setPos(x, y);
      moveMountToItem();
    } else {
      const bool keepGrip = dragStartPlacement_ == Placement::OUTER;
      x = keepGrip ? local.x - dragStartOffset_.x : local.x - outerSize_.x * 0.5;
      y = keepGrip ? local.y - dragStartOffset_.y : local.y - outerSize_.y * 0.5;
      setPos(x, y);
      set_placement(Placement::OUTER);
      if (dockPoint_) {
        // The dock limits the item's centre, so the corner is converted to it and back around the
        // call.
        kit::Point centre(get_x() + outerSize_.x * 0.5, get_y() + outerSize_.y * 0.5);
        dockPoint_->clampDrag(centre);
        setPos(centre.x - outerSize_.x * 0.5, centre.y - outerSize_.y * 0.5);
      } else {
        clampInnerOuterPos();
      }
      // The give zone is tested with the pointer's x but the item's bottom edge, taken after the
      // clamp has settled the position.
      showGiveIcon(giveable && Layout::current().give.contains(local.x, get_y() + outerSize_.y));
    }
  }
  roundPos();
  moveMountToItem();
  const double moved = travel(dragStartStagePos_, stagePos);
  const int32_t resMult = ScreenSettings::resMult();
  // draggingMoved_ stays set until the drag ends, so the sound plays once however the pointer
  // wanders. With a resMult of 2 the pointer must be 3 whole pixels away, as travel floors and the
  // test is strict.
  if (!draggingMoved_ && moved > resMult) {
    playSound(&SoundsDef::dragStart);
    draggingMoved_ = true;
  }
  if (touchGlowId_ >= 0 && moved > kDragClickDist * resMult) {
    if (touchGlows_) touchGlows_->destroyGlow(touchGlowId_);
    touchGlowId_ = -1;
  }
  showInnerShadow(placement_ == Placement::INNER && draggingMoved_);
  moveDepthToTop();
  updateClipRects();
}

// The item stays where the last updateCustomDrag put it; the release point serves only for the
// click test at the end. A call with no drag under way does nothing.
void DeskItem::endCustomDrag(const kit::Point& stagePos) {
  if (!dragging_) return;
  // A callback may drop the item's last owner.
  const auto keep = sharedFromThis();
  // Cleared before any callback runs, so that a callback that leads back here returns at once.
  dragging_ = false;
  if (draggingMoved_) playSound(&SoundsDef::dragStop);
  draggingMoved_ = false;
  touchDrag_.stop();
  showInnerShadow(false);
  moveDepthToTop();
  updateClipRects();
  if (touchGlows_ && touchGlowId_ >= 0) {
    touchGlows_->destroyGlow(touchGlowId_);
    touchGlowId_ = -1;
  }
  if (placement_ == Placement::FILER) {
    // Kept in the filer's own coordinates, from which step works out the item's place again each
    // time, so the item follows the filer when it moves.
    posInFiler_ = parentToFiler(kit::Point(get_x(), get_y()));
    // Read before the flag is set, so the callback gets true for the first drop into the filer and
    // false for later ones.
    const bool first = !putInFilerOnce_;
    putInFilerOnce_ = true;
    if (desk_.putInFiler) desk_.putInFiler(*this, first);
  } else if (placement_ == Placement::MOUNT) {
    set_y(get_y() + 2);
    moveMountToItem();
  }
  // Only a drag that began in the filer and ended elsewhere counts as a removal. Shuffling an item
  // within the filer reports putInFiler again, but no removal.
  if (dragStartPlacement_ == Placement::FILER && placement_ != Placement::FILER) {
    const bool first = !removedFromFilerOnce_;
    removedFromFilerOnce_ = true;
    if (desk_.removedFromFiler) desk_.removedFromFiler(*this, first);
  }
  // Told after each drag of an item with a mount sprite, whether or not its placement changed.
  if (mountSprite_ && desk_.mounted) desk_.mounted(*this, placement_ == Placement::MOUNT);
  dropVel_ = 0;
  const bool giveable = desk_.giveable && desk_.giveable(*this);
  // The icon must be read before it is hidden on the next line. The item must also still be
  // giveable at this moment, after the callbacks above.
  if (giveable && giveIconShown()) state_ = State::GIVING;
  showGiveIcon(false);
  // Only the distance between press and release counts, so a drag that goes away and comes back to
  // its start is still a click.
  if (travel(dragStartStagePos_, stagePos) < kDragClickDist * ScreenSettings::resMult() && page_.clicked)
    page_.clicked(stagePos);
}

// The zone reaches from the desk's left edge to the filer's right edge, and 1000 below the filer's
// foot. With the desk at x 10 and the filer's right edge at 120 it is 110 wide.
bool DeskItem::isOverFiler(const kit::Point& pos) const {
#ifdef CHECKPOINT_DESK_HAS_FILER
  const kit::DisplayObjectContainer* parent = get_parent();
  if (!filer_ || !parent) return false;
  const kit::Rectangle bounds = filer_->getBounds(parent);
  const double left = Layout::current().desk.x;
  const kit::Rectangle zone(left, bounds.y, bounds.right() - left, bounds.height + 1000);
  return zone.containsPoint(pos);
#else
  (void)pos;
  return false;
#endif
}

// Only a page at rest on the desk may slide; otherwise the call is ignored. The old drag speed is
// cleared, because step would take it up again once the slide is over.
void DeskItem::slideAside(const kit::Point& to) {
  if (placement_ != Placement::INNER || state_ != State::NORMAL || dragging_) return;
  uncoverTexts();
  touchDrag_.clearVel();
  slideTarget_ = kit::Point(std::floor(to.x), std::floor(to.y));
}

// Both positions are recorded because step derives the item's place from posInFiler_ while it is
// in the filer. The placement itself is left as it is.
void DeskItem::initInFiler(const kit::Point& pos) {
  setPos(pos.x, pos.y);
  moveDepthToTop();
  posInFiler_ = parentToFiler(pos);
}

// Only starts the return; step carries it out. An item without a dock stays as it was.
void DeskItem::returnToDock() {
  if (!dockPoint_) return;
  moveDepthToTop();
  state_ = State::RETURNINGTODOCK;
}

// The frame ----------------------------------------------------------------------

void DeskItem::onEnterFrame(double dt) {
  // Written as a negated test so that a NaN is turned away along with zero and negative times.
  if (!(dt > 0)) return;
  stepTime_ += dt;
  // A frame worth two and a half steps runs two and leaves half a step in stepTime_ for the next
  // frame.
  int32_t steps = 0;
  // A step is taken once its time has (within rounding) come.
  while (stepTime_ >= kStep - 1e-9 && steps < kMaxStepsPerFrame) {
    stepTime_ -= kStep;
    step();
    ++steps;
  }
  // After the most steps a frame may take, at most one step of backlog is kept, so a long stall is
  // not replayed in a rush. The rounding allowance in the loop can also leave a tiny negative
  // time, which becomes 0.
  if (steps == kMaxStepsPerFrame || stepTime_ < 0) stepTime_ = std::max(0.0, std::min(stepTime_, kStep));
}

void DeskItem::step() {
  // The given and hidden callbacks may drop the last owner, yet moveMountToItem still runs after
  // the switch.
  const auto keep = sharedFromThis();
  const double dt = kStep;
  switch (state_) {
    case State::HIDING:
      animateHide(dt);
      break;
    case State::HIDDEN:
    case State::GIVEN:
    case State::NONE:
      break;
    case State::REVEALING:
      animateReveal(dt);
      break;
    case State::GIVING:
      if (get_y() <= Layout::current().counterTopEdgeY) {
        // dropVel_ is a distance per step, not per second. At a dt of 1/60 the item falls 1, then
        // about 1.83, then about 2.67.
        dropVel_ = dropVel_ < 1 ? 1 : dropVel_ + 50 * dt;
        set_y(get_y() + dropVel_);
        updateClipRects();
      } else {
        set_visible(false);
        state_ = State::GIVEN;
        if (desk_.given) desk_.given(*this);
      }
      break;
    case State::RETURNINGTODOCK:
      // The last stage of the return: an earlier step has already switched the item to its outer
      // form, and NORMAL now lets the dock bring it home.
      if (placement_ == Placement::OUTER) {
        state_ = State::NORMAL;
        updateClipRects();
        break;
      }
      if (Layout::current().boothLayout == BoothLayout::OUTER_LEFT) {
        set_x(get_x() - 750 * dt);
        // The form changes once half the page is past the desk's edge. With the edge at 200 and a
        // page 100 wide that is below x 150; an outer form 40 wide then starts at 180, centred on
        // the edge.
        if (get_x() < Layout::current().boothInner.left() - innerSize_.x * 0.5) {
          set_x(std::floor(Layout::current().boothInner.left() - outerSize_.x * 0.5));
          set_y(get_y() + std::floor(innerSize_.y * 0.5));
          set_placement(Placement::OUTER);
        }
      } else {
        set_y(get_y() - 750 * dt);
        if (get_y() < Layout::current().boothInner.top() - innerSize_.y * 0.5) {
          set_x(get_x() + std::floor(innerSize_.x * 0.5));
          set_y(std::floor(Layout::current().boothInner.top() - outerSize_.y * 0.5));
          set_placement(Placement::OUTER);
        }
      }
      updateClipRects();
      setPos(std::floor(get_x()), std::floor(get_y()));
      break;
    case State::NORMAL:
      // While a drag is under way the pointer alone sets the position.
      if (dragging_) break;
      switch (placement_.value_or(Placement::OUTER)) {
        case Placement::OUTER:
          if (dockPoint_) {
            const auto r = dockPoint_->returnHome(get_x(), get_y(), dt, dropVel_, 50 * dt);
            if (r) {
              setPos(r->x, r->y);
              dropVel_ = r->dropVel;
            }
            updateClipRects();
            if (r && r->landed) {
              playSound(&SoundsDef::drop);
              playSound(&SoundsDef::dragStop);
            }
          } else {
            // The item's middle rests on the floor line: with the line at 400 and a height of 60,
            // the corner stops at 370.
            const double floorY = Layout::current().outerFloorMidY - outerSize_.y * 0.5;
            if (get_y() < floorY) {
              // Speed left from the drag carries the item on and is clamped before the fall is
              // added. The fall then ends exactly on the floor, with its sounds, and the next step
              // takes the other branch.
              kit::Point p(get_x(), get_y());
              touchDrag_.applyDecay(p, dt);
              setPos(p.x, p.y);
              clampInnerOuterPos();
              dropVel_ = dropVel_ < 1 ? 1 : dropVel_ + 50 * dt;
              set_y(get_y() + dropVel_);
              if (get_y() >= floorY) {
                set_y(floorY);
                playSound(&SoundsDef::drop);
                playSound(&SoundsDef::dragStop);
                touchDrag_.clearVel();
              }
            } else {
              dropVel_ = 0;
              set_y(floorY);
            }
            updateClipRects();
          }
          break;
        case Placement::FILER:
          if (const auto target = filerSlotLocal()) {
            // The place shown comes from posInFiler_ before it is moved on below, so each shift
            // towards the slot appears a step later.
            const kit::Point at = filerToParent(posInFiler_);
            setPos(at.x, at.y);
            const double dx = target->x - posInFiler_.x;
            const double dy = target->y - posInFiler_.y;
            // Half the remaining way is covered each step: 8 away becomes 4, 2, 1, then 0.5, where
            // the distance is under 1 and the slot is taken exactly.
            if (dx * dx + dy * dy < 1) {
              posInFiler_ = *target;
            } else {
              posInFiler_ = kit::Point(Util::lerp(posInFiler_.x, target->x, 0.5),
                                       Util::lerp(posInFiler_.y, target->y, 0.5));
              updateClipRects();
            }
          }
          break;
        case Placement::INNER:
          if (slideTarget_) {
            // A third of the way a step, a pixel at least.
            const auto glide = [](double from, double to) {
              // From 0 to 10 the stops are 3, 5, 6, 7, 8, 9 and 10. The last pixel returns the
              // target itself, so the equality test that ends the slide is met.
              const double d = to - from;
              if (std::abs(d) <= 1) return to;
              return from + (d > 0 ? 1 : -1) * std::max(1.0, std::floor(std::abs(d) / 3));
            };
            setPos(glide(get_x(), slideTarget_->x), glide(get_y(), slideTarget_->y));
            if (get_x() == slideTarget_->x && get_y() == slideTarget_->y) slideTarget_.reset();
            updateClipRects();
          } else if (touchDrag_.get_hasVel()) {
            kit::Point p(get_x(), get_y());
            touchDrag_.applyDecay(p, dt);
            setPos(p.x, p.y);
            clampInnerOuterPos();
            updateClipRects();
          }
          break;
        case Placement::MOUNT:
          break;
      }
      break;
  }
  moveMountToItem();
}

// Reveals ---------------------------------------------------------------------------

void DeskItem::startRevealAnim(const std::optional<kit::Point>& pos) {
  state_ = State::REVEALING;
  slideTarget_.reset();
  // Forgets the landing place of an earlier reveal, so that animateReveal chooses a new one.
  printLanding_.reset();
  dropVel_ = 0;
  set_visible(true);
  const kit::Rectangle& desk = Layout::current().desk;
  Reveal::Kind kind = reveal_.kind();
  // What needs a dock or a filer comes in another way without one.
  if (kind == Reveal::Kind::DOCKED && !dockPoint_) kind = Reveal::Kind::FROMSLOT;
  const std::optional<kit::Point> slot = kind == Reveal::Kind::INFILER ? filerSlotLocal() : std::nullopt;
  switch (kind) {
    case Reveal::Kind::DOCKED:
      setPos(dockPoint_->home.x, dockPoint_->home.y);
      set_placement(Placement::OUTER);
      break;
    case Reveal::Kind::FROMSLOT:
      setPos(std::floor(Layout::current().slotCenter.x - outerSize_.x * 0.5),
             Layout::current().slotCenter.y - outerSize_.y);
      set_placement(Placement::OUTER);
      playSound(&SoundsDef::dragStart);
      break;
    case Reveal::Kind::PRINTBOTTOM:
      // Where it comes to lie is chosen at its first step, among the
      // papers of the desk it has joined by then.
      setPos(deskCentredX(innerSize_.x), desk.bottom());
      // The progress in animateReveal stays at 0 while the countdown is above 3, so time beyond
      // that is spent waiting below the desk's edge.
      animCountdown_ = kPrintCountdownMax + kPrintDelay;
      set_placement(Placement::INNER);
      break;
    case Reveal::Kind::SPITFROMRIGHT:
      setPos(desk.right(), desk.top() + 80);
      animCountdown_ = kSpitCountdownMax + kSpitDelay;
      set_placement(Placement::INNER);
      SoundsDef::play(std::string("paper-spit"));
      break;
    case Reveal::Kind::ONDESK:
      setPos(desk.x + reveal_.x(), desk.y + reveal_.y());
      set_placement(Placement::INNER);
      keepWholeOnDesk();
      break;
    case Reveal::Kind::INFILER:
      if (slot) {
        posInFiler_ = *slot;
        const kit::Point at = filerToParent(posInFiler_);
        setPos(at.x, at.y);
        set_placement(Placement::FILER);
      } else {
        setPos(desk.x + 4, desk.y + 4);
        set_placement(Placement::INNER);
      }
      break;
    case Reveal::Kind::PRINTTOP:
      setPos(deskCentredX(innerSize_.x), desk.top() - innerSize_.y);
      animCountdown_ = kPrintCountdownMax;
      set_placement(Placement::INNER);
      SoundsDef::play(std::string("photo-print"));
      break;
    case Reveal::Kind::ONWALL: {
      const kit::Point at = pos.value_or(Layout::current().wall.topLeft());
      setPos(at.x, at.y);
      set_placement(Placement::MOUNT);
      break;
    }
  }
  updateClipRects();
}

kit::Point DeskItem::freePrintLanding() const {
  const kit::Rectangle& desk = Layout::current().desk;
  const auto taken = [this](const kit::Point& at) {
    const kit::DisplayObjectContainer* parent = get_parent();
    if (!parent) return false;
    for (const auto& child : parent->children()) {
      const auto* other = dynamic_cast<const DeskItem*>(child.get());
      if (other == nullptr || other == this || !other->get_visible() || other->placement_ != Placement::INNER)
        continue;
      kit::Point lies(other->get_x(), other->get_y());
      // A print still on its way counts at the place it will land, so two prints under way
      // together do not choose the same spot. Items in other unsettled states are passed over.
      if (other->state_ == State::REVEALING && other->printLanding_) {
        lies = *other->printLanding_;
      } else if (other->state_ != State::NORMAL) {
        continue;
      }
      // Both axes must be closer than kPrintOffset. A print exactly one offset away leaves the
      // place free, which lets the cascade stop at its neighbour.
      if (std::abs(lies.x - at.x) < kPrintOffset && std::abs(lies.y - at.y) < kPrintOffset) return true;
    }
    return false;
  };
  const auto overKept = [this](const kit::Point& at) {
    const kit::DisplayObjectContainer* parent = get_parent();
    if (!parent) return false;
    const kit::Rectangle page(at.x, at.y, innerSize_.x, innerSize_.y);
    for (const auto& child : parent->children()) {
      const auto* other = dynamic_cast<const DeskItem*>(child.get());
      if (other != nullptr && other != this && other->keepPrintsOff_ && other->get_visible() &&
          other->placement_ == Placement::INNER && page.intersects(other->get_openRect()))
        return true;
    }
    return false;
  };
  // Up and to the right while the place is taken; where that would run
  // into a kept item, straight up from the last place short of it, so that
  // each print under the new one still shows a strip along its foot.
  kit::Point at(deskCentredX(innerSize_.x), desk.bottom() - innerSize_.y - 20);
  while (taken(at)) {
    const kit::Point next(at.x + kPrintOffset, at.y - kPrintOffset);
    // At the desk's right or top edge the search gives up and returns the last place, although it
    // is taken.
    if (next.x + innerSize_.x > desk.right() || next.y < desk.top()) break;
    if (overKept(next) && !overKept(at)) {
      // Tried only on the move that would first touch a kept item. If the whole column is taken or
      // blocked, the diagonal goes on past this point.
      for (kit::Point up(at.x, at.y - kPrintOffset); up.y >= desk.top() && !overKept(up);
           up.y -= kPrintOffset) {
        if (!taken(up)) return up;
      }
    }
    at = next;
  }
  return at;
}

void DeskItem::animateReveal(double dt) {
  const double c = animCountdown_;
  // p is the progress at the start of this step and p2 at its end: a countdown of 1.5 gives 0.5.
  // Sounds compare the two, so each plays on the one step that crosses its mark.
  const double p = std::max(0.0, 1 - c / 3);
  const double p2 = std::max(0.0, 1 - (c - dt) / 3);
  const kit::Rectangle& desk = Layout::current().desk;
  const double h = innerSize_.y;
  Reveal::Kind kind = reveal_.kind();
  if (kind == Reveal::Kind::DOCKED && !dockPoint_) kind = Reveal::Kind::FROMSLOT;
  const auto pullOut = [&](double from, double to) {
    // The last fifth of the progress is stretched to 0..1, so p 0.9 gives u 0.5. The fifth power
    // makes the pull fast at first: at u 0.5 about 97% of the way is done, when the shadow goes
    // and the stop sounds.
    const double u = Util::lerpScale(p, 0.8, 1, 0, 1);
    const double u2 = Util::lerpScale(p2, 0.8, 1, 0, 1);
    set_y(Util::lerp(from, to, 1 - std::pow(1 - u, 5)));
    showInnerShadow(u < 0.5);
    if (u < 0.5 && u2 >= 0.5) playSound(&SoundsDef::dragStop);
  };
  const auto endPrintStep = [&] {
    animCountdown_ = countDown(c, dt);
    if (animCountdown_ == 0) {
      state_ = State::NORMAL;
      showInnerShadow(false);
    }
    updateClipRects();
    moveDepthToTop();
  };
  switch (kind) {
    case Reveal::Kind::FROMSLOT: {
      const double target = Layout::current().outerFloorMidY - outerSize_.y * 0.5;
      // The drop is cut off at the target, so the item lands exactly there and the test below ends
      // the reveal.
      set_y(std::min(get_y() + 350 * dt, target));
      updateClipRects();
      if (get_y() >= target) {
        state_ = State::NORMAL;
        playSound(&SoundsDef::drop);
      }
      break;
    }
    case Reveal::Kind::PRINTBOTTOM: {
      const double bottom = desk.bottom();
      if (!printLanding_) {
        printLanding_ = freePrintLanding();
        set_x(printLanding_->x);
      }
      if (p < 0.8) {
        // A page 100 high gets 4 feeds of 20, leaving it 80 up, which is where pullOut takes over.
        // s counts feeds: k whole ones and q the part of the current one.
        const double n = std::trunc((h - 1) / 20);
        const double s = p / 0.8 * n, s2 = p2 / 0.8 * n;
        const double k = std::trunc(s), q = s - k;
        const double k2 = std::trunc(s2), q2 = s2 - k2;
        // Each feed moves in its first half and rests in its second. With k 2 and q 0.25 the page
        // stands 50 above the bottom edge; at q 0.5 it reaches 60 and waits.
        set_y(bottom - (20 * k + std::min(40 * q, 20.0)));
        // A sound marks the first movement and each new feed; reaching the end of the last feed
        // plays the tear instead.
        if (k2 != k || (p == 0 && p2 > 0)) {
          SoundsDef::play(std::string(k2 == n ? "printer-tear" : "printer-feed"));
        }
        // Plays as the feed comes to rest. Both ends of the step must lie in the same feed, or q
        // and q2 could not be compared.
        if (k2 == k && q < 0.5 && q2 >= 0.5) SoundsDef::play(std::string("printer-line"));
      } else {
        pullOut(bottom - (h - 20), printLanding_ ? printLanding_->y : bottom - (h + 20));
      }
      endPrintStep();
      break;
    }
    case Reveal::Kind::PRINTTOP: {
      const double top = desk.top();
      if (p < 0.8) {
        set_y(Util::lerp(top - h, top - 40, p / 0.8));
      } else {
        pullOut(top - 40, top + 20);
      }
      endPrintStep();
      break;
    }
    case Reveal::Kind::SPITFROMRIGHT: {
      // Held at 0 while the countdown is above its maximum, so the added delay is a wait at the
      // right edge. The fourth power then slows the page down: halfway through the time it has
      // covered about 94% of the way.
      const double f = std::clamp(1 - c / kSpitCountdownMax, 0.0, 1.0);
      set_x(Util::lerp(desk.right(), desk.right() - innerSize_.x - 20, 1 - std::pow(1 - f, 4)));
      animCountdown_ = countDown(c, dt);
      if (animCountdown_ == 0) {
        state_ = State::NORMAL;
        showInnerShadow(false);
      } else {
        showInnerShadow(true);
      }
      updateClipRects();
      break;
    }
    // startRevealAnim has already put these in place, so their reveal ends on its first step.
    case Reveal::Kind::DOCKED:
    case Reveal::Kind::ONDESK:
    case Reveal::Kind::INFILER:
    case Reveal::Kind::ONWALL:
      state_ = State::NORMAL;
      updateClipRects();
      break;
  }
  roundPos();
}

// Hides -----------------------------------------------------------------------------

void DeskItem::startHideAnim(std::optional<Hide> newHide) {
  uncoverTexts();
  slideTarget_.reset();
  state_ = State::HIDING;
  dropVel_ = 0;
  playSound(&SoundsDef::dragStart);
  // Without an argument the hide chosen earlier stays in force.
  if (newHide) hide_ = *newHide;
}

void DeskItem::animateHide(double dt) {
  double x = get_x();
  double y = get_y();
  bool ended = false;
  // Without a filer a hide into it slides away instead.
  const std::optional<kit::Point> target = hide_ == Hide::TOFILER ? filerSlotInParent() : std::nullopt;
  if (target) {
    // The item first closes in sideways, then vertically, by a fifth of the rest each step: 100
    // away becomes 80, then 64. Within half a pixel it takes the slot's coordinate, since the
    // fifths alone would not reach it.
    if (std::abs(x - target->x) > 0.5) {
      x = Util::lerp(x, target->x, 0.2);
    } else if (std::abs(y - target->y) > 0.5) {
      x = target->x;
      y = Util::lerp(y, target->y, 0.2);
    } else {
      x = target->x;
      y = target->y;
      ended = true;
    }
    // Chosen from the new position at each step, so the item changes form as it crosses out of the
    // outer booth.
    set_placement(Layout::current().boothOuter.contains(x, y) ? Placement::OUTER : Placement::FILER);
  } else {
    // The slide gathers speed from step to step: at a dt of 1/60 about 3.3, then 6.7. Outer items
    // leave to the left and others downwards, and both end only when wholly out of view.
    dropVel_ += 200 * dt;
    if (placement_ == Placement::OUTER) {
      x -= dropVel_;
      ended = x < -outerSize_.x;
    } else {
      y += dropVel_;
      ended = y > Layout::current().desk.bottom();
    }
  }
  setPos(x, y);
  if (ended) {
    // Set before the callback, so that hidden sees the final state and a reveal started from it is
    // not overwritten.
    state_ = State::HIDDEN;
    if (desk_.hidden) desk_.hidden(*this);
  } else {
    moveDepthToTop();
    updateClipRects();
  }
}

}  // namespace booth
