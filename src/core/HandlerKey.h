#pragma once

#include <string>
#include <utility>

// The identity of a callback: the object it belongs to and the name of the
// handler on that object. Functions cannot be compared, so code that must
// find "the same handler" again (a timer re-armed for the same function, a
// listener removed by the function it was added with) passes this key along
// with the function. The same object and name is the same handler.
class HandlerKey {
 public:
  HandlerKey() = default;
  HandlerKey(const void* owner, std::string name) : owner_(owner), name_(std::move(name)) {}

  const void* owner() const { return owner_; }
  const std::string& name() const { return name_; }
  // An empty key belongs to no handler: it matches nothing, itself included.
  bool empty() const { return owner_ == nullptr && name_.empty(); }
  bool matches(const HandlerKey& o) const { return !empty() && owner_ == o.owner_ && name_ == o.name_; }
  bool operator==(const HandlerKey& o) const { return owner_ == o.owner_ && name_ == o.name_; }

 private:
  const void* owner_ = nullptr;
  std::string name_;
};
