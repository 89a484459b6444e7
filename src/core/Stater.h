#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/IDisposable.h"
#include "core/State.h"

// A named-state machine: it switches between its states, blends the
// properties they drive over each state's entry transition, and runs their
// timed functions. Machines with something to do each frame sit in one
// registry that stepAll advances once a frame.
//
// A machine's address is on that registry, so it is neither copied nor moved.
// Owners dispose it (or destroy it) when they go; destroying a machine from
// inside one of its own functions is not allowed, dispose it instead.
class Stater : public IDisposable {
 public:
  // The creating code's file and line form debugName (file stem + line).
  explicit Stater(const char* file = __builtin_FILE(), int line = __builtin_LINE());
  ~Stater() override;
  Stater(const Stater&) = delete;
  Stater& operator=(const Stater&) = delete;

  std::map<std::string, std::shared_ptr<State>> states;
  std::shared_ptr<State> curState;
  State::SnapshotPtr transitionSnapshot;
  std::string debugName;
  // Time left of the running entry transition; 0 means none runs.
  double interpCountdown = 0;

  // Makes a state (replacing one of the same name); the first one becomes
  // current without being entered.
  State& addState(const std::string& name);
  State* getState(const std::string& name) const;
  // Switches to the named state; an unknown name changes nothing. A switch
  // asked for while the machine is leaving a state (from an EXIT or INTERP
  // function of the state being left) changes the destination of the switch
  // in progress instead of leaving that state again: the machine enters the
  // state asked for, with that request's instant flag; of several such
  // requests the last one wins.
  void go(const std::string& name, bool instant = false);
  bool isInState(const std::string& name) const;
  double get_stateTime() const;
  void step(double dt);
  void dispose() override;

  static void stepAll(double dt);

  // For tests: whether the machine is on the registry, how many are, and an
  // empty registry.
  static bool isOnRegistry(const Stater& machine);
  static size_t registryLength();
  static void reset();

 private:
  struct Pending {
    std::string name;
    bool instant = false;
  };

  void goNow(const std::string& name, bool instant);
  void joinRegistry();
  void leaveRegistry();

  // Nulled when the machine is destroyed, so a registry entry held by a
  // running walk never reaches a dead machine.
  std::shared_ptr<Stater*> self_;
  int32_t exiting_ = 0;
  uint64_t disposals_ = 0;
  uint64_t switches_ = 0;
  std::optional<Pending> pending_;
};
