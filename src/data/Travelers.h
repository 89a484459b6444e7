#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/ExpressionTester.h"
#include "facts/FactGroup.h"
#include "steps/Op.h"

class Node;
class Probability;

namespace booth {
class TravelerContext;
class TravelerSpec;
}  // namespace booth

namespace data {

// The entrant scripts "assets/data/Travelers.txt": the script of every
// named entrant of the story and the block of default responses that every
// entrant shares. A static database, read on the first query through the
// language-pack path, and again after a change of language.
//
// The file is a tab-indented text tree. Each top-level line opens a block
// named by its first token: "DEFAULT", or an entrant id as the day table
// names it (only the first block of an id is ever found). The lines of an
// entrant block are statements, run in order, each named by its first
// token (case matters):
//   ( group          a group of facts that must agree; one path per child
//   * fault [group]  the entrant's own fault; its child lines are its steps
//   + Paper          adds the document at the front of the list
//   - Paper          removes the document's first occurrence
//   = name choices   sets a variable: "value" or "value:weight" on the line,
//                    or child lines "x weight value words"; none removes it
//   > key            a scripted response; its child lines are its steps
//   ? condition      the child statements run when it holds
//   BREAK            ends the whole walk of the script at once
//   INCLUDE block    runs the statements of another top-level block here
//   MANUALRERIVI     the purpose's automatic documents are not added
// Conditions read plain names from the variables set so far, and fact
// paths ("Day/", "Game/", "Night/") through the entrant's context.
//
// The DEFAULT block holds "> key" responses, "?" parts searched only when
// their condition holds for the visit, and "BREAK", which ends the search.
class Travelers {
 public:
  using Vars = std::map<std::string, std::string>;

  static constexpr const char* kPath = "assets/data/Travelers.txt";
  static constexpr const char* kDefaultId = "DEFAULT";
  // How many lines one walk of a script may run, inclusions counted: a few
  // blocks that include each other twice over would otherwise run for ever.
  static constexpr size_t kMaxStatements = 100000;

  // Reads the file (again) and replaces the tree. A file that does not
  // parse fails with its name and line, and the tree stays as it was.
  // Content that would fail only later, when some entrant is made, is
  // listed in getProblems.
  static void load();
  // The same from a text; `fileName` names it in errors and problems.
  static void loadText(const std::string& text, const std::string& fileName = kPath);

  // A new definition of the context's entrant: its script walked, then a
  // "fallback" followed, then nation, purpose, job, district, duration,
  // issuing city and gender drawn where the script left them unset, and
  // the purpose's automatic documents added (unless MANUALRERIVI).
  // Throws "<file>: Traveler not found: <id>" for an id without a block, and
  // "Traveler fallback loops: A -> B -> A" when fallbacks come back.
  static std::shared_ptr<booth::TravelerSpec> makeTravelerSpec(const booth::TravelerContext& context);
  // Runs the statements of `block` on the definition; false when a BREAK
  // stopped the walk. Throws "Included traveler not found: " + id,
  // "Traveler INCLUDE loops: A -> B -> A", "Unknown block node: " + line,
  // an error naming the entrant when the walk runs more than
  // kMaxStatements lines, and what assignVar and testConditional throw.
  static bool applyToSpec(const booth::TravelerContext& context, booth::TravelerSpec& spec,
                          const Node& block);
  // Sets, draws or removes the variable of an "=" line. Throws
  // "Invalid choice: " + the child line for a child that does not start
  // with "x" or whose weight is not a number above 0, and
  // "Invalid choice: no weight above 0: " + the line + " (line N)" when
  // choices are given but none can be drawn.
  static void assignVar(const Node& line, Vars& vars);
  // The condition in tokens[start...]: plain names read `vars` (the empty
  // text when unset), names with "/" or "RANDOM" the context.
  static bool testConditional(std::span<const std::string> tokens, size_t start, const Vars& vars,
                              const booth::TravelerContext& context);
  // The group of a "(" line: its second token as id, one path per child.
  static booth::FactGroup getFactGroup(const Node& line);

  // The default steps for an event key of a visit, none when the DEFAULT
  // block has no reachable "> key". `lookup` gives the value of a
  // condition's left side for the visit (the rules environment's facts).
  static booth::OpListPtr getDefaultRunOps(const ExpressionTester::Lookup& lookup, const std::string& key);
  struct DefaultSearch {
    std::shared_ptr<Node> node;
    bool stop = false;
  };
  static DefaultSearch findDefaultRunOpNode(const Node& block, const ExpressionTester::Lookup& lookup,
                                            const std::string& key);

  // The id of every top-level block, DEFAULT included, in byte order.
  static std::vector<std::string> getAllTravelerIds();
  // Every fact assignment ("Day/Rules = X") that makes some condition of
  // the file true, in order of first appearance, each once.
  static std::vector<std::string> getAllConditionalSolutions();

  // What the last load (or checkAgainstData) found amiss, one line each
  // with the file and line (loads the file first): lines indented with
  // blanks and quotes never closed (the text tree's warnings, first; the
  // lines are read all the same), statements the walk would refuse, includes and fallbacks of unknown blocks,
  // includes that come back to themselves, conditions that cannot be read, face recipes ("= face") no face
  // can be drawn from (face::Spec::problemOf), and documents, facts and speech
  // that the data does not define (checked through the step language's installed lookup; not at all while
  // none is installed).
  static const std::vector<std::string>& getProblems();
  // Those problems that would stop an entrant being made or a visit
  // played: all but the text tree's warnings and speech the speech file
  // lacks (spoken as it stands).
  static const std::vector<std::string>& getErrors();
  // Every value the "=" lines of a variable can give, in file order, with
  // where it stands: "file:line: traveler ID", the line of the child
  // "x weight value" for a choice written below the "=" line. The values
  // the scripts draw fault sets from ("error"), for the check that each
  // finds a fault.
  struct ValuePlace {
    std::string value;
    std::string where;
  };
  static std::vector<ValuePlace> getAssignedValues(const std::string& name);
  // Checks the loaded file again, as after installing a lookup; nothing
  // when the file is not loaded.
  static void checkAgainstData();

  // The parsed tree (loads it first).
  static std::shared_ptr<const Node> getRootNode();

  // Forgets the tree (for tests); the next query reads the file again.
  static void reset();

 private:
  static void loadIfNeeded();
};

// Collects the fact assignments that make the conditions of a tree true
// (development: the test booth offers them as switches).
class SolutionsBuilder {
 public:
  std::vector<std::string> solutions;
  // Adds the solutions of the node's condition (a "?" line), then of every
  // line below it; only assignments to fact paths ("/"), each once.
  void append(const Node& node);
};

}  // namespace data
