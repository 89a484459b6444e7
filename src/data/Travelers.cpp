#include "data/Travelers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <set>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "core/FileError.h"
#include "core/Node.h"
#include "core/Num.h"
#include "core/ParseError.h"
#include "core/Probability.h"
#include "core/Random.h"
#include "core/StringUtil.h"
#include "core/TabParser.h"
#include "core/Trace.h"
#include "core/Util.h"
#include "data/Error.h"
#include "data/FaceSpec.h"
#include "data/Facts.h"
#include "data/TravelerContext.h"
#include "data/TravelerSpec.h"
#include "facts/FactSet.h"
#include "media/loc/Importer.h"
#include "steps/Helper.h"
#include "steps/ValidateLookup.h"

namespace data {

namespace {

// The variable an entrant's face recipe is set in ("= face M-3-17-5-12-2-9").
constexpr const char* kFaceVariable = "face";

// The steps of the ">" and "*" lines of one tree, each made once when the
// file is checked: every entrant made afterwards (and every default
// response asked for) points into them instead of making its steps again.
// Steps never change once made, so sharing them is safe. A line whose
// steps cannot be made keeps its error, thrown again wherever the line
// runs, as if it were made there.
class StepsMade {
 public:
  // The steps of `line` (INCLUDE lines resolved in `root` when given),
  // made now unless made before.
  booth::OpPtr make(const Node& line, const Node* root) {
    auto found = made_.find(&line);
    if (found == made_.end() || found->second.root != root) {
      Made made;
      made.root = root;
      try {
        made.op = booth::Helper::makeOp(line, root);
      } catch (const std::runtime_error&) {
        made.error = std::current_exception();
      }
      found = made_.insert_or_assign(&line, std::move(made)).first;
    }
    return get(found->second);
  }

  // The steps `make` made for the line with the same root, or steps made
  // now for a line the check did not reach (and not kept: a walk never
  // changes the table).
  booth::OpPtr find(const Node& line, const Node* root) const {
    const auto found = made_.find(&line);
    if (found == made_.end() || found->second.root != root) return booth::Helper::makeOp(line, root);
    return get(found->second);
  }

 private:
  struct Made {
    const Node* root = nullptr;
    booth::OpPtr op;
    std::exception_ptr error;
  };
  static booth::OpPtr get(const Made& made) {
    if (made.error) std::rethrow_exception(made.error);
    return made.op;
  }

  std::unordered_map<const Node*, Made> made_;
};

struct TravelersTable {
  std::shared_ptr<Node> root;
  // The steps of the tree's lines (see StepsMade), filled by the check.
  StepsMade steps;
  std::shared_ptr<Node> defaultNode;
  std::string fileName = Travelers::kPath;
  // The text tree's warnings, the first problems.
  std::vector<std::string> warnings;
  std::vector<std::string> problems;
  // The problems that stop an entrant being made or a visit played.
  std::vector<std::string> errors;
};

TravelersTable& travelersTable() {
  static TravelersTable instance;
  return instance;
}

std::string joined(const Node& node) { return StringUtil::join(node.params, " "); }

const std::string& param(const Node& node, size_t i) {
  static const std::string empty;
  return i < node.params.size() ? node.params[i] : empty;
}

std::shared_ptr<Node> findBlock(const Node& root, const std::string& id) { return root.findNode(id); }

// What a script line is, by its first token (see Travelers.h). Named once
// for each line instead of comparing the token with every marker in turn:
// the walks and the check look at every line of a file this way.
enum class Marker {
  kGroup,
  kFault,
  kAddPaper,
  kRemovePaper,
  kAssign,
  kResponse,
  kCondition,
  kBreak,
  kInclude,
  kManual,
  kOther
};

Marker markerOf(const Node& line) {
  const std::string& token = param(line, 0);
  if (token.size() == 1) {
    switch (token[0]) {
      case '(':
        return Marker::kGroup;
      case '*':
        return Marker::kFault;
      case '+':
        return Marker::kAddPaper;
      case '-':
        return Marker::kRemovePaper;
      case '=':
        return Marker::kAssign;
      case '>':
        return Marker::kResponse;
      case '?':
        return Marker::kCondition;
      default:
        return Marker::kOther;
    }
  }
  // As views, the lengths are compared first.
  const std::string_view word = token;
  if (word == "BREAK") return Marker::kBreak;
  if (word == "INCLUDE") return Marker::kInclude;
  if (word == "MANUALRERIVI") return Marker::kManual;
  return Marker::kOther;
}

std::string chainText(const std::vector<std::string>& chain, const std::string& last) {
  std::string out;
  for (const std::string& id : chain) out += id + " -> ";
  return out + last;
}

// The blocks a walk is inside through INCLUDE, outermost first. The ids are
// views of texts that outlive the walk (the entrant's id in its context and
// the tokens of the tree), kept on the stack for the few levels a script
// nests: every entrant made walks at least one.
class IncludeChain {
 public:
  void push(std::string_view id) {
    if (size_ < kOnStack) {
      onStack_[size_] = id;
    } else {
      more_.push_back(id);
    }
    ++size_;
  }
  void pop() {
    --size_;
    if (size_ >= kOnStack) more_.pop_back();
  }
  bool empty() const { return size_ == 0; }
  std::string_view front() const { return at(0); }
  bool contains(std::string_view id) const {
    for (size_t i = 0; i < size_; ++i) {
      if (at(i) == id) return true;
    }
    return false;
  }
  // "A -> B -> last".
  std::string text(std::string_view last) const {
    std::string out;
    for (size_t i = 0; i < size_; ++i) {
      out += at(i);
      out += " -> ";
    }
    out += last;
    return out;
  }

