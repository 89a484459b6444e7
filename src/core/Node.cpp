#include "core/Node.h"

#include <algorithm>
#include <cstddef>

#include "core/ParseError.h"
#include "core/SharedArena.h"
#include "core/StringUtil.h"
#include "core/Trace.h"

struct Node::Expansion {
  // The templates whose copies are being expanded, outermost first.
  std::vector<std::string> active;
  size_t nodesMade = 0;
  size_t bytesMade = 0;
};

namespace {

std::string joined(std::span<const std::string> params) { return StringUtil::join(params, " "); }

// The line without its comment: everything from the first "#" on.
std::string_view withoutComment(std::string_view line) {
  const size_t hash = line.find('#');
  return hash == std::string_view::npos ? line : line.substr(0, hash);
}

// `^\s*"\s+`: the first non-white character is a double quote followed by
// white space. Gives the position after that quote, or npos.
size_t loneQuoteEnd(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && StringUtil::isWhite(line[i])) ++i;
  if (i + 1 < line.size() && line[i] == '"' && StringUtil::isWhite(line[i + 1])) return i + 1;
  return std::string_view::npos;
}

// A blank in the white space before the first token: the line was meant to
// be indented, but only TABs count.
bool indentHasSpaces(std::string_view line) {
  for (const char c : line) {
    if (c == ' ') return true;
    if (c != '\t') return false;
  }
  return false;
}

// A token that opens with a double quote that nothing closes: splitQuoted
// then takes the quote as a character and the words apart, which is never
// what the writer meant.
bool hasUnclosedQuote(std::string_view line) {
  // Most lines hold no quote at all: found at once (by memchr) instead of
  // walking their words.
  if (line.find('"') == std::string_view::npos) return false;
  size_t i = 0;
  const size_t n = line.size();
  while (i < n) {
    while (i < n && StringUtil::isWhite(line[i])) ++i;
    if (i >= n) break;
    if (line[i] == '"') {
      size_t j = i + 1;
      bool closed = false;
      while (j < n) {
        if (line[j] == '"') {
          closed = true;
          break;
        }
        if (line[j] == '\\') {
          if (j + 1 >= n || line[j + 1] == '\n') break;
          ++j;
        }
        ++j;
      }
      if (!closed) return true;
      i = j + 1;
      continue;
    }
    while (i < n && !StringUtil::isWhite(line[i])) ++i;
  }
  return false;
}

std::string excerptOf(std::string_view line) {
  constexpr size_t kMax = 80;
  if (line.size() <= kMax) return std::string(line);
  return std::string(line.substr(0, kMax)) + "...";
}

// The TABs before each line of `lines` from `start` on, or kBlank for a
// line that is blank once its comment is cut: worked out once a reading, as
// every line is looked at again by the sibling count of each node above it.
// A line that is not blank has its first other character before any "#",
// so its TABs are the same with or without its comment.
constexpr int32_t kBlank = -1;

std::vector<int32_t> indentsOf(const std::vector<std::string_view>& lines, size_t start) {
  std::vector<int32_t> indents;
  if (start >= lines.size()) return indents;
  indents.reserve(lines.size() - start);
  for (size_t j = start; j < lines.size(); ++j) {
    const std::string_view line = withoutComment(lines[j]);
    indents.push_back(StringUtil::holdsNoToken(line) ? kBlank : Node::getTabIndent(line));
  }
  return indents;
}

// How many lines from `first` on (within a look ahead of a few hundred)
// stand at `tabs` TABs before one stands less deep: the children a node
// will have when its first child is at `first`, to make room for them once.
// `indents` holds the lines' TABs from `offset` on (see indentsOf).
size_t countSiblings(const std::vector<int32_t>& indents, size_t offset, size_t first, int32_t tabs) {
  constexpr size_t kLookAhead = 256;
  size_t count = 0;
  const size_t end = std::min(indents.size() + offset, first + kLookAhead);
  for (size_t j = first; j < end; ++j) {
    // A blank line or one indented deeper neither counts nor ends the run.
    const int32_t at = indents[j - offset];
    if (at == kBlank || at > tabs) continue;
    if (at < tabs) break;
    ++count;
  }
  return count;
}

}  // namespace

// One call of consume: what every node it reads looks at.
struct Node::Reading {
  const std::vector<std::string_view>& lines;
  const std::vector<int32_t>& lineNumbers;
  std::vector<ParseWarning>* warnings;
  // The memory of the nodes read and of their lists (see SharedArena): a
  // script file is thousands of lines, read at once and dropped at once.
  SharedArena* arena;
  // The TABs of each line from `offset` on, kBlank for a blank line.
  const std::vector<int32_t>& indents;
  size_t offset;
};

int32_t Node::getTabIndent(std::string_view line) {
  int32_t tabs = 0;
  for (const char c : line) {
    if (c != '\t') break;
    ++tabs;
  }
  return tabs;
}

