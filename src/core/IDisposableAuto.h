#pragma once

// Marks a screen, scene or large widget whose members are released with it:
// its dispose releases each disposable member by name (see Helper).
class IDisposableAuto {
 public:
  virtual ~IDisposableAuto() = default;
};
