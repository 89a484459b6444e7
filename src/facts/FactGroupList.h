#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "facts/FactGroup.h"

namespace booth {

// The groups of paths that must agree for one entrant: the facts file's
// groups made for the entrant's nation, shared (every entrant of a nation
// reads the same ones, so they are not copied for each), and the entrant's
// own groups after them. The first group added to a shared list makes the
// list a copy of its own; the shared groups themselves never change.
class FactGroupList {
 public:
  using const_iterator = std::vector<FactGroup>::const_iterator;

  FactGroupList() = default;
  // A list of its own.
  FactGroupList(std::vector<FactGroup> groups)  // NOLINT(google-explicit-constructor): assigned from lists
      : own_(std::make_shared<std::vector<FactGroup>>(std::move(groups))) {}
  // Shares `groups`, which nobody may change afterwards.
  explicit FactGroupList(std::shared_ptr<const std::vector<FactGroup>> groups) : shared_(std::move(groups)) {}

  void push_back(FactGroup group);

  const_iterator begin() const { return list().begin(); }
  const_iterator end() const { return list().end(); }
  size_t size() const { return list().size(); }
  bool empty() const { return list().empty(); }
  const FactGroup& operator[](size_t i) const { return list()[i]; }
  const FactGroup& back() const { return list().back(); }

 private:
  const std::vector<FactGroup>& list() const;

  std::shared_ptr<const std::vector<FactGroup>> shared_;
  std::shared_ptr<std::vector<FactGroup>> own_;
};

}  // namespace booth