const std::string& Node::word(size_t i) const {
  static const std::string kNone;
  return i < params.size() ? params[i] : kNone;
}

std::shared_ptr<Node> Node::findNode(std::string_view name) const {
  for (const auto& child : nodes) {
    if (!child->params.empty() && child->params[0] == name) return child;
  }
  return nullptr;
}

size_t Node::consume(const std::vector<std::string_view>& lines, size_t start, int32_t depth,
                     const std::vector<int32_t>& lineNumbers, std::vector<ParseWarning>* warnings) {
  // What a line of a script usually takes: its node and its count of
  // owners, a few tokens and its place in its parent's list. Blank and
  // comment lines take nothing.
  constexpr size_t kBytesPerLine = 320;
  const std::vector<int32_t> indents = indentsOf(lines, start);
  const auto lineCount = static_cast<size_t>(
      std::count_if(indents.begin(), indents.end(), [](int32_t indent) { return indent != kBlank; }));
  const SharedArena::Use arena(lineCount * kBytesPerLine);
  const Reading reading{lines, lineNumbers, warnings, arena.get(), indents, start};
  return read(reading, start, depth);
}

size_t Node::read(const Reading& reading, size_t start, int32_t depth) {
  const std::vector<std::string_view>& lines = reading.lines;
  const std::vector<int32_t>& lineNumbers = reading.lineNumbers;
  std::vector<ParseWarning>* const warnings = reading.warnings;
  if (depth < 0) {
    params.clear();
    paramsSet = true;
  }
  if (start >= lines.size()) return 0;
  const auto sourceLine = [&](size_t index) {
    return index < lineNumbers.size() ? lineNumbers[index] : static_cast<int32_t>(index + 1);
  };
  size_t used = 0;
  int32_t tabs = 0;
  while (true) {
    const size_t index = start + used;
    const int32_t indent = reading.indents[index - reading.offset];
    if (indent == kBlank) {
      ++used;
    } else if (paramsSet) {
      tabs = indent;
      if (tabs != depth + 1) break;
      if (tabs > kMaxDepth) {
        throw ParseError("Indent deeper than " + std::to_string(kMaxDepth) + " TABs on line " +
                             std::to_string(index + 1) + " (" + std::to_string(tabs) + ")",
                         sourceLine(index), excerptOf(lines[index]), enclosingLines());
      }
      if (nodes.empty()) nodes.reserve(countSiblings(reading.indents, reading.offset, index, tabs));
      auto child =
          std::allocate_shared<Node>(std::pmr::polymorphic_allocator<Node>(reading.arena), reading.arena);
      child->parent_ = weak_from_this();
      used += child->read(reading, index, tabs);
      nodes.push_back(std::move(child));
    } else {
      const std::string_view line = withoutComment(lines[index]);
      const size_t quoteEnd = loneQuoteEnd(line);
      if (warnings != nullptr) {
        if (indentHasSpaces(line)) {
          warnings->push_back(
              {sourceLine(index), "spaces where TABs indent (only TABs count)", excerptOf(lines[index])});
        }
        if (hasUnclosedQuote(quoteEnd != std::string_view::npos ? line.substr(quoteEnd) : line)) {
          warnings->push_back({sourceLine(index),
                               "a quote that is never closed (its words are read one by one)",
                               excerptOf(lines[index])});
        }
      }
      params.clear();
      if (quoteEnd != std::string_view::npos) {
        StringUtil::splitQuotedInto(params, line.substr(quoteEnd), "\"");
      } else {
        StringUtil::splitQuotedInto(params, line);
      }
      paramsSet = true;
      this->line = sourceLine(index);
      ++used;
    }
    if (start + used >= lines.size()) return used;
  }
  if (tabs > depth + 1) {
    const size_t index = start + used;
    throw ParseError(
        "Invalid indent on line " + std::to_string(index + 1) + " (" + std::to_string(tabs) + ")",
        sourceLine(index), excerptOf(lines[index]), enclosingLines());
  }
  return used;
}

void Node::expandParams(const Node* source) {
  Expansion state;
  expand(source != nullptr ? *source : *this, state, 0);
}

