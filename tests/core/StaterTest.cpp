#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/Interp.h"
#include "core/Stater.h"
#include "kit/Sprite.h"
#include "kit/System.h"

namespace {

std::string num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// A driven object with a few properties of each kind.
class Box : public IPropTarget {
 public:
  double x = 0;
  double alpha = 1;
  bool visible = true;
  kit::Point pos;
  std::string label;

  PropValue getProp(const std::string& name) const override {
    if (name == "x") return x;
    if (name == "alpha") return alpha;
    if (name == "visible") return visible;
    if (name == "pos") return pos;
    if (name == "label") return label;
    throw std::runtime_error("No property " + name + " on Box");
  }
  void setProp(const std::string& name, const PropValue& v) override {
    if (name == "x") {
      x = v.asNumber();
    } else if (name == "alpha") {
      alpha = v.asNumber();
    } else if (name == "visible") {
      visible = v.asBool();
    } else if (name == "pos") {
      pos = v.asPoint();
    } else if (name == "label") {
      label = v.asText();
    } else {
      throw std::runtime_error("No property " + name + " on Box");
    }
  }
};

// Every test steps machines the way the game does: a clock advanced by a
// fixed step each frame, and Stater::stepAll with its frame time.
class StaterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Time 0 at the start, so that sums of the steps are exact.
    kit::System::setTimeSource([] { return 0; });
    clock.start();
    clock.update();
  }

  void frame(double dt) {
    clock.update(dt);
    Stater::stepAll(clock.get_dt());
  }
  // Adds the four kinds of logging function for `tag` to a state.
  void logged(State& s, const std::string& tag) {
    s.addFunc(TimedFunc::ENTER, [this, tag] { log.push_back(tag + ".enter"); })
        .addFunc(TimedFunc::EXIT, [this, tag] { log.push_back(tag + ".exit"); })
        .addFunc(TimedFunc::INTERP, [this, tag](double t) { log.push_back(tag + ".interp " + num(t)); });
  }

  Clock clock;
  std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(StaterTest, EnterStepAndExitRunInOrder) {
  Stater m;
  State& a = m.addState("a");
  logged(a, "a");
  a.addFunc(TimedFunc::STEP, [this] { log.push_back("a.step"); });
  logged(m.addState("b"), "b");

  // The first state is current but not entered.
  EXPECT_TRUE(m.isInState("a"));
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(Stater::isOnRegistry(m));

  m.go("a", true);
  EXPECT_EQ(log, (Log{"a.interp 1", "a.exit", "a.enter", "a.interp 1", "a.interp 1"}));
  EXPECT_TRUE(Stater::isOnRegistry(m));  // a steps
  log.clear();

  frame(0.25);
  frame(0.25);
  EXPECT_EQ(log, (Log{"a.step", "a.step"}));
  EXPECT_DOUBLE_EQ(m.get_stateTime(), 0.5);
  log.clear();

  m.go("b");
  // Leaving: interpolation at the end, then EXIT; entering b with a snapshot
  // at progress 0; b has no transition, so it is applied at 1, and once
  // more as it settles.
  EXPECT_EQ(log, (Log{"a.interp 1", "a.exit", "b.enter", "b.interp 0", "b.interp 1", "b.interp 1"}));
  EXPECT_TRUE(m.isInState("b"));
  EXPECT_FALSE(m.isInState("a"));
  EXPECT_FALSE(Stater::isOnRegistry(m));  // b has nothing to do each frame
  EXPECT_DOUBLE_EQ(m.get_stateTime(), 0);
  log.clear();
  frame(0.25);
  EXPECT_TRUE(log.empty());
  EXPECT_DOUBLE_EQ(m.get_stateTime(), 0);  // off the registry, time stands still
}

