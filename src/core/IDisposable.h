#pragma once

// Something that holds listeners, children, pictures or callbacks and lets
// them go when its owner goes away.
class IDisposable {
 public:
  virtual ~IDisposable() = default;
  virtual void dispose() = 0;
};
