#pragma once

class MemberDisposal;

// A screen, scene or large widget whose members are released with it by
// Helper::disposeMembers. Having no reflection, each such class lists its
// members itself, in declaration order, with the rules MemberDisposal
// applies to each.
class IDisposableAuto {
 public:
  virtual ~IDisposableAuto() = default;
  virtual void listMembers(MemberDisposal& members) = 0;
};