TEST_F(StaterTest, TransitionsApplyEachFramesProgressAndEndOnTheFrameAfterTheCountdown) {
  Box box;
  Stater m;
  m.addState("off").addTarget(&box, {{"x", 0.0}});
  State& on = m.addState("on").setInterpDuration(0.5).addTarget(&box, {{"x", 100.0}});
  on.addFunc(TimedFunc::INTERP, [this](double t) {
      log.push_back("interp " + num(t));
    }).addFunc(TimedFunc::AT_INTERP(0.5), [this] { log.push_back("half"); });
  m.go("off", true);
  box.x = 40;  // not the goal of "off": the snapshot reads the real value
  m.go("on");
  EXPECT_EQ(log, Log{"interp 0"});
  EXPECT_DOUBLE_EQ(box.x, 40);
  EXPECT_TRUE(Stater::isOnRegistry(m));

  // Progress 0, 0.25, 0.5, 0.75; the countdown then hits exactly 0, becomes
  // -1, and the fifth frame applies 1 and ends the transition.
  const double xs[] = {40, 55, 70, 85, 100};
  for (double x : xs) {
    frame(0.125);
    EXPECT_DOUBLE_EQ(box.x, x);
    EXPECT_DOUBLE_EQ(m.get_stateTime(), 0);  // settled time waits for the transition
  }
  EXPECT_EQ(log,
            (Log{"interp 0", "interp 0", "interp 0.25", "interp 0.5", "half", "interp 0.75", "interp 1"}));
  EXPECT_EQ(m.interpCountdown, 0);
  EXPECT_FALSE(Stater::isOnRegistry(m));
  ASSERT_TRUE(m.transitionSnapshot);
  EXPECT_EQ(m.transitionSnapshot->at(0).props.get("x"), PropValue(40.0));
}

TEST_F(StaterTest, DurationsHandOverToTheFollowingState) {
  Stater m;
  State& a = m.addState("a").setDuration(1, "b");
  a.addFunc(TimedFunc::STEP, [this, &m] {
     log.push_back("a.step " + num(m.get_stateTime()));
   }).addFunc(TimedFunc::AT_STEP(1), [this] { log.push_back("a.at1"); });
  m.addState("b").addFunc(TimedFunc::ENTER, [this] { log.push_back("b.enter"); });
  m.go("a", true);
  for (int i = 0; i < 5; ++i) frame(0.25);
  // Stepped four times; the fifth frame switches without stepping.
  EXPECT_EQ(log, (Log{"a.step 0.25", "a.step 0.5", "a.step 0.75", "a.step 1", "a.at1", "b.enter"}));
  EXPECT_TRUE(m.isInState("b"));
  EXPECT_FALSE(Stater::isOnRegistry(m));

  // A duration counts from the end of the entry transition; a duration of 0
  // switches in the frame the transition ends.
  Stater n;
  n.addState("start");
  n.addState("slide").setInterpDuration(0.5).setDuration(0.5, "zero").addFunc(TimedFunc::ENTER, [this] {
    log.push_back("slide " + num(clock.get_time()));
  });
  n.addState("zero").setInterpDuration(0.25).setDuration(0, "end").addFunc(
      TimedFunc::ENTER, [this] { log.push_back("zero " + num(clock.get_time())); });
  n.addState("end").addFunc(TimedFunc::ENTER, [this] { log.push_back("end " + num(clock.get_time())); });
  log.clear();
  n.go("start", true);
  n.go("slide");
  for (int i = 0; i < 20; ++i) frame(0.25);
  // slide: transition frames at 1.5, 1.75, 2 (ends), settled steps at 2.25,
  // 2.5, switch at 2.75; zero: transition at 2.75, 3, 3.25 (ends, switches).
  EXPECT_EQ(log, (Log{"slide 1.25", "zero 2.75", "end 3.25"}));
  EXPECT_TRUE(n.isInState("end"));
}

TEST_F(StaterTest, MarkedFunctionsFireOncePerVisit) {
  Stater m;
  State& a = m.addState("a");
  logged(a, "a");
  a.addFunc(TimedFunc::AT_STEP(2), [this] {
     log.push_back("a.at2");
   }).addFunc(TimedFunc::AT_INTERP(0.5), [this] { log.push_back("a.half"); });
  State& b = m.addState("b").setInterpDuration(1);
  b.addFunc(TimedFunc::AT_INTERP(0.5), [this] { log.push_back("b.half"); }).addFunc(TimedFunc::EXIT, [this] {
    log.push_back("b.exit");
  });

  m.go("a", true);  // without a transition AT_INTERP fires at entry already
  EXPECT_EQ(log, (Log{"a.interp 1", "a.half", "a.exit", "a.enter", "a.interp 1", "a.half", "a.interp 1"}));
  log.clear();
  for (int i = 0; i < 12; ++i) frame(0.25);
  EXPECT_EQ(log, Log{"a.at2"});
  log.clear();

  // Going to the current state restarts it.
  m.go("a");
  EXPECT_EQ(log, (Log{"a.interp 1", "a.exit", "a.enter", "a.interp 0", "a.interp 1", "a.half"}));
  EXPECT_DOUBLE_EQ(m.get_stateTime(), 0);
  log.clear();
  for (int i = 0; i < 8; ++i) frame(0.25);
  EXPECT_EQ(log, Log{"a.at2"});
  log.clear();

  // Left before its mark, a transition's AT_INTERP fires on the way out.
  m.go("b");
  frame(0.25);
  frame(0.25);
  log.clear();
  m.go("a", true);
  EXPECT_EQ(log[0], "b.half");
  EXPECT_EQ(log[1], "b.exit");
}

