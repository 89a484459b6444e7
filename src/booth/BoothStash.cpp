/*
 * Saves the booth to a snapshot and rebuilds it from one. The engine's own stash goes in beside a
 * record for each desk item that agrees to be stashed, plus the shutter and clock. Restoring runs
 * the engine first, then matches records to the papers in rerivi, and sets shutter, clock and
 * state last.
 */
#include <algorithm>
#include <utility>
#include <vector>

#include "booth/Booth.h"
#include "booth/desk/DeskItem.h"
#include "booth/furniture/ConsoleSprite.h"
#include "booth/furniture/Shutter.h"
#include "booth/paper/Paper.h"
#include "booth/scene/StampTray.h"
#include "persistence/stash/RerivItate.h"
#include "persistence/stash/StashedBooth.h"
#include "persistence/stash/StashedEngine.h"
#include "rules/engine/BoothEngine.h"

namespace booth {

std::shared_ptr<stash::StashedBooth> Booth::makeStash() const {
  auto stashed = std::make_shared<stash::StashedBooth>();
  stashed->engine = engine->makeStash();
  for (const auto& paper : rerivi) {
    auto record = std::make_shared<stash::RerivItate>();
    record->id = paper->def->id;
    record->page = paper->get_page();
    const DeskItem& item = *paper->deskItem;
    if (const auto* parent = item.get_parent()) record->depth = parent->getChildIndex(item);
    if (paper->deskItem->makeStash(*record)) stashed->rerivItates.push_back(record);
  }
  stashed->shutterOpen = shutter->get_open();
  stashed->time = clock.get_time();
  return stashed;
}

// False means the engine's part was missing or refused, or a page was out of range. By then the
// engine and some papers may already have been changed, so the booth is not back as it was before
// the call.
bool Booth::restoreFromStash(const stash::StashedBooth& stashed) {
  waitingForFirstTraveler = false;
  const auto* engineStash = dynamic_cast<const stash::StashedEngine*>(stashed.engine.get());
  if (engineStash == nullptr || !engine->restoreFromStash(*engineStash)) return false;

  std::vector<Paper*> remaining;
  for (const auto& paper : rerivi) remaining.push_back(paper.get());
  const StampTray* tray = stampBar.get();
  const DeskItem::InkLookup inks = [tray](const std::string& inkId) {
    return tray != nullptr ? tray->getInk(inkId) : nullptr;
  };
  // The papers restored, by the depth they lay at.
  std::vector<std::pair<int32_t, DeskItem*>> stack;
  for (const auto& record : stashed.rerivItates) {
    if (!record) continue;
    for (auto it = remaining.begin(); it != remaining.end(); ++it) {
      Paper* paper = *it;
      if (paper->def->id != record->id) continue;
      // A page the paper does not have: the snapshot is damaged.
      if (record->page >= static_cast<int32_t>(paper->def->pages.size())) return false;
      paper->set_page(record->page);
      paper->deskItem->restoreFromStash(*record, paper->get_mountPos(), inks);
      if (record->depth >= 0) stack.emplace_back(record->depth, paper->deskItem.get());
      // Each paper takes one record at most, so two records with the same id go to two copies, in
      // the order of rerivi. A record with no paper left is passed over.
      remaining.erase(it);
      break;
    }
  }
  // Laid again from the bottom up, each on top of those below it.
  std::stable_sort(stack.begin(), stack.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // Depths 5, 2 and 9 are lifted as 2, 5, 9, which leaves 9 on top. Only the order matters, so
  // gaps between the saved depths do no harm.
  for (const auto& [depth, item] : stack) item->moveDepthToTop();
  shutter->snapToState(stashed.shutterOpen);
  clock.setTime(stashed.time - stash::StashedBooth::kGraceTime);
  consoleSprite->set_travelerCount(engineStash->numTravelers);
  stater.go("empty", true);
  return true;
}

}  // namespace booth