 private:
  static constexpr size_t kOnStack = 8;
  std::string_view at(size_t i) const { return i < kOnStack ? onStack_[i] : more_[i - kOnStack]; }

  std::array<std::string_view, kOnStack> onStack_;
  std::vector<std::string_view> more_;
  size_t size_ = 0;
};

// Calls f(i, weight) with each choice of an "=" line in order, i counting
// from 0: the child lines "x WEIGHT words..." when there are any, else the
// words after the name, "value" (weight 1) or "value:WEIGHT". Throws for a
// child line that is no choice and for a weight that is no number or below
// 0, on reaching it; the caller decides what no positive weight means.
template <class F>
void forEachChoice(const Node& line, F&& f) {
  if (!line.nodes.empty()) {
    for (size_t i = 0; i < line.nodes.size(); ++i) {
      const Node& child = *line.nodes[i];
      const double weight = Num::parseFloat(param(child, 1));
      if (param(child, 0) != "x" || !(weight > 0))
        throw std::runtime_error("Invalid choice: " + joined(child));
      f(i, weight);
    }
    return;
  }
  for (size_t i = 2; i < line.params.size(); ++i) {
    const std::string& text = line.params[i];
    const size_t colon = text.find(':');
    if (colon == std::string::npos) {
      f(i - 2, 1.0);
      continue;
    }
    const double weight = Num::parseFloat(std::string_view(text).substr(colon + 1));
    // A weight that is no number, or below 0, can never be meant.
    if (!(weight >= 0)) {
      throw std::runtime_error("Invalid choice: " + text + " in " + joined(line) + " (line " +
                               Num::formatInt(line.line) + ")");
    }
    f(i - 2, weight);
  }
}

// The value of choice i of an "=" line (see forEachChoice): a child's words
// after its weight joined by one space, or a word up to its colon.
std::string choiceText(const Node& line, size_t i) {
  if (!line.nodes.empty()) {
    const Node::Tokens& tokens = line.nodes[i]->params;
    size_t size = 0;
    for (size_t k = 2; k < tokens.size(); ++k) size += tokens[k].size() + (k > 2 ? 1 : 0);
    std::string words;
    words.reserve(size);
    for (size_t k = 2; k < tokens.size(); ++k) {
      if (k > 2) words += ' ';
      words += tokens[k];
    }
    return words;
  }
  const std::string& text = line.params[i + 2];
  return text.substr(0, text.find(':'));
}

// How many choices an "=" line has, their weights' sum (added in order, as
// Probability::select adds them) and whether any is above 0. Throws as
// forEachChoice does.
struct ChoiceWeights {
  size_t count = 0;
  double sum = 0;
  bool anyPositive = false;
};

ChoiceWeights weighChoices(const Node& line) {
  ChoiceWeights weights;
  forEachChoice(line, [&weights](size_t, double weight) {
    ++weights.count;
    weights.sum += weight;
    if (weight > 0) weights.anyPositive = true;
  });
  return weights;
}

// The choice Probability::select would draw from a list of the line's
// choices, with the same one draw of the random source (WeightedDraw).
// `weights` is what weighChoices gave for the line: a positive weight, so
// something is drawn.
std::string drawChoice(const Node& line, const ChoiceWeights& weights) {
  WeightedDraw draw(weights.sum);
  forEachChoice(line, [&draw](size_t i, double weight) { draw.feed(i, weight); });
  return choiceText(line, draw.drawn().value_or(0));
}

// One walk of an entrant's script into its definition.
class Walker {
 public:
  Walker(const booth::TravelerContext& context, booth::TravelerSpec& spec, const Node& root,
         const StepsMade& steps)
      : context_(context), spec_(spec), root_(root), steps_(steps) {}