TEST_F(StaterTest, TargetsFollowEachCurveKindAlongTheTransition) {
  Box bounce, step, flash, segment, point, text, risefall;
  Stater m;
  m.addState("from")
      .addTarget(&bounce, {{"x", 0.0}})
      .addTarget(&step, {{"visible", true}})
      .addTarget(&flash, {{"visible", false}})
      .addTarget(&segment, {{"x", 0.0}})
      .addTarget(&point, {{"pos", kit::Point(0, 0)}})
      .addTarget(&text, {{"label", "start"}})
      .addTarget(&risefall, {{"alpha", 0.0}});
  m.addState("to")
      .setInterpDuration(1)
      .addTarget(&bounce, {{"x", Interp::BOUNCEBACK(100.0, 0.5, 2)}})
      .addTarget(&step, {{"visible", Interp::STEP(false, 0.5)}})
      .addTarget(&flash, {{"visible", Interp::FLASH(true, 2)}})
      .addTarget(&segment, {{"x", Interp::LINEAR(100.0).seg(0.5, 1)}})
      .addTarget(&point, {{"pos", Interp::POW(kit::Point(10, 10), 2)}})
      .addTarget(&text, {{"label", "end"}})
      .addTarget(&risefall, {{"alpha", Interp::RISEFALL(1.0, 0.5)}});
  m.go("from", true);
  m.go("to");

  struct Row {
    double bounce;
    bool step, flash;
    double segment, point;
    const char* text;
    double risefall;
  };
  // Progress 0 at the switch, then 0 (first frame), 0.25, 0.5, 0.75, 1.
  const Row rows[] = {
      {0, true, false, 0, 0, "start", 0},
      {0, true, false, 0, 0, "start", 0},
      {80.86582838, true, true, 0, 0.625, "start", 0.5},
      {64.64466094, false, false, 0, 2.5, "end", 1},
      {69.20401558, false, true, 50, 5.625, "end", 0.5},
      {100, false, true, 100, 10, "end", 0},
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    if (i > 0) frame(0.25);
    const Row& r = rows[i];
    SCOPED_TRACE(i);
    EXPECT_NEAR(bounce.x, r.bounce, 1e-8);
    EXPECT_EQ(step.visible, r.step);
    EXPECT_EQ(flash.visible, r.flash);
    EXPECT_DOUBLE_EQ(segment.x, r.segment);
    EXPECT_EQ(point.pos, kit::Point(r.point, r.point));
    EXPECT_EQ(text.label, r.text);
    EXPECT_DOUBLE_EQ(risefall.alpha, r.risefall);
  }
  EXPECT_FALSE(Stater::isOnRegistry(m));
}

TEST_F(StaterTest, AnInterruptingSwitchBlendsFromTheSnapshotOfTheStateItLeaves) {
  Box box;
  Stater m;
  m.addState("left").addTarget(&box, {{"x", 0.0}});
  m.addState("right").setInterpDuration(1).addTarget(&box, {{"x", 100.0}});
  m.addState("down").setInterpDuration(0.5).addTarget(&box, {{"x", -100.0}, {"alpha", 0.0}});

  // "left" was never entered: the first switch still reads what it drives.
  box.x = 20;
  m.go("right");
  for (int i = 0; i < 3; ++i) frame(0.25);  // progress 0, 0.25, 0.5
  EXPECT_DOUBLE_EQ(box.x, 60);

  m.go("down");
  // x blends from where "right" had it; alpha, which "right" did not drive,
  // jumps to its goal at once.
  EXPECT_DOUBLE_EQ(box.x, 60);
  EXPECT_DOUBLE_EQ(box.alpha, 0);
  const double xs[] = {60, 20, -20, -60, -100};
  for (double x : xs) {
    frame(0.125);
    EXPECT_DOUBLE_EQ(box.x, x);
  }
  EXPECT_FALSE(Stater::isOnRegistry(m));
  EXPECT_EQ(m.transitionSnapshot->at(0).props.fields().size(), 1u);

  // A goal that cannot be blended with the value it starts from is an error.
  m.addState("broken").setInterpDuration(1).addTarget(&box, {{"x", "far"}});
  EXPECT_THROW(
      {
        try {
          m.go("broken");
        } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(), "Cannot blend a number with a text: far");
          throw;
        }
      },
      std::runtime_error);
}

