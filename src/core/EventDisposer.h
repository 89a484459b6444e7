#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/HandlerKey.h"
#include "core/IDisposable.h"
#include "kit/EventDispatcher.h"

namespace kit {
class MouseEvent;
class KeyboardEvent;
}  // namespace kit

// A register of the listeners an object attaches and of its clean-up
// functions: one dispose detaches every listener still attached through it
// and runs the clean-ups, in the order added.
//
// A listener is identified by its key (see HandlerKey), so that remove can
// find "the same listener" again. The register never uses a dispatcher after
// the dispatcher is gone: it detaches through the kit's listener handles.
class EventDisposer : public IDisposable {
 public:
  struct EventInfo {
    // Compared only, never used to reach the dispatcher.
    const kit::EventDispatcher* dispatcher = nullptr;
    std::string event;
    HandlerKey target;
    kit::ListenerHandle handle;
  };

  EventDisposer() = default;
  EventDisposer(const EventDisposer&) = delete;
  EventDisposer& operator=(const EventDisposer&) = delete;
  // Detaches what is still attached; finalizers run only through dispose.
  ~EventDisposer() override;

  std::vector<EventInfo> eventInfos;
  std::vector<std::function<void()>> finalizers;

  // Attaches the listener with the kit's default options and records it.
  kit::ListenerHandle add(kit::EventDispatcher& dispatcher, const std::string& type, const HandlerKey& key,
                          kit::EventDispatcher::Listener listener);
  kit::ListenerHandle addMouse(kit::EventDispatcher& dispatcher, const std::string& type,
                               const HandlerKey& key, std::function<void(kit::MouseEvent&)> listener);
  kit::ListenerHandle addKeyboard(kit::EventDispatcher& dispatcher, const std::string& type,
                                  const HandlerKey& key, std::function<void(kit::KeyboardEvent&)> listener);
  // Detaches and forgets every listener recorded for this dispatcher, type
  // and key (all of them, when one was added more than once).
  void remove(const kit::EventDispatcher& dispatcher, const std::string& type, const HandlerKey& key);
  void addFinalizer(std::function<void()> f);
  // Detaches every listener, then runs every finalizer in order (one added
  // by a finalizer runs too). A second dispose does nothing.
  void dispose() override;

 private:
  kit::ListenerHandle record(const kit::EventDispatcher& dispatcher, const std::string& type,
                             const HandlerKey& key, kit::ListenerHandle handle);

  bool disposing_ = false;
};
