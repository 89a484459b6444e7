/*
 * Registers listeners on event dispatchers through an EventDisposer and watches, by a shared log,
 * which of them still answer. A registration is known by its dispatcher, event type and
 * HandlerKey, and remove takes off those matching all three. dispose releases everything left and
 * runs the finalizers; destroying the register releases the listeners too.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/EventDisposer.h"
#include "kit/MouseEvent.h"

namespace {

using Log = std::vector<std::string>;

void send(kit::EventDispatcher& d, const std::string& type) {
  kit::MouseEvent e(type);
  d.dispatchEvent(e);
}

TEST(EventDisposer, RemoveTakesOffEveryRegistrationOfTheSameDispatcherTypeAndListener) {
  kit::EventDispatcher button, other;
  EventDisposer events;
  Log log;
  // Lambdas cannot be compared, so this key of an owner's address and a name stands for the
  // listener when it is removed.
  const HandlerKey onClick(&log, "onClick");
  auto listener = [&log](kit::Event& e) { log.push_back(e.get_type()); };
  events.add(button, "click", onClick, listener);
  events.add(button, "click", onClick, listener);
  events.add(button, "mouseDown", onClick, listener);
  events.add(other, "click", onClick, listener);
  events.addMouse(button, "click", HandlerKey(&log, "onOther"),
                  [&log](kit::MouseEvent&) { log.push_back("other"); });
  EXPECT_EQ(events.eventInfos.size(), 5u);
  // Three of the five registrations are for a click on button; the doubled one runs twice.
  send(button, "click");
  EXPECT_EQ(log, (Log{"click", "click", "other"}));

  const struct {
    const kit::EventDispatcher* dispatcher;
    const char* type;
    HandlerKey key;
    size_t left;
  } removals[] = {
      {&button, "mouseUp", onClick, 5},                      // added for other types only
      {&button, "click", HandlerKey(&other, "onClick"), 5},  // same name, other owner
      {&button, "click", HandlerKey(), 5},                   // no key is nobody's listener
      {&button, "click", onClick, 3},                        // both registrations go
      {&button, "click", onClick, 3},                        // nothing left to remove
  };
  // The rows run in order on one register, so each count builds on the removals before it.
  for (const auto& r : removals) {
    events.remove(*r.dispatcher, r.type, r.key);
    EXPECT_EQ(events.eventInfos.size(), r.left) << r.type;
  }
  log.clear();
  send(button, "click");
  send(button, "mouseDown");
  send(other, "click");
  EXPECT_EQ(log, (Log{"other", "mouseDown", "click"}));
}

TEST(EventDisposer, DisposeDetachesEveryListenerThenRunsTheFinalizersOnce) {
  kit::EventDispatcher button;
  EventDisposer events;
  Log log;
  events.add(button, "click", HandlerKey(&log, "a"), [&log](kit::Event&) { log.push_back("a"); });
  events.add(button, "click", HandlerKey(&log, "b"), [&log](kit::Event&) { log.push_back("b"); });
  events.addFinalizer([&log] { log.push_back("first"); });
  // This finalizer changes the list and calls dispose while dispose is walking it, so the walk
  // must cope with both.
  events.addFinalizer([&] {
    log.push_back("second");
    events.addFinalizer([&log] { log.push_back("added by second"); });
    events.dispose();  // re-entrant: nothing runs twice
  });
  events.addFinalizer([&log] { log.push_back("third"); });
  events.dispose();
  // The finalizer added during the run still runs in the same dispose, after those already
  // waiting.
  EXPECT_EQ(log, (Log{"first", "second", "third", "added by second"}));
  EXPECT_TRUE(events.eventInfos.empty());
  EXPECT_TRUE(events.finalizers.empty());
  log.clear();
  // The click shows that the listeners are detached, and the second dispose that no finalizer was
  // kept.
  send(button, "click");
  events.dispose();
  EXPECT_TRUE(log.empty());

  // Registered again after a dispose, and released by the next one.
  events.add(button, "click", HandlerKey(&log, "a"), [&log](kit::Event&) { log.push_back("again"); });
  send(button, "click");
  events.dispose();
  send(button, "click");
  EXPECT_EQ(log, Log{"again"});
}

TEST(EventDisposer, DispatchersMayGoFirst) {
  Log log;
  EventDisposer events;
  {
    // This dispatcher is destroyed while its registration is still listed, so the later dispose
    // must not touch it, yet must still detach the listener on kept.
    auto gone = std::make_unique<kit::EventDispatcher>();
    events.add(*gone, "click", HandlerKey(&log, "a"), [&log](kit::Event&) { log.push_back("a"); });
  }
  kit::EventDispatcher kept;
  events.add(kept, "click", HandlerKey(&log, "a"), [&log](kit::Event&) { log.push_back("kept"); });
  events.dispose();
  send(kept, "click");
  EXPECT_TRUE(log.empty());

  // A register that goes away without dispose still detaches its listeners.
  {
    EventDisposer scoped;
    // The lambda refers to log, which outlives both the register and the click below.
    scoped.add(kept, "click", HandlerKey(&log, "b"), [&log](kit::Event&) { log.push_back("scoped"); });
  }
  send(kept, "click");
  EXPECT_TRUE(log.empty());
}

}  // namespace
