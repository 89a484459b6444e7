/*
 * Builds a fault from its parsed source step and decides whether it fits an entrant. The
 * constructor gets the steps through Helper; getMatchesContext later tests the requirements among
 * them against an ErrorContext, and validate checks the steps against the data. What the id says
 * about speech or a hidden document is read from its text on each call.
 */
#include "data/Error.h"

#include <stdexcept>
#include <utility>

#include "core/ExpressionTester.h"
#include "core/Trace.h"
#include "data/ErrorContext.h"
#include "steps/Helper.h"

namespace booth {

Error::Error(std::string id_, std::optional<std::string> groupId_, const OpPtr& source)
    : id(std::move(id_)), ops(Helper::getRunOps(source, std::nullopt)) {
  // Uses the member, as id_ has been moved from by now.
  groupId = groupId_ ? std::move(*groupId_) : id;
  collectPaperIds(source);
}

bool Error::getMatchesContext(const ErrorContext& context) const {
  if (!ops) return true;
  // The context's texts are read in place: a fault set's conditions are
  // tested for every entrant.
  const ExpressionTester::ViewLookup lookup = [&context](const std::string& lhs) {
    return context.expandExpressionLhsInPlace(lhs);
  };
  for (const OpPtr& op : *ops) {
    if (!op || op->kind() != Op::Kind::REQUIREMENT || !op->tokens()) continue;
    const std::vector<std::string>& tokens = *op->tokens();
    if (tokens.size() == 1) {
      // The single token "EntrySlip" asks for that document in the context's list, while "PAPERS
      // !has EntrySlip" has three tokens and goes to the tester, with PAPERS looked up in the
      // context's data.
      if (!context.hasPaperId(tokens[0])) return false;
    } else if (tokens.size() >= 3) {
      if (!ExpressionTester::testWithGlueInPlace(tokens, 0, lookup)) return false;
    }
  }
  return true;
}

bool Error::isSpeechError() const { return id.find(kSpeechMark) != std::string::npos; }

std::optional<std::string> Error::getHiddenPaperId() const {
  const size_t dash = id.find('-');
  if (dash == std::string::npos || id.find(kHiddenMark) == std::string::npos) return std::nullopt;
  return id.substr(0, dash);
}

void Error::collectPaperIds(const OpPtr& op) {
  if (op && op->kind() == Op::Kind::REQUIREMENT && op->tokens() && op->tokens()->size() == 1) {
    requiredPaperIds.insert(requiredPaperIds.begin(), op->tokens()->front());
  }
}

std::vector<Error::Problem> Error::validate() const {
  std::vector<Problem> problems;
  if (!ops) return problems;
  for (size_t i = 0; i < ops->size(); ++i) {
    // Each step has its own try block, so one failure does not hide those after it. The index lets
    // the caller find the step's line.
    try {
      Helper::validate((*ops)[i]);
    } catch (const std::runtime_error& e) {
      problems.push_back(Problem{i, e.what()});
      Trace::warn("Fault ", id, ": ", e.what());
    }
  }
  return problems;
}

void Error::dumpToTrace() const {
  if (!Trace::showVerbose) return;
  Trace::verbose("Error ", id, " (group ", groupId, ")");
  if (ops) {
    for (const OpPtr& op : *ops) Helper::dumpToTrace(op, "\t");
  }
}

}  // namespace booth
