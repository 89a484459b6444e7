/*
 * Turns presses on the target into dragged glasses and reports where a pick should happen. Mouse
 * events arrive through the capture and are passed on by pointer id: pointerDown gives the pointer
 * a free glass, pointerDrag moves that glass, and pointerUp ends the drag and calls whenMouseUp
 * with the glass's corrected point.
 */
#include "booth/inspect/Magnifier.h"

#include "booth/inspect/MagnifierGlass.h"
#include "facts/GameState.h"
#include "kit/MouseEvent.h"

namespace booth {

Magnifier::Magnifier(IInspectBooth& booth, kit::DisplayObject& target,
                     const std::vector<std::weak_ptr<kit::DisplayObject>>& hideDisplayObjects,
                     std::function<void(const kit::Point&)> whenMouseUp_)
    : whenMouseUp(std::move(whenMouseUp_)) {
  // The magnifier takes no mouse input itself, so presses can reach the target beneath its
  // glasses.
  set_mouseEnabled(false);
  set_mouseChildren(false);
  glass0 = std::make_shared<MagnifierGlass>(booth, hideDisplayObjects, 0);
  glass1 = std::make_shared<MagnifierGlass>(booth, hideDisplayObjects, 1);
  // Done once both exist, since each glass has to list the other.
  glass0->hideDisplayObjects.push_back(glass1);
  glass1->hideDisplayObjects.push_back(glass0);
  addChild(glass0);
  addChild(glass1);
  glasses = {glass0, glass1};
  mouseCapture = std::make_unique<MouseCapture>(
      target, [this](kit::MouseEvent& e) { target_onMouseDown(e); },
      [this](kit::MouseEvent& e) { target_onMouseUp(e); });
  mouseCapture->whenMouseDrag = [this](kit::MouseEvent& e) { target_onMouseDrag(e); };
  const auto& state = GameState::instance;
  // Without a game state, as without the upgrade, one touch at a time is forced.
  mouseCapture->forceSingleTouch = !(state && state->hasUpgrade(Upgrade::BOOTH_MULTITOUCH));
}

Magnifier::~Magnifier() { dispose(); }

void Magnifier::target_onMouseDown(kit::MouseEvent& event) {
  pointerDown(event.get_touchPointID(), kit::Point(event.stageX, event.stageY));
}

void Magnifier::target_onMouseDrag(kit::MouseEvent& event) {
  pointerDrag(event.get_touchPointID(), kit::Point(event.stageX, event.stageY));
}

void Magnifier::target_onMouseUp(kit::MouseEvent& event) {
  pointerUp(event.get_touchPointID(), kit::Point(event.stageX, event.stageY));
}

// The first loop has to check both glasses before the second hands one out: if pointer 7 drags
// glass1 while glass0 is free, a single loop would give it glass0 as well.
void Magnifier::pointerDown(int32_t pointerId, const kit::Point& stagePoint) {
  for (const auto& glass : glasses) {
    // A pointer already dragging a glass (a press the capture saw twice)
    // keeps its glass.
    if (glass->touchPointId == pointerId) return;
  }
  for (const auto& glass : glasses) {
    if (glass->get_inUse()) continue;
    glass->startCustomDrag(pointerId, stagePoint);
    if (mouseCapture) mouseCapture->startDrag(pointerId);
    return;
  }
}

void Magnifier::pointerDrag(int32_t pointerId, const kit::Point& stagePoint) {
  for (const auto& glass : glasses) {
    if (glass->touchPointId == pointerId) glass->updateCustomDrag(stagePoint);
  }
}

void Magnifier::pointerUp(int32_t pointerId, const kit::Point& stagePoint) {
  // Stays the raw release point unless this pointer holds a glass.
  kit::Point point = stagePoint;
  for (const auto& glass : glasses) {
    if (glass->touchPointId == pointerId) {
      point = glass->endCustomDragAndGetStageMouse(stagePoint);
      break;
    }
  }
  // A copy: the inspect mode's pick may close and rebuild things.
  const auto report = whenMouseUp;
  if (report) report(point);
}

// Can run twice, from the owner's dispose and from the destructor.
void Magnifier::dispose() {
  if (mouseCapture) mouseCapture->dispose();
  whenMouseUp = nullptr;
}

}  // namespace booth
