/*
 * Builds the booth's state machine and runs its frame. buildStates gives the named states their
 * cover targets and their ENTER, STEP and EXIT callbacks; these raise engine events, set the
 * traveler walking and then poll him and the papers to choose the next state. An ordinary visit
 * runs through empty, entering, welcoming, working, waiting-to-leave and leaving, then back to
 * empty, with a branch through waiting-to-detain and detaining. The border moves the machine from
 * outside through short calls such as acceptNextTraveler. onEnterFrame advances the clock first,
 * so that the desk items, hints and console work with the new frame's time.
 */
#include <cmath>

#include "booth/Booth.h"
#include "booth/desk/DeskItem.h"
#include "booth/furniture/ConsoleSprite.h"
#include "booth/furniture/Filer.h"
#include "booth/furniture/Shutter.h"
#include "booth/furniture/TravelerSprite.h"
#include "booth/paper/Paper.h"
#include "booth/scene/FadeCover.h"
#include "booth/scene/InspectMode.h"
#include "booth/scene/StampTray.h"
#include "border/BorderCam.h"
#include "core/DisplayProps.h"
#include "core/Interp.h"
#include "core/Util.h"
#include "entrants/Day.h"
#include "entrants/Endless.h"
#include "facts/GameState.h"
#include "kit/Bitmap.h"
#include "media/Speaker.h"
#include "rules/Env.h"
#include "rules/engine/BoothEngine.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "ui/RevealTextField.h"
#include "ui/SpeechChat.h"

