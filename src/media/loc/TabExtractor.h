#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/Node.h"
#include "media/loc/Entry.h"
#include "media/loc/TabContext.h"
#include "media/loc/TabEntry.h"

namespace loc {

// Finds the translatable texts of one tab-indented data file. Every node
// below a top-level node is offered to `matchFunc`, parents before their
// children; the texts it picks share the context `contextPrefix` + the
// top-level node's first parameter.
class TabExtractor {
 public:
  using MatchFunc = std::function<std::shared_ptr<TabEntry>(const TabContext& ctx)>;

  TabExtractor(std::string filename, std::string contextPrefix, MatchFunc matchFunc);

  // Walks the whole tree below `root` (the parser's root, before any
  // template expansion).
  void run(const std::shared_ptr<Node>& root, const EntryFunc& func) const;
  // Walks the subtree below `node` under one context.
  void runSubs(TabContext& ctx, const std::shared_ptr<Node>& node, const std::string& context,
               const EntryFunc& func) const;

  std::string filename;
  std::string contextPrefix;
  MatchFunc matchFunc;
};

}  // namespace loc
