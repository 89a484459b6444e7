/*
 * Passes reads and writes to the object's own property list or, when object_ is null, to
 * DisplayProps.
 */
#include "core/PropTarget.h"

#include "core/DisplayProps.h"
#include "kit/DisplayObject.h"

void PropTarget::initObject(IPropTarget* object) {
  object_ = object;
  // The cast to void gives the address of the whole object, so handles made through different base
  // classes compare equal.
  identity_ = object == nullptr ? nullptr : dynamic_cast<const void*>(object);
}

void PropTarget::initDisplay(kit::DisplayObject* object) {
  display_ = object;
  identity_ = object == nullptr ? nullptr : dynamic_cast<const void*>(object);
}

bool PropTarget::alive() const {
  if (identity_ == nullptr) return false;
  // An untracked handle has an empty life_, which also counts as expired, so tracked_ has to be
  // asked as well.
  return !tracked_ || !life_.expired();
}

PropValue PropTarget::get(const std::string& name) const {
  if (identity_ == nullptr) return {};
  // Holding the lock until the return keeps a shared object alive while its property is read.
  const std::shared_ptr<const void> keep = life_.lock();
  if (tracked_ && keep == nullptr) return {};
  return object_ != nullptr ? object_->getProp(name) : DisplayProps::get(*display_, name);
}

void PropTarget::set(const std::string& name, const PropValue& value) const {
  if (identity_ == nullptr) return;
  const std::shared_ptr<const void> keep = life_.lock();
  if (tracked_ && keep == nullptr) return;
  if (object_ != nullptr) {
    object_->setProp(name, value);
  } else {
    DisplayProps::set(*display_, name, value);
  }
}
