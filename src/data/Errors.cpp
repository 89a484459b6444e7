#include "data/Errors.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "core/ExpressionTester.h"
#include "core/FileError.h"
#include "core/Node.h"
#include "core/ParseError.h"
#include "core/Regex.h"
#include "core/StringUtil.h"
#include "core/TabParser.h"
#include "core/Trace.h"
#include "data/Error.h"
#include "data/ErrorContext.h"
#include "data/Loader.h"
#include "steps/Helper.h"

namespace data {

namespace {

struct ErrorsTable {
  bool loaded = false;
  std::string fileName;
  Errors::ErrorList randomErrors;
  Errors::ErrorList alwaysErrors;
  // Each fault with its line, kept for reporting its steps.
  std::vector<std::pair<Errors::ErrorPtr, std::shared_ptr<const Node>>> made;
  // The text tree's warnings, the first problems.
  std::vector<std::string> warnings;
  std::vector<std::string> problems;
  // For each fault set id asked for: how many of its words are found in the
  // id of each random fault, in file order. Every entrant asks for a set or
  // two, and matching each fault's id against the set's patterns again
  // every time was the most of the draw.
  std::unordered_map<std::string, std::vector<uint32_t>> setHits;
};

ErrorsTable& errorsTable() {
  static ErrorsTable instance;
  return instance;
}

// Data files name a few dozen sets; a bound keeps a caller that makes up
// set ids from growing the table without end.
constexpr size_t kMaxRememberedSets = 512;

const std::vector<uint32_t>& wordHits(ErrorsTable& table, const std::string& setId) {
  if (const auto found = table.setHits.find(setId); found != table.setHits.end()) return found->second;
  // Throws for a word that is no pattern, before anything is remembered.
  std::vector<Regex> patterns = Errors::makeSetPatterns(setId);
  std::vector<uint32_t> hits(table.randomErrors.size(), 0);
  for (size_t i = 0; i < hits.size(); ++i) {
    for (Regex& pattern : patterns) {
      if (pattern.match(table.randomErrors[i]->id)) ++hits[i];
    }
  }
  if (table.setHits.size() >= kMaxRememberedSets) table.setHits.clear();
  return table.setHits.emplace(setId, std::move(hits)).first->second;
}

// A requirement condition that cannot be read would fail only when some
// entrant's fault is chosen; it is refused with its line instead.
void checkRequirements(const booth::Error& error, const Node& node) {
  if (!error.ops) return;
  for (size_t i = 0; i < error.ops->size() && i < node.nodes.size(); ++i) {
    const booth::OpPtr& op = (*error.ops)[i];
    if (op->kind() != booth::Op::Kind::REQUIREMENT || op->tokens()->size() < 3) continue;
    try {
      ExpressionTester::getSolutions(*op->tokens());
    } catch (const std::runtime_error& e) {
      const Node& line = *node.nodes[i];
      throw ParseError(std::string(e.what()) + ", in fault " + error.id + " at " + line.describe(false),
                       line.line, StringUtil::join(line.params, " "), line.parentLines());
    }
  }
}

// The problems of every fault's steps against the data, afresh.
void check(ErrorsTable& table) {
  table.problems = table.warnings;
  for (const std::string& warning : table.warnings) Trace::warn(warning);
  // Random faults first, then the ALWAYS faults, each in file order.
  for (const bool always : {false, true}) {
    for (const auto& [error, node] : table.made) {
      if (error->id.starts_with("ALWAYS") != always) continue;
      for (const booth::Error::Problem& problem : error->validate()) {
        // The fault's steps are its child lines, one for one.
        const int32_t line = problem.step < node->nodes.size() ? node->nodes[problem.step]->line : node->line;
        for (const std::string& each : StringUtil::split(problem.message, "\n")) {
          if (each.empty()) continue;
          table.problems.push_back(table.fileName + ":" + std::to_string(line) + ": fault " + error->id +
                                   ": " + each);
          Trace::warn(table.problems.back());
        }
      }
    }
  }
}

}  // namespace

void Errors::load() {
  // The faults file is not translated: it comes from the asset pack, or
  // from a development reload, which runs this again.
  loadText(Loader::getText(kPath, &Errors::load), kPath);
}

void Errors::loadText(const std::string& text, const std::string& fileName) {
  ErrorsTable next;
  next.loaded = true;
  next.fileName = fileName;
  auto& made = next.made;
  try {
    TabParser parser(text);
    for (const ParseWarning& warning : parser.warnings)
      next.warnings.push_back(fileWarningText(fileName, warning));
    parser.expandParams();
    for (const auto& node : parser.root->nodes) {
      if (node->params.empty() || node->params[0].starts_with("*")) continue;
      const std::string& id = node->params[0];
      std::optional<std::string> groupId;
      if (node->params.size() >= 2) groupId = node->params[1];
      auto error = std::make_shared<const booth::Error>(id, groupId, booth::Helper::makeOp(*node));
      checkRequirements(*error, *node);
      (id.starts_with("ALWAYS") ? next.alwaysErrors : next.randomErrors).push_back(error);
      made.emplace_back(error, node);
    }
  } catch (const ParseError& e) {
    throw fileError(fileName, e);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(fileName + ": " + e.what());
  }

  check(next);
  errorsTable() = std::move(next);
}

std::string Errors::getPlace(const booth::Error& error) {
  loadIfNeeded();
  const ErrorsTable& table = errorsTable();
  for (const auto& [made, node] : table.made) {
    if (made.get() == &error) return table.fileName + ":" + std::to_string(node->line);
  }
  return table.fileName;
}

void Errors::checkAgainstData() {
  if (errorsTable().loaded) check(errorsTable());
}

void Errors::loadIfNeeded() {
  if (!errorsTable().loaded) load();
}

std::vector<Regex> Errors::makeSetPatterns(const std::string& setId) {
  std::vector<Regex> patterns;
  for (const std::string& word : StringUtil::split(setId, " ")) {
    if (word.empty()) continue;
    try {
      patterns.emplace_back(word, "i");
    } catch (const std::runtime_error& e) {
      throw std::runtime_error("Invalid fault set \"" + setId + "\": " + e.what());
    }
  }
  return patterns;
}

Errors::ErrorList Errors::getErrorsForContext(const std::string& setId, const booth::ErrorContext& context) {
  loadIfNeeded();
  ErrorsTable& table = errorsTable();
  const std::vector<uint32_t>& hits = wordHits(table, setId);
  ErrorList out;
  for (size_t i = 0; i < hits.size(); ++i) {
    if (hits[i] == 0) continue;
    const ErrorPtr& error = table.randomErrors[i];
    const auto& ignored = context.ignoreGroupIds;
    if (std::find(ignored.begin(), ignored.end(), error->groupId) != ignored.end()) continue;
    if (error->getMatchesContext(context)) out.push_back(error);
  }
  return out;
}

Errors::ErrorList Errors::getAlwaysErrorsForContext(const booth::ErrorContext& context) {
  loadIfNeeded();
  ErrorList out;
  for (const ErrorPtr& error : errorsTable().alwaysErrors) {
    if (error->getMatchesContext(context)) out.push_back(error);
  }
  return out;
}

Errors::ErrorPtr Errors::findError(const std::string& id) {
  loadIfNeeded();
  for (const ErrorPtr& error : errorsTable().randomErrors) {
    if (error->id == id) return error;
  }
  return nullptr;
}

Errors::ErrorList Errors::getMatchingErrors(const std::string& setId) {
  loadIfNeeded();
  ErrorsTable& table = errorsTable();
  const std::vector<uint32_t>& hits = wordHits(table, setId);
  ErrorList out;
  for (size_t i = 0; i < hits.size(); ++i) {
    for (uint32_t k = 0; k < hits[i]; ++k) out.insert(out.begin(), table.randomErrors[i]);
  }
  return out;
}

const Errors::ErrorList& Errors::debugGetErrrors() {
  loadIfNeeded();
  return errorsTable().randomErrors;
}

const Errors::ErrorList& Errors::getAlwaysErrors() {
  loadIfNeeded();
  return errorsTable().alwaysErrors;
}

std::vector<std::string> Errors::getWordsWithoutFaults(const std::string& setId) {
  loadIfNeeded();
  const ErrorsTable& table = errorsTable();
  std::vector<std::string> words;
  std::vector<Regex> patterns = makeSetPatterns(setId);
  size_t next = 0;
  for (const std::string& word : StringUtil::split(setId, " ")) {
    if (word.empty()) continue;
    Regex& pattern = patterns[next++];
    const bool found = std::any_of(table.randomErrors.begin(), table.randomErrors.end(),
                                   [&pattern](const ErrorPtr& error) { return pattern.match(error->id); });
    if (!found) words.push_back(word);
  }
  return words;
}

const std::string& Errors::getFileName() {
  loadIfNeeded();
  return errorsTable().fileName;
}

const std::vector<std::string>& Errors::getProblems() {
  loadIfNeeded();
  return errorsTable().problems;
}

void Errors::reset() { errorsTable() = ErrorsTable(); }

}  // namespace data