  bool block(const Node& block) {
    for (const auto& child : block.nodes) {
      if (++statements_ > Travelers::kMaxStatements) {
        throw std::runtime_error("Traveler " +
                                 (includes.empty() ? std::string() : std::string(includes.front())) +
                                 " runs more than " + std::to_string(Travelers::kMaxStatements) +
                                 " script lines (INCLUDE repeats blocks too often)");
      }
      if (!statement(*child)) return false;
    }
    return true;
  }

  // The blocks being walked through INCLUDE, outermost first.
  IncludeChain includes;

 private:
  bool statement(const Node& line) {
    const Marker marker = markerOf(line);
    if (marker == Marker::kGroup) {
      spec_.customFactGroups->push_back(Travelers::getFactGroup(line));
    } else if (marker == Marker::kFault) {
      std::optional<std::string> groupId;
      if (line.params.size() >= 3) groupId = line.params[2];
      spec_.customError =
          std::make_shared<const booth::Error>(param(line, 1), groupId, steps_.find(line, nullptr));
    } else if (marker == Marker::kAddPaper) {
      spec_.initialPaperIds->insert(spec_.initialPaperIds->begin(), param(line, 1));
    } else if (marker == Marker::kRemovePaper) {
      auto& ids = *spec_.initialPaperIds;
      const auto found = std::find(ids.begin(), ids.end(), param(line, 1));
      if (found != ids.end()) ids.erase(found);
    } else if (marker == Marker::kAssign) {
      Travelers::assignVar(line, spec_.vars);
    } else if (marker == Marker::kResponse) {
      spec_.responseOps.push_back(steps_.find(line, &root_));
    } else if (marker == Marker::kCondition) {
      if (Travelers::testConditional(line.params, 1, spec_.vars, context_)) return block(line);
    } else if (marker == Marker::kBreak) {
      return false;
    } else if (marker == Marker::kInclude) {
      return include(param(line, 1));
    } else if (marker == Marker::kManual) {
      spec_.vars["MANUALRERIVI"] = "true";
    } else {
      throw std::runtime_error("Unknown block node: " + joined(line));
    }
    return true;
  }

  bool include(const std::string& id) {
    const std::shared_ptr<Node> target = findBlock(root_, id);
    if (!target) throw std::runtime_error("Included traveler not found: " + id);
    if (includes.contains(id)) {
      // A block that includes itself again would walk for ever.
      throw std::runtime_error("Traveler INCLUDE loops: " + includes.text(id));
    }
    includes.push(id);
    const bool ran = block(*target);
    includes.pop();
    return ran;
  }

