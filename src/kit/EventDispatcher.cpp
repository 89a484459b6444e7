#include "kit/EventDispatcher.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "kit/KeyboardEvent.h"
#include "kit/MouseEvent.h"

namespace kit {

namespace {

// A listener for every event that calls `fn` with the events of kind E and
// passes the others by.
template <typename E>
EventDispatcher::Listener onlyFor(std::function<void(E&)> fn) {
  return [fn = std::move(fn)](Event& e) {
    if (auto* typed = dynamic_cast<E*>(&e)) fn(*typed);
  };
}

}  // namespace

struct ListenerEntry {
  uint64_t id = 0;
  std::string type;
  int32_t priority = 0;
  bool removed = false;
  EventDispatcher::Listener fn;
};

// The listeners of one dispatcher, kept in calling order. Entries are
// shared so that a dispatch in progress keeps the ones it is calling.
struct ListenerTable {
  std::vector<std::shared_ptr<ListenerEntry>> entries;

  bool remove(uint64_t id, const std::string* type) {
    for (auto it = entries.begin(); it != entries.end(); ++it) {
      if ((*it)->id != id) continue;
      if (type != nullptr && (*it)->type != *type) return false;
      (*it)->removed = true;
      entries.erase(it);
      return true;
    }
    return false;
  }
};

namespace {
// Registration ids are unique in the process, so handles of different
// dispatchers never compare equal.
uint64_t nextListenerId() {
  static std::atomic<uint64_t> counter{0};
  return ++counter;
}
}  // namespace

bool ListenerHandle::remove() const {
  const std::shared_ptr<ListenerTable> t = table_.lock();
  return t && t->remove(id_, nullptr);
}

EventDispatcher::EventDispatcher() : table_(std::make_shared<ListenerTable>()) {}

EventDispatcher::~EventDispatcher() {
  for (auto& e : table_->entries) e->removed = true;
}

ListenerHandle EventDispatcher::addEventListener(const std::string& type, Listener listener,
                                                 int32_t priority) {
  ListenerHandle h;
  if (!listener) return h;
  auto e = std::make_shared<ListenerEntry>();
  e->id = nextListenerId();
  e->type = type;
  e->priority = priority;
  e->fn = std::move(listener);
  auto& v = table_->entries;
  // After every entry of the same or a higher priority.
  const auto at = std::find_if(v.begin(), v.end(), [&](const auto& o) { return o->priority < priority; });
  v.insert(at, e);
  h.id_ = e->id;
  h.table_ = table_;
  return h;
}

ListenerHandle EventDispatcher::addMouseListener(const std::string& type,
                                                 std::function<void(MouseEvent&)> listener,
                                                 int32_t priority) {
  if (!listener) return {};
  return addEventListener(type, onlyFor(std::move(listener)), priority);
}

ListenerHandle EventDispatcher::addKeyboardListener(const std::string& type,
                                                    std::function<void(KeyboardEvent&)> listener,
                                                    int32_t priority) {
  if (!listener) return {};
  return addEventListener(type, onlyFor(std::move(listener)), priority);
}

bool EventDispatcher::removeEventListener(const ListenerHandle& handle) {
  return handle.table_.lock() == table_ && table_->remove(handle.id_, nullptr);
}

bool EventDispatcher::removeEventListener(const std::string& type, const ListenerHandle& handle) {
  return handle.table_.lock() == table_ && table_->remove(handle.id_, &type);
}

void EventDispatcher::removeAllEventListeners() {
  for (auto& e : table_->entries) e->removed = true;
  table_->entries.clear();
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
  return std::any_of(table_->entries.begin(), table_->entries.end(),
                     [&](const auto& e) { return e->type == type; });
}

void EventDispatcher::invokeListeners(Event& event) {
  // The table itself may go away while a listener runs (it disposes this
  // object), so the calls work on a copy of the matching entries.
  std::shared_ptr<ListenerTable> keep = table_;
  std::vector<std::shared_ptr<ListenerEntry>> calls;
  for (const auto& e : keep->entries)
    if (e->type == event.type_) calls.push_back(e);
  event.currentTarget_ = this;
  for (const auto& e : calls) {
    if (e->removed) continue;
    e->fn(event);
    if (event.stoppedNow_) break;
  }
}

bool EventDispatcher::dispatchEvent(Event& event) {
  event.stopped_ = false;
  event.stoppedNow_ = false;
  event.defaultPrevented_ = false;
  event.target_ = this;
  // The path is fixed before any listener runs; each object on it is kept
  // alive until the event has passed.
  std::vector<EventDispatcher*> path{this};
  std::vector<std::shared_ptr<const void>> alive{lifeToken()};
  if (event.bubbles_) {
    for (EventDispatcher* p = bubbleParent(); p != nullptr; p = p->bubbleParent()) {
      path.push_back(p);
      alive.push_back(p->lifeToken());
    }
  }
  for (size_t i = 0; i < path.size(); ++i) {
    event.phase_ = path[i] == event.target_ ? Event::AT_TARGET : Event::BUBBLING_PHASE;
    path[i]->invokeListeners(event);
    if (event.stopped_) break;
  }
  event.phase_ = Event::NONE;
  event.currentTarget_ = nullptr;
  return !event.defaultPrevented_;
}

}  // namespace kit
