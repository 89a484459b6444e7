/*
 * Injects mouse, keyboard and window input into a kit::Stage and checks which listeners hear it,
 * in what order and with what values. The mouse tests build a small scene whose listeners write
 * events into a log as type and target name; take() hands the log over and empties it, so a check
 * sees only what came since the last one. The stage remembers the hovered object, the pressed
 * object and the last click between calls, so the order of the injected calls is part of each
 * scenario. The keyboard and frame tests use bare stages of their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Keyboard.h"
#include "kit/KeyboardEvent.h"
#include "kit/MouseEvent.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"
#include "kit/System.h"

namespace kit {

namespace {

std::shared_ptr<Sprite> stageBox(const std::string& name, double x, double y, double w, double h) {
  auto s = std::make_shared<Sprite>();
  s->set_name(name);
  s->set_x(x);
  s->set_y(y);
  // A width of 0 leaves the sprite without a fill, and so without an area of its own to hit: the
  // pointer finds such a container only through its children.
  if (w > 0) {
    s->get_graphics().beginFill(0x808080);
    s->get_graphics().drawRect(0, 0, w, h);
    s->get_graphics().endFill();
  }
  return s;
}

// The stage is recognised by its kind, not its name, and a target that is no display object gives
// "?".
std::string nameOf(EventDispatcher* d) {
  DisplayObject* o = DisplayObject::fromTarget(d);
  if (o == nullptr) return "?";
  return o->kind() == DisplayKind::STAGE ? "stage" : o->get_name();
}

// stage 200 x 100
//   back     (0, 0) 200 x 50 fill
//   button   (10, 10) 40 x 20 fill, mouseChildren off, holding a picture
//   panel    (100, 10) no fill: knob (0, 0) 20 x 20 fill, pic (30, 0) 20 x 20 picture
//   ghost    (0, 0) 60 x 60 fill, not mouse-enabled, over the button
struct Scene {
  std::shared_ptr<Stage> stage = std::make_shared<Stage>(200, 100);
  std::shared_ptr<Sprite> back = stageBox("back", 0, 0, 200, 50);
  std::shared_ptr<Sprite> button = stageBox("button", 10, 10, 40, 20);
  std::shared_ptr<Sprite> panel = stageBox("panel", 100, 10, 0, 0);
  std::shared_ptr<Sprite> knob = stageBox("knob", 0, 0, 20, 20);
  std::shared_ptr<Bitmap> pic = std::make_shared<Bitmap>(BitmapData::create(20, 20, true, 0));
  std::shared_ptr<Sprite> ghost = stageBox("ghost", 0, 0, 60, 60);
  std::vector<std::string> log;

  // The order of addChild is the stacking order, later children on top: back has to come first and
  // ghost last for the cases below to hold.
  Scene() {
    stage->addChild(back);
    stage->addChild(button);
    auto label = std::make_shared<Bitmap>(BitmapData::create(10, 10));
    label->set_name("label");
    button->addChild(label);
    button->set_mouseChildren(false);
    stage->addChild(panel);
    panel->addChild(knob);
    pic->set_name("pic");
    pic->set_x(30);
    panel->addChild(pic);
    ghost->set_mouseEnabled(false);
    stage->addChild(ghost);
    for (const char* type : {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK,
                             MouseEvent::DOUBLE_CLICK, MouseEvent::MOUSE_OVER, MouseEvent::MOUSE_OUT,
                             MouseEvent::MOUSE_MOVE, MouseEvent::RIGHT_MOUSE_DOWN, MouseEvent::RIGHT_MOUSE_UP,
                             MouseEvent::RIGHT_CLICK, MouseEvent::RELEASE_OUTSIDE, MouseEvent::MOUSE_WHEEL}) {
      // Listening on the stage catches events that bubble up from anywhere; get_target() still
      // names the object where they began. The lambda keeps this, so a Scene must stay where it
      // was built and not be copied or moved.
      stage->addEventListener(
          type, [this](Event& e) { log.push_back(e.get_type() + " " + nameOf(e.get_target())); });
    }
    stage->addEventListener(Event::MOUSE_LEAVE, [this](Event& e) { log.push_back(e.get_type()); });
    // Roll events are logged on the objects themselves, under the listening object's name. Only
    // these three are watched, so rolling over back leaves no roll line in a log.
    for (DisplayObject* o : std::vector<DisplayObject*>{button.get(), panel.get(), knob.get()}) {
      for (const char* type : {MouseEvent::ROLL_OVER, MouseEvent::ROLL_OUT})
        o->addEventListener(type, [this, o](Event& e) { log.push_back(e.get_type() + " " + o->get_name()); });
    }
  }
  // Swapping with an empty vector returns the lines and clears the log in one step.
  std::vector<std::string> take() {
    std::vector<std::string> out;
    out.swap(log);
    return out;
  }
};

using Log = std::vector<std::string>;

}  // namespace

TEST(Stage, PressDragAndReleaseAcrossObjects) {
  Scene s;
  s.stage->injectMouseMove(20, 15);  // through the ghost onto the button (not its picture)
  EXPECT_EQ(s.take(), (Log{"rollOver button", "mouseOver button", "mouseMove button"}));
  s.stage->injectMouseDown(20, 15);
  EXPECT_EQ(s.take(), (Log{"mouseDown button"}));
  EXPECT_TRUE(s.stage->isMouseDown());
  s.stage->injectMouseMove(105, 15);  // drag onto the knob
  // The old target is left before the new one is entered, and roll-overs run from the outside in:
  // panel before knob.
  EXPECT_EQ(s.take(), (Log{"mouseOut button", "rollOut button", "rollOver panel", "rollOver knob",
                           "mouseOver knob", "mouseMove knob"}));
  s.stage->injectMouseUp(105, 15);  // released elsewhere: no click
  // The release goes to the object under the pointer, while releaseOutside goes to the one that
  // was pressed.
  EXPECT_EQ(s.take(), (Log{"mouseUp knob", "releaseOutside button"}));

  // A picture takes the pointer for its container.
  s.stage->injectMouseMove(135, 15);
  // The pointer stays inside panel, so only knob is rolled out and panel gets no new rollOver. It
  // does get mouseOver, because it is now the target itself.
  EXPECT_EQ(s.take(), (Log{"mouseOut knob", "rollOut knob", "mouseOver panel", "mouseMove panel"}));
  s.stage->injectMouseDown(135, 15);
  // One pixel away from the press: a click needs the same target, not the same point.
  s.stage->injectMouseUp(136, 16);
  EXPECT_EQ(s.take(), (Log{"mouseDown panel", "mouseUp panel", "click panel"}));

  // Nothing under the pointer: the stage is the target, and is never "over".
  s.stage->injectMouseDown(10, 80);
  s.stage->injectMouseUp(10, 80);
  // No move was injected first, yet the press brings the hover up to date before its own event:
  // panel is left, and only then comes mouseDown. No mouseMove is reported.
  EXPECT_EQ(s.take(),
            (Log{"mouseOut panel", "rollOut panel", "mouseDown stage", "mouseUp stage", "click stage"}));

  // The right button has its own events.
  s.stage->injectMouseDown(30, 20, MouseButton::RIGHT);
  s.stage->injectMouseUp(30, 20, MouseButton::RIGHT);
  EXPECT_EQ(s.take(), (Log{"rollOver button", "mouseOver button", "rightMouseDown button",
                           "rightMouseUp button", "rightClick button"}));
  EXPECT_FALSE(s.stage->isMouseDown());

  s.stage->injectMouseWheel(30, 20, -3);
  s.stage->injectMouseLeave();
  // Leaving the window first takes the hover off the button, then tells the stage.
  EXPECT_EQ(s.take(), (Log{"mouseWheel button", "mouseOut button", "rollOut button", "mouseLeave"}));
  // The last position is kept after the pointer has left.
  EXPECT_EQ(s.stage->get_mouseX(), 30);
}

// A click is decided by comparing the targets of press and release; what the pointer crossed in
// between does not cancel it. The button spans x 10 to 50, so 70 is outside it and over back.
TEST(Stage, DraggingOutAndBackInStillClicks) {
  Scene s;
  s.stage->injectMouseMove(20, 15);
  s.stage->injectMouseDown(20, 15);
  s.stage->injectMouseMove(70, 15);  // out onto the backdrop
  s.stage->injectMouseMove(21, 16);  // back in
  s.stage->injectMouseUp(21, 16);
  EXPECT_EQ(s.take(), (Log{"rollOver button", "mouseOver button", "mouseMove button", "mouseDown button",
                           "mouseOut button", "rollOut button", "mouseOver back", "mouseMove back",
                           "mouseOut back", "rollOver button", "mouseOver button", "mouseMove button",
                           "mouseUp button", "click button"}));
}

// Each case changes one thing in the scene and presses once. A picture hands the pointer to its
// container, so with panel off the press at (135, 15) falls through to back. A sprite that is
// switched off does not hand it up: with knob off the target is back, not panel. In the scroll
// rectangle case x 115 is 15 inside panel, beyond the 10 left visible.
TEST(Stage, MouseEnabledAndMouseChildrenChooseTheTarget) {
  struct Case {
    const char* name;
    std::function<void(Scene&)> setup;
    double x, y;
    const char* target;
  };
  const Case cases[] = {
      {"plain knob", [](Scene&) {}, 105, 15, "knob"},
      {"container off, child on", [](Scene& s) { s.panel->set_mouseEnabled(false); }, 105, 15, "knob"},
      {"container off, picture passes through", [](Scene& s) { s.panel->set_mouseEnabled(false); }, 135, 15,
       "back"},
      {"children off: the container", [](Scene& s) { s.panel->set_mouseChildren(false); }, 105, 15, "panel"},
      {"both off: through",
       [](Scene& s) {
         s.panel->set_mouseChildren(false);
         s.panel->set_mouseEnabled(false);
       },
       105, 15, "back"},
      {"child off: its area passes", [](Scene& s) { s.knob->set_mouseEnabled(false); }, 105, 15, "back"},
      {"ghost on covers the button", [](Scene& s) { s.ghost->set_mouseEnabled(true); }, 20, 15, "ghost"},
      {"hidden object is skipped", [](Scene& s) { s.button->set_visible(false); }, 20, 15, "back"},
      {"scroll rectangle cuts", [](Scene& s) { s.panel->set_scrollRect(Rectangle(0, 0, 10, 10)); }, 115, 15,
       "back"},
      {"below the backdrop", [](Scene&) {}, 150, 70, "stage"},
  };
  for (const Case& c : cases) {
    // A fresh scene for each case, so that no setup carries over to the next.
    Scene s;
    c.setup(s);
    s.stage->injectMouseDown(c.x, c.y);
    // back() on an empty vector is undefined, so the test stops here if nothing was logged.
    ASSERT_FALSE(s.log.empty()) << c.name;
    // Only the last line counts, since the press may log rollOver and mouseOver first.
    EXPECT_EQ(s.log.back(), std::string("mouseDown ") + c.target) << c.name;
  }
}

// localX and localY stay relative to the target all the way up: 107 - 100 = 7 and 13 - 10 = 3.
// Panel has the same origin as knob here, so it is the stage line that proves it; its own
// coordinates would be 107,13.
TEST(Stage, EventsBubbleFromTheTargetWithLocalCoordinates) {
  Scene s;
  std::vector<std::string> order;
  const auto rec = [&](const char* who) {
    return [&order, who](MouseEvent& e) {
      order.push_back(std::string(who) + " " + std::to_string(static_cast<int>(e.localX)) + "," +
                      std::to_string(static_cast<int>(e.localY)) + " " + nameOf(e.get_currentTarget()));
    };
  };
  s.knob->addMouseListener(MouseEvent::MOUSE_DOWN, rec("knob"));
  s.panel->addMouseListener(MouseEvent::MOUSE_DOWN, rec("panel"));
  s.stage->addMouseListener(MouseEvent::MOUSE_DOWN, rec("stage"));
  s.stage->injectMouseDown(107, 13);
  EXPECT_EQ(order, (std::vector<std::string>{"knob 7,3 knob", "panel 7,3 panel", "stage 7,3 stage"}));
}

TEST(Stage, DoubleClickNeedsTheFlagAndTwoClicksWithinTheInterval) {
  int32_t now = 1000;
  // The time source belongs to System, not to this stage, and the lambda refers to the local now.
  // It has to be taken out again before the test returns.
  System::setTimeSource([&now] { return now; });
  Scene s;
  s.knob->set_doubleClickEnabled(true);
  const auto click = [&](int32_t at) {
    // Set before the injection, so that the stage reads this click's time.
    now = at;
    s.stage->injectMouseDown(105, 15);
    s.stage->injectMouseUp(105, 15);
  };
  // The gaps are 300, 100 and 550 ms. The second click completes a pair and reports doubleClick in
  // place of click; the third is close enough in time but has no open pair to join; the fourth
  // comes too late for the third.
  click(1000);
  click(1300);  // double
  click(1400);  // a plain click starts a new pair
  click(1950);  // too late: plain
  // rfind(text, 0) can match only at position 0, so it tests for a prefix. This keeps the click
  // and doubleClick lines and drops hover, press and release.
  s.log.erase(std::remove_if(
                  s.log.begin(), s.log.end(),
                  [](const std::string& l) { return l.rfind("click", 0) != 0 && l.rfind("double", 0) != 0; }),
              s.log.end());
  EXPECT_EQ(s.log, (Log{"click knob", "doubleClick knob", "click knob", "click knob"}));
  System::setTimeSource(nullptr);
}

TEST(Stage, KeysGoToTheFocusAndBubble) {
  auto stage = std::make_shared<Stage>(10, 10);
  auto field = stageBox("field", 0, 0, 0, 0);
  stage->addChild(field);
  std::vector<std::string> log;
  const auto rec = [&](const char* who) {
    return [&log, who](KeyboardEvent& e) {
      log.push_back(std::string(who) + " " + e.get_type() + " " + std::to_string(e.keyCode) +
                    (e.repeat ? " r" : "") + (e.altKey ? " alt" : "") + (e.shiftKey ? " shift" : ""));
    };
  };
  stage->addKeyboardListener(KeyboardEvent::KEY_DOWN, rec("stage"));
  stage->addKeyboardListener(KeyboardEvent::KEY_UP, rec("stage"));
  field->addKeyboardListener(KeyboardEvent::KEY_DOWN, rec("field"));
  stage->injectKeyDown(Keyboard::ESCAPE);
  // The first modifier is alt and the third is shift, as the expected log shows.
  stage->injectKeyDown(Keyboard::F4, 0, KeyModifiers{true, false, false});
  // Until here nothing had the focus and the stage was the target. Now field hears a key first and
  // the stage after it; field has no KEY_UP listener, so the release shows only on the stage.
  stage->set_focus(field.get());
  stage->injectKeyDown(Keyboard::letter('A'), 'a', KeyModifiers{false, false, true}, true);
  stage->injectKeyUp(Keyboard::letter('A'), 'a');
  // The local shared_ptr keeps field alive, so this tests a focus that has left the stage, not one
  // that was destroyed.
  stage->removeChild(*field);  // a focus off the stage no longer takes keys
  stage->injectKeyDown(Keyboard::ENTER);
  EXPECT_EQ(log,
            (std::vector<std::string>{"stage keyDown 27", "stage keyDown 115 alt", "field keyDown 65 r shift",
                                      "stage keyDown 65 r shift", "stage keyUp 65", "stage keyDown 13"}));
}

TEST(Stage, FrameResizeAndFocusEventsReachTheStage) {
  auto stage = std::make_shared<Stage>(570, 320);
  std::string log;
  // Declared before the first listener, which captures it by reference, and filled in once the
  // second is added. That is early enough, as listeners run only on dispatch.
  ListenerHandle second;
  stage->addEventListener(Event::ENTER_FRAME, [&](Event&) {
    log += "1";
    second.remove();  // removed during the frame: not called in it
  });
  second = stage->addEventListener(Event::ENTER_FRAME, [&](Event&) { log += "2"; });
  stage->addEventListener(Event::ENTER_FRAME, [&](Event&) { log += "3"; });
  stage->dispatchEnterFrame();
  stage->dispatchEnterFrame();
  // In the first frame 1 removes 2 before its turn and 3 still runs. In the second frame remove()
  // is called on a handle already removed and must change nothing.
  EXPECT_EQ(log, "1313");
  log.clear();
  for (const char* t : {Event::RESIZE, Event::ACTIVATE, Event::DEACTIVATE, Event::FULLSCREEN, Event::EXITING})
    stage->addEventListener(t, [&log, t](Event&) { log += std::string(t) + " "; });
  stage->injectResize(1140, 640);
  stage->injectDeactivate();
  stage->injectActivate();
  stage->injectDisplayState(StageDisplayState::FULL_SCREEN_INTERACTIVE);
  stage->injectExiting();
  EXPECT_EQ(log, "resize deactivate activate fullScreen exiting ");
  EXPECT_EQ(stage->get_stageWidth(), 1140);
  // The interactive full screen state counts as full screen too.
  EXPECT_TRUE(stage->isFullScreen());
  stage->set_displayState(StageDisplayState::NORMAL);
  EXPECT_FALSE(stage->isFullScreen());
}

}  // namespace kit
