#pragma once

// Sets a flag for the life of the guard and gives it back the value it had
// before, also when an exception leaves the scope:
//   { ScopedFlag quiet(ignoreSave); load(); }
class ScopedFlag {
 public:
  explicit ScopedFlag(bool& flag, bool value = true) : flag_(flag), before_(flag) { flag_ = value; }
  ~ScopedFlag() { flag_ = before_; }
  ScopedFlag(const ScopedFlag&) = delete;
  ScopedFlag& operator=(const ScopedFlag&) = delete;

 private:
  bool& flag_;
  const bool before_;
};
