/*
 * Switches a machine between its states and advances the machines that still have work each frame.
 * A switch leaves the old state, takes a snapshot of its properties, enters the new state and then
 * either joins the registry or leaves it, depending on whether a transition or timed work remains.
 * stepAll walks that registry, and each step advances the transition first and the state's own
 * clock only after it. State functions may switch or dispose the machine at almost any point, so
 * counters compared before and after such calls tell the running code when to stop.
 */
#include "core/Stater.h"

#include <algorithm>
#include <string_view>

namespace {

// The registry: a singly linked list in joining order. A removed entry keeps
// its own successor link, which is what lets a walk go on past it.
struct StaterEntry {
  std::shared_ptr<Stater*> machine;
  std::shared_ptr<StaterEntry> next;
};

// Head and tail are both null or both set.
struct Registry {
  std::shared_ptr<StaterEntry> head;
  std::shared_ptr<StaterEntry> tail;
};

Registry& registry() {
  static Registry r;
  return r;
}

// Cuts at the first dot after the last slash of either kind: "src/core/Stater.cpp" gives "Stater",
// and "a.b.cpp" gives "a".
std::string stemOf(std::string_view file) {
  const size_t slash = file.find_last_of("/\\");
  if (slash != std::string_view::npos) file.remove_prefix(slash + 1);
  const size_t dot = file.find('.');
  if (dot != std::string_view::npos) file = file.substr(0, dot);
  return std::string(file);
}

// Counts back down in its destructor, so an exception from an EXIT function cannot leave go()
// postponing switches forever.
class Counter {
 public:
  explicit Counter(int32_t& n) : n_(n) { ++n_; }
  ~Counter() { --n_; }
  Counter(const Counter&) = delete;
  Counter& operator=(const Counter&) = delete;

 private:
  int32_t& n_;
};

}  // namespace

Stater::Stater(const char* file, int line)
    : debugName(stemOf(file == nullptr ? "" : file) + std::to_string(line)),
      self_(std::make_shared<Stater*>(this)) {}

Stater::~Stater() {
  leaveRegistry();
  *self_ = nullptr;
}

State& Stater::addState(const std::string& name) {
  auto state = std::make_shared<State>(name);
  // If the replaced state is current, curState goes on holding the old object until the next
  // switch.
  states[name] = state;
  if (!curState) curState = state;
  return *state;
}

State* Stater::getState(const std::string& name) const {
  const auto it = states.find(name);
  return it == states.end() ? nullptr : it->second.get();
}

bool Stater::isInState(const std::string& name) const { return curState && curState->name == name; }

// Stands still during the entry transition, as step returns before it reaches the state's clock.
double Stater::get_stateTime() const { return curState ? curState->stepTime : 0; }

void Stater::go(const std::string& name, bool instant) {
  if (exiting_ > 0) {
    // An unknown name is not recorded, so an earlier valid request stands.
    if (states.count(name) != 0) pending_ = Pending{name, instant};
    return;
  }
  goNow(name, instant);
}

void Stater::goNow(const std::string& name, bool instant) {
  const auto it = states.find(name);
  if (it == states.end()) return;
  std::shared_ptr<State> next = it->second;
  // Tells a step further up the stack that its transition has been superseded.
  ++switches_;
  const uint64_t disposals = disposals_;
  interpCountdown = 0;
  // The first state added is left this way too, though it was never entered. Going to the current
  // state's own name leaves and enters it again.
  if (const std::shared_ptr<State> leaving = curState) {
    Counter exiting(exiting_);
    leaving->exit();
  }
  // A machine disposed by the state it was leaving stays disposed.
  if (disposals != disposals_) return;
  // The state being left asked for another destination.
  if (pending_) {
    const auto redirected = states.find(pending_->name);
    if (redirected != states.end()) {
      next = redirected->second;
      instant = pending_->instant;
    }
    pending_.reset();
  }

  const std::shared_ptr<State> old = curState;
  if (!old || instant) {
    curState = next;
    next->enter(nullptr);
    if (disposals != disposals_) return;
    if (const std::shared_ptr<State> cur = curState) cur->apply(nullptr, 1);
  } else {
    // Taken after the EXIT functions, to include their changes, and before enter, which already
    // writes properties at progress 0.
    State::SnapshotPtr snapshot = old->getSnapshot();
    transitionSnapshot = snapshot;
    curState = next;
    next->enter(snapshot);
    if (disposals != disposals_) return;
    // Read from curState rather than next, because an ENTER function may have switched again.
    interpCountdown = curState ? curState->interpDuration : 0;
    if (interpCountdown == 0 && curState) curState->apply(nullptr, 1);
  }
  if (disposals != disposals_) return;

  const std::shared_ptr<State> settled = curState;
  if (!settled) {
    leaveRegistry();
    return;
  }
  // Nothing is left to do per frame, so the machine settles on its goals and drops out of the
  // walk.
  if (!settled->needsStep && interpCountdown == 0) {
    settled->apply(transitionSnapshot, 1);
    leaveRegistry();
    return;
  }
  joinRegistry();
}

