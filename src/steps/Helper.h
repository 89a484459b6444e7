#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "steps/Op.h"

class Node;

namespace booth {

class ValidateLookup;

// The step language: turns lines of a tab-indented text tree into steps,
// finds the block of steps that answers an event name, checks steps against
// the data, and writes steps as text.
//
// A line's first token decides its kind (case matters):
//   "    SAY        the remaining tokens, joined
//   \    REQUIREMENT the remaining tokens as a list
//   +    ADDPAPER   the remaining tokens, joined
//   -    REMOVEPAPER the remaining tokens, joined
//   !    INVALIDATEFACT the second token; the child lines are its steps
//   ^    VALIDATEFACT the second token
//   =    SETFACT    the second token (path) and the third (value)
//   @    ENABLEBUTTON the remaining tokens, joined
//   ?    RUNSTEPS   all tokens joined, "?" included: a conditional block
//   INCLUDE name    with a root that has a top-level line "name": that
//                   line's block, run in place
//   any other       RUNSTEPS named by the tokens after the first, joined
// "Joined" writes the tokens with one blank between them, a token that is
// empty or holds a blank inside double quotes (StringUtil::joinQuoted).
class Helper {
 public:
  // The step of the node and its child lines. `root` is the root of the
  // whole file's tree when INCLUDE lines should be resolved against it.
  //
  // Throws a ParseError (with the line of the offending node) for a named
  // block whose pattern (a name with "*") does not compile, for an engine
  // word "Want<pattern>" or "Reject<pattern>" whose pattern of document ids
  // does not compile, for an INCLUDE
  // that reaches itself again, and when inclusions would make the step
  // tree larger than kMaxSteps; a reader names its file around it.
  static OpPtr makeOp(const Node& node, const Node* root = nullptr);

  // The child steps of the first block, depth first from `op`, that answers
  // `key`: a block whose text holds "*" answers when that text, as a
  // case-insensitive pattern, is found in the key; any other block when its
  // text equals the key, or when there is no key. The children of wrong
  // facts and of blocks that do not answer are searched in order. Null when
  // no block answers.
  static OpListPtr getRunOps(const OpPtr& op, const std::optional<std::string>& key);

  // Checks the step and its children against the data through the installed
  // lookup; does nothing while none is installed. Throws "Speech not found:
  // key", "Paper not found: id", "Fact not found: path"; for blocks and
  // wrong facts the messages of every failing child, each followed by a
  // line break.
  static void validate(const OpPtr& op);
  static void validate(const OpPtr& op, const ValidateLookup& lookup);
  // The lookup validate uses; null removes it.
  static void setValidateLookup(std::shared_ptr<const ValidateLookup> lookup);
  static std::shared_ptr<const ValidateLookup> getValidateLookup();

  // "SAY key", "RUNSTEPS text (child, child)" ...; "null" for a missing step
  // or text.
  static std::string toString(const OpPtr& op);
  static bool isSay(const OpPtr& op);
  // The words of every ENABLEBUTTON step, depth first through wrong facts
  // and blocks; duplicates stay.
  static std::vector<std::string> getEnableButtonIds(const OpList& ops);
  static std::vector<std::string> getEnableButtonIds(const OpListPtr& ops);
  // The paths of the wrong-fact steps in a block (recursively) or of the
  // step itself, each without one leading "~".
  static std::vector<std::string> getInvalidateFactPaths(const OpPtr& op);
  // A development listing on the logger's verbose level.
  static void dumpToTrace(const OpPtr& op, const std::string& indent = "");

  // Removes the installed lookup (for tests).
  static void reset();

  // How many steps one line may make, every inclusion counted: a few
  // blocks that include each other twice over would otherwise make a tree
  // too large to run or search.
  static constexpr size_t kMaxSteps = 100000;

  // The marker of a line that pulls in a top-level block of the same file.
  static constexpr const char* kInclude = "INCLUDE";
  // The condition an included block is wrapped in, which always holds.
  static constexpr const char* kAlwaysCondition = "? PASSTHROUGH == PASSTHROUGH";
};

}  // namespace booth
