/*
 * Keeps a list of attached listeners with the handles that detach them, and a list of clean-up
 * functions. The add methods attach first and then pass the resulting handle through one recording
 * step; removal searches that list, while disposal empties both lists, listeners before clean-ups.
 */
#include "core/EventDisposer.h"

#include "kit/KeyboardEvent.h"
#include "kit/MouseEvent.h"

EventDisposer::~EventDisposer() {
  for (const EventInfo& info : eventInfos) info.handle.remove();
}

kit::ListenerHandle EventDisposer::record(const kit::EventDispatcher& dispatcher, const std::string& type,
                                          const HandlerKey& key, kit::ListenerHandle handle) {
  eventInfos.push_back({&dispatcher, type, key, handle});
  return handle;
}

kit::ListenerHandle EventDisposer::add(kit::EventDispatcher& dispatcher, const std::string& type,
                                       const HandlerKey& key, kit::EventDispatcher::Listener listener) {
  return record(dispatcher, type, key, dispatcher.addEventListener(type, std::move(listener)));
}

kit::ListenerHandle EventDisposer::addMouse(kit::EventDispatcher& dispatcher, const std::string& type,
                                            const HandlerKey& key,
                                            std::function<void(kit::MouseEvent&)> listener) {
  return record(dispatcher, type, key, dispatcher.addMouseListener(type, std::move(listener)));
}

kit::ListenerHandle EventDisposer::addKeyboard(kit::EventDispatcher& dispatcher, const std::string& type,
                                               const HandlerKey& key,
                                               std::function<void(kit::KeyboardEvent&)> listener) {
  return record(dispatcher, type, key, dispatcher.addKeyboardListener(type, std::move(listener)));
}

void EventDisposer::remove(const kit::EventDispatcher& dispatcher, const std::string& type,
                           const HandlerKey& key) {
  // The index stays put after an erase, because the next entry moves into the freed place: with
  // two matches at 0 and 1, both are erased at index 0.
  for (size_t i = 0; i < eventInfos.size();) {
    const EventInfo& info = eventInfos[i];
    if (info.dispatcher == &dispatcher && info.event == type && key.matches(info.target)) {
      // Copied because the erase invalidates `info`; the entry has left the list before the
      // listener is detached.
      const kit::ListenerHandle handle = info.handle;
      eventInfos.erase(eventInfos.begin() + static_cast<std::ptrdiff_t>(i));
      handle.remove();
    } else {
      ++i;
    }
  }
}

void EventDisposer::addFinalizer(std::function<void()> f) { finalizers.push_back(std::move(f)); }

void EventDisposer::dispose() {
  // A dispose from inside a finalizer or a listener's removal is left to the
  // one already running, which finishes everything.
  if (disposing_) return;
  disposing_ = true;
  // Clears the flag on every way out, so an exception from a finalizer doesn't block later
  // disposes.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{disposing_};
  // Taken out first: a listener's removal or a finalizer may add new ones,
  // which then belong to the next dispose.
  const std::vector<EventInfo> infos = std::move(eventInfos);
  eventInfos.clear();
  for (const EventInfo& info : infos) info.handle.remove();
  // One added by a finalizer runs after those taken before it.
  while (!finalizers.empty()) {
    // Running from a separate batch lets a finalizer call addFinalizer without disturbing this
    // iteration: if the first of two adds a third, the third runs in the next round.
    const std::vector<std::function<void()>> batch = std::move(finalizers);
    finalizers.clear();
    for (const std::function<void()>& f : batch) {
      // Calling an empty std::function would throw, so empty ones are skipped.
      if (f) f();
    }
  }
}
