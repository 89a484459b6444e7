#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "core/IPropTarget.h"
#include "core/PropValue.h"

// A state's handle on the object whose properties it drives. Two handles on
// the same object are the same target, however they were made. A handle made
// from a shared pointer does not keep the object alive: once it is gone,
// reads give null and writes are dropped. A handle made from a plain pointer
// (an owner driving itself) relies on the owner disposing its machines
// before it goes.
class PropTarget {
 public:
  PropTarget() = default;
  PropTarget(IPropTarget* object);
  PropTarget(IPropTarget& object) : PropTarget(&object) {}
  PropTarget(const std::shared_ptr<IPropTarget>& object);
  template <class T>
    requires std::is_base_of_v<IPropTarget, T>
  PropTarget(const std::shared_ptr<T>& object) : PropTarget(std::static_pointer_cast<IPropTarget>(object)) {}

  // The object's identity (its most derived address), or null for none.
  const void* identity() const { return identity_; }
  bool sameAs(const PropTarget& o) const { return identity_ == o.identity_; }
  // False once a shared object is gone, and for an empty handle.
  bool alive() const;

  PropValue get(const std::string& name) const;
  void set(const std::string& name, const PropValue& value) const;

 private:
  IPropTarget* object_ = nullptr;
  const void* identity_ = nullptr;
  std::weak_ptr<void> life_;
  bool tracked_ = false;
};