  const booth::TravelerContext& context_;
  booth::TravelerSpec& spec_;
  const Node& root_;
  const StepsMade& steps_;
  size_t statements_ = 0;
};

// The left sides of a condition chain that the context must answer.
std::vector<std::string> contextLeftSides(std::span<const std::string> tokens, size_t start) {
  std::vector<std::string> out;
  for (size_t i = start; i < tokens.size(); i += 4) {
    const std::string& lhs = tokens[i];
    if (lhs == "PASSTHROUGH" || lhs == "RANDOM100") continue;
    if (lhs.find('/') != std::string::npos || lhs.find("RANDOM") != std::string::npos) out.push_back(lhs);
  }
  return out;
}

// Looks over a whole file for what would fail only when some entrant is
// made, or what names data that does not exist.
class TravelersChecker {
 public:
  TravelersChecker(const Node& root, const std::string& fileName, std::vector<std::string>& out,
                   std::vector<std::string>& errors, StepsMade& made)
      : root_(root),
        made_(made),
        fileName_(fileName),
        out_(out),
        errors_(errors),
        lookup_(booth::Helper::getValidateLookup()) {}

  void run() {
    // Blocks that only responses and faults pull in hold steps, not
    // statements.
    for (const auto& block : root_.nodes) collectIncludes(*block, false);
    // The ids of the blocks, once each in byte order, for the walk of
    // their inclusions to mark the blocks it has followed.
    blockIds_.reserve(root_.nodes.size());
    for (const auto& block : root_.nodes) blockIds_.push_back(param(*block, 0));
    std::sort(blockIds_.begin(), blockIds_.end());
    blockIds_.erase(std::unique(blockIds_.begin(), blockIds_.end()), blockIds_.end());
    explored_.assign(blockIds_.size(), false);
    // The blocks on the way to a block, outermost first (empty between
    // blocks).
    std::vector<std::string> chain;
    for (const auto& block : root_.nodes) {
      if (block->params.empty()) continue;
      const std::string& id = block->params[0];
      if (id == Travelers::kDefaultId) {
        defaults(*block);
      } else if (stepIncludes_.count(id) != 0 && statementIncludes_.count(id) == 0) {
        try {
          steps(id, *block, booth::Helper::makeOp(*block, &root_));
        } catch (const std::runtime_error& e) {
          problem(id, *block, e.what());
        }
      } else {
        statements(id, *block);
        loops(id, *block, chain);
      }
    }
  }

 private:
  // One problem for each line of `text` (a block's check gives one line
  // per failing step), each written once into its place in the list.
  void problem(const std::string& blockId, const Node& node, const std::string& text) {
    const std::string where = fileName_ + ":" + Num::formatInt(node.line) + ": traveler " + blockId + ": ";
    for (size_t from = 0; from < text.size();) {
      size_t end = text.find('\n', from);
      if (end == std::string::npos) end = text.size();
      const std::string_view each = std::string_view(text).substr(from, end - from);
      from = end + 1;
      if (each.empty()) continue;
      std::string line;
      line.reserve(where.size() + each.size());
      line += where;
      line += each;
      out_.push_back(std::move(line));
      Trace::warn(out_.back());
      // Every one stops the entrant or the visit that meets it, but a
      // speech the speech file lacks: its key is spoken as it stands.
      if (!each.starts_with("Speech not found: ")) errors_.push_back(out_.back());
    }
  }

  void paper(const std::string& blockId, const Node& line) {
    const std::string& id = param(line, 1);
    if (id.empty()) {
      problem(blockId, line, "\"" + joined(line) + "\" names no document");
    } else if (lookup_ && !lookup_->hasPaper(id)) {
      problem(blockId, line, "Paper not found: " + id);
    }
  }

  // The steps made from `line`, each child step reported at its own line.
  void steps(const std::string& blockId, const Node& line, const booth::OpPtr& op) {
    const booth::OpListPtr& children = op->ops();
    if (op->kind() == booth::Op::Kind::RUNSTEPS && children && children->size() == line.nodes.size()) {
      for (size_t i = 0; i < children->size(); ++i) step(blockId, *line.nodes[i], (*children)[i]);
      return;
    }
    step(blockId, line, op);
  }

  void step(const std::string& blockId, const Node& line, const booth::OpPtr& op) {
    try {
      booth::Helper::validate(op);
    } catch (const std::runtime_error& e) {
      problem(blockId, line, e.what());
    }
  }

  void condition(const std::string& blockId, const Node& line, bool entrant) {
    const std::string error = ExpressionTester::chainError(line.params, 1);
    if (!error.empty()) return problem(blockId, line, error);
    if (!entrant) return;
    for (const std::string& lhs : contextLeftSides(line.params, 1)) {
      if (lhs.starts_with("Day/") || lhs.starts_with("Game/") || lhs.starts_with("Night/")) continue;
      problem(blockId, line, "Invalid TravelerContext lhs: " + lhs);
    }
  }

