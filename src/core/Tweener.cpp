/*
 * Keeps one program-wide list of tweens and advances it a frame at a time. A keyed start first
 * stops the running tweens of that handler, then creates a new one, which joins at the tail.
 * Stopping by key unlinks nothing: stepAll drops an entry after its step, once running is false.
 * Until then count still includes it.
 */
#include "core/Tweener.h"

#include "core/Clock.h"

namespace {

// A singly linked list in creation order. A removed entry keeps its own
// successor link, which is what lets a walk go on past it.
struct TweenEntry {
  std::shared_ptr<Tween> tween;
  std::shared_ptr<TweenEntry> next;
};

// Both pointers are null together, and the tail's next is null, so add can append without walking.
struct TweenList {
  std::shared_ptr<TweenEntry> head;
  std::shared_ptr<TweenEntry> tail;
};

TweenList& allTweens() {
  static TweenList list;
  return list;
}

void removeFirst(const Tween* tween) {
  TweenList& list = allTweens();
  std::shared_ptr<TweenEntry> prev;
  for (std::shared_ptr<TweenEntry> e = list.head; e; prev = e, e = e->next) {
    if (e->tween.get() != tween) continue;
    if (prev) {
      prev->next = e->next;
    } else {
      list.head = e->next;
    }
    if (list.tail == e) list.tail = prev;
    return;
  }
}

}  // namespace

void Tweener::add(std::shared_ptr<Tween> tween) {
  if (!tween) return;
  TweenList& list = allTweens();
  auto entry = std::make_shared<TweenEntry>(TweenEntry{std::move(tween), nullptr});
  if (list.tail) {
    list.tail->next = entry;
  } else {
    list.head = entry;
  }
  list.tail = entry;
}

std::shared_ptr<Tween> Tweener::tween(const HandlerKey& key, std::function<void(double)> f, double duration) {
  stop(key);
  std::shared_ptr<Tween> t = Tween::create(duration);
  t->onTween(key, std::move(f));
  return t;
}

std::shared_ptr<Tween> Tweener::timer(const HandlerKey& key, std::function<void()> f, double duration) {
  stop(key);
  std::shared_ptr<Tween> t = Tween::create(duration);
  t->onComplete(key, std::move(f));
  return t;
}

std::shared_ptr<Tween> Tweener::step(const HandlerKey& key, std::function<void()> f, double duration) {
  stop(key);
  std::shared_ptr<Tween> t = Tween::create(duration);
  t->onStep(key, std::move(f));
  return t;
}

void Tweener::stop(const HandlerKey& key) {
  for (std::shared_ptr<TweenEntry> e = allTweens().head; e; e = e->next) {
    if (e->tween->running && e->tween->hasHandler(key)) e->tween->stop();
  }
}

void Tweener::stopAll() {
  TweenList& list = allTweens();
  for (std::shared_ptr<TweenEntry> e = list.head; e; e = e->next) e->tween->stop();
  while (list.head) list.head = std::shared_ptr<TweenEntry>(list.head->next);
  // A tail left pointing at the last unlinked entry would put the next added tween out of reach of
  // head.
  list.tail.reset();
}

void Tweener::stepAll(const Clock& clock) {
  std::shared_ptr<TweenEntry> entry = allTweens().head;
  while (entry) {
    // The successor is read before the step. A tween added by a handler runs in this same pass,
    // unless the entry being stepped was the last one: then next is already null and the new tween
    // waits a frame.
    std::shared_ptr<TweenEntry> next = entry->next;
    entry->tween->step(clock);
    if (!entry->tween->running) removeFirst(entry->tween.get());
    entry = std::move(next);
  }
}

size_t Tweener::count() {
  size_t n = 0;
  for (std::shared_ptr<TweenEntry> e = allTweens().head; e; e = e->next) ++n;
  return n;
}
