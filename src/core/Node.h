#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

#include "core/ParseError.h"

// One line of a tab-indented text tree (see TabParser): the line's tokens
// and the lines indented one TAB deeper below it.
class Node : public std::enable_shared_from_this<Node> {
 public:
  // A node's lists take their memory from the text they were read from
  // (see consume), or from the heap for a node made in code.
  using Tokens = std::pmr::vector<std::string>;
  using Children = std::pmr::vector<std::shared_ptr<Node>>;

  // The tokens of the line, in order. Empty on a fresh node (until its line
  // is read, see paramsSet) and on a root; after parsing, every other node
  // has at least one.
  Tokens params;
  // True once the node's line has been read (always true on a root).
  bool paramsSet = false;
  // The children, in the order of their lines.
  Children nodes;
  // The 1-based line of the text this node was read from (counting every
  // line of the text, block comments included), 0 for a root or a node
  // made in code. A copy made by template expansion keeps the line of the
  // template line it copies.
  int32_t line = 0;

  Node() = default;
  // A node whose lists take their memory from `memory`, which must
  // outlive them.
  explicit Node(std::pmr::memory_resource* memory) : params(memory), nodes(memory) {}
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  virtual ~Node() = default;

  // The node that holds this one in its `nodes`, or null for a root (or
  // when the tree is gone).
  std::shared_ptr<Node> getParent() const { return parent_.lock(); }

  // Token `i` of the line, or an empty text when the line has fewer: a
  // reader asks for a word this way, never by indexing `params`, since a
  // node made in code, or emptied by a translation, may have none.
  const std::string& word(size_t i) const;

  // The first child, in order, whose first token is exactly `name`; null
  // when there is none.
  std::shared_ptr<Node> findNode(std::string_view name) const;

  // Expands the template references of this node and its descendants in
  // place, looking templates up among the children of `source` (this node
  // when null). Throws "Node not found: *name" for a missing template, and
  // a clear error (instead of running for ever) when an expansion reaches
  // its own template again, nests too deeply or grows too large.
  void expandParams(const Node* source = nullptr);
  // A deep copy of this node and its descendants with "$1", "$2", ...
  // replaced by the arguments and every token holding "*" cut to the text
  // after its first "*" up to the next ":".
  std::shared_ptr<Node> getExpanded(const std::vector<std::string>& args) const;

  // The tree printed back: indent, tokens joined by one space, line feed;
  // then every child with one more TAB. A node whose line was never read
  // prints a line feed alone. Tokens are not quoted again.
  virtual std::string toString(const std::string& indent = "") const;
  // A development listing of the tree for the logger's verbose level;
  // builds nothing while that level is off.
  void dumpToTrace(const std::string& indent) const;

  // "line 12: a b c", the place of this node for error messages; with
  // `withParents`, followed by the lines of its ancestors ("; under line
  // 3: x y").
  std::string describe(bool withParents = true) const;
  // This node's line and those of its ancestors, the nearest first, each
  // with its number and its tokens behind one TAB per level: the lines an
  // error inside this node stands under. Nodes without a line are left out.
  std::vector<ParseError::Line> enclosingLines() const;
  // The enclosing lines of this node's parent (none for a root).
  std::vector<ParseError::Line> parentLines() const;

  // Reads this node's line and all its descendants' lines from `lines`
  // beginning at `start`, and returns how many entries it used (blank and
  // comment lines included). `depth` is the number of TABs of this node's
  // line, -1 for a root. `lineNumbers` (when not empty) gives the line of
  // the original text for each entry. Throws as TabParser describes.
  // Lines that read but are almost certainly mistakes go to `warnings`
  // when it is given (see TabParser). The nodes read by one call, and
  // their lists, share their memory (see Node.cpp): it goes when the last
  // of them goes.
  size_t consume(const std::vector<std::string_view>& lines, size_t start, int32_t depth = -1,
                 const std::vector<int32_t>& lineNumbers = {}, std::vector<ParseWarning>* warnings = nullptr);

  // The number of TABs at the start of the line.
  static int32_t getTabIndent(std::string_view line);

  // How deep a tree may nest, in the text and through templates.
  static constexpr int32_t kMaxDepth = 200;
  // How many nodes expandParams may make in one call.
  static constexpr size_t kMaxExpandedNodes = 200000;
  // How many bytes of tokens expandParams may make in one call.
  static constexpr size_t kMaxExpandedBytes = 8u << 20;

  struct Expansion;
  struct Reading;

 private:
  size_t read(const Reading& reading, size_t start, int32_t depth);
  void expand(const Node& source, Expansion& state, int32_t depth);
  std::shared_ptr<Node> copyExpanded(const std::vector<std::string>& args, Expansion* state) const;

  std::weak_ptr<Node> parent_;
};
