/*
 * Listeners append marks to a log captured by reference, and comparing the whole log after a
 * dispatch shows wrong order, repeats and missing calls alike. Registration yields a handle, which
 * can be copied, compared and used for removal through the dispatcher or by itself. Bubbling runs
 * over a chain of nodes linked by parent pointers. The last test reads the result of the dispatch
 * instead of a log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/EventDispatcher.h"
#include "kit/Keyboard.h"
#include "kit/KeyboardEvent.h"
#include "kit/MouseEvent.h"

using kit::Event;
using kit::EventDispatcher;
using kit::KeyboardEvent;
using kit::ListenerHandle;
using kit::MouseEvent;

namespace {

// A dispatcher with a parent, to see events bubble.
class DispatchNode : public EventDispatcher {
 public:
  // The parent is not owned. A parent must outlive its children, which the bubbling test gets by
  // declaring root first and leaf last.
  explicit DispatchNode(DispatchNode* parent = nullptr) : parent_(parent) {}

 protected:
  EventDispatcher* bubbleParent() const override { return parent_; }

 private:
  DispatchNode* parent_;
};

}  // namespace

// Higher priorities run first and the default lies between 5 and -1: b and e (5), then a and c
// (default), then d (-1). Within a priority, registration order decides.
TEST(EventDispatcher, CallsListenersByPriorityThenRegistrationOrder) {
  EventDispatcher d;
  std::string log;
  d.addEventListener("x", [&](Event&) { log += "a"; });
  d.addEventListener(
      "x", [&](Event&) { log += "b"; }, 5);
  d.addEventListener("x", [&](Event&) { log += "c"; });
  d.addEventListener(
      "x", [&](Event&) { log += "d"; }, -1);
  d.addEventListener(
      "x", [&](Event&) { log += "e"; }, 5);
  d.addEventListener("y", [&](Event&) { log += "y"; });
  Event e("x");
  d.dispatchEvent(e);
  EXPECT_EQ(log, "beacd");
  EXPECT_TRUE(d.hasEventListener("y"));
  EXPECT_FALSE(d.hasEventListener("z"));
}

TEST(EventDispatcher, HandlesRemoveExactlyTheirRegistration) {
  EventDispatcher d;
  EventDispatcher other;
  std::string log;
  const auto f = [&](Event&) { log += "f"; };
  const ListenerHandle h1 = d.addEventListener("x", f);
  // The same callable registered twice makes two registrations with unequal handles, so removing
  // one leaves a single "f" in the log.
  const ListenerHandle h2 = d.addEventListener("x", f);
  const ListenerHandle copy = h1;
  EXPECT_EQ(copy, h1);
  EXPECT_FALSE(h1 == h2);
  EXPECT_FALSE(other.removeEventListener(h1));   // not registered there
  EXPECT_FALSE(d.removeEventListener("y", h1));  // another type
  EXPECT_TRUE(d.removeEventListener(copy));
  EXPECT_FALSE(d.removeEventListener(h1));  // already gone
  Event e("x");
  d.dispatchEvent(e);
  EXPECT_EQ(log, "f");
  EXPECT_TRUE(h2.remove());
  EXPECT_FALSE(d.hasEventListener("x"));
  EXPECT_FALSE(ListenerHandle().remove());
}

TEST(EventDispatcher, RemovalAndAdditionDuringDispatchAreSafe) {
  EventDispatcher d;
  std::string log;
  // Both handles exist before the lambda because it captures them by reference; they are read only
  // when the dispatch runs, after both have been assigned.
  ListenerHandle self, later;
  self = d.addEventListener("x", [&](Event&) {
    log += "s";
    d.removeEventListener(self);  // removes itself while running
    d.removeEventListener(later);
    d.addEventListener("x", [&](Event&) { log += "n"; });
  });
  d.addEventListener("x", [&](Event&) { log += "k"; });
  later = d.addEventListener("x", [&](Event&) { log += "L"; });
  Event e("x");
  d.dispatchEvent(e);
  EXPECT_EQ(log, "sk");  // the removed one is not called, the new one waits
  d.dispatchEvent(e);
  // The second dispatch adds "kn": k is still registered and the listener added during the first
  // dispatch now runs, after it.
  EXPECT_EQ(log, "skkn");
}

TEST(EventDispatcher, AHandleOutlivesItsDispatcher) {
  ListenerHandle h;
  {
    auto d = std::make_unique<EventDispatcher>();
    h = d->addEventListener("x", [](Event&) {});
  }
  EXPECT_FALSE(h.remove());
}

TEST(EventDispatcher, BubblingReachesParentsUntilStopped) {
  DispatchNode root;
  DispatchNode mid(&root);
  DispatchNode leaf(&mid);
  std::vector<std::string> log;
  // The name is captured by value because the parameter is gone when the listener runs. An entry
  // reads node, phase, target: "mid^leaf" is mid called while bubbling, with leaf still the
  // target.
  const auto rec = [&](const char* who) {
    return [&, who](Event& e) {
      log.push_back(std::string(who) + (e.get_eventPhase() == Event::AT_TARGET ? "@" : "^") +
                    (e.get_target() == &leaf ? "leaf" : "?"));
    };
  };
  leaf.addEventListener("b", rec("leaf"));
  mid.addEventListener("b", rec("mid"));
  root.addEventListener("b", rec("root"));
  Event bubbling("b", true);
  leaf.dispatchEvent(bubbling);
  EXPECT_EQ(log, (std::vector<std::string>{"leaf@leaf", "mid^leaf", "root^leaf"}));

  log.clear();
  Event flat("b", false);
  leaf.dispatchEvent(flat);
  EXPECT_EQ(log, (std::vector<std::string>{"leaf@leaf"}));

  log.clear();
  // At equal priority this runs after mid's recorder, so "mid^leaf" is already logged when
  // propagation stops.
  const ListenerHandle stop = mid.addEventListener("b", [](Event& e) { e.stopPropagation(); });
  leaf.dispatchEvent(bubbling);
  EXPECT_EQ(log, (std::vector<std::string>{"leaf@leaf", "mid^leaf"}));  // mid finishes, root is skipped
  stop.remove();

  log.clear();
  // Priority 10 puts this ahead of mid's recorder, so the immediate stop silences that recorder as
  // well as root.
  mid.addEventListener(
      "b", [](Event& e) { e.stopImmediatePropagation(); }, 10);
  leaf.dispatchEvent(bubbling);
  EXPECT_EQ(log, (std::vector<std::string>{"leaf@leaf"}));
}

TEST(EventDispatcher, TypedListenersOnlyReceiveTheirClass) {
  EventDispatcher d;
  std::vector<std::string> log;
  d.addMouseListener("mouseDown", [&](MouseEvent& m) { log.push_back("mouse " + std::to_string(m.stageX)); });
  d.addKeyboardListener("keyDown",
                        [&](KeyboardEvent& k) { log.push_back("key " + std::to_string(k.keyCode)); });
  // The type string matches the mouse listener but the object is a plain Event, so nothing is
  // logged for it.
  Event plain("mouseDown");
  d.dispatchEvent(plain);
  MouseEvent m(MouseEvent::MOUSE_DOWN);
  m.stageX = 3;
  d.dispatchEvent(m);
  KeyboardEvent k(KeyboardEvent::KEY_DOWN, kit::Keyboard::F4);
  d.dispatchEvent(k);
  EXPECT_EQ(log, (std::vector<std::string>{"mouse 3.000000", "key 115"}));
  EXPECT_EQ(kit::Keyboard::letter('A'), 65u);
  EXPECT_EQ(kit::Keyboard::digit(9), 57u);
  EXPECT_EQ(kit::Keyboard::functionKey(4), kit::Keyboard::F4);
}

TEST(EventDispatcher, PreventDefaultOnlyForCancelableEvents) {
  EventDispatcher d;
  // The listener objects to both events, but only the one built with its third argument true makes
  // dispatchEvent return false.
  d.addEventListener("x", [](Event& e) { e.preventDefault(); });
  Event cancelable("x", false, true);
  Event plain("x");
  EXPECT_FALSE(d.dispatchEvent(cancelable));
  EXPECT_TRUE(d.dispatchEvent(plain));
}