TEST_F(StaterTest, TheRegistryWalkFollowsTheLinksItTook) {
  Stater m1, m2, m3, m4, m5;
  auto victim = std::make_unique<Stater>();
  int pass = 0;
  auto machine = [&](Stater& m, const std::string& tag, std::function<void()> extra) {
    m.addState("run").addFunc(TimedFunc::STEP, [this, tag, extra] {
      log.push_back(tag);
      if (extra) extra();
    });
    m.addState("idle");
  };
  machine(m1, "m1", [&] {
    if (pass != 1) return;
    m2.go("idle", true);  // m2's entry was already taken: it is still stepped
    m4.go("run", true);   // joins at the end and is reached in this pass
    victim.reset();       // destroyed while its entry is linked
  });
  machine(m2, "m2", nullptr);
  machine(*victim, "victim", nullptr);
  machine(m3, "m3", [&] {
    if (pass == 2) m3.go("idle", true);  // leaves while stepped
  });
  machine(m4, "m4", [&] {
    if (pass == 1) m5.go("run", true);  // joins while the last entry is stepped
  });
  machine(m5, "m5", nullptr);
  m1.go("run", true);
  m2.go("run", true);
  victim->go("run", true);
  m3.go("run", true);
  EXPECT_EQ(Stater::registryLength(), 4u);

  pass = 1;
  frame(0.25);
  EXPECT_EQ(log, (Log{"m1", "m3", "m4"}));
  EXPECT_DOUBLE_EQ(m2.get_stateTime(), 0.25);  // stepped in "idle" after leaving
  log.clear();
  pass = 2;
  frame(0.25);
  EXPECT_EQ(log, (Log{"m1", "m3", "m4", "m5"}));
  EXPECT_DOUBLE_EQ(m2.get_stateTime(), 0.25);
  log.clear();
  pass = 3;
  frame(0.25);
  EXPECT_EQ(log, (Log{"m1", "m4", "m5"}));
  EXPECT_EQ(Stater::registryLength(), 3u);
}

TEST_F(StaterTest, SwitchesFromInsideStateFunctions) {
  // From ENTER: the inner switch happens at once; the rest of the outer
  // state's entry still runs.
  Stater m;
  logged(m.addState("home"), "home");
  State& x = m.addState("x");
  x.addFunc(TimedFunc::ENTER, [&m] { m.go("y"); });
  logged(x, "x");
  logged(m.addState("y"), "y");
  m.go("home", true);
  log.clear();
  m.go("x", true);
  EXPECT_EQ(log,
            (Log{"home.interp 1", "home.exit",                                                 // leaving home
                 "x.interp 1", "x.exit", "y.enter", "y.interp 0", "y.interp 1", "y.interp 1",  // inner go
                 "x.enter", "x.interp 1",  // the rest of x's entry
                 "y.interp 1", "y.interp 1"}));
  EXPECT_TRUE(m.isInState("y"));

  // From EXIT: the request becomes the destination of the switch in
  // progress, instead of leaving the same state again and again.
  Stater e;
  logged(e.addState("a"), "a");
  e.getState("a")->addFunc(TimedFunc::EXIT, [&e] { e.go("a"); });
  logged(e.addState("b"), "b");
  e.go("a", true);
  log.clear();
  e.go("b", true);
  EXPECT_EQ(log, (Log{"a.interp 1", "a.exit", "a.enter", "a.interp 0", "a.interp 1", "a.interp 1"}));
  EXPECT_TRUE(e.isInState("a"));
  EXPECT_FALSE(e.getState("b")->stepTime != 0);
  // The last request wins, and a request for an unknown state is no request.
  e.getState("a")->addFunc(TimedFunc::EXIT, [&e] { e.go("c", true); }).addFunc(TimedFunc::EXIT, [&e] {
    e.go("nowhere");
  });
  logged(e.addState("c"), "c");
  log.clear();
  e.go("b");
  EXPECT_EQ(log, (Log{"a.interp 1", "a.exit", "c.enter", "c.interp 1", "c.interp 1", "c.interp 1"}));
  EXPECT_TRUE(e.isInState("c"));

  // Disposed from EXIT: the switch stops and the machine stays disposed.
  Stater d;
  d.addState("a").addFunc(TimedFunc::EXIT, [&d] { d.dispose(); }).addFunc(TimedFunc::STEP, [] {});
  d.addState("b").addFunc(TimedFunc::STEP, [] {});
  d.go("a", true);
  d.go("b");
  EXPECT_FALSE(d.isInState("b"));
  EXPECT_FALSE(d.curState);
  EXPECT_FALSE(Stater::isOnRegistry(d));
}

