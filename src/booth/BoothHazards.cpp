#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "booth/Booth.h"
#include "booth/desk/DeskItem.h"
#include "booth/paper/Paper.h"
#include "booth/scene/StampTray.h"
#include "booth/stamps/StampInk.h"
#include "border/Border.h"
#include "border/RifleButton.h"
#include "data/Feature.h"
#include "entrants/Day.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/DisplayObjectContainer.h"
#include "media/Art.h"
#include "media/Speaker.h"
#include "papers/SoundsDef.h"
#include "rules/Env.h"
#include "rules/engine/BoothEngine.h"
#include "steps/Op.h"

namespace booth {

namespace {

// The number at the start of the text after a link's prefix; 0 when none.
int32_t boothLinkNumber(const std::string& link, size_t prefixLength) {
  const std::string rest = link.substr(prefixLength);
  size_t i = 0;
  bool negative = false;
  if (i < rest.size() && (rest[i] == '-' || rest[i] == '+')) negative = rest[i++] == '-';
  int64_t value = 0;
  bool any = false;
  while (i < rest.size() && rest[i] >= '0' && rest[i] <= '9' && value < 1000000000) {
    value = value * 10 + (rest[i++] - '0');
    any = true;
  }
  if (!any) return 0;
  return static_cast<int32_t>(negative ? -value : value);
}

}  // namespace

void Booth::engine_onWantCustomAction(const std::string& action) {
  if (action == "StartTimeBomb") {
    timeBombStartTime = clock.get_time();
    timeBombBeepCountdown = 0;
  } else if (action == "UnsealTimeBomb") {
    std::vector<Paper*> bombs;
    for (const auto& paper : rerivi) {
      if (paper->def->id == "TimeBomb") bombs.push_back(paper.get());
    }
    for (Paper* bomb : bombs) bomb->followLink("closed", kit::Rectangle(0, 0, 0, 0));
  }
}

void Booth::stepTimeBomb() {
  if (timeBombStartTime == 0) return;
  showTimeBombClock(kTimeBombSeconds - (clock.get_time() - timeBombStartTime));
  timeBombBeepCountdown -= clock.get_dt();
  if (timeBombBeepCountdown >= 0) return;
  Speaker::play("timebomb-beep");
  const double left = kTimeBombSeconds - (clock.get_time() - timeBombStartTime);
  if (left > 30) {
    timeBombBeepCountdown = 5;
  } else if (left > 15) {
    timeBombBeepCountdown = 3;
  } else if (left > 7) {
    timeBombBeepCountdown = 2;
  } else if (left > 4) {
    timeBombBeepCountdown = 1;
  } else {
    timeBombBeepCountdown = 0.5;
  }
  if (left <= 0) timeBombExplode();
}

// The parcel's clock counts the whole seconds left down to 00:00; its
// pages are drawn again when the shown second changes.
void Booth::showTimeBombClock(double secondsLeft) {
  const auto shown = static_cast<int32_t>(std::ceil(std::max(0.0, secondsLeft)));
  if (shown == timeBombClockShown_) return;
  timeBombClockShown_ = shown;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", std::min(shown / 60, 99), shown % 60);
  engine->env->applyOp(Op::SETFACT(std::string(kTimeBombClockPath), text));
  for (const auto& paper : rerivi) {
    if (paper->def->id == "TimeBomb") paper->updatePage();
  }
}

void Booth::timeBombExplode() {
  timeBombStartTime = 0;
  Speaker::play("booth-boom");
  if (game_.flashToTitle) game_.flashToTitle(0.1);
}

void Booth::paper_onUnhandledLinkClicked(Paper& paper, const std::string& link, const kit::Rectangle& rect) {
  if (link == "#poison-touch" && !stater.isInState("poisoned")) {
    stater.go("poisoned");
    engine->setPaperPoisoned(std::nullopt);
    Speaker::play("poison-apply");
    return;
  }
  if (link == "#poison-apply") {
    const auto ink = Art::getBitmapData(kPoisonPowderPath);
    const kit::Point stagePos = localToGlobal(kit::Point(rect.x, rect.y));
    // The powder is printed like an imprint into the topmost document that
    // takes stamps, but it is no stamp: the engine hears only of the poison.
    if (Paper* target = StampInk::applyToTopmost(getSortedRerivi(), ApprovalType::NONE, ink, stagePos)) {
      Speaker::play("poison-apply");
      engine->setPaperPoisoned(target->idWithIndex);
    }
    return;
  }
  static constexpr std::string_view kScrew = "#timebomb-screw";
  static constexpr std::string_view kWire = "#timebomb-wire";
  static constexpr std::string_view kCustom = "#custom-";
  if (link.starts_with(kScrew)) {
    if (engine->getOpQueHasItems()) return;
    const int32_t n = boothLinkNumber(link, kScrew.size());
    if (paper.def->sounds && paper.def->sounds->turnPage) Speaker::play(*paper.def->sounds->turnPage);
    if (engine->handleTimeBombUnscrew(n)) paper.followLink("open", rect);
    return;
  }
  if (link.starts_with(kWire)) {
    if (engine->getOpQueHasItems()) return;
    const int32_t n = boothLinkNumber(link, kWire.size());
    Speaker::play("timebomb-wirecut");
    switch (engine->handleTimeBombCutWire(n)) {
      case TimeBombWireResult::EXPLODE:
        timeBombExplode();
        break;
      case TimeBombWireResult::DISARM:
        timeBombStartTime = 0;
        set_mouseChildren(true);
        break;
      case TimeBombWireResult::NONE:
        break;
    }
    return;
  }
  if (link.starts_with(kCustom)) {
    const std::string name = link.substr(kCustom.size());
    const PaperDefPtr def = paper.def;
    engine->handlePaperCustomLinkClicked(def->id, name);
    // The entrant's script may have taken the document away meanwhile.
    for (const auto& still : rerivi) {
      if (still.get() == &paper) {
        paper.followLink(name, rect);
        break;
      }
    }
  }
}

// The rifles' keys while the border is attacked: a document, a token or a
// parcel lying over a key on the desk goes beneath it, so that the key is
// never hidden when it is needed. A document carried over it is not.
void Booth::keepKeysInSight() {
  if (!stater.isInState("busy-with-border")) return;
  for (const auto& key : rerivi) {
    if (!key->def->id.starts_with(kKeyIdPrefix)) continue;
    DeskItem& k = *key->deskItem;
    kit::DisplayObjectContainer* parent = k.get_parent();
    if (!parent || !k.get_visible() || !k.isOnDesk() || k.isDragging()) continue;
    const kit::Rectangle seen = k.openPage().getBounds(nullptr);
    const int32_t at = parent->getChildIndex(k);
    for (const auto& other : rerivi) {
      DeskItem& o = *other->deskItem;
      if (&o == &k || o.get_parent() != parent || !o.get_visible() || !o.isOnDesk() || o.isDragging() ||
          !o.isAtRest() || parent->getChildIndex(o) < at)
        continue;
      if (o.openPage().getBounds(nullptr).intersects(seen)) {
        k.moveDepthToTop();
        break;
      }
    }
  }
}

// The rifles' keys and the cases they open: nothing that comes to rest on
// the desk lies over a key or where a case comes out when the alarm
// sounds. A document, a token or a parcel laid there (let go, gliding on,
// or at the end of its reveal) is laid aside at once, the shortest way to
// a place whole on the desk and clear of them all, and stops there; where
// none is, the keys come up over it. One carried is left alone until it is
// let go, one a key was laid on stays under it, and one that only turns a
// page where it lies stays where it is. A document that takes stamps lying
// where a stamp comes down, the tray open or shut, was put there to be
// stamped: it stays, and the keys under it come up over it (no key lies
// where a stamp prints, so none takes the stamp's place). While the tray
// is open the player may still be pushing papers about under its stamps:
// what came to rest meanwhile elsewhere is laid aside once it is shut.
void Booth::keepKeysClear() {
  std::set<const DeskItem*> moving;
  std::set<const DeskItem*> landed;
  for (const auto& paper : rerivi) {
    const DeskItem& o = *paper->deskItem;
    // Let go on the desk (perhaps still gliding: it is looked at on every
    // step of its glide, and laid aside at once when it comes onto a key).
    const bool released = o.get_visible() && o.isOnDesk() && !o.isDragging() && o.isAtRest();
    if (!released || o.isGliding()) moving.insert(&o);
    if (released && (movingDeskItems_.count(&o) != 0 || landedDeskItems_.count(&o) != 0)) landed.insert(&o);
  }
  movingDeskItems_ = std::move(moving);
  landedDeskItems_ = std::move(landed);
  if (landedDeskItems_.empty() || (stampBar && stampBar->get_open())) return;

  std::vector<DeskItem*> keys;
  std::vector<kit::Rectangle> areas = caseAreas();
  const size_t numCases = areas.size();
  for (const auto& paper : rerivi) {
    DeskItem& k = *paper->deskItem;
    if (!paper->def->id.starts_with(kKeyIdPrefix) || !k.get_parent() || !k.get_visible() || !k.isOnDesk())
      continue;
    keys.push_back(&k);
    areas.push_back(k.get_openRect());
  }
  const std::vector<kit::Rectangle> stamps =
      stampBar && reriviRootSprite ? stampBar->inkAreas(*reriviRootSprite) : std::vector<kit::Rectangle>();
  for (const auto& paper : rerivi) {
    DeskItem& o = *paper->deskItem;
    if (landedDeskItems_.count(&o) == 0) continue;
    landedDeskItems_.erase(&o);
    kit::DisplayObjectContainer* parent = o.get_parent();
    if (paper->def->id.starts_with(kKeyIdPrefix) || parent == nullptr) continue;
    const kit::Rectangle page = o.get_openRect();
    std::vector<DeskItem*> covered;
    for (DeskItem* k : keys) {
      if (k->get_parent() == parent && parent->getChildIndex(*k) < parent->getChildIndex(o) &&
          page.intersects(k->get_openRect()))
        covered.push_back(k);
    }
    const bool underCase = std::any_of(areas.begin(), areas.begin() + static_cast<std::ptrdiff_t>(numCases),
                                       [&](const kit::Rectangle& a) { return page.intersects(a); });
    if (covered.empty() && !underCase) continue;
    const bool underStamp =
        paper->def->stampable && std::any_of(stamps.begin(), stamps.end(),
                                             [&](const kit::Rectangle& a) { return page.intersects(a); });
    if (!underStamp && o.layAside(areas)) continue;
    for (DeskItem* k : covered) k->moveDepthToTop();
  }
}

// Where the rifles' cases come out over the desk, in the desk's space; none
// but on the days with the rifles.
std::vector<kit::Rectangle> Booth::caseAreas() const {
  std::vector<kit::Rectangle> areas;
  if (border_ == nullptr) return areas;
  for (const border::RifleButton* rifle :
       {&border_->get_tranqRifleButton(), &border_->get_killRifleButton()}) {
    if (const auto area = caseArea(*rifle)) areas.push_back(*area);
  }
  return areas;
}

std::optional<kit::Rectangle> Booth::caseArea(const border::RifleButton& rifle) const {
  const kit::DisplayObjectContainer* parent = rifle.get_parent();
  if (parent == nullptr || !day->hasFeature(Feature::SNIPING) || !reriviRootSprite) return std::nullopt;
  const kit::Rectangle out = rifle.get_lockedBounds();
  const kit::Point topLeft = reriviRootSprite->globalToLocal(parent->localToGlobal(out.topLeft()));
  const kit::Point bottomRight =
      reriviRootSprite->globalToLocal(parent->localToGlobal(kit::Point(out.right(), out.bottom())));
  return kit::Rectangle(topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y);
}

// A key let go where its case comes out before the case is there (the
// player quicker than the case) opens the case when it comes: once the
// case stands out locked, its key lying still on the desk over the case's
// place goes into the lock as though it had been carried there.
void Booth::openCasesUnderKeys() {
  if (border_ == nullptr) return;
  for (border::RifleButton* rifle : {&border_->get_tranqRifleButton(), &border_->get_killRifleButton()}) {
    if (rifle->get_state() != border::RifleState::LOCKED || rifle->stater.interpCountdown > 0) continue;
    const auto area = caseArea(*rifle);
    if (!area) continue;
    for (const auto& paper : rerivi) {
      DeskItem& key = *paper->deskItem;
      if (paper->def->id != rifle->keyDeskItemId || !key.get_parent() || !key.get_visible() ||
          !key.isOnDesk() || key.isDragging() || !key.isAtRest() || !key.get_openRect().intersects(*area))
        continue;
      rifle->takeKey(key);
      break;
    }
  }
}

// ---------------------------------------------------------------- development hooks

bool Booth::debugGive(const std::string& idWithIndex) {
  Paper* paper = findPaper(idWithIndex);
  if (paper == nullptr || !engine->canGivePaperToTraveler(idWithIndex)) return false;
  DeskItem& item = *paper->deskItem;
  if (!item.handBackAtOnce()) return false;
  deskItem_onGiven(item);
  return true;
}

bool Booth::debugHasPaper(const std::string& idWithIndex) const { return findPaper(idWithIndex) != nullptr; }

void Booth::debugClickLink(const std::string& paperId, const std::string& link) {
  for (const auto& paper : rerivi) {
    if (paper->def->id == paperId) {
      paper->followLink(link, kit::Rectangle(0, 0, 0, 0));
      return;
    }
  }
}

void Booth::applyNextQuedOp() { engine->applyNextQuedOp(clock.get_time()); }

void Booth::debugEndShiftIn(double seconds) { clock.setTime(day->durationInMinutes * 60 - seconds); }

}  // namespace booth