  void statements(const std::string& blockId, const Node& block) {
    for (const auto& child : block.nodes) statement(blockId, *child);
  }

  void statement(const std::string& blockId, const Node& line) {
    const Marker marker = markerOf(line);
    try {
      if (marker == Marker::kGroup) {
        if (line.params.size() < 2) problem(blockId, line, "a fact group needs an id");
      } else if (marker == Marker::kFault) {
        if (line.params.size() < 2) return problem(blockId, line, "a fault needs an id");
        const booth::Error error(param(line, 1), std::nullopt, made_.make(line, nullptr));
        for (const booth::Error::Problem& each : error.validate()) {
          const Node& at = each.step < line.nodes.size() ? *line.nodes[each.step] : line;
          problem(blockId, at, "fault " + error.id + ": " + each.message);
        }
      } else if (marker == Marker::kAddPaper || marker == Marker::kRemovePaper) {
        paper(blockId, line);
      } else if (marker == Marker::kAssign) {
        assignment(blockId, line);
      } else if (marker == Marker::kResponse) {
        steps(blockId, line, made_.make(line, &root_));
      } else if (marker == Marker::kCondition) {
        condition(blockId, line, true);
        statements(blockId, line);
      } else if (marker == Marker::kInclude) {
        if (!findBlock(root_, param(line, 1))) {
          problem(blockId, line, "Included traveler not found: " + param(line, 1));
        }
      } else if (marker == Marker::kOther) {
        problem(blockId, line, "Unknown block node: " + joined(line));
      }
    } catch (const std::runtime_error& e) {
      problem(blockId, line, e.what());
    }
  }

  void assignment(const std::string& blockId, const Node& line) {
    if (line.params.size() < 2) return problem(blockId, line, "\"=\" names no variable");
    const ChoiceWeights weights = weighChoices(line);
    if (weights.count != 0 && !weights.anyPositive) {
      problem(blockId, line, "Invalid choice: no weight above 0: " + joined(line));
    }
    if (param(line, 1) == kFaceVariable) {
      // The entrant's face is drawn from the recipe when he comes.
      for (size_t i = 0; i < weights.count; ++i) {
        const std::string recipe = choiceText(line, i);
        const std::string wrong = face::Spec::problemOf(recipe);
        if (!wrong.empty()) problem(blockId, line, "face \"" + recipe + "\": " + wrong);
      }
    }
    if (param(line, 1) != "fallback") return;
    for (size_t i = 0; i < weights.count; ++i) {
      const std::string value = choiceText(line, i);
      if (!findBlock(root_, value)) problem(blockId, line, "falls back on " + value + ", which has no block");
    }
  }

  // Every chain of INCLUDE lines from the block, reported once where it
  // comes back.
  // `chain` holds the blocks on the way here, outermost first; it is as
  // it was when this returns.
  void loops(const std::string& blockId, const Node& block, std::vector<std::string>& chain) {
    // A block whose inclusions were all followed once needs no second
    // look, which keeps many blocks that include each other twice over
    // from taking for ever.
    const auto id = std::lower_bound(blockIds_.begin(), blockIds_.end(), std::string_view(param(block, 0)));
    // Every block reached is a top-level block, so its id is listed.
    if (id == blockIds_.end() || *id != param(block, 0)) return;
    auto explored = explored_.begin() + (id - blockIds_.begin());
    if (*explored) return;
    *explored = true;
    chain.push_back(param(block, 0));
    for (const auto& line : block.nodes) includesOf(blockId, *line, chain);
    chain.pop_back();
  }

