/*
 * Carries out on the booth's side what the engine asks for: papers are added to, removed from and
 * redrawn in rerivi, speech goes to the chat and speaker, and other requests move the shutter,
 * change the booth's state or switch the action buttons. A new paper is wired back to the booth
 * through its desk item's callbacks, so the player's handling of it returns to the engine. The two
 * area helpers tell each new item which parts of the desk the buttons take up.
 */
#include <algorithm>

#include "booth/Booth.h"
#include "booth/desk/DeskItem.h"
#include "booth/furniture/ConsoleSprite.h"
#include "booth/furniture/DropButton.h"
#include "booth/furniture/Shutter.h"
#include "booth/paper/Paper.h"
#include "booth/scene/InspectMode.h"
#include "booth/scene/StampTray.h"
#include "data/Feature.h"
#include "entrants/Day.h"
#include "kit/DisplayObjectContainer.h"
#include "media/Speaker.h"
#include "rules/Env.h"
#include "rules/engine/BoothEngine.h"
#include "ui/SpeechChat.h"

namespace booth {

void Booth::engine_onReriviAdded(const std::vector<EnginePaperPtr>& engineRerivi) {
  bool restack = false;
  for (const auto& enginePaper : engineRerivi) {
    const PaperDefPtr& def = enginePaper->def;
    // Only documents that stay for the game and come with the day's start
    // are laid out on the desk, side by side.
    std::optional<int32_t> reveal;
    // Matched by the definition's id, so copies of one document that differ only in
    // multiPaperIndex all count as staying.
    const bool staying = std::find(stayingPaperIdsAtStart_.begin(), stayingPaperIdsAtStart_.end(), def->id) !=
                         stayingPaperIdsAtStart_.end();
    // Each paper laid out takes the next index: three staying papers arriving within the first
    // second get 0, 1 and 2. One that comes at 1.0 or later, or is not listed, keeps an empty
    // reveal and uses up no index.
    if (staying && clock.get_time() < 1.0) reveal = stayingReriviRevealOnDeskIndex_++;

    auto paper =
        std::make_unique<Paper>(filer, def, sharedEnv(), enginePaper->multiPaperIndex, touchGlows_, reveal);
    DeskItem& item = *paper->deskItem;
    // These handlers and the link handler below capture the booth by raw pointer, so none of them
    // may run once the booth is gone.
    item.bindDesk({
        .given = [this](DeskItem& i) { deskItem_onGiven(i); },
        .putInFiler = [this](DeskItem& i, bool first) { deskItem_onPutInFiler(i, first); },
        .removedFromFiler = [this](DeskItem& i, bool first) { deskItem_onRemoveFromFiler(i, first); },
        .hidden = [this](DeskItem& i) { deskItem_onHidden(i); },
        .mounted = [this](DeskItem& i, bool mounted) { deskItem_onMounted(i, mounted); },
        .giveable = [this](DeskItem& i) { return deskItem_testGiveable(i); },
    });
    item.addToParent(*reriviRootSprite, plaquesRootSprite.get());
    item.set_keepClear(inspectButtonArea());
    item.set_keepBelow(hangingButtonAreas());
    item.set_keepPrintsOff(def->id.starts_with(kKeyIdPrefix));
    paper->whenUnhandledLinkClicked = [this](Paper& p, const std::string& link, const kit::Rectangle& rect) {
      paper_onUnhandledLinkClicked(p, link, rect);
    };
    if (def->id == "Bulletin" || def->id == "Rules") restack = true;
    rerivi.push_back(std::move(paper));
  }
  // Each pass lifts one paper to the top, so the kind named last ends uppermost. If only a rule
  // book arrives, a bulletin already on the desk is still lifted over it.
  if (restack) {
    // The bulletin lies over the rule book, whatever order they came in.
    for (const char* kind : {"Rules", "Bulletin"}) {
      // Searched from the back, so with several papers of one kind the one added last is lifted.
      for (auto it = rerivi.rbegin(); it != rerivi.rend(); ++it) {
        if ((*it)->def->id == kind) {
          (*it)->deskItem->moveDepthToTop();
          break;
        }
      }
    }
  }
}

// The button is looked up by name among the overlay's children and measured in the desk's space.
// The result is empty when there is no inspect mode, no container to search or no such child.
std::optional<kit::Rectangle> Booth::inspectButtonArea() const {
  if (!inspectUi || !inspectUi->get_displayObject() || !reriviRootSprite) return std::nullopt;
  const auto* overlay =
      dynamic_cast<const kit::DisplayObjectContainer*>(inspectUi->get_displayObject().get());
  const auto button = overlay ? overlay->getChildByName("inspectUiOpenButton") : nullptr;
  if (!button) return std::nullopt;
  return button->getBounds(reriviRootSprite.get());
}

std::vector<kit::Rectangle> Booth::hangingButtonAreas() const {
  std::vector<kit::Rectangle> areas;
  if (!dropButtonClipSprite || !reriviRootSprite) return areas;
  const auto hang = [&](const kit::DisplayObject* button) {
    if (button == nullptr) return;
    // Only the button's x is used, with y fixed at 0 in the clip sprite, so the area is the row
    // where the button hangs and does not depend on how far it has dropped. The point goes through
    // stage coordinates to reach the desk's space.
    const kit::Point topLeft =
        reriviRootSprite->globalToLocal(dropButtonClipSprite->localToGlobal(kit::Point(button->get_x(), 0)));
    areas.emplace_back(topLeft.x, topLeft.y, button->get_width(), DropButton::kRowHeight);
  };
  // Whether a button counts depends on the day's features and not on its being enabled at the
  // moment, because the areas are handed to an item once, when it is added.
  if (day->hasFeature(Feature::FINGERPRINT)) hang(fingerprintButton.get());
  if (day->hasFeature(Feature::SEARCH)) hang(searchButton.get());
  if (day->hasFeature(Feature::DETAIN)) hang(detainButton.get());
  if (day->hasFeature(Feature::DENIAL_REASON)) {
    hang(dropButtonClipSprite->getChildByName("stampBarReasonButton").get());
  }
  return areas;
}

// Takes the paper out of rerivi first, then undoes its ties to the mount, the drag list, the
// display and the link handler. An id that matches nothing leaves rerivi as it is.
void Booth::engine_onPaperRemoved(const std::string& id) {
  std::erase(stayingPaperIdsAtStart_, id);
  for (auto it = rerivi.begin(); it != rerivi.end(); ++it) {
    if ((*it)->idWithIndex != id) continue;
    std::unique_ptr<Paper> paper = std::move(*it);
    rerivi.erase(it);
    paper->set_mountPos(std::nullopt);
    // A drag of the removed item ends with it.
    std::erase_if(draggingDeskItems,
                  [&](const auto& entry) { return entry.second.deskItem == paper->deskItem; });
    paper->deskItem->removeFromParent();
    paper->whenUnhandledLinkClicked = nullptr;
    // Kept here and not destroyed, since the removal can come while a call on this paper is still
    // running, as when deskItem_onHidden has the engine confiscate it.
    removedRerivi_.push_back(std::move(paper));
    break;
  }
}

void Booth::engine_onSpeak(const std::string& text, bool byInspector) {
  if (text.empty()) return;
  Speaker::play(byInspector ? "speech-inspector" : "speech-entrant");
  speechChat->addText(text, byInspector);
  consoleSprite->flashTranscriptBolt();
}

void Booth::engine_onPaperPageUpdated(const std::string& id) {
  for (const auto& paper : rerivi) {
    if (paper->idWithIndex == id) paper->updatePage();
  }
}

void Booth::engine_onWantShutterOpenOrClosed(bool open) { shutter->set_open(open); }

bool Booth::engine_onWantLeaveEarly() {
  stater.go("waiting-to-leave");
  return true;
}

void Booth::engine_onWantResist() { stater.go("resisting"); }

void Booth::engine_onActionEnabledOrDisabled(EngineAction action, bool enabled) {
  switch (action) {
    case EngineAction::FINGERPRINT:
      fingerprintButton->set_dropped(enabled);
      break;
    case EngineAction::DETAIN:
      detainButton->set_dropped(enabled);
      break;
    case EngineAction::SEARCH:
      searchButton->set_dropped(enabled);
      break;
    case EngineAction::DENIALREASON:
      // The reason stamp sits in the stamp tray, so this action goes there and not to a drop
      // button.
      stampBar->set_reasonStampEnabled(enabled);
      break;
  }
}

void Booth::engine_onWantEnd(const std::string& endId) {
  if (game_.fadeToEnd) game_.fadeToEnd(endId);
}

}  // namespace booth
