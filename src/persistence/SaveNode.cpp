/*
 * Builds the tree of saves from parsed tab-indented text, looks things up in it, edits it and
 * writes it out as text again. Parents own their children through shared pointers, while the link
 * upwards is a plain pointer that each edit has to keep right. Sorting by date and the `latest`
 * mark happen only on reading; insert and remove touch neither.
 */
#include "persistence/SaveNode.h"

#include <algorithm>

#include "core/Node.h"

namespace save {

SaveNode::SaveNode(SaveHeader header, SaveNode* parent) : parent(parent), header(std::move(header)) {}

std::shared_ptr<SaveNode> SaveNode::fromTabNode(const Node& node, SaveNode* parent) {
  auto result = std::make_shared<SaveNode>(
      SaveHeader::fromString(node.params.empty() ? std::string_view() : std::string_view(node.params[0])),
      parent);
  // A non-root node whose header is new gets no children, because the call above drops it. The
  // root is read on whatever its header says.
  if (parent == nullptr || !result->header.isNew()) {
    for (const std::shared_ptr<Node>& line : node.nodes) {
      if (!line) continue;
      std::shared_ptr<SaveNode> child = fromTabNode(*line, result.get());
      if (!child->header.isNew()) result->children.push_back(std::move(child));
    }
    // Dates are always finite numbers, so this is a strict weak order.
    std::stable_sort(result->children.begin(), result->children.end(),
                     [](const std::shared_ptr<SaveNode>& a, const std::shared_ptr<SaveNode>& b) {
                       return a->header.date < b->header.date;
                     });
  }
  // Recursive calls pass a parent, so this runs once, in the outermost call, when the whole tree
  // is in place. When the root itself comes out as newest, no node is marked.
  if (parent == nullptr) {
    SaveNode* newest = result->getLatestNode();
    if (newest != result.get()) newest->latest = true;
  }
  return result;
}

std::string SaveNode::toString() const {
  std::string buffer;
  buildStringBuf(buffer);
  return buffer;
}

void SaveNode::buildStringBuf(std::string& buffer, const std::string& indent) const {
  buffer += indent;
  buffer += header.toString();
  buffer += '\n';
  const std::string childIndent = indent + '\t';
  for (const auto& child : children) child->buildStringBuf(buffer, childIndent);
}

SaveNode* SaveNode::find(std::string_view id) {
  if (header.id == id) return this;
  for (const auto& child : children) {
    if (SaveNode* found = child->find(id)) return found;
  }
  return nullptr;
}

bool SaveNode::insert(const SaveHeader& newHeader) {
  SaveNode* target = find(newHeader.parentId);
  // An unknown parent is reported, not attached to the root; the caller chooses where such a save
  // goes. The duplicate check below covers this parent's children only, not the whole tree.
  if (target == nullptr) return false;
  for (const auto& child : target->children) {
    if (child->header.id == newHeader.id) return false;
  }
  target->children.push_back(std::make_shared<SaveNode>(newHeader, target));
  return true;
}

std::shared_ptr<SaveNode> SaveNode::remove(std::string_view id) {
  SaveNode* found = find(id);
  if (found == nullptr) return nullptr;
  // weak_from_this().lock() gives null for a node no shared_ptr owns, where shared_from_this()
  // would throw.
  if (found->parent == nullptr) return found->weak_from_this().lock();
  auto& siblings = found->parent->children;
  const auto it =
      std::find_if(siblings.begin(), siblings.end(),
                   [found](const std::shared_ptr<SaveNode>& node) { return node.get() == found; });
  if (it == siblings.end()) return nullptr;
  // This copy keeps the subtree alive when erase drops the parent's pointer. The upward link is
  // then cleared, as it would dangle once the old parent is gone.
  std::shared_ptr<SaveNode> removed = *it;
  siblings.erase(it);
  removed->parent = nullptr;
  return removed;
}

int32_t SaveNode::getDeepestDay() const {
  int32_t deepest = header.day;
  for (const auto& child : children) deepest = std::max(deepest, child->getDeepestDay());
  return deepest;
}

const SaveNode* SaveNode::latestNode() const {
  const SaveNode* best = this;
  for (const auto& child : children) {
    const SaveNode* candidate = child->latestNode();
    if (candidate->header.date > best->header.date) best = candidate;
  }
  return best;
}

const SaveHeader& SaveNode::getLatestHeader() const { return latestNode()->header; }

// The cast only gives back write access the caller already has: latestNode returns this node or
// one below it.
SaveNode* SaveNode::getLatestNode() { return const_cast<SaveNode*>(latestNode()); }

int32_t SaveNode::getNumDescendents() const {
  int32_t count = 0;
  // Each child counts 1 plus what lies below it: a root with one save that has one child gives 1 +
  // 1 = 2.
  for (const auto& child : children) count += 1 + child->getNumDescendents();
  return count;
}

}  // namespace save
