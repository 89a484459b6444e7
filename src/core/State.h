#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/IDisposable.h"
#include "core/PropRecord.h"
#include "core/PropTarget.h"
#include "core/TimedFunc.h"

// One named state of a Stater: the functions it runs at fixed moments, the
// time after which it hands over to a following state, and the property
// goals of its targets, reached over its entry transition.
class State : public IDisposable {
 public:
  struct FuncEntry {
    bool called = false;
    // Every function takes the progress; only INTERP functions get a
    // meaningful one, the others are called with 0.
    std::function<void(double)> func;
    TimedFunc time;
  };
  struct TargetEntry {
    PropTarget target;
    PropRecord props;
  };
  // The values that the properties of a state's targets had at one moment.
  using Snapshot = std::vector<TargetEntry>;
  using SnapshotPtr = std::shared_ptr<const Snapshot>;

  explicit State(std::string stateName) : name(std::move(stateName)) {}

  std::string name;
  double interpDuration = 0;
  double duration = -1.0;
  std::optional<std::string> afterStateName;
  bool needsStep = false;
  double stepTime = 0;
  std::vector<FuncEntry> funcs;
  std::vector<TargetEntry> targets;

  // Builders, for chaining.
  State& addFunc(const TimedFunc& when, std::function<void()> func);
  State& addFunc(const TimedFunc& when, std::function<void(double)> func);
  State& addTarget(PropTarget target, PropRecord props);
  State& setDuration(double seconds, std::string followingState);
  State& setInterpDuration(double seconds);

  // Used by Stater. A null snapshot means none.
  void enter(SnapshotPtr snapshot);
  void exit();
  void step(double dt);
  void apply(SnapshotPtr snapshot, double t = 1);
  void runInterpFuncs(double t);
  SnapshotPtr getSnapshot() const;
  void dispose() override;

  static void setProp(const PropTarget& object, const std::string& name, const PropValue& value);
  // The value of `name` for `target` in the snapshot, or `fallback` when the
  // snapshot is null or does not hold one.
  static PropValue findSnapshotValue(const SnapshotPtr& snapshot, const PropTarget& target,
                                     const std::string& name, const PropValue& fallback);
  // A curve gives its goal, any other value itself.
  static PropValue extractTargetValue(const PropValue& value);

 private:
  void call(size_t index, double t);
};
