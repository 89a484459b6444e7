#pragma once

#include <string>

#include "core/PropValue.h"

// An object whose properties a state machine reads and writes by name. Each
// class lists its own properties in getProp/setProp; an unknown name throws
// std::runtime_error naming the property.
class IPropTarget {
 public:
  virtual ~IPropTarget() = default;
  virtual PropValue getProp(const std::string& name) const = 0;
  virtual void setProp(const std::string& name, const PropValue& value) = 0;
};
