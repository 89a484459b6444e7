#pragma once

#include <memory>

#include "core/Node.h"

namespace loc {

// Where a tab-tree walk stands: the whole tree's root, the top-level node
// whose subtree is walked and the node being matched. One per walk,
// updated as it moves.
class TabContext {
 public:
  explicit TabContext(std::shared_ptr<Node> root) : root(std::move(root)) {}

  std::shared_ptr<Node> root;
  std::shared_ptr<Node> base;
  std::shared_ptr<Node> node;
};

}  // namespace loc