// The local pointer keeps the state alive while its functions run, even if one of them disposes
// the machine.
void Stater::step(double dt) {
  const std::shared_ptr<State> s = curState;
  if (!s) return;
  if (interpCountdown != 0) {
    // A transition time changed to zero or less after the switch ends the
    // transition now instead of dividing by it.
    const double p = s->interpDuration > 0 ? 1 - interpCountdown / s->interpDuration : 1.0;
    const uint64_t switches = switches_;
    s->apply(transitionSnapshot, std::min(p, 1.0));
    // A function run by that application switched: the new switch owns the
    // countdown now.
    if (switches != switches_) return;
    if (p >= 1) {
      interpCountdown = 0;
      const std::shared_ptr<State> now = curState;
      // A disposal during the application does not count as a switch; it shows here as a missing
      // state.
      if (!now) return;
      if (now->duration == 0 && now->afterStateName) {
        go(*now->afterStateName, false);
      } else if (!now->needsStep) {
        leaveRegistry();
      }
      return;
    }
    interpCountdown -= dt;
    // Exactly 0 would read as no transition and skip the last application at 1. With a transition
    // time of 0.5 and steps of 0.25, progress goes 0, 0.5, then 1 - (-1 / 0.5) = 3, cut to 1.
    if (interpCountdown == 0) interpCountdown = -1;
    return;
  }
  // Checked before the clock moves: with duration 1 and steps of 0.5, two steps run and the third
  // hands over.
  if (s->duration >= 0 && s->afterStateName && s->stepTime >= s->duration) {
    go(*s->afterStateName, false);
    return;
  }
  s->step(dt);
}

void Stater::dispose() {
  // Makes a goNow still running further up the stack stop instead of entering a state.
  ++disposals_;
  pending_.reset();
  for (auto& [name, state] : states) state->dispose();
  leaveRegistry();
  states.clear();
  curState.reset();
}

void Stater::stepAll(double dt) {
  std::shared_ptr<StaterEntry> entry = registry().head;
  while (entry) {
    // The successor is held before the step, so an entry removed meanwhile is still visited, and a
    // machine joining during the last entry's step waits for the next walk.
    std::shared_ptr<StaterEntry> next = entry->next;
    if (Stater* machine = *entry->machine) machine->step(dt);
    entry = std::move(next);
  }
}

void Stater::joinRegistry() {
  // A machine already listed keeps its place and is not stepped twice a frame.
  if (isOnRegistry(*this)) return;
  Registry& r = registry();
  auto entry = std::make_shared<StaterEntry>(StaterEntry{self_, nullptr});
  if (r.tail) {
    r.tail->next = entry;
  } else {
    r.head = entry;
  }
  r.tail = entry;
}

void Stater::leaveRegistry() {
  Registry& r = registry();
  std::shared_ptr<StaterEntry> prev;
  for (std::shared_ptr<StaterEntry> e = r.head; e; prev = e, e = e->next) {
    if (e->machine != self_) continue;
    if (prev) {
      prev->next = e->next;
    } else {
      r.head = e->next;
    }
    // Removing the only entry leaves both ends null, as prev is null then.
    if (r.tail == e) r.tail = prev;
    return;
  }
}

bool Stater::isOnRegistry(const Stater& machine) {
  for (std::shared_ptr<StaterEntry> e = registry().head; e; e = e->next) {
    if (e->machine == machine.self_) return true;
  }
  return false;
}

size_t Stater::registryLength() {
  size_t n = 0;
  for (std::shared_ptr<StaterEntry> e = registry().head; e; e = e->next) ++n;
  return n;
}

void Stater::reset() {
  Registry& r = registry();
  // Unlinked one by one so a long list is not freed recursively.
  while (r.head) r.head = std::move(r.head->next);
  // A tail left behind would take the next joining entry while head stayed null, hiding it from
  // every walk.
  r.tail.reset();
}