namespace booth {

FadeCover::FadeCover() = default;

// Answers mouseEnabled here and leaves other names to DisplayProps, so that a state's target on
// the cover can drive it beside visible, y and alpha.
PropValue FadeCover::getProp(const std::string& name) const {
  if (name == "mouseEnabled") return get_mouseEnabled();
  return DisplayProps::get(*this, name);
}

void FadeCover::setProp(const std::string& name, const PropValue& value) {
  if (name == "mouseEnabled") {
    set_mouseEnabled(value.asBool());
  } else {
    DisplayProps::set(*this, name, value);
  }
}

void Booth::raise(const EngineEvent& event) { engine->handleEvent(event); }

// The cast below is unchecked, so fadeSprite must already hold a FadeCover when this runs. The
// callbacks capture this and must not outlive the booth.
void Booth::buildStates() {
  auto* cover = static_cast<FadeCover*>(fadeSprite.get());
  // Read once, while the states are built: a layout changed later does not reach the bounce target
  // below.
  const double boothHeight = Layout::current().booth.height;

  stater.addState("off")
      .addTarget(cover, {{"visible", true}, {"y", 0.0}, {"mouseEnabled", true}})
      .addFunc(TimedFunc::STEP, [this] { fadeTextField_->stepReveal(); });

  // The cover drops out of the booth with a bounce.
  const auto dropCover = [&](::State& state) {
    state.setInterpDuration(1.0).addTarget(cover, {{"visible", Interp::STEP(false, 1.0)},
                                                   {"y", Interp::BOUNCEBACK(boothHeight, 0.2, 1)},
                                                   {"mouseEnabled", Interp::STEP(false, 1.0)}});
  };
  dropCover(stater.addState("intro")
                .addFunc(TimedFunc::ENTER, [] { Speaker::play("booth-intro"); })
                .addFunc(TimedFunc::EXIT, [this] { fadeTextField_->set_visible(false); })
                .setDuration(0, "empty"));
  dropCover(stater.addState("intro-instant")
                .addFunc(TimedFunc::ENTER,
                         [this] {
                           // This path skips the empty and entering states, so their engine events
                           // are raised by hand in the order those states would raise them. As in
                           // entering, the traveler is read from the engine only after
                           // ENTERING_START.
                           raise(EngineEvent::EMPTY_START());
                           raise(EngineEvent::ENTERING_START(isBefore6PM()));
                           travelerSprite->setTraveler(engine->env->traveler);
                           travelerSprite->snapToPosition(Position::CENTER);
                           Speaker::play("booth-intro");
                         })
                .addFunc(TimedFunc::EXIT,
                         [this] {
                           fadeTextField_->set_visible(false);
                           raise(EngineEvent::ENTERING_FINISH());
                         })
                .setDuration(0, "welcoming"));

  stater.addState("empty")
      .addTarget(cover, {{"visible", false}})
      .addFunc(TimedFunc::ENTER,
               [this] {
                 // Raised before the stash is considered, so that get_canStash answers for the
                 // engine as it stands after the event.
                 raise(EngineEvent::EMPTY_START());
                 // A ticking parcel is not kept: a day resumed from it
                 // would hold a parcel that no longer ticks.
                 if (engine->get_canStash() && timeBombStartTime == 0 && game_.makeDayStash)
                   game_.makeDayStash();
               })
      .addFunc(TimedFunc::STEP, [this] {
        // Steps queued between entrants (the inspector's words over a
        // parcel on the desk) run too: a queue left standing would hold
        // back the parcel's wires until the next entrant.
        engine->applyNextQuedOp(clock.get_time());
        // Tested at each step and not just on entry, so that a shift running out while the booth
        // stands empty still closes.
        if (get_timeIsUp()) stater.go("done");
      });

  stater.addState("entering")
      .addFunc(TimedFunc::ENTER,
               [this] {
                 raise(EngineEvent::ENTERING_START(isBefore6PM()));
                 stampBar->set_open(false);
                 travelerSprite->setTraveler(engine->env->traveler);
                 // Turns only the first Transcript found, and by at most four pages.
                 for (const auto& paper : rerivi) {
                   if (paper->def->id != "Transcript") continue;
                   for (int32_t i = 0; i < 4; ++i) paper->goPrevPageIfPossible();
                   break;
                 }
                 travelerSprite->walkToPosition(Position::CENTER);
                 // Cleared for each entrant so that the STEP below may raise the shutter for him.
                 // Left set, he would stand behind a closed shutter until the player opened it.
                 shutterRaisedForEntrant_ = false;
               })
      .addFunc(TimedFunc::STEP,
               [this] {
                 engine->applyNextQuedOp(clock.get_time());
                 if (travelerSprite->position != Position::CENTER) return;
                 // At the window: a shutter down goes up for him, once; he
                 // is greeted when it is all the way up (shut on him again,
                 // once the player opens it).
                 if (!shutterRaisedForEntrant_) {
                   // Set even when the shutter is already open, so that a player who shuts it
                   // while it is still rising is not overruled.
                   shutterRaisedForEntrant_ = true;
                   if (!shutter->get_open()) {
                     shutterSwitchButton->set_mode("up");
                     shutter->set_open(true);
                   }
                 }
                 if (shutter->isUp()) stater.go("welcoming");
               })
      .addFunc(TimedFunc::EXIT, [this] {
        raise(EngineEvent::ENTERING_FINISH());
        // Matters when the state is left by another route than the STEP above, which goes on only
        // with the shutter all the way up.
        if (!shutter->get_open()) {
          shutterSwitchButton->set_mode("up");
          shutter->set_open(true);
        }
      });

  stater.addState("welcoming")
      .addFunc(TimedFunc::ENTER,
               [this] {
                 raise(EngineEvent::WELCOMING_START());
                 // testVisitFinished keeps these three from frame to frame. They start afresh
                 // here, or a visitor asked once would silence the request for everyone after him.
                 heldWait_ = 0;
                 heldBefore_ = 0;
                 askedForHeld_ = false;
                 consoleSprite->set_travelerCount(engine->numTravelers);
               })
      .addFunc(TimedFunc::STEP, [this] { engine->applyNextQuedOp(clock.get_time()); })
      .setDuration(1.0, "working");

  stater.addState("working")
      .addFunc(TimedFunc::ENTER, [this] { raise(EngineEvent::WORKING_START()); })
      .addFunc(TimedFunc::AT_STEP(0.5), [this] { raise(EngineEvent::WORKING_INTRO()); })
      .addFunc(TimedFunc::STEP,
               [this] {
                 // Comes before the queue step, so that an op still waiting counts as something
                 // being said and holds back the request for papers on this frame too.
                 testVisitFinished();
                 engine->applyNextQuedOp(clock.get_time());
               })
      .addFunc(TimedFunc::EXIT, [this] { raise(EngineEvent::WORKING_FINISH()); });

  // Has no move of its own: it lasts until onGuardsReadyToDetain is called. The STEP drops the
  // answer of updateHidingRerivi but needs the call, which also applies the engine's queued ops.
  stater.addState("waiting-to-detain")
      .addFunc(TimedFunc::ENTER,
               [this] {
                 raise(EngineEvent::WORKING_FINISH());
                 shutter->set_open(false);
                 if (whenDetainStart) whenDetainStart(engine->wantResist);
                 hideTransientRerivi();
                 closeInspectForLeaving();
               })
      .addFunc(TimedFunc::STEP, [this] { updateHidingRerivi(); });

  stater.addState("detaining")
      .addFunc(TimedFunc::ENTER,
               [this] {
                 day->addDetain();
                 travelerSprite->walkToPosition(engine->wantResist ? Position::FLOOR : Position::LEFT);
                 if (whenDetaineeLeaves) whenDetaineeLeaves(engine->wantResist);
               })
      .addFunc(TimedFunc::STEP, [this] {
        // updateHidingRerivi stands first because it also applies a queued op; placed after
        // get_walking it would be skipped for the whole walk.
        if (updateHidingRerivi() || travelerSprite->get_walking()) return;
        // A resisting entrant is held here after his walk to FLOOR as well: with the walk over at
        // 2.5 the state still waits until its time passes 3.
        if (engine->wantResist && stater.get_stateTime() <= 3) return;
        // Has to precede the move to empty, whose ENTER raises EMPTY_START and may stash the day.
        raise(EngineEvent::PROCESSING_FINISH());
        stater.go("empty");
      });

  // The cover returns at half alpha with its mouse input off, so it dims the booth without
  // catching the pointer. There is no STEP, so this state applies no queued ops, and onEnterFrame
  // holds the console's hour meanwhile.
  stater.addState("busy-with-border")
      .setInterpDuration(0.25)
      .addTarget(cover, {{"visible", Interp::STEP(true, 0)},
                         {"y", Interp::STEP(0.0, 0)},
                         {"alpha", 0.5},
                         {"mouseEnabled", false}})
      .addFunc(TimedFunc::ENTER, [this] {
        shutter->set_open(false);
        stampBar->set_enabled(false);
        if (inspectUi) inspectUi->set_open(false);
      });

  // Three shakes, at entry, 2 and 4, then the flash to the title at 6. The game_ hooks may be
  // unset, so each is tested before its call.
  stater.addState("poisoned")
      .addFunc(TimedFunc::ENTER,
               [this] {
                 if (game_.shake) game_.shake(0.5, 2.0);
               })
      .addFunc(TimedFunc::AT_STEP(2),
               [this] {
                 if (game_.shake) game_.shake(1.0, 2.0);
               })
      .addFunc(TimedFunc::AT_STEP(4),
               [this] {
                 if (game_.shake) game_.shake(6.0, 3.0);
               })
      .addFunc(TimedFunc::AT_STEP(6), [this] {
        if (game_.flashToTitle) game_.flashToTitle(3.0);
      });

  stater.addState("waiting-to-leave")
      .addFunc(TimedFunc::ENTER,
               [this] {
                 raise(EngineEvent::WAITINGTOLEAVE_START());
                 hideTransientRerivi();
                 closeInspectForLeaving();
               })
      .addFunc(TimedFunc::STEP, [this] {
        // True also on a step that has just applied a queued op, so he stays until the last words
        // are out and the papers have finished hiding.
        if (updateHidingRerivi()) return;
        // A resisting entrant remains even with his papers gone, unless wantLeaveEarly is set; the
        // next state must then come from outside this STEP.
        if (engine->wantResist && !engine->wantLeaveEarly) return;
        stater.go("leaving");
      });

  // Like waiting-to-detain, this state only keeps papers and queue moving and waits to be moved on
  // from outside.
  stater.addState("resisting")
      .addFunc(TimedFunc::ENTER,
               [this] {
                 hideTransientRerivi();
                 closeInspectForLeaving();
               })
      .addFunc(TimedFunc::STEP, [this] { updateHidingRerivi(); });

  stater.addState("leaving")
      .addFunc(TimedFunc::ENTER,
               [this] {
                 // Whatever is not an approval sends him LEFT, a visit without a decision
                 // included.
                 const bool approved = engine->get_givenApproval().isApproved();
                 travelerSprite->walkToPosition(approved ? Position::RIGHT : Position::LEFT);
               })
      .addFunc(TimedFunc::STEP, [this] {
        if (travelerSprite->get_walking()) return;
        // The direction is asked of the engine before PROCESSING_FINISH tells it that the visit is
        // over.
        if (whenTravelerLeaves) whenTravelerLeaves(engine->getLeaveDir());
        raise(EngineEvent::PROCESSING_FINISH());
        stater.go("empty");
      });

  // Two times for one fade: at 3 normally, at 8 when justMadeMistake is set. The opposite tests
  // keep both from firing as long as the flag does not change in between.
  stater.addState("done")
      .addFunc(TimedFunc::AT_STEP(3),
               [this] {
                 if (!engine->justMadeMistake && game_.fadeToScreen) game_.fadeToScreen("night");
               })
      .addFunc(TimedFunc::AT_STEP(8), [this] {
        if (engine->justMadeMistake && game_.fadeToScreen) game_.fadeToScreen("night");
      });
}

// ---------------------------------------------------------------- the border's calls

void Booth::startIntro() { stater.go(day->getFirstTravelerIsSecretPolice() ? "intro-instant" : "intro"); }

// Ignored outside empty, so that a call in the middle of a visit cannot start entering again.
void Booth::acceptNextTraveler() {
  if (stater.isInState("empty")) stater.go("entering");
}

void Booth::onCallingNextTraveler() {
  // The shift's clock starts with the first call and not with the day. A chatty prison guard does
  // not count: the flag stays set and the clock waits for whoever follows him.
  if (waitingForFirstTraveler && !day->getNextTravelerIsChattyPrisonGuard()) {
    clock.start();
    waitingForFirstTraveler = false;
    if (day->endless) day->endless->start();
    for (const auto& paper : rerivi) {
      // A Bulletin the player has already moved stays where he put it.
      if (paper->def->id == "Bulletin" && !paper->deskItem->get_wasDragged()) paper->deskItem->returnToDock();
    }
  }
  stampBar->set_open(false);
}

void Booth::goBusyWithBorder() { stater.go("busy-with-border"); }

void Booth::onGuardsReadyToDetain() { stater.go("detaining"); }

bool Booth::get_readyForNextTraveler() const {
  return (stater.isInState("empty") || stater.isInState("intro")) && !get_timeIsUp();
}

// Holds only on a day without endless mode or attack. With 6 minutes and minTravelers 3, a clock
// at 361 is past the end of 360, yet with 2 travelers seen the booth stays open.
bool Booth::get_timeIsUp() const {
  return day->endless == nullptr && day->attack == Attack::NONE &&
         engine->numTravelers >= day->minTravelers && clock.get_time() > day->durationInMinutes * 60;
}

// Looks at the clock alone, unlike get_timeIsUp. The last moment belongs to the shift: at exactly
// 360 of 360 this is still true.
bool Booth::isBefore6PM() const { return clock.get_time() <= day->durationInMinutes * 60; }

// ---------------------------------------------------------------- the visit

void Booth::testVisitFinished() {
  // Counts the papers that keep him at the window: brought by him, not stampable and not yet given
  // back.
  int32_t held = 0;
  for (const auto& paper : rerivi) {
    if (paper->def->fromTraveler && !paper->def->stampable && !paper->deskItem->wasGiven()) ++held;
  }
  const Approval given = engine->get_givenApproval();
  // With nothing of his left on the desk the decision alone ends the visit; without a decision it
  // goes on.
  if (held == 0) {
    if (given.isApprovedOrDenied()) stater.go("waiting-to-leave");
    return;
  }
  // The decision in hand, he waits for papers of his own still on the desk
  // (the pressed fingerprint card, an envelope): once the inspector has
  // stopped handing things back and nothing else is said for a moment, he
  // asks for them, once a visit.
  const bool handingBack = held != heldBefore_ || isDragging();
  // Stored before the early return, so that a change from 2 papers to 1 counts as handing back for
  // a single frame.
  heldBefore_ = held;
  if (!given.isApprovedOrDenied() || askedForHeld_ || handingBack || engine->getOpQueHasItems()) {
    heldWait_ = 0;
    return;
  }
  // Only an unbroken quiet stretch counts, since each interruption above sets the sum back to 0.
  heldWait_ += clock.get_dt();
  if (heldWait_ < kAskForHeldDelay) return;
  // Asking does not end the visit: he still stays until the last held paper is given and the count
  // reaches 0.
  askedForHeld_ = true;
  engine->askForHeldPapers();
}

void Booth::closeInspectForLeaving() {
  if (inspectUi) inspectUi->set_open(false);
}

// Only starts the papers on their way; the states that call this poll updateHidingRerivi until
// they are gone. Papers with a Stay other than NONE outlast the visit and are passed over.
void Booth::hideTransientRerivi() {
  for (const auto& paper : rerivi) {
    DeskItem& item = *paper->deskItem;
    if (item.isHidden() || paper->def->stay != Stay::NONE) continue;
    if (engine->shouldAutoConfiscatePaper(*paper->def)) {
      // Nothing reaches for a filer the day does not have.
      if (filer && item.get_placement() != Placement::FILER) filer->openIfClosed();
      item.startHideAnim(filer ? std::optional<Hide>(Hide::TOFILER) : std::nullopt);
    } else {
      if (item.wasGiven()) continue;
      // A visitor who came to talk and leaves of his own accord takes
      // whatever he handed over; only an entrant's papers go to the filer.
      item.startHideAnim(engine->visitorAtWindow() ? std::optional<Hide>(Hide::OFFBOTTOM) : std::nullopt);
    }
  }
}

bool Booth::updateHidingRerivi() {
  bool hiding = false;
  for (const auto& paper : rerivi) {
    if (paper->deskItem->isHiding()) hiding = true;
  }
  // Runs after the look at isHiding. A hide started by this op is seen on the next step, and until
  // then queued keeps the answer true.
  const bool queued = engine->applyNextQuedOp(clock.get_time());
  return queued || hiding;
}

// ---------------------------------------------------------------- the frame

void Booth::updateAmbience() {
  // The states in which the border is heard and not the booth. A state missing from this list
  // counts as inside, so a new one has to be weighed here.
  static const char* const kOutside[] = {
      "off", "intro", "empty", "busy-with-border", "waiting-to-detain", "detaining"};
  bool outside = false;
  for (const char* name : kOutside) outside = outside || stater.isInState(name);
  Speaker::setVolume(borderAmbientPlayId_, outside ? 1 : 0);
  Speaker::setVolume(boothAmbientPlayId_, outside ? 0 : 1);
  if (outside) {
    Speaker::setRoom(std::nullopt);
  } else {
    Speaker::setRoom("booth");
  }
}

void Booth::updateDragHint() {
  if (!dragHintTextField) return;
  // Measured in the booth's own coordinates, as the items' bounds are below, so that the two can
  // be compared.
  const kit::Rectangle hint = dragHintTextField->getBounds(this);
  // One hint at a time: inspect mode open shows its own.
  bool covered = inspectUi && inspectUi->get_open();
  const auto& layer = *reriviRootSprite;
  for (int32_t i = 0; i < layer.get_numChildren() && !covered; ++i) {
    const auto& item = *layer.getChildAt(i);
    covered = item.get_visible() && item.getBounds(this).intersects(hint);
  }
  dragHintTextField->set_visible(!covered);
}

void Booth::updateShutterHint(double dt) {
  if (shutterHintDone_ || !shutterHintTextField) return;
  if (shutter->get_open()) {
    // Done for good once the shutter is found open, whoever opened it.
    shutterHintDone_ = true;
    shutterHintTextField->set_visible(false);
    return;
  }
  // Only while the booth waits for the player: an entrant called opens the
  // shutter himself when he comes to the window.
  const bool idle = stater.isInState("empty");
  // Not reset between entrants, so separate idle spells add up: 4 and then 3 make 7.
  if (idle) shutterHintWait_ += dt;
  shutterHintTextField->set_visible(idle && shutterHintWait_ >= kShutterHintDelay);
}

void Booth::onEnterFrame() {
  if (disposed_) return;
  removedRerivi_.clear();
  clock.update();
  if (GameState::instance) GameState::instance->incPlaytime(clock.get_dt());
  if (day->endless) day->endless->onEnterFrame();

  if (waitingForFirstTraveler) {
    consoleSprite->set_hour(6);
  } else if (!stater.isInState("busy-with-border")) {
    // Maps the shift onto the hours 6 to 18: in a shift of 360, a clock at 180 shows 12.
    consoleSprite->set_hour(Util::lerpScale(clock.get_time(), 0, day->durationInMinutes * 60, 6, 18));
  }

  // A drag's item may be removed by the engine mid-drag; copy the list.
  std::vector<Dragging> drags;
  for (const auto& [pointer, dragging] : draggingDeskItems) drags.push_back(dragging);
  for (const auto& dragging : drags) dragging.deskItem->updateCustomDrag(dragging.stageMouse, clock.get_dt());

  // The copy holds a share of each item, so that a paper taken out of rerivi during an item's
  // frame neither breaks the loop nor destroys the item at work.
  std::vector<std::shared_ptr<DeskItem>> items;
  items.reserve(rerivi.size());
  for (const auto& paper : rerivi) items.push_back(paper->deskItem);
  for (const auto& item : items) item->onEnterFrame(clock.get_dt());
  // These three work from where the items have ended up, so they follow the loop above.
  keepKeysClear();
  keepKeysInSight();
  openCasesUnderKeys();

  speechChat->onEnterFrame();
  updateDragHint();
  updateShutterHint(clock.get_dt());

  if (travelerSprite->position == Position::CENTER) {
    consoleSprite->set_weight(engine->env->getLocalizedText("Booth", "Weight").value_or(""));
  } else {
    consoleSprite->set_weight("");
  }

  updateAmbience();
  stepTimeBomb();

  const double shiftEnd = day->durationInMinutes * 60;
  // True only on the frame that crosses the end: with an end of 360, a step from 359.99 to 360.01
  // plays the sound and the next one does not.
  if (!waitingForFirstTraveler && clock.get_prevTime() < shiftEnd && shiftEnd <= clock.get_time()) {
    Speaker::play("time-up");
  }

  if (borderCamL_ && borderCamR_) {
    // The cameras take turns, left on odd frames and right on even ones, so each updates at half
    // the frame rate.
    if (clock.frameCount % 2 == 1) {
      borderCamL_->update();
    } else {
      borderCamR_->update();
    }
  }

  // Once everything on the desk has moved: texts under filed envelopes.
  for (const auto& paper : rerivi) paper->deskItem->updateCoveredTexts();
}

}  // namespace booth
