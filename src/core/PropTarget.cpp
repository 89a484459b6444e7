#include "core/PropTarget.h"

PropTarget::PropTarget(IPropTarget* object)
    : object_(object), identity_(object == nullptr ? nullptr : dynamic_cast<const void*>(object)) {}

PropTarget::PropTarget(const std::shared_ptr<IPropTarget>& object)
    : object_(object.get()),
      identity_(object == nullptr ? nullptr : dynamic_cast<const void*>(object.get())),
      life_(object),
      tracked_(true) {}

bool PropTarget::alive() const {
  if (object_ == nullptr) return false;
  return !tracked_ || !life_.expired();
}

PropValue PropTarget::get(const std::string& name) const {
  if (object_ == nullptr) return {};
  const std::shared_ptr<void> keep = life_.lock();
  if (tracked_ && keep == nullptr) return {};
  return object_->getProp(name);
}

void PropTarget::set(const std::string& name, const PropValue& value) const {
  if (object_ == nullptr) return;
  const std::shared_ptr<void> keep = life_.lock();
  if (tracked_ && keep == nullptr) return;
  object_->setProp(name, value);
}
