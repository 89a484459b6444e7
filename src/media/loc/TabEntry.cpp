/*
 * Reads and replaces a run of parameters directly in the shared node, so every holder of that node
 * sees the new text. Both directions first fit the stored positions to the parameter list as it
 * stands, so an outdated run shrinks or becomes empty.
 */
#include "media/loc/TabEntry.h"

#include <algorithm>

#include "core/StringUtil.h"

namespace loc {

namespace {

// The run [pos, end) limited to the node's parameters, should they have
// changed since the entry was made.
std::pair<size_t, size_t> clampRun(const Node& node, int32_t pos, int32_t end) {
  const size_t n = node.params.size();
  // Negative positions are raised to 0 before the cast, which would otherwise turn them into huge
  // unsigned values.
  const size_t from = std::min(n, static_cast<size_t>(std::max(pos, 0)));
  // The end never falls before the start: 4 to 2 on six parameters gives {4, 4}, an empty run.
  const size_t to = std::max(from, std::min(n, static_cast<size_t>(std::max(end, 0))));
  return {from, to};
}

}  // namespace

TabEntry::TabEntry(std::shared_ptr<Node> node, int32_t posParam, int32_t endParam, bool quoted)
    : node(std::move(node)), posParam(posParam), endParam(endParam), quoted(quoted) {
  // The parameter `node` has been moved from by now, so the count must come from the member.
  if (this->endParam < 0) this->endParam = static_cast<int32_t>(this->node->params.size());
}

std::string TabEntry::get_text() const {
  const auto [from, to] = clampRun(*node, posParam, endParam);
  std::string out;
  for (size_t i = from; i < to; ++i) {
    if (i > from) out += ' ';
    out += node->params[i];
  }
  return out;
}

std::string TabEntry::set_text(const std::string& text) {
  const auto [from, to] = clampRun(*node, posParam, endParam);
  // The new list is built aside from head, new text and tail: replacing 1 to 3 of {a, b, c, d} by
  // "x" gives {a, x, d}.
  Node::Tokens params(node->params.begin(), node->params.begin() + static_cast<std::ptrdiff_t>(from));
  if (quoted) {
    params.push_back(text);
  } else {
    for (std::string& token : StringUtil::splitQuoted(text)) params.push_back(std::move(token));
  }
  params.insert(params.end(), node->params.begin() + static_cast<std::ptrdiff_t>(to), node->params.end());
  node->params = std::move(params);
  return text;
}

TabEntry& TabEntry::setDisplay(const std::shared_ptr<Display>&) { return *this; }

}  // namespace loc
