/*
 * Follows pointers from a press on one display object across the stage until their release. The
 * press listener lives as long as the capture, while the stage listeners exist only during a drag:
 * startDrag adds them for the first active pointer and stopDragging removes them after the last.
 * Between those calls, the stage handlers record each pointer's latest event and pass moves and
 * releases to the owner. A release ends that pointer's drag, and the mouse leaving the stage can
 * end them all.
 */
#include "core/MouseCapture.h"

#include <algorithm>
#include <optional>

#include "core/PointerEvent.h"
#include "core/ScreenSettings.h"
#include "kit/DisplayObject.h"
#include "kit/Stage.h"
#include "kit/System.h"

namespace {

// Handlers are copied before they run: one may dispose the capture, which
// drops the handler that is running.
void call(const MouseCapture::Handler& handler, kit::MouseEvent& event) {
  const MouseCapture::Handler f = handler;
  if (f) f(event);
}

}  // namespace

MouseCapture::MouseCapture(kit::DisplayObject& object, Handler down, Handler up, Handler doubleClick)
    : whenMouseDown(std::move(down)),
      whenMouseUp(std::move(up)),
      whenMouseDoubleClick(std::move(doubleClick)),
      displayObject(&object) {
  downListener_ = object.addMouseListener(PointerEvent::MOUSE_DOWN,
                                          [this](kit::MouseEvent& e) { displayObject_onMouseDown(e); });
}

// The listeners' lambdas hold a bare this, so they must be gone before the object is.
MouseCapture::~MouseCapture() {
  downListener_.remove();
  removeStageListeners();
}

void MouseCapture::displayObject_onMouseDown(kit::MouseEvent& event) {
  // Only a started drag blocks further presses: until startDrag runs, activeTouchPointIds stays
  // empty and each press is accepted.
  if (forceSingleTouch && !activeTouchPointIds.empty()) return;
  const int32_t p = PointerEvent::touchPointID(event);
  mostRecentPointerEvents.insert_or_assign(p, event);
  call(whenMouseDown, event);
  const int32_t now = kit::System::getTimer();
  // The second press reaches whenMouseDown first, then this handler. With presses at 1000, 1150
  // and 1300 ms, the second and third both count as double, since each accepted press restarts the
  // interval. pressed_ keeps the first press from being measured against the initial 0.
  if (whenMouseDoubleClick && pressed_ && now - mouseDownSystemTimeMs < kDoublePressMs) {
    call(whenMouseDoubleClick, event);
  }
  pressed_ = true;
  mouseDownSystemTimeMs = now;
}

// The id must not be negative, as -1 marks a free singleTouchPointId.
void MouseCapture::startDrag(int32_t touchPointId) {
  if (singleTouchPointId < 0) {
    singleTouchPointId = touchPointId;
  } else if (forceSingleTouch) {
    return;
  }
  if (activeTouchPointIds.empty()) {
    // Without a stage (an object not shown) there is nothing to listen to;
    // the drag ends with stopDragging.
    kit::Stage* stage = displayObject != nullptr ? displayObject->get_stage() : nullptr;
    if (stage != nullptr) {
      removeStageListeners();
      stageListeners_.push_back(
          stage->addEventListener(kit::Event::MOUSE_LEAVE, [this](kit::Event& e) { stage_onMouseLeave(e); }));
      stageListeners_.push_back(stage->addMouseListener(PointerEvent::MOUSE_OUT,
                                                        [this](kit::MouseEvent& e) { stage_onMouseOut(e); }));
      stageListeners_.push_back(stage->addMouseListener(
          PointerEvent::MOUSE_OVER, [this](kit::MouseEvent& e) { stage_onMouseOver(e); }));
      stageListeners_.push_back(stage->addMouseListener(PointerEvent::MOUSE_UP,
                                                        [this](kit::MouseEvent& e) { stage_onMouseUp(e); }));
      // The owner has to set whenMouseDrag before the drag starts; setting it later adds no move
      // listener to this drag.
      if (whenMouseDrag) {
        stageListeners_.push_back(stage->addMouseListener(
            PointerEvent::MOUSE_MOVE, [this](kit::MouseEvent& e) { stage_onMouseMove(e); }));
      }
    }
  }
  activeTouchPointIds.push_back(touchPointId);
}

void MouseCapture::stopDragging(int32_t touchPointId) {
  if (touchPointId < 0) {
    activeTouchPointIds.clear();
    mostRecentPointerEvents.clear();
  } else {
    const auto it = std::find(activeTouchPointIds.begin(), activeTouchPointIds.end(), touchPointId);
    if (it != activeTouchPointIds.end()) activeTouchPointIds.erase(it);
    mostRecentPointerEvents.erase(touchPointId);
  }
  if (touchPointId < 0 || touchPointId == singleTouchPointId) singleTouchPointId = -1;
  if (activeTouchPointIds.empty()) removeStageListeners();
}

void MouseCapture::stage_onMouseMove(kit::MouseEvent& event) {
  const int32_t p = PointerEvent::touchPointID(event);
  mostRecentPointerEvents.insert_or_assign(p, event);
  if (!forceSingleTouch || p == singleTouchPointId) call(whenMouseDrag, event);
}

void MouseCapture::stage_onMouseUp(kit::MouseEvent& event) {
  const int32_t p = PointerEvent::touchPointID(event);
  kit::MouseEvent* reported = &event;
  std::optional<kit::MouseEvent> recent;
  if (ScreenSettings::touch()) {
    const auto it = mostRecentPointerEvents.find(p);
    // With touch on, the owner gets the pointer's last recorded press or move instead of the
    // release event. It is a copy because a handler that calls stopDragging erases the map entry.
    if (it != mostRecentPointerEvents.end()) reported = &recent.emplace(it->second);
  }
  if (!forceSingleTouch || p == singleTouchPointId) call(whenMouseUp, *reported);
  // Runs after the handler, which therefore still finds the pointer among the active ones.
  stopDragging(p);
}

void MouseCapture::stage_onMouseOut(kit::MouseEvent& event) {
  const int32_t p = PointerEvent::touchPointID(event);
  // Each pointer is listed once, so the single erase in stage_onMouseOver is enough.
  if (std::find(mouseOffStage.begin(), mouseOffStage.end(), p) == mouseOffStage.end())
    mouseOffStage.push_back(p);
}

void MouseCapture::stage_onMouseOver(kit::MouseEvent& event) {
  const int32_t p = PointerEvent::touchPointID(event);
  const auto it = std::find(mouseOffStage.begin(), mouseOffStage.end(), p);
  if (it != mouseOffStage.end()) mouseOffStage.erase(it);
}

void MouseCapture::stage_onMouseLeave(kit::Event&) {
  // Drags ended this way do not call whenMouseUp.
  if (!mouseOffStage.empty()) stopDragging(-1);
}

void MouseCapture::dispose() {
  whenMouseDown = nullptr;
  whenMouseUp = nullptr;
  whenMouseDoubleClick = nullptr;
  stopDragging(-1);
  downListener_.remove();
  downListener_ = {};
}

void MouseCapture::removeStageListeners() {
  for (const kit::ListenerHandle& h : stageListeners_) h.remove();
  stageListeners_.clear();
}
