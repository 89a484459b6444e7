#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/SaveHeader.h"

class Node;

namespace save {

// One node of the tree of save points. The root holds a header with id
// "NEW" and stands for no save; its children start lines of play, and each
// save's children continue it. The tree's text form is one header line per
// node, indented by a tab per level below the root.
class SaveNode : public std::enable_shared_from_this<SaveNode> {
 public:
  // The node above; null for the root and for a node taken out by remove.
  // Not owning: the parent owns its children.
  SaveNode* parent = nullptr;
  SaveHeader header;
  // The saves that continue this one, oldest first after reading.
  std::vector<std::shared_ptr<SaveNode>> children;
  // True on the node holding the newest save of the tree when it was read.
  bool latest = false;

  explicit SaveNode(SaveHeader header = SaveHeader(), SaveNode* parent = nullptr);
  SaveNode(const SaveNode&) = delete;
  SaveNode& operator=(const SaveNode&) = delete;

  // Reads a subtree from a node of the tab-indented text reader: the node's
  // first token is the header line, its children the lines below. Children
  // with id "NEW" are dropped with everything under them; the rest are
  // sorted oldest first. On the root, the node with the newest save is
  // marked `latest`.
  static std::shared_ptr<SaveNode> fromTabNode(const Node& node, SaveNode* parent = nullptr);

  // The tree text of this node and everything below it.
  std::string toString() const;
  // Appends indent + header line + "\n", then each child one tab deeper.
  void buildStringBuf(std::string& buffer, const std::string& indent = "") const;

  // The first node in depth-first order (this one first) whose id is `id`;
  // null when none is.
  SaveNode* find(std::string_view id);

  // Adds a save as the last child of the node whose id is the header's
  // parent id. Nothing happens when no node has that id or the parent
  // already has a child with the header's id; returns whether it was added.
  bool insert(const SaveHeader& header);

  // Takes the node with that id and its subtree out of the tree and returns
  // it. The node this is called on (the root) is returned without being
  // taken out; null when no node has the id.
  std::shared_ptr<SaveNode> remove(std::string_view id);

  // The highest day in the subtree, this node included.
  int32_t getDeepestDay() const;
  // The header with the latest date in the subtree; ties keep this node
  // before its descendants and an earlier child before a later one.
  const SaveHeader& getLatestHeader() const;
  // The node of that header.
  SaveNode* getLatestNode();
  // How many nodes are below this one.
  int32_t getNumDescendents() const;

 private:
  const SaveNode* latestNode() const;
};

}  // namespace save
