// The two rifles by the street: switching them on for an attack, choosing
// one, firing it at the street, and the scope pointer.
#include <cmath>
#include <string>
#include <vector>

#include "border/Border.h"
#include "border/Person.h"
#include "border/RifleButton.h"
#include "border/WaitingLine.h"
#include "data/Feature.h"
#include "entrants/Day.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/MouseEvent.h"
#include "media/ShuffledSequence.h"
#include "media/Speaker.h"

namespace border {

namespace {

// Goes by the animation now playing, so a parked motorcycle counts as a bike too.
bool animIsBike(const Person& person) { return person.curAnimId.find("bike") != std::string::npos; }

// The look of a motorcycle its rider has left (Paths.xml).
constexpr const char* kParkedBikeAnim = "bike-parked";

}  // namespace

// Without the feature nothing changes, neither the flag nor the buttons. The result tells whether
// sniping is now on, so switching it off also returns false.
bool Border::set_snipingEnabled(bool on) {
  if (!day_->hasFeature(Feature::SNIPING)) return false;
  snipingEnabled_ = on;
  if (on) day_->setAttackResultWithPriority(AttackResult::FAILED_DIDNOTHING());
  const RifleState state = on ? RifleState::LOCKED : RifleState::OFF;
  tranqRifleButton->set_state(state);
  // The second rifle follows half a second later. The state is captured by value because the local
  // is gone when the timer fires.
  after(0.5, [this, state] { killRifleButton->set_state(state); });
  return on;
}

// Compares addresses, so selecting one rifle deselects the other.
void Border::rifleButton_onClick(RifleButton& button) {
  killRifleButton->set_selected(&button == killRifleButton.get());
  tranqRifleButton->set_selected(&button == tranqRifleButton.get());
}

RifleButton* Border::getSelectedRifleButton() const {
  if (killRifleButton->get_selected()) return killRifleButton.get();
  if (tranqRifleButton->get_selected()) return tranqRifleButton.get();
  return nullptr;
}

// A bike explodes whichever rifle hit it; anyone else takes the path named by the rifle.
void Border::hitBy(Person& person, const RifleButton& rifle) {
  person.setPath(animIsBike(person) ? "bike-explode" : rifle.shotAnim);
}

// Expects pos in the picture's own pixels; the right and bottom edges count as inside.
bool Border::inStreetPicture(const kit::Point& pos) const {
  const auto& picture = backgroundBitmap->get_bitmapData();
  return pos.x >= 0 && pos.x <= picture->get_width() && pos.y >= 0 && pos.y <= picture->get_height();
}

// Fires one shot with the selected rifle. The bullet is spent and the hole drawn before anyone is
// tested, and one bullet can hit several people, because each group is searched in turn.
void Border::snipe(const kit::Point& pos) {
  if (!inStreetPicture(pos)) return;
  const auto& picture = backgroundBitmap->get_bitmapData();
  RifleButton* rifle = getSelectedRifleButton();
  // Like a click outside the picture, this costs nothing: no bullet, sound, flash or panic.
  if (rifle == nullptr || rifle->get_numBullets() < 1) return;
  const bool tranq = rifle->isTranq;

  rifle->set_numBullets(rifle->get_numBullets() - 1);
  // Reported before the hit tests, so a miss still counts as having fired.
  day_->setAttackResultWithPriority(AttackResult::FAILED_FIREDGUN());
  Speaker::play(rifle->soundId);

  // The hole stays in the street for the rest of the day.
  const int32_t n = bulletHoleSequence_->getNext();
  // Hole pictures lie side by side, number n starting at n * kBulletHoleSize. The corner goes 4
  // pixels up and left of the shot, on whole pixels: (103.6, 50.2) gives (99, 46).
  picture->copyPixels(*bulletHolesBitmapData_,
                      kit::Rectangle(n * kBulletHoleSize, 0, kBulletHoleSize, kBulletHoleSize),
                      kit::Point(std::floor(pos.x - 4), std::floor(pos.y - 4)), nullptr, nullptr, true);
  whiteFlashTime = clock.get_time();

  // Copies of the lists: a path the hit walkers take may change them.
  for (const auto& person : std::vector<std::shared_ptr<Person>>(waitingLine->people)) {
    if (!person || person->isDead || !person->hitTestPoint(pos)) continue;
    // Asked before hitBy, which gives the person a new path.
    const bool target = person->isTarget();
    hitBy(*person, *rifle);
    day_->setAttackResultWithPriority(target ? AttackResult::HIT_TARGET(tranq)
                                             : AttackResult::HIT_INNOCENT(tranq));
  }
  for (const auto& person : leavingPeople) {
    if (person->isDead || !person->hitTestPoint(pos)) continue;
    hitBy(*person, *rifle);
    // Anyone already leaving counts as innocent; isTarget is not asked here.
    day_->setAttackResultWithPriority(AttackResult::HIT_INNOCENT(tranq));
  }
  // An attacker hit: the night tells which rifle did it, and how many men
  // fell to the shots (a motorcycle left standing is no man). Asked before
  // the shot changes his look.
  const auto attackerHit = [this, tranq](const Person& attacker) {
    // A parked motorcycle still solves the attack and sets the rifle's flag, but leaves the count
    // of men unchanged.
    day_->setAttackResultWithPriority(AttackResult::SOLVED());
    (tranq ? day_->attackerHitByTranq : day_->attackerHitByRifle) = true;
    if (attacker.curAnimId != kParkedBikeAnim) ++day_->numAttackersDown;
  };
  if (!runningPerson->isDead && runningPerson->hitTestPoint(pos)) {
    attackerHit(*runningPerson);
    runningPerson->setPath(rifle->shotAnim);
    // Tests whether the list is empty, not whether its members are dead, so an enemy still listed
    // holds back the change of state.
    if (enemies.empty()) stater.go("waiting-to-fade-to-night");
  }
  for (const auto& guard : guards_) {
    if (!guard || guard->isDead || !guard->hitTestPoint(pos)) continue;
    hitBy(*guard, *rifle);
    day_->setAttackResultWithPriority(AttackResult::HIT_GUARD(tranq));
    // At most one guard falls to a shot, unlike the other groups.
    break;
  }
  for (const auto& enemy : std::vector<std::shared_ptr<Person>>(enemies)) {
    if (enemy->isDead || !enemy->hitTestPoint(pos)) continue;
    attackerHit(*enemy);
    hitBy(*enemy, *rifle);
  }
  // Reached by every shot fired, hit or miss.
  panic();
}

// Tests one person against a point and lets the caller choose the path. It spends no bullet and
// reports no attack result; the dead can't be hit again.
bool Border::checkSniped(const kit::Point& point, Person& person, const std::string& pathId) {
  if (person.isDead || !person.hitTestPoint(point)) return false;
  person.setPath(animIsBike(person) ? "bike-explode" : pathId);
  return true;
}

void Border::debugSnipeAll() { debugSnipe("attacker", false); }

// Selects and refills a rifle, gathers aiming points, then fires through snipe as a click would.
// True means that there was someone to aim at, not that a shot hit; an unknown `who` gives false.
bool Border::debugSnipe(const std::string& who, bool kill) {
  RifleButton& rifle = kill ? *killRifleButton : *tranqRifleButton;
  rifleButton_onClick(rifle);
  // Refilled once per call, so when there are more aims than bullets, snipe ignores the rest.
  rifle.set_numBullets(kill ? kKillRifleBullets : kTranqRifleBullets);
  // Aimed at the chest, where a player clicks.
  const auto aimAt = [](const Person& person) { return kit::Point(person.pos.x, person.pos.y - 9); };
  // Only someone the player can see in the street.
  const auto inView = [this, &aimAt](const Person& person) { return inStreetPicture(aimAt(person)); };
  // All points are gathered before the first shot, since snipe can change the lists being
  // searched.
  std::vector<kit::Point> aims;
  if (who == "attacker") {
    // A careful shot: not while someone else stands in the line of fire.
    const auto clear = [this](const kit::Point& aim) {
      for (const auto& person : waitingLine->people) {
        if (person && !person->isDead && person->get_visible() && person->hitTestPoint(aim)) return false;
      }
      for (const auto& person : leavingPeople) {
        if (!person->isDead && person->hitTestPoint(aim)) return false;
      }
      for (const auto& guard : guards_) {
        if (guard && !guard->isDead && guard->get_visible() && guard->hitTestPoint(aim)) return false;
      }
      return true;
    };
    for (const auto& enemy : enemies) {
      if (!enemy->isDead && clear(aimAt(*enemy))) aims.push_back(aimAt(*enemy));
    }
    if (!runningPerson->isDead && clear(aimAt(*runningPerson))) aims.push_back(aimAt(*runningPerson));
  } else if (who == "target" || who == "innocent") {
    const bool target = who == "target";
    for (const auto& person : waitingLine->people) {
      if (!person || person->isDead || !person->get_visible() || !inView(*person)) continue;
      if (person->isTarget() != target) continue;
      aims.push_back(aimAt(*person));
      // One shot is enough here: only the first match in the line is aimed at.
      break;
    }
  } else if (who == "guard") {
    for (int32_t i = 0; i < kNumGuards; ++i) {
      const auto& guard = guards_[i];
      if (!day_->hasGuard(i) || !guard || guard->isDead || !guard->get_visible() || !inView(*guard)) continue;
      aims.push_back(aimAt(*guard));
      break;
    }
  }
  for (const kit::Point& aim : aims) snipe(aim);
  return !aims.empty();
}

// No value means no scope pointer. The point is in this object's coordinates, and bullets are not
// checked, so an empty rifle still shows its scope.
std::optional<std::string> Border::getCursorAssetName(const kit::Point& localPoint) {
  if (!snipingEnabled_) return std::nullopt;
  if (!backgroundBitmap->getBounds(this).containsPoint(localPoint)) return std::nullopt;
  if (const RifleButton* rifle = getSelectedRifleButton()) return rifle->scopeAssetName;
  return std::nullopt;
}

}  // namespace border
