/*
 * Walks the tree depth first and hands each entry that the match function returns to the caller's
 * function. One TabContext serves the whole walk: run sets its base for each top-level node,
 * runSubs its node for each descendant. Top-level nodes give the context but are not matched
 * themselves.
 */
#include "media/loc/TabExtractor.h"

namespace loc {

TabExtractor::TabExtractor(std::string filename, std::string contextPrefix, MatchFunc matchFunc)
    : filename(std::move(filename)),
      contextPrefix(std::move(contextPrefix)),
      matchFunc(std::move(matchFunc)) {}

void TabExtractor::run(const std::shared_ptr<Node>& root, const EntryFunc& func) const {
  TabContext ctx(root);
  for (size_t i = 0; i < root->nodes.size(); ++i) {
    const std::shared_ptr<Node> top = root->nodes[i];
    ctx.base = top;
    const std::string context = contextPrefix + (top->params.empty() ? std::string("null") : top->params[0]);
    runSubs(ctx, top, context, func);
  }
}

void TabExtractor::runSubs(TabContext& ctx, const std::shared_ptr<Node>& node, const std::string& context,
                           const EntryFunc& func) const {
  // The index and the held pointer stay valid even if a callback changes the node list.
  for (size_t i = 0; i < node->nodes.size(); ++i) {
    const std::shared_ptr<Node> child = node->nodes[i];
    // Must be set on each pass, because the recursion below leaves a deeper node here.
    ctx.node = child;
    // A null entry means that this node has no text to offer; its children are still walked.
    if (std::shared_ptr<TabEntry> entry = matchFunc(ctx)) func(context, entry);
    if (!child->nodes.empty()) runSubs(ctx, child, context, func);
  }
}

}  // namespace loc
