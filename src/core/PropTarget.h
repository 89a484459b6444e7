#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "core/IPropTarget.h"
#include "core/PropValue.h"

namespace kit {
class DisplayObject;
}  // namespace kit

// A state's handle on the object whose properties it drives: an object that
// lists its own properties (IPropTarget), or a display object of the kit,
// whose standard properties DisplayProps reads and writes. An object that is
// both is driven through its own list. Two handles on the same object are
// the same target, however they were made.
//
// A handle made from a shared pointer does not keep the object alive: once
// it is gone, reads give null and writes are dropped. A handle made from a
// plain pointer or reference (an owner driving itself) relies on the owner
// disposing its machines before it goes.
class PropTarget {
 public:
  PropTarget() = default;

  template <class T>
  requires std::is_base_of_v<IPropTarget, T> || std::is_base_of_v<kit::DisplayObject, T> PropTarget(
      T* object) {
    if constexpr (std::is_base_of_v<IPropTarget, T>) {
      initObject(object);
    } else {
      initDisplay(object);
    }
  }
  template <class T>
  requires std::is_base_of_v<IPropTarget, T> || std::is_base_of_v<kit::DisplayObject, T> PropTarget(T& object)
      : PropTarget(&object) {}
  template <class T>
  requires std::is_base_of_v<IPropTarget, T> || std::is_base_of_v<kit::DisplayObject, T> PropTarget(
      const std::shared_ptr<T>& object)
      : PropTarget(object.get()) {
    life_ = object;
    tracked_ = object != nullptr;
  }

  // The object's identity (its most derived address), or null for none.
  const void* identity() const { return identity_; }
  bool sameAs(const PropTarget& o) const { return identity_ == o.identity_; }
  // False once a shared object is gone, and for an empty handle.
  bool alive() const;

  PropValue get(const std::string& name) const;
  void set(const std::string& name, const PropValue& value) const;

 private:
  void initObject(IPropTarget* object);
  void initDisplay(kit::DisplayObject* object);

  IPropTarget* object_ = nullptr;
  kit::DisplayObject* display_ = nullptr;
  const void* identity_ = nullptr;
  std::weak_ptr<const void> life_;
  bool tracked_ = false;
};
