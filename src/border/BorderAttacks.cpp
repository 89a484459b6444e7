// The parts of the attacks on the checkpoint that path events and the
// snapshot restore use: the enemy pool, the crowd's panic, explosions and
// grenades. The attacks themselves (their scheduling and states) and the
// rifles are the attack and sniping code's.
#include <cmath>

#include "border/Border.h"
#include "border/CustomTile.h"
#include "border/Grenade.h"
#include "border/Person.h"
#include "border/WaitingLine.h"
#include "core/Num.h"
#include "core/Util.h"
#include "entrants/Day.h"
#include "kit/Tilemap.h"
#include "media/Speaker.h"
#include "ui/Button.h"

namespace border {

Person& Border::makeEnemy(const std::string& id) {
  for (const auto& enemy : enemies) {
    if (enemy->get_pathId() == "enemy-free") return *enemy;
  }
  Person& enemy = addPerson(id, "Enemy");
  enemy.setPath("enemy-free");
  enemies.push_back(own(&enemy));
  return enemy;
}

void Border::panic() {
  if (havePanicked) return;
  if (!day->hasLeftJailors) {
    if (day->hasGuard(0)) guards[0]->setPath("guard0-panic");
    if (day->hasGuard(1)) guards[1]->setPath("guard1-panic");
  }
  havePanicked = true;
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
  // The rifles are refilled here too, by the sniping code.
  for (const auto& person : leavingPeople) person->setPath("leaving-free");
  for (const auto& enemy : enemies) enemy->setPath("enemy-free");
}

void Border::throwGrenade(const kit::Point& from, const kit::Point& vector) {
  auto grenade = std::make_shared<Grenade>(customTileset, clock);
  tilemap->addTile(grenade);
  grenade->whenHit = [this](Grenade& g) { grenade_onHit(g); };
  grenade->throwFrom(from, vector);
  grenades.push_back(grenade);
}

void Border::grenade_onHit(Grenade& grenade) {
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
    after(2.0, [this] {
      Speaker::play("booth-boom");
      alarmLastPlayTime = 1000;
      if (whenFlashToTitle) whenFlashToTitle(0.1);
    });
    return;
  }
  spawnExplosion(kit::Point(grenade.pos.x, grenade.pos.y - 10));
}

void Border::spawnExplosion(const kit::Point& pos, bool killsGuards) {
  explosionClip->set_visible(true);
  explosionClip->restartAnim();
  explosionClip->loop = false;
  explosionClip->set_x(pos.x);
  explosionClip->set_y(pos.y);
  if (whenShake) whenShake();
  whiteFlashTime = clock.get_time();
  panic();
  Speaker::play("border-boom");
  if (killsGuards) {
    after(0.1, [this] {
      for (int32_t i = 2; i < kNumGuards; ++i) {
        if (day->hasGuard(i)) guards[i]->setPath("guard" + Num::formatInt(i) + "-grenaded");
      }
    });
    if (day->get_hasFriendlyGuard()) day->killFriendlyGuard();
    stater.go("waiting-to-fade-to-night");
  }
  for (const auto& enemy : std::vector<std::shared_ptr<Person>>(enemies)) {
    if (!enemy->isDead && kit::Point::distance(enemy->pos, pos) < 30) enemy->setPath("enemy-grenaded");
  }
}

}  // namespace border
