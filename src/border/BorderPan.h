#pragma once

#include <functional>
#include <memory>

#include "border/BorderPanSide.h"
#include "core/IDisposable.h"
#include "kit/Point.h"
#include "ui/TouchScroll.h"

class Clock;
class MouseCapture;

namespace kit {
class DisplayObject;
class MouseEvent;
}  // namespace kit

namespace border {

class Person;

// The window onto the border art, which is wider than the canvas: presses
// and drags on the scene scroll it sideways with inertia, a slide takes it
// to either end with an elastic bounce, and it can keep a walker in view
// one frame at a time. The view always rests on whole art pixels inside
// the art: pan x in 0 ... panMax x, pan y 0 (the window is as high as the
// border region).
class BorderPan : public IDisposable {
 public:
  // Takes presses on `scene` (stage points are turned into the scene's
  // coordinates). `handleMouseDown` is asked first and takes the press
  // when it returns true (a shot, the outer booth button). The window is
  // (Layout::current().pixelWidth, Layout::current().border height) and the art
  // Layout::current().border's size; `clock` is the scene's.
  BorderPan(kit::DisplayObject& scene, const Clock& clock,
            std::function<bool(kit::MouseEvent&)> handleMouseDown);
  ~BorderPan() override;
  BorderPan(const BorderPan&) = delete;
  BorderPan& operator=(const BorderPan&) = delete;

  kit::Point pan;
  const Person* followPerson = nullptr;
  kit::Point windowSize;
  BorderPanSide wantSide = BorderPanSide::NONE;
  double wantSideStartTime = 0;
  double wantSideVel = 0;
  double wantSideDir = 0;
  kit::Point panMax;
  ui::TouchScroll touchScroll{true, 0.95};

  // One frame: the drag, else the slide, the bounce, the follow or the
  // glide; then the whole-pixel clamp.
  void update();
  // Slides to the left end (true) or the right end (false), with a bounce.
  void panToSide(bool left);
  // The next follow step moves the view towards this walker.
  void followPersonForOneFrame(const Person* person);
  // The x to keep in a snapshot: where a slide in progress will end.
  double makeStash() const;
  void restoreFromStash(double x);

  void border_onMouseDown(kit::MouseEvent& event);
  void border_onMouseDrag(kit::MouseEvent& event);
  void border_onMouseUp(kit::MouseEvent& event);

  void dispose() override;

 private:
  void startBounce(BorderPanSide side);

  kit::DisplayObject* scene_ = nullptr;
  const Clock* clock_ = nullptr;
  std::function<bool(kit::MouseEvent&)> handleMouseDown_;
  std::unique_ptr<MouseCapture> mouseCapture_;
};

}  // namespace border
