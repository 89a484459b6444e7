// The attacks on the checkpoint: their scheduling after an arrival, the
// four attack states (a runner, a motorbike, a bike with a runner, a truck
// through the wall), the end of an attack, the alarm, the crowd's panic,
// the enemy pool, explosions and grenades.
#include <algorithm>
#include <cmath>

#include "border/Border.h"
#include "border/CustomTile.h"
#include "border/Grenade.h"
#include "border/IBooth.h"
#include "border/Person.h"
#include "border/RifleButton.h"
#include "border/WaitingLine.h"
#include "core/Num.h"
#include "core/Random.h"
#include "core/Util.h"
#include "data/Feature.h"
#include "entrants/Day.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Tilemap.h"
#include "media/Speaker.h"
#include "ui/Button.h"

namespace border {

namespace {

bool hasText(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

}  // namespace

// --- scheduling ----------------------------------------------------------------

void Border::checkForAttack() {
  // An attack is scheduled once more travelers have been made than the day's minimum: with
  // minTravelers at 3, the fourth one opens the way. The flag set below keeps later calls from
  // scheduling a second attack.
  if (waitingForAttack_ || day_->numMadeTravelers <= day_->minTravelers || day_->attack == Attack::NONE)
    return;
  // The kind is copied into the callback, so the attack that comes is the one the day held at
  // scheduling time. The delay is a random point between 6 and 10 seconds.
  const Attack kind = day_->attack;
  after(Util::lerp(6, 10, Random::next()), [this, kind] { sendAttack(kind); });
  waitingForAttack_ = true;
}

void Border::sendAttack(Attack kind) {
  // Every kind named: a new one that is not sent here is a compiler warning,
  // not an attack skipped in silence.
  switch (kind) {
    case Attack::NONE:
      return;
    case Attack::RUNNER:
      sendRunner();
      return;
    case Attack::RUNNERSHOT:
      sendRunnerShot();
      return;
    case Attack::BIKE:
      sendBikeAttack();
      return;
    case Attack::BIKESHOT:
      sendBikeAttackShot();
      return;
    case Attack::BIKERUNNER:
      sendBikeRunner();
      return;
    case Attack::TRUCK:
      sendTruck();
      return;
  }
}

void Border::sendRunner() { stater.go("runner"); }

void Border::sendRunnerShot() {
  // Set before the state change, because the runner state reads the flag on entry to choose
  // between guard 3's two paths.
  attackerWillBeStoppedEarlyByGuards_ = true;
  stater.go("runner");
}

void Border::sendBikeAttack() { stater.go("bikeattack"); }

void Border::sendBikeAttackShot() {
  // Set before the state change here too: on entry the bike state picks guard 4's path by this
  // flag.
  attackerWillBeStoppedEarlyByGuards_ = true;
  stater.go("bikeattack");
}

void Border::sendBikeRunner() { stater.go("bikerunner"); }

void Border::sendTruck() { stater.go("truckwreck"); }

// Clears the stage for an attack: ordinary traffic is switched off, its car goes to its stop path
// and an old explosion is hidden. With resetGuards, each guard is first warped to stop 1 of his
// entry path, so the attack paths given afterwards start from known places.
void Border::prepareForAttack(bool resetGuards) {
  if (resetGuards) {
    for (int32_t i = 0; i < kNumGuards; ++i) {
      guards_[i]->setPath("guard" + Num::formatInt(i) + "-enter");
      guards_[i]->warpToStop(1);
      guards_[i]->set_faceLeft(true);
    }
  }
  trafficEnabled_ = false;
  trafficCar->setPath("traffic-stop");
  trafficCar->moveToStop(1);
  explosionClip->set_visible(false);
}

// --- the attack states -----------------------------------------------------------

void Border::buildAttackStates() {
  // Sniping on, the booth waits, the alarm starts.
  auto armed = [this] {
    set_snipingEnabled(true);
    booth_->goBusyWithBorder();
    // playAlarmSound waits for the state time to pass this value plus the period, so a time far in
    // the past makes the alarm sound at the next step.
    alarmLastPlayTime_ = -1000;
  };

  // This state does not call prepareForAttack and moves only the right-hand guards the day has.
  // The attack is armed three seconds in, and leaving the state by whatever way sends those guards
  // to stand down.
  stater.addState("runner")
      .addFunc(TimedFunc::ENTER,
               [this] {
                 explosionClip->set_visible(false);
                 if (day_->hasGuard(2)) guards_[2]->setPath("guard2-runner");
                 if (day_->hasGuard(3)) {
                   // The flag decides whether guard 3 takes the path that stops the runner or the
                   // ordinary one.
                   guards_[3]->setPath(attackerWillBeStoppedEarlyByGuards_ ? "guard3-runnerkill"
                                                                           : "guard3-runner");
                 }
                 if (day_->hasGuard(4)) guards_[4]->setPath("guard4-runner");
                 runningPerson->setPath("runforit");
                 runnerSent_ = true;
                 alarmLastPlayTime_ = kAlarmSilent;
               })
      .addFunc(TimedFunc::AT_STEP(3.0), armed)
      .addFunc(TimedFunc::STEP,
               [this] {
                 playAlarmSound();
                 // Somebody off screen counts as finished, so a check made before the runner has
                 // come into view could end the attack at once.
                 if (stater.get_stateTime() > 3) checkEnemiesDead();
                 if (!day_->hasFeature(Feature::BORDER_TARGET)) panToPeople(runningPerson.get());
               })
      .addFunc(TimedFunc::EXIT, [this] { standDownRightGuards(); });

  stater.addState("truckwreck")
      .addFunc(TimedFunc::ENTER,
               [this] {
                 // The truck attack runs on state time: at 0 the stage is cleared, at 1 the truck,
                 // guards and two enemies get their paths and sniping opens, at 4 the alarm and
                 // panic begin, and from 15 on the attack may end when nobody is left. At 40 it
                 // fades to night in any case.
                 Speaker::play("border-truckwreck");
                 prepareForAttack(true);
                 bombedWallBitmap->set_visible(false);
                 truckWreckBitmap->set_visible(false);
                 alarmLastPlayTime_ = kAlarmSilent;
                 set_snipingEnabled(false);
               })
      .addFunc(TimedFunc::AT_STEP(1.0),
               [this] {
                 truck->setPath("truck-enter");
                 truck->moveToStop(1);
                 guards_[2]->setPath("truckg2-start");
                 guards_[3]->setPath("truckg3-start");
                 guards_[4]->setPath("truckg4-start");
                 // Giving the path at once takes this person out of the free pool. Two makeEnemy
                 // calls with no path set between them would return the same person.
                 makeEnemy("enemy0").setPath("trucke0-start");
                 makeEnemy("enemy1").setPath("trucke1-start");
                 // The cases come out as the booth goes busy, as in every
                 // attack: the key can be carried to its lock at once.
                 booth_->goBusyWithBorder();
                 set_snipingEnabled(true);
               })
      .addFunc(TimedFunc::AT_STEP(4.0),
               [this] {
                 trafficEnabled_ = true;
                 trafficCar->setPath("traffic0");
                 alarmLastPlayTime_ = -1000;
                 panic();
               })
      .addFunc(TimedFunc::AT_STEP(40.0), [this] { stater.go("fade-to-night"); })
      .addFunc(TimedFunc::STEP, [this] {
        // The truck gets its path at second 1, and the wreck is cut to the truck's position, so
        // nothing here may run earlier.
        if (stater.get_stateTime() < 1.0) return;
        revealTruckWreck();
        playAlarmSound();
        if (stater.get_stateTime() > 15) checkEnemiesDead();
        // The pool may hold fewer than two enemies, so a missing one is passed as null instead of
        // indexing past the end.
        panToPeople(enemies.empty() ? nullptr : enemies[0].get(),
                    enemies.size() < 2 ? nullptr : enemies[1].get(), truck.get());
      });

  stater.addState("bikeattack")
      .addFunc(TimedFunc::ENTER,
               [this] {
                 // The crowd panics at 4.5 seconds, half a second before sniping opens and the
                 // alarm starts. The enemy check begins at 3, when the rider has had time to
                 // appear.
                 prepareForAttack(true);
                 makeEnemy("enemy0").setPath("enemy-bikeattack-start");
                 guards_[2]->setPath("g2ba-start");
                 guards_[3]->setPath("g3ba-start");
                 guards_[4]->setPath(attackerWillBeStoppedEarlyByGuards_ ? "g4ba-startkill" : "g4ba-start");
                 alarmLastPlayTime_ = kAlarmSilent;
               })
      .addFunc(TimedFunc::AT_STEP(4.5), [this] { panic(); })
      .addFunc(TimedFunc::AT_STEP(5.0), armed)
      .addFunc(TimedFunc::STEP, [this] {
        playAlarmSound();
        if (stater.get_stateTime() > 3) checkEnemiesDead();
        panToPeople(enemies.empty() ? nullptr : enemies[0].get());
      });

  stater.addState("bikerunner")
      .addFunc(TimedFunc::ENTER,
               [this] {
                 // Two enemies and the runner share this attack. It ends only when all three are
                 // dead or off screen, since checkEnemiesDead tests the runner apart from the
                 // pool.
                 prepareForAttack(true);
                 makeEnemy("enemy0").setPath("enemy0-bikerunner-start");
                 makeEnemy("enemy1").setPath("enemy1-bikerunner-start");
                 runningPerson->setPath("runner-bikerunner-start");
                 runnerSent_ = true;
                 guards_[2]->setPath("g2br-start");
                 guards_[3]->setPath("g3br-start");
                 guards_[4]->setPath("g4br-start");
                 alarmLastPlayTime_ = kAlarmSilent;
               })
      .addFunc(TimedFunc::AT_STEP(4.5), [this] { panic(); })
      .addFunc(TimedFunc::AT_STEP(5.0), armed)
      .addFunc(TimedFunc::STEP, [this] {
        playAlarmSound();
        if (stater.get_stateTime() > 3) checkEnemiesDead();
        panToPeople(enemies.empty() ? nullptr : enemies[0].get(),
                    enemies.size() < 2 ? nullptr : enemies[1].get());
      });
}

void Border::revealTruckWreck() {
  // The wreck shows behind the truck as it drives in: only the part of the
  // picture west of the truck's tail.
  const auto& wreck = truckWreckBitmap->get_bitmapData();
  const double w = wreck->get_width(), h = wreck->get_height();
  // The picture's resting place is flush with the background's right edge. With a background 600
  // wide, a wreck 200 wide and the truck at 500, home is 400, x0 is 475 and r is 75, so columns 75
  // to 199 are drawn from x 475. As the truck's x falls, more of the wreck appears.
  const double home = backgroundBitmap->get_bitmapData()->get_width() - w;
  const double x0 = std::max(std::floor(truck->customTile->get_x() - 25), home);
  // At least one column is cut and at least one is left. The inner max keeps the upper bound from
  // dropping below 1 for a very narrow picture, which std::clamp does not allow.
  const double r = std::clamp(x0 - home, 1.0, std::max(1.0, w - 1));
  truckWreckBitmap->set_scrollRect(kit::Rectangle(r, 0, w - r, h));
  // Moved right by the same r that was cut off, so the visible part stays still against the
  // background while its left edge travels.
  truckWreckBitmap->set_x(home + r);
  if (stater.get_stateTime() > 1.1) truckWreckBitmap->set_visible(true);
}

// --- the end of an attack, the alarm --------------------------------------------

bool Border::checkEnemiesDead() {
  // Ends the attack when the runner and every enemy are dead or off screen. An empty pool counts
  // as finished, so in the runner state without enemies the runner alone decides. A true result
  // means the state has already been changed.
  int32_t finished = 0;
  for (const auto& enemy : enemies) {
    // A parked bike sits in the enemy list but never dies or leaves, so an id containing "bike"
    // counts as finished. Otherwise it would hold the attack open.
    if (enemy->get_isOffscreen() || enemy->isDead || hasText(enemy->id, "bike")) ++finished;
  }
  if (!runningPerson->get_isOffscreen() && !runningPerson->isDead) return false;
  if (finished < static_cast<int32_t>(enemies.size())) return false;
  standDownRightGuards();
  stater.go("waiting-to-fade-to-night");
  return true;
}

void Border::playAlarmSound() {
  const double t = stater.get_stateTime();
  if (t > alarmLastPlayTime_ + kAlarmPeriod) {
    Speaker::play("border-alarm");
    alarmLastPlayTime_ = t;
    // Repeated with each alarm, because panic() works only once and people may have set out to the
    // right since then.
    panicLeavingPersonRight();
  }
}

void Border::standDownRightGuards() {
  // The guards are examined when the second is over, not when it starts, so one who dies or leaves
  // meanwhile is skipped. The current animation tells whether he rises from a kneel or from
  // standing.
  after(1.0, [this] {
    for (int32_t i = 2; i < kNumGuards; ++i) {
      Person& guard = *guards_[i];
      if (guard.get_isOffscreen() || guard.isDead) continue;
      guard.setPath(hasText(guard.curAnimId, "kneel") ? "guard-afterattack-kneel" : "guard-afterattack-stand",
                    1, Util::lerp(1, 2, Random::next()));
    }
  });
}

// --- the pool, the panic ------------------------------------------------------------

Person& Border::makeEnemy(const std::string& id) {
  // Anyone on the path "enemy-free" is available and is reused first. A new person is added under
  // the given id only when nobody is free, and the caller must set a path to claim the one
  // returned.
  for (const auto& enemy : enemies) {
    if (enemy->get_pathId() == "enemy-free") return *enemy;
  }
  Person& enemy = addPerson(id, "Enemy");
  enemy.setPath("enemy-free");
  enemies.push_back(own(&enemy));
  return enemy;
}

void Border::panic() {
  // Several states and each explosion call this, but only the first call has any effect until the
  // flag is cleared.
  if (havePanicked_) return;
  if (!day_->hasLeftJailors) {
    if (day_->hasGuard(0)) guards_[0]->setPath("guard0-panic");
    if (day_->hasGuard(1)) guards_[1]->setPath("guard1-panic");
  }
  havePanicked_ = true;
  waitingLine->panic();
  panicLeavingPersonRight();
  for (const auto& person : leavingPeople) {
    if (person->get_pathId() == "exit-left") person->setPath("panic-2");
  }
}

void Border::panicLeavingPersonRight() {
  for (const auto& person : leavingPeople) {
    if (person->get_pathId() == "exit-right") person->setPath("exit-right-panic");
  }
}

void Border::resetLeavingPeopleAndEnemies() {
  // Refills both rifles and puts everybody on the free paths. For enemies that path is the very
  // mark makeEnemy searches for, so this is what returns them to the pool.
  killRifleButton->set_numBullets(kKillRifleBullets);
  tranqRifleButton->set_numBullets(kTranqRifleBullets);
  for (const auto& person : leavingPeople) person->setPath("leaving-free");
  for (const auto& enemy : enemies) enemy->setPath("enemy-free");
}

void Border::throwGrenade(const kit::Point& from, const kit::Point& vector) {
  auto grenade = std::make_shared<Grenade>(customTileset_, clock);
  tilemap->addTile(grenade);
  // The callback is in place before the throw, so no hit can go unreported. The list entry made
  // below lets grenade_onHit find the owning pointer again.
  grenade->whenHit = [this](Grenade& g) { grenade_onHit(g); };
  grenade->throwFrom(from, vector);
  grenades.push_back(grenade);
}

void Border::grenade_onHit(Grenade& grenade) {
  // The callback brings only a reference. The shared pointer found here keeps the tile alive until
  // the delayed removal, which waits so that the grenade is not taken off the map during its own
  // callback.
  std::shared_ptr<kit::Tile> tile;
  for (const auto& g : grenades) {
    if (g.get() == &grenade) tile = g;
  }
  after(0.01, [this, tile] {
    if (tile) tilemap->removeTile(*tile);
  });
  // The grenade flies in art coordinates, as does the booth in the scrolled
  // layer.
  const kit::Rectangle boothBounds = outerBoothButton->getBounds(scrollRootSprite.get());
  if (boothBounds.contains(grenade.pos.x, grenade.pos.y)) {
    // It rolls into the booth: the inspector does not survive it.
    Speaker::play("grenade-roll");
    // Inside the booth there is no ordinary explosion: two seconds of rolling, then the boom, the
    // alarm silenced and the flash to the title if a handler is set.
    after(2.0, [this] {
      Speaker::play("booth-boom");
      alarmLastPlayTime_ = kAlarmSilent;
      if (game_.flashToTitle) game_.flashToTitle(0.1);
    });
    return;
  }
  spawnExplosion(kit::Point(grenade.pos.x, grenade.pos.y - 10));
}

// Shows the blast, shakes the view, sets off the panic and kills enemies nearby. With killsGuards
// it also takes the right-hand guards and ends the day's play; without it, guards and state are
// left alone.
void Border::spawnExplosion(const kit::Point& pos, bool killsGuards) {
  explosionClip->set_visible(true);
  explosionClip->restartAnim();
  explosionClip->loop = false;
  explosionClip->set_x(pos.x);
  explosionClip->set_y(pos.y);
  if (game_.shake) game_.shake();
  whiteFlashTime = clock.get_time();
  panic();
  Speaker::play("border-boom");
  if (killsGuards) {
    after(0.1, [this] {
      for (int32_t i = 2; i < kNumGuards; ++i) {
        if (!day_->hasGuard(i)) continue;
        // Tested before the new path is set, so a guard who was already dead is not added to the
        // losses again.
        if (!guards_[i]->isDead) ++day_->numGuardsLost;
        guards_[i]->setPath("guard" + Num::formatInt(i) + "-grenaded");
      }
    });
    if (day_->get_hasFriendlyGuard()) day_->killFriendlyGuard();
    stater.go("waiting-to-fade-to-night");
  }
  // The loop walks a copy, because path events can reach makeEnemy, which may grow the list. The
  // distance must be under 30: an enemy 20 across and 20 down is about 28 away and is hit, one
  // exactly 30 away is not.
  for (const auto& enemy : std::vector<std::shared_ptr<Person>>(enemies)) {
    if (!enemy->isDead && kit::Point::distance(enemy->pos, pos) < 30) enemy->setPath("enemy-grenaded");
  }
}

}  // namespace border
