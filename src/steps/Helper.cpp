#include "steps/Helper.h"

#include <map>
#include <set>
#include <span>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "core/Node.h"
#include "core/ParseError.h"
#include "core/Regex.h"
#include "core/SharedArena.h"
#include "core/StringUtil.h"
#include "core/Trace.h"
#include "steps/ValidateLookup.h"

namespace booth {

namespace {

std::shared_ptr<const ValidateLookup>& installedLookup() {
  static std::shared_ptr<const ValidateLookup> lookup;
  return lookup;
}

std::string joinedFrom(std::span<const std::string> params, int32_t start) {
  return StringUtil::joinQuoted(params, " ", start);
}

std::optional<std::string> paramAt(std::span<const std::string> params, size_t index) {
  if (index < params.size()) return params[index];
  return std::nullopt;
}

bool isPattern(const std::optional<std::string>& text) {
  return text && text->find('*') != std::string::npos;
}

// The state of one makeOp call: INCLUDE targets already made (an included
// block is the same wherever it is pulled in, so it is made once and
// shared) and the targets being made (to stop an inclusion of itself).
struct Parse {
  struct Included {
    OpListPtr ops;
    // How many steps the target made, counting its inclusions.
    size_t steps = 0;
  };
  const Node* root = nullptr;
  std::map<const Node*, Included> included;
  std::set<const Node*> including;
  // The steps of the whole tree as it runs, every inclusion counted.
  size_t steps = 0;
};

void countSteps(const Node& node, Parse& parse, size_t steps) {
  parse.steps += steps;
  if (parse.steps > Helper::kMaxSteps) {
    throw ParseError(
        "INCLUDE lines make more than " + std::to_string(Helper::kMaxSteps) + " steps, at " + node.describe(),
        node.line, StringUtil::join(node.params, " "), node.parentLines());
  }
}

OpPtr parseNode(const Node& node, Parse& parse);

OpListPtr parseChildren(const Node& node, Parse& parse) {
  // Most lines have no children: they share one empty list (a list of
  // steps is never changed once made).
  static const OpListPtr kNoChildren = std::make_shared<const OpList>();
  if (node.nodes.empty()) return kNoChildren;
  std::shared_ptr<OpList> children;
  if (std::pmr::memory_resource* memory = Op::scopeMemory()) {
    children = std::allocate_shared<OpList>(std::pmr::polymorphic_allocator<OpList>(memory));
  } else {
    children = std::make_shared<OpList>();
  }
  children->reserve(node.nodes.size());
  for (const auto& child : node.nodes) children->push_back(parseNode(*child, parse));
  return children;
}

// A named block whose name is a pattern is matched against event names
// while the game runs; a pattern that cannot compile would silently never
// answer, so it is refused when the data is read.
void checkBlockPattern(const Node& node, const std::string& text) {
  if (text.empty() || text[0] == '?' || text.find('*') == std::string::npos) return;
  try {
    Regex check(text, "i");
  } catch (const std::runtime_error& e) {
    throw ParseError(std::string(e.what()) + " in the block at " + node.describe(), node.line,
                     StringUtil::join(node.params, " "), node.parentLines());
  }
}

// The engine words "Want<pattern>" and "Reject<pattern>" give the entrant
// a pattern of document ids, compiled when the word runs; one that cannot
// compile is refused when the data is read, naming its line.
void checkPaperPatternWord(const Node& node, const std::string& word) {
  size_t skip = 0;
  if (word.rfind("Want", 0) == 0) {
    skip = 4;
  } else if (word.rfind("Reject", 0) == 0) {
    skip = 6;
  } else {
    return;
  }
  try {
    Regex check(StringUtil::trim(std::string_view(word).substr(skip)), "i");
  } catch (const std::runtime_error& e) {
    throw ParseError(std::string(e.what()) + " in the engine word at " + node.describe(), node.line,
                     StringUtil::join(node.params, " "), node.parentLines());
  }
}

OpPtr namedBlock(const Node& node, Parse& parse) {
  std::string text = joinedFrom(node.params, 1);
  checkBlockPattern(node, text);
  return Op::RUNSTEPS(std::move(text), parseChildren(node, parse));
}

// An INCLUDE line with a target: the target's block, wrapped in a
// condition that always holds so that it runs in place.
OpPtr include(const Node& node, const Node& target, Parse& parse) {
  auto made = parse.included.find(&target);
  if (made == parse.included.end()) {
    if (parse.including.count(&target)) {
      throw ParseError("INCLUDE " + node.params[1] + " includes itself, at " + node.describe(), node.line,
                       StringUtil::join(node.params, " "), node.parentLines());
    }
    parse.including.insert(&target);
    const size_t before = parse.steps;
    const OpPtr block = parseNode(target, parse);
    parse.including.erase(&target);
    made =
        parse.included
            .emplace(&target, Parse::Included{Helper::getRunOps(block, std::nullopt), parse.steps - before})
            .first;
  } else {
    // Shared, but run (and searched) once more wherever it is included.
    countSteps(node, parse, made->second.steps);
  }
  return Op::RUNSTEPS(std::string(Helper::kAlwaysCondition), made->second.ops);
}

OpPtr parseNode(const Node& node, Parse& parse) {
  countSteps(node, parse, 1);
  const Node::Tokens& p = node.params;
  if (p.empty()) return Op::RUNSTEPS(std::string(), parseChildren(node, parse));
  const std::string& first = p[0];

  if (std::string_view(first) == Helper::kInclude && parse.root != nullptr && p.size() >= 2) {
    if (const auto target = parse.root->findNode(p[1])) return include(node, *target, parse);
  }

  // Every step's marker is one character: the line's kind is read from it
  // at once, not by comparing the token with each marker in turn.
  OpPtr op;
  switch (first.size() == 1 ? first[0] : '\0') {
    case '"':
      op = Op::SAY(joinedFrom(p, 1));
      break;
    case '\\':
      op = Op::REQUIREMENT(std::vector<std::string>(p.begin() + 1, p.end()));
      break;
    case '+':
      op = Op::ADDPAPER(joinedFrom(p, 1));
      break;
    case '-':
      op = Op::REMOVEPAPER(joinedFrom(p, 1));
      break;
    case '!':
      return Op::INVALIDATEFACT(paramAt(p, 1), parseChildren(node, parse));
    case '^':
      op = Op::VALIDATEFACT(paramAt(p, 1));
      break;
    case '=':
      op = Op::SETFACT(paramAt(p, 1), paramAt(p, 2));
      break;
    case '@': {
      std::string word = joinedFrom(p, 1);
      checkPaperPatternWord(node, word);
      op = Op::ENABLEBUTTON(std::move(word));
      break;
    }
    case '?':
      return Op::RUNSTEPS(joinedFrom(p, 0), parseChildren(node, parse));
    default:
      return namedBlock(node, parse);
  }
  // The child lines of the other kinds are read for their errors and
  // dropped: a step that cannot hold children gives them no meaning.
  for (const auto& child : node.nodes) parseNode(*child, parse);
  return op;
}

bool blockAnswers(const Op& block, const std::optional<std::string>& key) {
  const std::optional<std::string>& text = block.text();
  if (isPattern(text)) {
    // With no key every block answers, patterns too, so that the first
    // block of a tree always gives its own steps.
    if (!key) return true;
    try {
      Regex pattern(*text, "i");
      return pattern.match(*key);
    } catch (const std::runtime_error&) {
      // A pattern made in code that cannot compile or run answers nothing;
      // data patterns are checked when they are read.
      return false;
    }
  }
  return !key || (text && *text == *key);
}

void collectEnableButtonIds(const OpList& ops, std::vector<std::string>& out) {
  for (const OpPtr& op : ops) {
    if (!op) continue;
    if (op->kind() == Op::Kind::ENABLEBUTTON) {
      if (op->word()) out.push_back(*op->word());
    } else if (op->ops()) {
      collectEnableButtonIds(*op->ops(), out);
    }
  }
}

void collectInvalidateFactPaths(const OpPtr& op, std::vector<std::string>& out) {
  if (!op) return;
  if (op->kind() == Op::Kind::INVALIDATEFACT) {
    if (!op->path()) return;
    const std::string& path = *op->path();
    out.push_back(!path.empty() && path[0] == '~' ? path.substr(1) : path);
  } else if (op->kind() == Op::Kind::RUNSTEPS && op->ops()) {
    for (const OpPtr& child : *op->ops()) collectInvalidateFactPaths(child, out);
  }
}

std::string textOrNull(const std::optional<std::string>& text) { return text ? *text : "null"; }

void appendText(std::string& out, const std::optional<std::string>& text) {
  if (text)
    out += *text;
  else
    out += "null";
}

void appendStepText(std::string& out, const OpPtr& op);

// " (" + each child's text, joined by ", " + ")".
void appendChildrenText(std::string& out, const OpListPtr& ops) {
  out += " (";
  if (ops) {
    for (size_t i = 0; i < ops->size(); ++i) {
      if (i > 0) out += ", ";
      appendStepText(out, (*ops)[i]);
    }
  }
  out += ')';
}

// Helper::toString's text, appended: a tree's text is written into one
// string instead of each child's text made apart and copied up.
void appendStepText(std::string& out, const OpPtr& op) {
  if (!op) {
    out += "null";
    return;
  }
  switch (op->kind()) {
    case Op::Kind::SAY:
      out += "SAY ";
      appendText(out, op->key());
      return;
    case Op::Kind::REQUIREMENT:
      out += "REQUIREMENT ";
      if (op->tokens())
        out += StringUtil::join(*op->tokens(), " ");
      else
        out += "null";
      return;
    case Op::Kind::ADDPAPER:
      out += "ADDPAPER ";
      appendText(out, op->paperId());
      return;
    case Op::Kind::REMOVEPAPER:
      out += "REMOVEPAPER ";
      appendText(out, op->paperId());
      return;
    case Op::Kind::INVALIDATEFACT:
      out += "INVALIDATEFACT ";
      appendText(out, op->path());
      appendChildrenText(out, op->ops());
      return;
    case Op::Kind::VALIDATEFACT:
      out += "VALIDATEFACT ";
      appendText(out, op->path());
      return;
    case Op::Kind::SETFACT:
      out += "SETFACT ";
      appendText(out, op->path());
      out += ' ';
      appendText(out, op->value());
      return;
    case Op::Kind::RUNSTEPS:
      out += "RUNSTEPS ";
      appendText(out, op->text());
      appendChildrenText(out, op->ops());
      return;
    case Op::Kind::ENABLEBUTTON:
      out += "ENABLEBUTTON ";
      appendText(out, op->word());
      return;
  }
  out += "null";
}

// The checks of validate return the text of what they find wrong (none
// when nothing is), and only validate itself throws it: a tree with many
// problems is checked without an exception at every level.
using Problem = std::optional<std::string>;

Problem paperProblem(const std::optional<std::string>& id, const ValidateLookup& lookup) {
  if (!id || !lookup.hasPaper(*id)) return "Paper not found: " + textOrNull(id);
  return std::nullopt;
}

Problem factProblem(const std::optional<std::string>& path, const ValidateLookup& lookup) {
  if (path) {
    const std::string& p = *path;
    if (!p.empty() && p[0] == '~' ? lookup.hasFact(p.substr(1)) : lookup.hasFact(p)) return std::nullopt;
  }
  return "Fact not found: " + textOrNull(path);
}

Problem problemOf(const OpPtr& op, const ValidateLookup& lookup);

// Every child is checked, so that one run lists every problem of a block:
// each child's text followed by a line break. A lookup that throws counts
// as that child's problem.
Problem childrenProblem(const OpListPtr& ops, const ValidateLookup& lookup) {
  if (!ops) return std::nullopt;
  std::string errors;
  for (const OpPtr& child : *ops) {
    Problem problem;
    try {
      problem = problemOf(child, lookup);
    } catch (const std::runtime_error& e) {
      problem = e.what();
    }
    if (!problem) continue;
    errors += *problem;
    errors += "\n";
  }
  if (errors.empty()) return std::nullopt;
  return errors;
}

Problem problemOf(const OpPtr& op, const ValidateLookup& lookup) {
  if (!op) return std::nullopt;
  switch (op->kind()) {
    case Op::Kind::SAY:
      if (!op->key() || !lookup.hasSpeech(*op->key())) return "Speech not found: " + textOrNull(op->key());
      return std::nullopt;
    case Op::Kind::REQUIREMENT:
      if (op->tokens() && op->tokens()->size() == 1) return paperProblem(op->tokens()->front(), lookup);
      return std::nullopt;
    case Op::Kind::ADDPAPER:
    case Op::Kind::REMOVEPAPER:
      return paperProblem(op->paperId(), lookup);
    case Op::Kind::VALIDATEFACT:
    case Op::Kind::SETFACT:
      return factProblem(op->path(), lookup);
    case Op::Kind::INVALIDATEFACT:
      if (Problem fact = factProblem(op->path(), lookup)) return fact;
      return childrenProblem(op->ops(), lookup);
    case Op::Kind::RUNSTEPS:
      return childrenProblem(op->ops(), lookup);
    case Op::Kind::ENABLEBUTTON:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

namespace {

// The lines of a tree, its root included.
size_t linesOf(const Node& node) {
  size_t count = 1;
  for (const auto& child : node.nodes) count += linesOf(*child);
  return count;
}

}  // namespace

OpPtr Helper::makeOp(const Node& node, const Node* root) {
  Parse parse;
  parse.root = root;
  if (node.nodes.empty()) return parseNode(node, parse);
  // The steps of a line with children, and their lists, share their
  // memory (see SharedArena): made together, and most often kept or
  // dropped together.
  constexpr size_t kBytesPerStep = 224;
  const SharedArena::Use arena(linesOf(node) * kBytesPerStep);
  const Op::MemoryScope scope(arena.get());
  return parseNode(node, parse);
}

OpListPtr Helper::getRunOps(const OpPtr& op, const std::optional<std::string>& key) {
  if (!op) return nullptr;
  switch (op->kind()) {
    case Op::Kind::INVALIDATEFACT:
      break;
    case Op::Kind::RUNSTEPS:
      if (blockAnswers(*op, key)) return op->ops();
      break;
    default:
      return nullptr;
  }
  if (!op->ops()) return nullptr;
  for (const OpPtr& child : *op->ops()) {
    if (OpListPtr found = getRunOps(child, key)) return found;
  }
  return nullptr;
}

void Helper::validate(const OpPtr& op) {
  const std::shared_ptr<const ValidateLookup> lookup = installedLookup();
  if (lookup) validate(op, *lookup);
}

void Helper::validate(const OpPtr& op, const ValidateLookup& lookup) {
  if (Problem problem = problemOf(op, lookup)) throw std::runtime_error(*problem);
}

void Helper::setValidateLookup(std::shared_ptr<const ValidateLookup> lookup) {
  installedLookup() = std::move(lookup);
}

std::shared_ptr<const ValidateLookup> Helper::getValidateLookup() { return installedLookup(); }

std::string Helper::toString(const OpPtr& op) {
  std::string out;
  appendStepText(out, op);
  return out;
}

bool Helper::isSay(const OpPtr& op) { return op && op->kind() == Op::Kind::SAY; }

std::vector<std::string> Helper::getEnableButtonIds(const OpList& ops) {
  std::vector<std::string> out;
  collectEnableButtonIds(ops, out);
  return out;
}

std::vector<std::string> Helper::getEnableButtonIds(const OpListPtr& ops) {
  if (!ops) return {};
  return getEnableButtonIds(*ops);
}

std::vector<std::string> Helper::getInvalidateFactPaths(const OpPtr& op) {
  std::vector<std::string> out;
  collectInvalidateFactPaths(op, out);
  return out;
}

void Helper::dumpToTrace(const OpPtr& op, const std::string& indent) {
  if (!Trace::showVerbose) return;
  if (!op) {
    Trace::verbose(indent, "null");
    return;
  }
  Trace::verbose(indent, op->name(), " ", textOrNull(op->arg()));
  if (op->ops()) {
    for (const OpPtr& child : *op->ops()) dumpToTrace(child, indent + "\t");
  }
}

void Helper::reset() { installedLookup().reset(); }

}  // namespace booth