TEST_F(StaterTest, ASwitchFromTheLastFrameOfATransitionKeepsItsOwnTransition) {
  Box box;
  Stater m;
  m.addState("rest").addTarget(&box, {{"x", 0.0}});
  m.addState("rise")
      .setInterpDuration(0.5)
      .addTarget(&box, {{"x", 100.0}})
      .addFunc(TimedFunc::AT_INTERP(1), [&m] { m.go("higher"); });
  m.addState("higher").setInterpDuration(0.5).addTarget(&box, {{"x", 200.0}});
  m.go("rest", true);
  m.go("rise");
  std::vector<double> xs;
  for (int i = 0; i < 10; ++i) {
    frame(0.125);
    xs.push_back(box.x);
  }
  // The last frame of "rise" switches from its AT_INTERP function, before its
  // targets are set: "higher" starts from the 75 of the frame before, and
  // the rest of that last application still sets 100.
  EXPECT_EQ(xs, (std::vector<double>{0, 25, 50, 75, 100, 75, 106.25, 137.5, 168.75, 200}));
  EXPECT_TRUE(m.isInState("higher"));
  EXPECT_FALSE(Stater::isOnRegistry(m));
}

TEST_F(StaterTest, UnknownNamesAndDisposedMachinesChangeNothing) {
  Box box;
  Stater m;
  m.addState("a").addTarget(&box, {{"x", 5.0}}).addFunc(TimedFunc::STEP, [] {});
  m.addState("b").addTarget(&box, {{"x", 9.0}});
  m.go("a", true);
  frame(0.25);
  m.go("nowhere");
  EXPECT_TRUE(m.isInState("a"));
  EXPECT_DOUBLE_EQ(m.get_stateTime(), 0.25);
  EXPECT_TRUE(Stater::isOnRegistry(m));
  EXPECT_EQ(m.getState("nowhere"), nullptr);
  EXPECT_EQ(m.getState("b")->name, "b");

  m.dispose();
  EXPECT_FALSE(Stater::isOnRegistry(m));
  EXPECT_FALSE(m.isInState("a"));
  EXPECT_EQ(m.get_stateTime(), 0);
  m.go("b");
  EXPECT_DOUBLE_EQ(box.x, 5);
  frame(0.25);
  m.dispose();  // twice is harmless

  // A destroyed machine leaves the registry.
  {
    Stater gone;
    gone.addState("s").addFunc(TimedFunc::STEP, [] {});
    gone.go("s", true);
    EXPECT_EQ(Stater::registryLength(), 1u);
  }
  EXPECT_EQ(Stater::registryLength(), 0u);
  frame(0.25);
}

TEST_F(StaterTest, DisplayObjectsAreDrivenThroughTheirStandardProperties) {
  auto sprite = std::make_shared<kit::Sprite>();
  auto doomed = std::make_shared<kit::Sprite>();
  Stater m;
  m.addState("hidden")
      .addTarget(sprite, {{"alpha", 0.0}, {"visible", false}, {"x", -20.0}})
      .addTarget(doomed, {{"y", 0.0}});
  m.addState("shown")
      .setInterpDuration(0.5)
      .addTarget(sprite, {{"alpha", 1.0}, {"visible", Interp::STEP(true, 0.01)}, {"x", 20.0}})
      .addTarget(doomed, {{"y", 10.0}});
  m.go("hidden", true);
  EXPECT_EQ(sprite->get_alpha(), 0);
  EXPECT_FALSE(sprite->get_visible());
  doomed.reset();  // a target that goes away is skipped, not reached
  m.go("shown");
  frame(0.25);
  frame(0.25);
  EXPECT_DOUBLE_EQ(sprite->get_alpha(), 0.5);
  EXPECT_TRUE(sprite->get_visible());
  EXPECT_DOUBLE_EQ(sprite->get_x(), 0);
  frame(0.25);
  EXPECT_DOUBLE_EQ(sprite->get_x(), 20);
  // The same object reached through a plain reference is the same target.
  EXPECT_TRUE(PropTarget(*sprite).sameAs(PropTarget(sprite)));

  m.addState("odd").addTarget(sprite, {{"colour", 3.0}});
  try {
    m.go("odd", true);
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Unknown display property: colour");
  }
}

TEST_F(StaterTest, DebugNameIsTheCreatingFileAndLine) {
  const int line = __LINE__ + 1;
  Stater m;
  EXPECT_EQ(m.debugName, "StaterTest" + std::to_string(line));
  EXPECT_EQ(TimedFunc::AT_INTERP(0.5).index(), 5);
  EXPECT_EQ(TimedFunc::EXIT.index(), 4);
}

}  // namespace
