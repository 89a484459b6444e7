#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "kit/Event.h"

namespace kit {

class MouseEvent;
class KeyboardEvent;
struct ListenerTable;

// The token of one listener registration. Handles of the same
// registration compare equal, so "remove this handler" works without
// comparing functions. A handle outlives its dispatcher safely: removing
// through it then does nothing.
class ListenerHandle {
 public:
  ListenerHandle() = default;
  uint64_t id() const { return id_; }
  bool valid() const { return id_ != 0; }
  bool operator==(const ListenerHandle& o) const { return id_ == o.id_; }
  bool operator<(const ListenerHandle& o) const { return id_ < o.id_; }
  // Removes the registration; true when it was still registered.
  bool remove() const;

 private:
  friend class EventDispatcher;
  uint64_t id_ = 0;
  std::weak_ptr<ListenerTable> table_;
};

// Holds listeners by event type and calls them. Listeners of one type run
// by priority (higher first) and, within a priority, in the order they
// were added. A listener removed while an event is being dispatched is
// not called any more, not even for that event; one added during the
// dispatch is called from the next event on.
class EventDispatcher {
 public:
  using Listener = std::function<void(Event&)>;

  EventDispatcher();
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;
  virtual ~EventDispatcher();

  ListenerHandle addEventListener(const std::string& type, Listener listener, int32_t priority = 0);
  // The same for listeners that take the event's own class; events of
  // another class with that type are not passed to them.
  ListenerHandle addMouseListener(const std::string& type, std::function<void(MouseEvent&)> listener,
                                  int32_t priority = 0);
  ListenerHandle addKeyboardListener(const std::string& type, std::function<void(KeyboardEvent&)> listener,
                                     int32_t priority = 0);
  // True when the handle was registered here (for that type).
  bool removeEventListener(const ListenerHandle& handle);
  bool removeEventListener(const std::string& type, const ListenerHandle& handle);
  void removeAllEventListeners();
  bool hasEventListener(const std::string& type) const;

  // Sends the event to this object and, when it bubbles, on to each
  // parent. Returns false when a listener prevented its default.
  virtual bool dispatchEvent(Event& event);

 protected:
  // The next object a bubbling event reaches; display objects answer
  // their parent.
  virtual EventDispatcher* bubbleParent() const { return nullptr; }
  // Keeps the object alive while an event travels through it.
  virtual std::shared_ptr<const void> lifeToken() const { return nullptr; }
  // Calls this object's listeners of the event's type.
  void invokeListeners(Event& event);

 private:
  std::shared_ptr<ListenerTable> table_;
};

}  // namespace kit
