#include "booth/Booth.h"
#include "booth/desk/DeskItem.h"
#include "booth/furniture/Curtain.h"
#include "booth/furniture/DropButton.h"
#include "booth/furniture/Filer.h"
#include "booth/furniture/Shutter.h"
#include "booth/paper/Paper.h"
#include "booth/scene/InspectMode.h"
#include "booth/scene/StampTray.h"
#include "booth/stamps/StampInk.h"
#include "kit/BitmapData.h"
#include "rules/engine/BoothEngine.h"
#include "ui/Layout.h"

namespace booth {

void Booth::deskItem_onGiven(DeskItem& item) {
  if (Paper* paper = getPaperForDeskItem(item)) engine->givePaperToTraveler(paper->idWithIndex);
}

void Booth::deskItem_onPutInFiler(DeskItem& item, bool firstTime) {
  if (Paper* paper = getPaperForDeskItem(item)) engine->putPaperInFiler(paper->idWithIndex, firstTime);
}

void Booth::deskItem_onRemoveFromFiler(DeskItem& item, bool firstTime) {
  if (Paper* paper = getPaperForDeskItem(item)) engine->removePaperFromFiler(paper->idWithIndex, firstTime);
}

void Booth::deskItem_onMounted(DeskItem& item, bool mounted) {
  if (Paper* paper = getPaperForDeskItem(item)) {
    paper->set_mountPos(mounted ? std::optional<kit::Point>(kit::Point(item.get_x(), item.get_y()))
                                : std::nullopt);
  }
}

void Booth::deskItem_onHidden(DeskItem& item) {
  // A document that left the desk without being handed back is taken into
  // the filer as confiscated.
  Paper* paper = getPaperForDeskItem(item);
  if (paper == nullptr || item.wasGiven()) return;
  if (!engine->shouldAutoConfiscatePaper(*paper->def) && item.get_placement() != Placement::FILER) return;
  const kit::Point pos(item.get_x(), item.get_y());
  const std::string envelopeId = engine->confiscatePaper(paper->idWithIndex);
  // `paper` may be gone now: the engine removed it and added the envelope.
  if (Paper* envelope = findPaper(envelopeId); envelope != nullptr && !envelopeId.empty()) {
    envelope->deskItem->initInFiler(pos);
  }
}

bool Booth::deskItem_testGiveable(DeskItem& item) {
  if (!stater.isInState("working") && !stater.isInState("resisting")) return false;
  if (!shutter->get_open() || !curtain->get_open()) return false;
  Paper* paper = getPaperForDeskItem(item);
  return paper != nullptr && engine->canGivePaperToTraveler(paper->idWithIndex);
}

void Booth::onApplyStampInk(ApprovalType type, const std::shared_ptr<kit::BitmapData>& ink,
                            const kit::Point& stagePos) {
  // Links are pressed only on the documents above the one stamped (on every
  // document when none took the imprint), and on one document at most.
  const StampInk::Landing landing = StampInk::land(getSortedRerivi(), type, ink, stagePos, *this);
  if (landing.stamped != nullptr) engine->stampPaper(landing.stamped->idWithIndex, type, true);
}

Paper* Booth::applyStampInk(const std::vector<Paper*>& papers, ApprovalType type,
                            const std::shared_ptr<kit::BitmapData>& ink, const kit::Point& stagePos) {
  Paper* stamped = StampInk::applyToTopmost(papers, type, ink, stagePos);
  if (stamped != nullptr) engine->stampPaper(stamped->idWithIndex, type, true);
  return stamped;
}

void Booth::dropButton_onClick(DropButton& button) {
  if (&button == fingerprintButton.get()) {
    engine->clickAction(EngineAction::FINGERPRINT);
  } else if (&button == detainButton.get()) {
    engine->clickAction(EngineAction::DETAIN);
    stater.go("waiting-to-detain");
  } else if (&button == searchButton.get()) {
    engine->clickAction(EngineAction::SEARCH);
    curtain->close([this] { engine->printSearchPhoto(); });
  }
}

void Booth::shutterSwitch_onClick() {
  if (stater.isInState("busy-with-border")) return;
  // The switch acts on the shutter as the window shows it: more down than
  // up (only starting to rise, or nearly dropped) it opens, more up than
  // down it closes, whichever way the slats are going.
  const bool close = shutter->isShownOpen();
  if (close && shutter->get_open()) engine->closeShutter();
  shutter->set_open(!close);
}

void Booth::filer_onOpened() {
  if (stampBar) stampBar->set_open(false);
  if (!filer || !reriviRootSprite) return;
  const kit::Rectangle drawer(filer->get_x(), Layout::current().filer.y - filer->openHeight,
                              filer->backBitmap->get_width(), filer->openHeight);
  for (const auto& paper : rerivi) {
    DeskItem& item = *paper->deskItem;
    if (!item.isOnDesk() || !item.isSettled() || item.isDragging()) continue;
    const kit::Rectangle page = item.openPage().getBounds(reriviRootSprite.get());
    if (!page.intersects(drawer)) continue;
    item.slideAside(kit::Point(item.get_x() + drawer.right() + 2 - page.x, item.get_y()));
  }
  DeskItem::restackDesk(*reriviRootSprite);
}

void Booth::inspectUi_onOpen() { stampBar->set_open(false); }

void Booth::inspectUi_onDenialEnabledClick() { stampBar->set_open(true); }

void Booth::inspectUi_onInterrogateClick() {
  if (!inspectUi) return;
  inspectUi->set_open(false);
  engine->interrogateFactPaths(inspectUi->getSelectedInspectableFactPaths(), nullptr);
}

void Booth::inspectUi_onErrorFound(const std::vector<std::string>& errors) { (void)errors; }

}  // namespace booth
