// The border scene's answers to the booth's callbacks and to the events of
// the walk paths: who plays the leaving entrant and on which path, the
// guards' walks of a detention, the table of path events, the boss's visit
// and the traffic car.
#include <cmath>

#include "border/Border.h"
#include "border/BorderPan.h"
#include "border/CustomTile.h"
#include "border/IBooth.h"
#include "border/Person.h"
#include "border/WaitingLine.h"
#include "core/Num.h"
#include "core/StringUtil.h"
#include "core/Util.h"
#include "entrants/Day.h"
#include "facts/FactSet.h"
#include "facts/GameState.h"
#include "kit/Bitmap.h"
#include "media/Lang.h"
#include "media/Speaker.h"
#include "ui/SpeechBubble.h"

namespace border {

namespace {

bool idContains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

std::string borderGameFact(const std::string& path) {
  // Without a game state, or without the fact, the result is empty, so a comparison with "YES"
  // simply fails.
  if (!GameState::instance || !GameState::instance->facts) return "";
  return GameState::instance->facts->getValueText(path).value_or("");
}

// The walker who plays the entrant leaving the booth looks like the one
// who walked in; before anybody has, like the queue's first look. The
// marked man never comes to the window: whoever leaves after he walked in
// is somebody else, and his red cap stays his alone in the street.
std::string leavingEntrantLook(const std::string& lastArrived) {
  if (lastArrived.empty() || lastArrived == WaitingLine::kTargetPrefix) return WaitingLine::kPersonPrefix;
  return lastArrived;
}

}  // namespace

// Takes a free leaving person, dresses him and gives him the path for the direction. For the two
// guard directions a guard does the walking, so no entrant's look is put on. An unknown direction
// is used as a path name itself.
void Border::booth_onTravelerLeaves(const std::string& leaveDir) {
  Person& p = getFreeLeavingPerson();
  if (leaveDir == "right-boss") {
    dress(p, "Boss0");
  } else if (leaveDir != "right-guard" && leaveDir != "left-guard") {
    dress(p, leavingEntrantLook(lastArrivedLook));
  }

  if (leaveDir == "right-bomb") {
    p.setPath("exit-right-bomb");
  } else if (leaveDir == "right-guard") {
    guards_[4]->setPath("guard4-exitchat");
  } else if (leaveDir == "left-guard") {
    guards_[1]->setPath("guard1-exitchat");
  } else if (leaveDir == "right-boss") {
    bossCar->setPath("bosscar-exit");
    p.setPath("boss-exit");
  } else if (leaveDir == "right-poisoned") {
    p.setPath("exit-right-poisoned");
  } else if (leaveDir == "left-poisoned") {
    p.setPath("exit-left-poisoned");
  } else if (leaveDir == "left-timebomber") {
    // The bomber and guard 1 play this scene together, so the state changes and both paths start
    // in the same call.
    stater.go("waiting-for-chat");
    guards_[1]->setPath("guard1-enterchat-timebomb");
    p.setPath("exit-left-timebomber");
  } else if (leaveDir == "left-killer") {
    p.setPath("exit-left-killer");
  } else if (leaveDir == "right-ilvra") {
    if (day_->get_hasFriendlyGuard()) {
      // The guard is warped to stop 1 of his entry path first, so the reunion starts from a known
      // place. Without a friendly guard the walk is a plain exit to the right.
      guards_[4]->setPath("guard4-enter");
      guards_[4]->warpToStop(1);
      p.setPath("exit-right-ilvra");
      guards_[4]->setPath("guard4-ilvra-reunite");
    } else {
      p.setPath("exit-right");
    }
  } else if (leaveDir == "left") {
    p.setPath("exit-left");
  } else if (leaveDir == "right") {
    p.setPath("exit-right");
  } else {
    // An entrant script may name its own exit path.
    p.setPath(leaveDir);
  }
  p.moveToStop(1);
}

void Border::booth_onDetainStart(bool resisting) {
  guards_[0]->setPath(resisting ? "guard0-resiststart" : "guard0-detainstart");
  guards_[1]->setPath(resisting ? "guard1-resiststart" : "guard1-detainstart");
}

void Border::booth_onDetaineeLeaves(bool resisting) {
  // Only a detainee who goes quietly is given a walker outside.
  if (resisting) return;
  Person& p = getFreeLeavingPerson();
  dress(p, leavingEntrantLook(lastArrivedLook));
  p.setPath("entrant-detainstart");
}

void Border::person_onEvent(Person* person, const std::string& event) {
  // The raw pointer is turned into a shared one so that the delayed callbacks below can hold the
  // walker. It may come back null, hence the checks before use.
  const std::shared_ptr<Person> walker = own(person);
  if (event == "detain-say-out") {
    Speaker::play("speech-out");
    showSpeech(*bomberSpeechBubble, "border_guardout", guards_[0]->get_x(), guards_[0]->get_y() - 46);
  } else if (event == "end-chat") {
    stater.go("ready-to-call");
  } else if (event == "watch-poisoning") {
    // The view turns to the side where the walker stands: x 169 pans left, x 170 pans right.
    if (walker) panToSide(walker->get_x() < 170);
    stater.go("poisoning");
  } else if (event == "start-intro") {
    booth_->startIntro();
    // The first match wins: a secret police traveler goes straight to inspection even on a day
    // with a chat or a boss. With none of these, the booth is ready to call.
    if (day_->getFirstTravelerIsSecretPolice()) {
      stater.go("inspecting");
    } else if (day_->friendlyGuard == FriendlyGuard::CHAT || day_->hasBoss) {
      stater.go("waiting-for-chat");
    } else {
      stater.go("ready-to-call");
    }
  } else if (event == "throw-grenade" || event == "throw-grenade-underhand") {
    if (!walker) return;
    const bool underhand = event == "throw-grenade-underhand";
    // Screen y grows downward. For a walker at (100, 50) the underhand throw starts at (96, 50)
    // and goes up and left, the overhand one at (104, 42) and goes up and right.
    const kit::Point from = underhand ? kit::Point(walker->get_x() - 4, walker->get_y())
                                      : kit::Point(walker->get_x() + 4, walker->get_y() - 8);
    // The grenade leaves his hand at the end of the swing; a thrower
    // brought down before then throws nothing.
    after(underhand ? 1.0 : 0.75, [this, walker, from, underhand] {
      if (walker->isDead) return;
      throwGrenade(from, underhand ? kit::Point(-40, -20) : kit::Point(60, -50));
    });
  } else if (event == "detain-guards-waiting-outside") {
    booth_->onGuardsReadyToDetain();
  } else if (event == "detain-entrant-waiting-outside") {
    after(1.0, [this, walker] {
      if (walker) walker->setPath("entrant-detainfinish");
      for (int32_t i = 0; i < 2; ++i) {
        // The paths are looked at again after the second has passed, and only a guard still on his
        // detainstart path goes on to the finish. One who was given another path meanwhile is left
        // on it.
        if (idContains(guards_[i]->get_pathId(), "detainstart")) {
          guards_[i]->setPath("guard" + Num::formatInt(i) + "-detainfinish");
        }
      }
    });
  } else if (event == "bomber-alarm") {
    panToSide(false);
    day_->hadBomber = true;
    booth_->goBusyWithBorder();
  } else if (event == "bomber-explode") {
    Speaker::play("speech-bomber");
    showSpeech(*bomberSpeechBubble, "border_bomber", 470, 2);
    // The speech has two seconds before the blast. The bomber is hidden first, and the explosion
    // is centred 18 above his position.
    after(2.0, [this, walker] {
      if (!walker) return;
      walker->set_visible(false);
      spawnExplosion(kit::Point(walker->pos.x, walker->pos.y - 18));
    });
  } else if (event == "start-chat") {
    bossLeavingPerson = nullptr;
    booth_->acceptNextTraveler();
  } else if (event == "truck-blow-wall") {
    // The false spares the guards and keeps the attack state running, because this blast only
    // opens the wall. The crowd rushes the gap two seconds later, when the explosion clip is
    // hidden too.
    spawnExplosion(kit::Point(180, 26), false);
    bombedWallBitmap->set_visible(true);
    if (GameState::instance && GameState::instance->facts) {
      GameState::instance->facts->setValueText("Game/WallDestroyed", "YES");
    }
    after(2.0, [this] {
      waitingLine->rushWall();
      explosionClip->set_visible(false);
    });
  } else if (event == "poisoned-right-send-guard") {
    guards_[3]->setPath("guard-right-poisoned");
    guards_[3]->idleAnimSuffix = "-Idle";
  } else if (event == "poisoned-left-panic") {
    if (walker) waitingLine->poisonPanic(walker->pos);
    stater.go("waiting-to-fade-to-night");
  } else if (event == "finish-poisoning") {
    stater.go("waiting-to-fade-to-night");
  } else if (event == "finish-boss") {
    trafficEnabled_ = true;
    trafficCar->setPath("traffic0");
  } else if (event == "park-bike") {
    if (!walker) return;
    // The bike left by enemy0 is asked for as bike0, anyone else's as bike1. It comes from the
    // enemy pool, takes the parked path and is then placed where the rider stands.
    Person& bike = makeEnemy(walker->id == "enemy0" ? "bike0" : "bike1");
    bike.setPath("bike-parked");
    bike.set_pos(walker->pos);
  } else if (event == "call-ilvra") {
    if (walker) showSpeech(*bomberSpeechBubble, "border_ilvra", walker->get_x(), walker->get_y() - 46);
  } else if (event == "pan-right") {
    panToSide(false);
  } else if (event == "trucke0-die") {
    // When the first truck enemy dies, the second throws his grenade only if he is alive and still
    // waiting. On any other path he is not interrupted.
    if (enemies.size() > 1 && !enemies[1]->isDead && enemies[1]->get_pathId() == "trucke1-waiting") {
      enemies[1]->setPath("enemy-throw-grenade-underhand");
    }
  } else if (event == "trucke1-decide") {
    const bool firstAlive = !enemies.empty() && !enemies[0]->isDead;
    // He holds back in one case only: the first enemy lives and the fact reads "YES". If the first
    // is dead, or the fact is anything else, he throws.
    if (!(firstAlive && borderGameFact("Game/HelpedCorvane") == "YES") && walker) {
      walker->setPath("enemy-throw-grenade-underhand");
    }
  } else if (event.rfind("spawn-explosion", 0) == 0) {
    if (!walker) return;
    // The name is 15 characters long, so the offset text begins at index 16, after one separator.
    // With no offset, or one that does not parse to finite numbers, the blast is at the walker's
    // own position.
    kit::Point offset = Util::parsePoint(event.size() > 16 ? event.substr(16) : std::string());
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) offset = kit::Point(0, 0);
    spawnExplosion(kit::Point(walker->pos.x + offset.x, walker->pos.y + offset.y), false);
  } else if (event.rfind("tell", 0) == 0) {
    // The event carries a person's id and a path: "tell guard2 somepath" sends each living person
    // with id guard2 onto somepath. Fewer than three parts are ignored, and the loop runs over a
    // copy so that changes to the list cannot upset it.
    const std::vector<std::string> parts = StringUtil::splitAndTrim(event, " ");
    if (parts.size() < 3) return;
    for (const auto& p : std::vector<std::shared_ptr<Person>>(people)) {
      if (p->id == parts[1] && !p->isDead) p->setPath(parts[2]);
    }
  }
}

void Border::sendBoss() {
  // Traffic stays off during the boss's visit; the "finish-boss" event turns it on again.
  trafficEnabled_ = false;
  trafficCar->setPath("traffic-stop");
  trafficCar->moveToStop(1);
  Person& boss = getFreeLeavingPerson();
  dress(boss, "Boss0");
  // Held until the "start-chat" event clears it and asks the booth for the next traveler.
  bossLeavingPerson = own(&boss);
  boss.setPath("boss-enter");
  boss.set_faceLeft(true);
  bossCar->setPath("bosscar-enter");
  stater.go("waiting-for-chat");
}

}  // namespace border
