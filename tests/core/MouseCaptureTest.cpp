#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/MouseCapture.h"
#include "core/PointerEvent.h"
#include "core/ScreenSettings.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"
#include "kit/System.h"

namespace {

using Log = std::vector<std::string>;

std::shared_ptr<kit::Sprite> captureBox(const std::string& name, double x, double y) {
  auto s = std::make_shared<kit::Sprite>();
  s->set_name(name);
  s->set_x(x);
  s->set_y(y);
  s->get_graphics().beginFill(0x808080);
  s->get_graphics().drawRect(0, 0, 40, 20);
  s->get_graphics().endFill();
  return s;
}

std::string at(const char* what, const kit::MouseEvent& e) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s %g,%g", what, e.stageX, e.stageY);
  return buf;
}

// A 200 x 100 stage with two 40 x 20 boxes: "item" at (10, 10), which the
// capture is made on, and "other" at (100, 10). The press handler starts a
// drag, as the game's owners do. The kit's timer reads `now`.
class MouseCaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kit::System::setTimeSource([this] { return now; });
    stage->addChild(item);
    stage->addChild(other);
    capture = std::make_unique<MouseCapture>(
        *item,
        [this](kit::MouseEvent& e) {
          log.push_back(at("down", e));
          if (startsDrag) capture->startDrag(PointerEvent(e).get_touchPointID());
        },
        [this](kit::MouseEvent& e) { log.push_back(at("up", e)); },
        [this](kit::MouseEvent& e) { log.push_back(at("double", e)); });
    capture->whenMouseDrag = [this](kit::MouseEvent& e) { log.push_back(at("drag", e)); };
  }
  void TearDown() override { capture.reset(); }
  bool stageListens() const {
    for (const char* type : {"mouseLeave", "mouseOut", "mouseOver", "mouseUp", "mouseMove"}) {
      if (stage->hasEventListener(type)) return true;
    }
    return false;
  }

  int32_t now = 1000;
  bool startsDrag = true;
  std::shared_ptr<kit::Stage> stage = std::make_shared<kit::Stage>(200, 100);
  std::shared_ptr<kit::Sprite> item = captureBox("item", 10, 10);
  std::shared_ptr<kit::Sprite> other = captureBox("other", 100, 10);
  std::unique_ptr<MouseCapture> capture;
  Log log;
};

TEST_F(MouseCaptureTest, APressOnTheObjectIsFollowedAcrossTheStageUntilRelease) {
  stage->injectMouseMove(20, 15);
  EXPECT_TRUE(log.empty());  // moves before a press are nobody's business
  stage->injectMouseDown(20, 15);
  EXPECT_TRUE(stageListens());
  stage->injectMouseMove(120, 15);  // over another object
  stage->injectMouseMove(190, 90);  // over the bare stage
  stage->injectMouseUp(190, 90);    // released away from the object
  EXPECT_EQ(log, (Log{"down 20,15", "drag 120,15", "drag 190,90", "up 190,90"}));
  EXPECT_FALSE(stageListens());
  EXPECT_TRUE(capture->activeTouchPointIds.empty());
  EXPECT_EQ(capture->singleTouchPointId, -1);
  EXPECT_TRUE(capture->mostRecentPointerEvents.empty());

  log.clear();
  stage->injectMouseMove(30, 20);
  stage->injectMouseDown(110, 15);  // presses elsewhere do not start anything
  stage->injectMouseUp(110, 15);
  EXPECT_TRUE(log.empty());

  // An owner that never starts a drag hears presses only.
  startsDrag = false;
  now += 1000;
  stage->injectMouseDown(20, 15);
  stage->injectMouseMove(25, 15);
  stage->injectMouseUp(25, 15);
  EXPECT_EQ(log, Log{"down 20,15"});
  EXPECT_FALSE(stageListens());
}

TEST_F(MouseCaptureTest, PressesLessThan200MsApartAreDoublePresses) {
  startsDrag = false;
  const struct {
    const char* name;
    std::vector<int32_t> times;
    int doubles;
  } cases[] = {
      {"the very first press", {5000}, 0},       {"199 ms apart", {5000, 5199}, 1},
      {"200 ms apart", {5000, 5200}, 0},         {"three presses 150 ms apart", {5000, 5150, 5300}, 2},
      {"a press at time 0 counts", {0, 100}, 1},
  };
  for (const auto& c : cases) {
    capture = std::make_unique<MouseCapture>(*item, nullptr, nullptr,
                                             [this](kit::MouseEvent&) { log.push_back("double"); });
    log.clear();
    for (int32_t t : c.times) {
      now = t;
      stage->injectMouseDown(20, 15);
      stage->injectMouseUp(20, 15);
    }
    EXPECT_EQ(log.size(), static_cast<size_t>(c.doubles)) << c.name;
    EXPECT_EQ(capture->mouseDownSystemTimeMs, c.times.back()) << c.name;
  }
}