  void includesOf(const std::string& blockId, const Node& line, std::vector<std::string>& chain) {
    const Marker marker = markerOf(line);
    if (marker == Marker::kCondition) {
      for (const auto& child : line.nodes) includesOf(blockId, *child, chain);
      return;
    }
    if (marker != Marker::kInclude) return;
    const std::string& id = param(line, 1);
    const std::shared_ptr<Node> target = findBlock(root_, id);
    if (!target) return;
    const auto back = std::find(chain.begin(), chain.end(), id);
    if (back != chain.end()) {
      // One loop is reported once, from the first block that enters it.
      std::vector<std::string> members(back, chain.end());
      std::sort(members.begin(), members.end());
      if (reportedLoops_.insert(StringUtil::join(members, " ")).second) {
        problem(blockId, line, "Traveler INCLUDE loops: " + chainText(chain, id));
      }
      return;
    }
    loops(blockId, *target, chain);
  }

  void defaults(const Node& block) {
    const std::string blockId = param(block, 0);
    for (const auto& line : block.nodes) {
      const Marker marker = markerOf(*line);
      try {
        if (marker == Marker::kResponse) {
          steps(blockId, *line, made_.make(*line, &root_));
        } else if (marker == Marker::kCondition) {
          condition(blockId, *line, false);
          defaults(*line);
        }
      } catch (const std::runtime_error& e) {
        problem(blockId, *line, e.what());
      }
    }
  }

  void collectIncludes(const Node& node, bool inSteps) {
    for (const auto& line : node.nodes) {
      const Marker marker = markerOf(*line);
      if (marker == Marker::kInclude) (inSteps ? stepIncludes_ : statementIncludes_).insert(param(*line, 1));
      collectIncludes(*line, inSteps || marker == Marker::kResponse || marker == Marker::kFault);
    }
  }