void Node::expand(const Node& source, Expansion& state, int32_t depth) {
  if (depth > kMaxDepth + 1) {
    throw std::runtime_error("Template expansion nests deeper than " + std::to_string(kMaxDepth) +
                             " levels at " + describe(false) + " (templates " +
                             StringUtil::join(state.active, " > ") + ")");
  }
  size_t newChildren = 0;
  bool pushed = false;
  for (size_t k = 0; k < params.size(); ++k) {
    const std::string& token = params[k];
    if (token.size() < 3 || token[0] != '$') continue;
    const std::string name = "*" + token.substr(1);
    const std::shared_ptr<Node> found = source.findNode(name);
    if (!found) throw ParseError("Node not found: " + name, line, excerptOf(joined(params)), parentLines());
    if (std::find(state.active.begin(), state.active.end(), name) != state.active.end()) {
      std::string chain = StringUtil::join(state.active, " > ") + " > " + name;
      throw ParseError("Template " + name + " expands into itself (" + chain + ") at " + describe(false),
                       line, excerptOf(joined(params)), parentLines());
    }
    const std::vector<std::string> args(params.begin() + static_cast<std::ptrdiff_t>(k) + 1, params.end());
    const std::shared_ptr<Node> expansion = found->copyExpanded(args, &state);
    params.resize(k);
    for (std::string& t : expansion->params) params.push_back(std::move(t));
    newChildren = expansion->nodes.size();
    for (auto& child : expansion->nodes) child->parent_ = weak_from_this();
    expansion->nodes.insert(expansion->nodes.end(), nodes.begin(), nodes.end());
    nodes = std::move(expansion->nodes);
    state.active.push_back(name);
    pushed = true;
    break;
  }
  // The children brought in by the expansion are inside its template, the
  // node's own children are not.
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (pushed && i == newChildren) {
      state.active.pop_back();
      pushed = false;
    }
    nodes[i]->expand(source, state, depth + 1);
  }
  if (pushed) state.active.pop_back();
}

std::shared_ptr<Node> Node::getExpanded(const std::vector<std::string>& args) const {
  return copyExpanded(args, nullptr);
}

std::shared_ptr<Node> Node::copyExpanded(const std::vector<std::string>& args, Expansion* state) const {
  auto copy = std::make_shared<Node>();
  copy->paramsSet = paramsSet;
  copy->line = line;
  copy->params.reserve(params.size());
  for (const std::string& token : params) {
    std::string text = token;
    for (size_t i = 0; i < args.size(); ++i) {
      text = StringUtil::replaceAll(text, "$" + std::to_string(i + 1), args[i]);
      if (state != nullptr && text.size() > kMaxExpandedBytes) break;
    }
    const size_t star = text.find('*');
    if (star != std::string::npos) {
      const size_t colon = text.find(':', star + 1);
      text = text.substr(star + 1, colon == std::string::npos ? std::string::npos : colon - star - 1);
    }
    if (state != nullptr) {
      state->bytesMade += text.size();
      if (state->bytesMade > kMaxExpandedBytes) {
        throw ParseError("Template expansion makes more than " + std::to_string(kMaxExpandedBytes) +
                             " bytes of tokens, at " + describe(false),
                         line, excerptOf(joined(params)));
      }
    }
    copy->params.push_back(std::move(text));
  }
  if (state != nullptr && ++state->nodesMade > kMaxExpandedNodes) {
    throw ParseError("Template expansion makes more than " + std::to_string(kMaxExpandedNodes) +
                         " lines, at " + describe(false),
                     line, excerptOf(joined(params)));
  }
  copy->nodes.reserve(nodes.size());
  for (const auto& child : nodes) {
    auto childCopy = child->copyExpanded(args, state);
    childCopy->parent_ = copy;
    copy->nodes.push_back(std::move(childCopy));
  }
  return copy;
}

std::string Node::toString(const std::string& indent) const {
  std::string out;
  if (!paramsSet && params.empty()) {
    out += '\n';
  } else {
    out += indent;
    out += joined(params);
    out += '\n';
  }
  const std::string inner = indent + "\t";
  for (const auto& child : nodes) out += child->toString(inner);
  return out;
}

void Node::dumpToTrace(const std::string& indent) const {
  if (Trace::showVerbose) Trace::verbose(toString(indent));
}

std::vector<ParseError::Line> Node::enclosingLines() const {
  std::vector<const Node*> chain;
  for (const Node* at = this; at != nullptr;) {
    chain.push_back(at);
    const std::shared_ptr<Node> up = at->getParent();
    at = up.get();
    // The tree keeps its parents alive; `up` goes out of scope here.
  }
  // chain.back() is the root (or the top of a detached tree): depth 0 is
  // the level below it.
  std::vector<ParseError::Line> out;
  for (size_t i = 0; i < chain.size(); ++i) {
    const Node& node = *chain[i];
    if (node.line <= 0) continue;
    const size_t depth = chain.size() >= i + 2 ? chain.size() - i - 2 : 0;
    out.push_back({node.line, std::string(depth, '\t') + excerptOf(joined(node.params))});
  }
  return out;
}

std::vector<ParseError::Line> Node::parentLines() const {
  const std::shared_ptr<Node> up = getParent();
  return up ? up->enclosingLines() : std::vector<ParseError::Line>();
}

std::string Node::describe(bool withParents) const {
  std::string out = "line " + std::to_string(line) + ": " + excerptOf(joined(params));
  if (!withParents) return out;
  for (auto up = getParent(); up && up->line > 0; up = up->getParent()) {
    out += "; under line " + std::to_string(up->line) + ": " + excerptOf(joined(up->params));
  }
  return out;
}
