#pragma once

#include <functional>

#include "core/HandlerKey.h"

namespace loc {

// A data reader's function that reads its file again after a change of
// language. Functions cannot be compared, so each has an identity that
// keeps it from being registered twice: a plain function is itself; any
// other callable comes with a HandlerKey (its object and a name).
class ReloadFunc {
 public:
  // No function.
  ReloadFunc() = default;
  ReloadFunc(std::nullptr_t) {}
  ReloadFunc(void (*fn)()) : plain_(fn) {}
  ReloadFunc(HandlerKey key, std::function<void()> fn) : key_(std::move(key)), fn_(std::move(fn)) {}

  bool empty() const { return plain_ == nullptr && !fn_; }
  // Whether both stand for the same function.
  bool sameAs(const ReloadFunc& other) const {
    if (plain_ != nullptr || other.plain_ != nullptr) return plain_ == other.plain_;
    return key_.matches(other.key_);
  }
  void operator()() const {
    if (plain_ != nullptr) {
      plain_();
    } else if (fn_) {
      fn_();
    }
  }

 private:
  void (*plain_)() = nullptr;
  HandlerKey key_;
  std::function<void()> fn_;
};

}  // namespace loc