TEST_F(MouseCaptureTest, OnePointerAtATimeUnlessSingleTouchIsOff) {
  // A press while captured is ignored entirely: no report, no time stamp.
  now = 1000;
  stage->injectMouseDown(20, 15);
  now = 1250;
  capture->displayObject_onMouseDown(*std::make_unique<kit::MouseEvent>("mouseDown"));
  stage->injectMouseUp(20, 15);
  now = 1300;  // 50 ms after the ignored press, 300 ms after the accepted one
  stage->injectMouseDown(20, 15);
  stage->injectMouseUp(20, 15);
  EXPECT_EQ(log, (Log{"down 20,15", "up 20,15", "down 20,15", "up 20,15"}));

  // startDrag twice captures the pointer once.
  capture->startDrag(0);
  capture->startDrag(0);
  EXPECT_EQ(capture->activeTouchPointIds, std::vector<int32_t>{0});
  capture->stopDragging(0);
  EXPECT_FALSE(stageListens());

  // Without the rule the pointer is entered twice, and the first release
  // leaves the capture dragging until a second stopDragging.
  capture->forceSingleTouch = false;
  log.clear();
  now = 5000;
  stage->injectMouseDown(20, 15);
  capture->startDrag(0);
  EXPECT_EQ(capture->activeTouchPointIds, (std::vector<int32_t>{0, 0}));
  stage->injectMouseUp(30, 15);
  EXPECT_EQ(capture->activeTouchPointIds, std::vector<int32_t>{0});
  stage->injectMouseMove(40, 40);
  EXPECT_TRUE(stageListens());
  capture->stopDragging(0);
  EXPECT_FALSE(stageListens());
  stage->injectMouseMove(50, 50);
  EXPECT_EQ(log, (Log{"down 20,15", "up 30,15", "drag 40,40"}));
}

TEST_F(MouseCaptureTest, ADragHandlerSetAfterTheDragStartsWaitsForTheNextDrag) {
  capture->whenMouseDrag = nullptr;
  stage->injectMouseDown(20, 15);
  capture->whenMouseDrag = [this](kit::MouseEvent& e) { log.push_back(at("late drag", e)); };
  stage->injectMouseMove(60, 60);
  stage->injectMouseUp(60, 60);
  now += 1000;
  stage->injectMouseDown(20, 15);
  stage->injectMouseMove(70, 70);
  EXPECT_EQ(log, (Log{"down 20,15", "up 60,60", "down 20,15", "late drag 70,70"}));
}

TEST_F(MouseCaptureTest, LeavingTheWindowEndsTheDragOnlyAfterTheObjectsWereLeft) {
  // Over an object, leaving the window sends mouseOut first: the drag ends
  // without a release report.
  stage->injectMouseDown(20, 15);
  stage->injectMouseMove(110, 15);
  stage->injectMouseLeave();
  EXPECT_TRUE(capture->activeTouchPointIds.empty());
  EXPECT_FALSE(stageListens());
  stage->injectMouseUp(110, 15);
  EXPECT_EQ(log, (Log{"down 20,15", "drag 110,15"}));

  // Without a mouseOut since the pointer came back over an object, a
  // leave keeps the drag.
  log.clear();
  capture->mouseOffStage.clear();
  now += 1000;
  stage->injectMouseDown(20, 15);
  kit::Event leave(kit::Event::MOUSE_LEAVE);
  stage->dispatchEvent(leave);
  EXPECT_EQ(capture->activeTouchPointIds, std::vector<int32_t>{0});
  stage->injectMouseMove(120, 15);  // out of item, over other
  EXPECT_TRUE(capture->mouseOffStage.empty());
  stage->injectMouseMove(190, 90);  // out of other: off the objects
  EXPECT_EQ(capture->mouseOffStage, std::vector<int32_t>{0});
  stage->dispatchEvent(leave);
  EXPECT_TRUE(capture->activeTouchPointIds.empty());
  EXPECT_EQ(log, (Log{"down 20,15", "drag 120,15", "drag 190,90"}));
}

TEST_F(MouseCaptureTest, DisposeDuringADragDetachesEverything) {
  stage->injectMouseDown(20, 15);
  capture->dispose();
  EXPECT_FALSE(stageListens());
  EXPECT_FALSE(item->hasEventListener("mouseDown"));
  stage->injectMouseMove(40, 40);
  stage->injectMouseUp(40, 40);
  now += 1000;
  stage->injectMouseDown(20, 15);
  EXPECT_EQ(log, Log{"down 20,15"});
  EXPECT_TRUE(capture->whenMouseDrag != nullptr);  // kept, but nothing reaches it

  // A capture disposed from its own press handler.
  log.clear();
  capture = std::make_unique<MouseCapture>(*item, [this](kit::MouseEvent&) {
    log.push_back("down");
    capture->dispose();
  });
  now += 1000;
  stage->injectMouseDown(20, 15);
  stage->injectMouseDown(20, 15);
  EXPECT_EQ(log, Log{"down"});
}

TEST_F(MouseCaptureTest, OnTouchScreensTheReleaseReportsTheLastMove) {
  ScreenSettings::setTouch(true, true);
  stage->injectMouseDown(20, 15);
  stage->injectMouseMove(80, 40);
  stage->injectMouseUp(95, 60);
  EXPECT_EQ(log, (Log{"down 20,15", "drag 80,40", "up 80,40"}));
}

}  // namespace
