#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "core/IDisposable.h"
#include "kit/EventDispatcher.h"
#include "kit/MouseEvent.h"

namespace kit {
class DisplayObject;
class Stage;
}  // namespace kit

// Turns a press on one display object into a gesture that follows the
// pointer over the whole stage until it is released: the press, every move
// and the release go to the owner's handlers, and two accepted presses less
// than 200 ms apart are a double press. With forceSingleTouch (the default)
// one pointer at a time is captured.
//
// The owner calls startDrag from its press handler when the press should
// start a drag; until then the capture reports presses only. The capture
// listens to the display object it was made on, which must stay alive until
// the capture is disposed or destroyed (owners hold both).
class MouseCapture : public IDisposable {
 public:
  using Handler = std::function<void(kit::MouseEvent&)>;
  static constexpr int32_t kDoublePressMs = 200;

  MouseCapture(kit::DisplayObject& displayObject, Handler whenMouseDown, Handler whenMouseUp = nullptr,
               Handler whenMouseDoubleClick = nullptr);
  ~MouseCapture() override;
  MouseCapture(const MouseCapture&) = delete;
  MouseCapture& operator=(const MouseCapture&) = delete;

  Handler whenMouseDown;
  Handler whenMouseUp;
  Handler whenMouseDoubleClick;
  // Read when a drag starts: without it, moves are not listened to.
  Handler whenMouseDrag;
  bool forceSingleTouch = true;
  // Pointers that have left the display objects ("mouseOut" without a
  // "mouseOver" since).
  std::vector<int32_t> mouseOffStage;
  kit::DisplayObject* displayObject = nullptr;
  // Time of the last accepted press, from the kit's millisecond timer.
  int32_t mouseDownSystemTimeMs = 0;
  std::vector<int32_t> activeTouchPointIds;
  // The last press or move of each pointer.
  std::map<int32_t, kit::MouseEvent> mostRecentPointerEvents;
  // The pointer that owns the gesture under forceSingleTouch; -1 for none.
  int32_t singleTouchPointId = -1;

  void startDrag(int32_t touchPointId);
  // A negative number ends the capture of every pointer.
  void stopDragging(int32_t touchPointId);
  // Ends any drag and detaches the capture for good.
  void dispose() override;

  void displayObject_onMouseDown(kit::MouseEvent& event);
  void stage_onMouseMove(kit::MouseEvent& event);
  void stage_onMouseUp(kit::MouseEvent& event);
  void stage_onMouseOut(kit::MouseEvent& event);
  void stage_onMouseOver(kit::MouseEvent& event);
  void stage_onMouseLeave(kit::Event& event);

 private:
  void removeStageListeners();

  // Whether a press has been accepted yet (a press at time 0 counts too).
  bool pressed_ = false;
  kit::ListenerHandle downListener_;
  std::vector<kit::ListenerHandle> stageListeners_;
};
