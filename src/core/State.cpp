/*
 * Runs the timed functions of one state and moves its targets' properties from a snapshot of
 * earlier values towards their goals. Entering clears the called marks and the step clock and then
 * applies the first progress; later calls to apply and step carry on from there, and exit
 * completes what is left. Functions and property setters can call back into the state, so the
 * walks go by index and work on copies of the entries.
 */
#include "core/State.h"

#include "core/Interp.h"

State& State::addFunc(const TimedFunc& when, std::function<void()> func) {
  std::function<void(double)> wrapped;
  // An empty function stays empty instead of being wrapped, so call can still skip it.
  if (func) wrapped = [f = std::move(func)](double) { f(); };
  return addFunc(when, std::move(wrapped));
}

State& State::addFunc(const TimedFunc& when, std::function<void(double)> func) {
  funcs.push_back({false, std::move(func), when});
  if (when.kind == TimedFunc::Kind::STEP || when.kind == TimedFunc::Kind::AT_STEP) needsStep = true;
  return *this;
}

State& State::addTarget(PropTarget target, PropRecord props) {
  targets.push_back({std::move(target), std::move(props)});
  return *this;
}

State& State::setDuration(double seconds, std::string followingState) {
  duration = seconds;
  afterStateName = std::move(followingState);
  // The duration is compared with stepTime, which moves only while the state is being stepped.
  needsStep = true;
  return *this;
}

State& State::setInterpDuration(double seconds) {
  interpDuration = seconds;
  return *this;
}

// The function is copied out first: it may add entries (moving the list) or
// dispose the state while it runs.
void State::call(size_t index, double t) {
  const std::function<void(double)> f = funcs[index].func;
  if (f) f(t);
}

// Lists are walked by index with the length read again before each entry, so
// entries added by a function are reached in the same walk.
void State::runInterpFuncs(double t) {
  for (size_t i = 0; i < funcs.size(); ++i) {
    const TimedFunc when = funcs[i].time;
    if (when.kind == TimedFunc::Kind::INTERP) {
      call(i, t);
    } else if (when.kind == TimedFunc::Kind::AT_INTERP && !funcs[i].called && t >= when.t) {
      // Marked before the call: the function may empty the list, or start another walk that must
      // not fire it a second time.
      funcs[i].called = true;
      call(i, 0);
    }
  }
}

void State::step(double dt) {
  // The clock moves first, so an AT_STEP function at 0.5 fires in the second step of 0.25.
  stepTime += dt;
  for (size_t i = 0; i < funcs.size(); ++i) {
    const TimedFunc when = funcs[i].time;
    if (when.kind == TimedFunc::Kind::STEP) {
      call(i, 0);
    } else if (when.kind == TimedFunc::Kind::AT_STEP && !funcs[i].called && when.t <= stepTime) {
      funcs[i].called = true;
      call(i, 0);
    }
  }
}

void State::enter(SnapshotPtr snapshot) {
  for (size_t i = 0; i < funcs.size(); ++i) {
    if (funcs[i].time.kind == TimedFunc::Kind::ENTER) call(i, 0);
    // The function just called may have disposed the state, so the index is checked again.
    // Clearing the mark lets the entry fire once more in this visit.
    if (i < funcs.size()) funcs[i].called = false;
  }
  stepTime = 0;
  // With no snapshot there is nothing to blend from: progress starts at 1, which also fires the
  // AT_INTERP functions up to 1.
  const double t = snapshot ? 0.0 : 1.0;
  apply(std::move(snapshot), t);
}

void State::exit() {
  // A state left in mid-transition still fires its outstanding AT_INTERP functions up to 1, before
  // any EXIT function.
  runInterpFuncs(1);
  for (size_t i = 0; i < funcs.size(); ++i) {
    if (funcs[i].time.kind == TimedFunc::Kind::EXIT) call(i, 0);
  }
}

void State::apply(SnapshotPtr snapshot, double t) {
  runInterpFuncs(t);
  for (size_t i = 0; i < targets.size(); ++i) {
    // A copy: setting a property may run code that changes this state.
    const TargetEntry entry = targets[i];
    for (const PropRecord::Field& field : entry.props.fields()) {
      const PropValue& goal = field.second;
      // A property missing from the snapshot starts at its own goal.
      PropValue start = findSnapshotValue(snapshot, entry.target, field.first, goal);
      if (start.isInterp()) start = PropValue(start.asInterp().b);
      const PropValue value = goal.isInterp() ? goal.asInterp().get(start, t) : Interp::lerp(start, goal, t);
      setProp(entry.target, field.first, value);
    }
  }
}

State::SnapshotPtr State::getSnapshot() const {
  auto snapshot = std::make_shared<Snapshot>();
  snapshot->reserve(targets.size());
  for (const TargetEntry& entry : targets) {
    PropRecord values;
    for (const PropRecord::Field& field : entry.props.fields()) {
      // The live value is read, not the goal, so a state left halfway hands on the values reached
      // so far.
      values.set(field.first, entry.target.get(field.first));
    }
    snapshot->push_back({entry.target, std::move(values)});
  }
  return snapshot;
}

void State::dispose() {
  funcs.clear();
  targets.clear();
}

void State::setProp(const PropTarget& object, const std::string& name, const PropValue& value) {
  object.set(name, value);
}

PropValue State::findSnapshotValue(const SnapshotPtr& snapshot, const PropTarget& target,
                                   const std::string& name, const PropValue& fallback) {
  if (!snapshot) return fallback;
  for (const TargetEntry& entry : *snapshot) {
    // An entry lacking the property is passed over, so a target added twice with different
    // properties is still found.
    if (entry.target.sameAs(target) && entry.props.has(name)) return entry.props.get(name);
  }
  return fallback;
}

PropValue State::extractTargetValue(const PropValue& value) {
  return value.isInterp() ? value.asInterp().b : value;
}