  const Node& root_;
  StepsMade& made_;
  const std::string& fileName_;
  std::vector<std::string>& out_;
  std::vector<std::string>& errors_;
  std::set<std::string> stepIncludes_;
  std::set<std::string> statementIncludes_;
  std::shared_ptr<const booth::ValidateLookup> lookup_;
  std::set<std::string> reportedLoops_;
  // The id of every block, in byte order, and whether the block of that id
  // has had its inclusions followed.
  std::vector<std::string_view> blockIds_;
  std::vector<bool> explored_;
};

// The problems of the installed tree: the text tree's warnings, then what
// the scripts name that the data lacks.
void check(TravelersTable& table) {
  table.problems = table.warnings;
  table.errors.clear();
  for (const std::string& warning : table.warnings) Trace::warn(warning);
  TravelersChecker(*table.root, table.fileName, table.problems, table.errors, table.steps).run();
}

void install(const TabParser& parser, const std::string& fileName) {
  TravelersTable next;
  next.root = parser.root;
  next.defaultNode = next.root->findNode(Travelers::kDefaultId);
  next.fileName = fileName;
  for (const ParseWarning& warning : parser.warnings)
    next.warnings.push_back(fileWarningText(fileName, warning));
  check(next);
  travelersTable() = std::move(next);
}

std::shared_ptr<booth::TravelerSpec> makeSpec(const booth::TravelerContext& context,
                                              std::vector<std::string>& fallbacks) {
  const Node& root = *travelersTable().root;
  const std::shared_ptr<Node> block = findBlock(root, context.travelerId);
  if (!block)
    throw std::runtime_error(travelersTable().fileName + ": Traveler not found: " + context.travelerId);

  auto spec = std::make_shared<booth::TravelerSpec>();
  spec->id = context.travelerId;
  Walker walker(context, *spec, root, travelersTable().steps);
  walker.includes.push(context.travelerId);
  walker.block(*block);

  auto& vars = spec->vars;
  if (const auto fallback = spec->resolve("fallback")) {
    fallbacks.push_back(context.travelerId);
    if (std::find(fallbacks.begin(), fallbacks.end(), *fallback) != fallbacks.end()) {
      throw std::runtime_error("Traveler fallback loops: " + chainText(fallbacks, *fallback));
    }
    return makeSpec(booth::TravelerContext(*fallback, context.dayFacts), fallbacks);
  }

  const std::optional<std::string> rules = context.getDayRules();
  if (!spec->resolve("nation")) {
    if (auto nation = Facts::getRandomNationality(spec->resolve("purpose"))) vars["nation"] = *nation;
  }
  const std::optional<std::string> nation = spec->resolve("nation");
  const std::optional<std::string> purpose = spec->resolve("purpose");
  if (!purpose || *purpose == "random") {
    if (auto drawn = Facts::getRandomPurpose(nation, rules, spec->resolve("error"))) {
      vars["purpose"] = *drawn;
    } else {
      vars.erase("purpose");
    }
  }
  if (!spec->resolve("job")) vars["job"] = Facts::getRandomJob();
  if (!spec->resolve("district")) vars["district"] = Facts::getRandomDistrict();
  if (!spec->resolve("duration")) {
    if (auto duration = Facts::getRandomDuration(spec->resolve("purpose"))) vars["duration"] = *duration;
  }
  if (auto city = spec->resolve("issuingCity")) {
    vars["issuingCity"] = StringUtil::replaceAll(*city, "-", " ");
  } else {
    vars["issuingCity"] = Facts::getRandomIssuingCity(nation.value_or(""));
  }
  if (spec->resolve("gender")) {
    vars["genderForced"] = "YES";
  } else {
    vars["gender"] = Random::next() > 0.5 ? "M" : "F";
  }
  if (spec->resolve("MANUALRERIVI") == std::optional<std::string>("true")) return spec;

  auto& papers = *spec->initialPaperIds;
  for (const std::string& id : Facts::getAutoPaperIds(spec->resolve("purpose"), rules)) {
    if (std::find(papers.begin(), papers.end(), id) == papers.end()) papers.insert(papers.begin(), id);
  }
  return spec;
}

}  // namespace

void Travelers::load() {
  try {
    const TabParser parser = loc::Importer::getTabParser(kPath, &Travelers::load);
    install(parser, loc::Importer::describePath(kPath));
  } catch (const ParseError& e) {
    throw fileError(loc::Importer::describePath(kPath), e);
  }
}

void Travelers::loadText(const std::string& text, const std::string& fileName) {
  try {
    const TabParser parser(text);
    install(parser, fileName);
  } catch (const ParseError& e) {
    throw fileError(fileName, e);
  }
}

void Travelers::loadIfNeeded() {
  if (!travelersTable().root) load();
}

std::shared_ptr<booth::TravelerSpec> Travelers::makeTravelerSpec(const booth::TravelerContext& context) {
  loadIfNeeded();
  std::vector<std::string> fallbacks;
  return makeSpec(context, fallbacks);
}

bool Travelers::applyToSpec(const booth::TravelerContext& context, booth::TravelerSpec& spec,
                            const Node& block) {
  loadIfNeeded();
  Walker walker(context, spec, *travelersTable().root, travelersTable().steps);
  if (!block.params.empty()) walker.includes.push(block.params[0]);
  return walker.block(block);
}

void Travelers::assignVar(const Node& line, Vars& vars) {
  // The choices are weighed and the drawn one made in place: no list of
  // them is made for the one value kept.
  const ChoiceWeights weights = weighChoices(line);
  const std::string& name = param(line, 1);
  if (weights.count == 0) {
    vars.erase(name);
    if (name == "error") vars.erase("error_setRandomly");
    return;
  }
  // Choices none of which can be drawn would leave the variable unset
  // without a word.
  if (!weights.anyPositive) {
    throw std::runtime_error("Invalid choice: no weight above 0: " + joined(line) + " (line " +
                             Num::formatInt(line.line) + ")");
  }
  vars[name] = drawChoice(line, weights);
  if (name == "error" && weights.count >= 2) vars["error_setRandomly"] = "YES";
}

bool Travelers::testConditional(std::span<const std::string> tokens, size_t start, const Vars& vars,
                                const booth::TravelerContext& context) {
  return ExpressionTester::testWithGlue(tokens, start, [&](const std::string& lhs) -> std::string {
    if (lhs.find('/') != std::string::npos || lhs.find("RANDOM") != std::string::npos) {
      return context.expandExpressionLhs(lhs).value_or("");
    }
    const auto found = vars.find(lhs);
    return found == vars.end() ? std::string() : found->second;
  });
}

booth::FactGroup Travelers::getFactGroup(const Node& line) {
  booth::FactGroup group;
  group.id = param(line, 1);
  for (const auto& child : line.nodes) group.paths.emplace_back(param(*child, 0));
  return group;
}

booth::OpListPtr Travelers::getDefaultRunOps(const ExpressionTester::Lookup& lookup, const std::string& key) {
  loadIfNeeded();
  if (!travelersTable().defaultNode) return nullptr;
  const DefaultSearch found = findDefaultRunOpNode(*travelersTable().defaultNode, lookup, key);
  if (!found.node) return nullptr;
  return booth::Helper::getRunOps(travelersTable().steps.find(*found.node, travelersTable().root.get()),
                                  std::nullopt);
}

Travelers::DefaultSearch Travelers::findDefaultRunOpNode(const Node& block,
                                                         const ExpressionTester::Lookup& lookup,
                                                         const std::string& key) {
  for (const auto& line : block.nodes) {
    const Marker marker = markerOf(*line);
    if (marker == Marker::kResponse && line->params.size() >= 2 && line->params[1] == key)
      return {line, true};
    if (marker == Marker::kCondition && ExpressionTester::testWithGlue(line->params, 1, lookup)) {
      DefaultSearch inner = findDefaultRunOpNode(*line, lookup, key);
      if (inner.stop) return inner;
    } else if (marker == Marker::kBreak) {
      return {nullptr, true};
    }
  }
  return {nullptr, false};
}

std::vector<std::string> Travelers::getAllTravelerIds() {
  loadIfNeeded();
  std::vector<std::string> ids;
  ids.reserve(travelersTable().root->nodes.size());
  for (const auto& block : travelersTable().root->nodes) {
    if (!block->params.empty()) ids.push_back(block->params[0]);
  }
  std::sort(ids.begin(), ids.end(),
            [](const std::string& a, const std::string& b) { return Util::compareStrings(a, b) < 0; });
  return ids;
}

std::vector<std::string> Travelers::getAllConditionalSolutions() {
  loadIfNeeded();
  SolutionsBuilder builder;
  builder.append(*travelersTable().root);
  return builder.solutions;
}

void SolutionsBuilder::append(const Node& node) {
  if (markerOf(node) == Marker::kCondition) {
    for (const std::string& solution : ExpressionTester::getSolutions(node.params, 1)) {
      if (solution.find('/') == std::string::npos) continue;
      if (std::find(solutions.begin(), solutions.end(), solution) == solutions.end())
        solutions.push_back(solution);
    }
  }
  for (const auto& child : node.nodes) append(*child);
}

const std::vector<std::string>& Travelers::getProblems() {
  loadIfNeeded();
  return travelersTable().problems;
}

namespace {

// The values the "=" lines of `name` under `block` (and its conditions) can
// give, each with its line; lines whose choices do not read are the
// checker's problems and give nothing here.
void collectValues(const Node& block, const std::string& blockId, const std::string& name,
                   const std::string& fileName, std::vector<Travelers::ValuePlace>& out) {
  for (const auto& line : block.nodes) {
    const Marker marker = markerOf(*line);
    if (marker == Marker::kCondition) collectValues(*line, blockId, name, fileName, out);
    if (marker != Marker::kAssign || param(*line, 1) != name) continue;
    try {
      const ChoiceWeights weights = weighChoices(*line);
      for (size_t i = 0; i < weights.count; ++i) {
        const Node& at = line->nodes.empty() ? *line : *line->nodes[i];
        out.push_back(
            {choiceText(*line, i), fileName + ":" + Num::formatInt(at.line) + ": traveler " + blockId});
      }
    } catch (const std::runtime_error&) {
    }
  }
}

}  // namespace

std::vector<Travelers::ValuePlace> Travelers::getAssignedValues(const std::string& name) {
  loadIfNeeded();
  const TravelersTable& table = travelersTable();
  std::vector<ValuePlace> out;
  for (const auto& block : table.root->nodes) {
    if (!block->params.empty()) collectValues(*block, block->params[0], name, table.fileName, out);
  }
  return out;
}

const std::vector<std::string>& Travelers::getErrors() {
  loadIfNeeded();
  return travelersTable().errors;
}

void Travelers::checkAgainstData() {
  if (travelersTable().root) check(travelersTable());
}

std::shared_ptr<const Node> Travelers::getRootNode() {
  loadIfNeeded();
  return travelersTable().root;
}

void Travelers::reset() { travelersTable() = TravelersTable(); }

}  // namespace data
