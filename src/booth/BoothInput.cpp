/*
 * Turns mouse and key events into desk actions. A press picks up the desk item under the pointer
 * and records it in draggingDeskItems, moves only update the recorded pointer position, and the
 * release drops the item. Keys and double clicks open the inspect mode or the stamp tray, given
 * the matching upgrade, or turn the focused paper's pages.
 */
#include "booth/Booth.h"
#include "booth/desk/DeskItem.h"
#include "booth/paper/Paper.h"
#include "booth/scene/InspectMode.h"
#include "booth/scene/StampTray.h"
#include "core/MouseCapture.h"
#include "facts/GameState.h"
#include "facts/Upgrade.h"
#include "kit/Keyboard.h"
#include "kit/KeyboardEvent.h"
#include "kit/MouseEvent.h"

namespace booth {

namespace {

// Without a GameState instance no upgrade counts as owned.
bool boothHasUpgrade(Upgrade upgrade) {
  return GameState::instance != nullptr && GameState::instance->hasUpgrade(upgrade);
}

}  // namespace

void Booth::this_onMouseDown(kit::MouseEvent& event) {
  // While the inspect mode is open a press neither picks anything up nor ends the greeting.
  if (inspectUi && inspectUi->get_open()) return;
  if (stater.isInState("welcoming")) {
    // A click cuts the greeting short.
    stater.go("working");
    return;
  }
  const auto* target = dynamic_cast<const kit::DisplayObject*>(event.get_target());
  DeskItem* item = getDeskItem(target, event.stageX, event.stageY);
  if (item == nullptr || !item->get_visible()) return;
  const kit::Point at(event.stageX, event.stageY);
  if (!item->startCustomDrag(at)) return;
  Paper* paper = getPaperForDeskItem(*item);
  if (paper == nullptr) return;
  // The mouse's drag is kept under key 0, which the move and release handlers look up. A leftover
  // entry from a press whose release never arrived is replaced.
  draggingDeskItems.insert_or_assign(0, Dragging(paper->deskItem, at));
  mouseCapture_->startDrag(0);
}

void Booth::this_onMouseDrag(kit::MouseEvent& event) {
  auto it = draggingDeskItems.find(0);
  if (it != draggingDeskItems.end()) it->second.stageMouse = kit::Point(event.stageX, event.stageY);
}

void Booth::this_onMouseUp(kit::MouseEvent& event) {
  auto it = draggingDeskItems.find(0);
  if (it == draggingDeskItems.end()) return;
  // The drop may call back into the booth (given, filed), which may end
  // other drags; the item is held for the call.
  const std::shared_ptr<DeskItem> item = it->second.deskItem;
  // Erased before the drop, so the callbacks find no mouse drag still under way and the iterator
  // is not used after they may have changed the map.
  draggingDeskItems.erase(it);
  item->endCustomDrag(kit::Point(event.stageX, event.stageY));
}

void Booth::this_onMouseDoubleClick(kit::MouseEvent& event) {
  if (!boothHasUpgrade(Upgrade::INSPECT_DOUBLECLICK) || stater.isInState("intro") || !inspectUi) return;
  inspectUi->quickInspect(event);
}

void Booth::onKeyDown(kit::KeyboardEvent& event) {
  if (disposed_) return;
  const uint32_t key = event.keyCode;
  if (!stater.isInState("intro")) {
    if (key == kit::Keyboard::SPACE && boothHasUpgrade(Upgrade::INSPECT_HOTKEY)) {
      if (inspectUi) inspectUi->set_open(!inspectUi->get_open());
    } else if ((key == kit::Keyboard::TAB || key == kit::Keyboard::ENTER) &&
               boothHasUpgrade(Upgrade::STAMPBAR_HOTKEY)) {
      stampBar->set_open(!stampBar->get_open());
    } else if (key == kit::Keyboard::LEFT) {
      if (Paper* paper = getFocusedPaperOnDesk()) paper->flipPageIfPossible(false);
    } else if (key == kit::Keyboard::RIGHT) {
      if (Paper* paper = getFocusedPaperOnDesk()) paper->flipPageIfPossible(true);
    }
  }
}

}  // namespace booth
