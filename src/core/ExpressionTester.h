#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The condition language of the data files: "left operator right", chained
// by "&&" and "||" without precedence (a || b && c is a || (b && c)) and
// evaluated with a short cut. Operators: == != < <= > >= has !has (matched
// exactly; any other makes the condition false). Both sides are compared
// lower-cased (ASCII); the ordering operators compare the sides' integer
// values (Num::parseInt, 0 when there is none).
//
// Left sides: "PASSTHROUGH" stands for itself, "RANDOM100" for a whole
// number 0-99 drawn from the general random source, any other is replaced
// by what the look-up gives for it (kept as written without a look-up).
class ExpressionTester {
 public:
  // Gives the value text of a left side; the empty text for an absent one.
  using Lookup = std::function<std::string(const std::string& lhs)>;

  static bool test(const std::string& left, const std::string& op, const std::string& right,
                   const Lookup& lookup);
  // The chain in tokens[start...]. Throws "Invalid conditional: " + all
  // the tokens joined by spaces when fewer than three tokens remain where
  // a condition must start.
  static bool testWithGlue(std::span<const std::string> tokens, size_t start, const Lookup& lookup);
  // A look-up that hands the value text without copying it (the text must
  // outlive the test); the tests below mean the same as those above.
  using ViewLookup = std::function<std::string_view(const std::string& lhs)>;
  static bool testInPlace(const std::string& left, const std::string& op, const std::string& right,
                          const ViewLookup& lookup);
  static bool testWithGlueInPlace(std::span<const std::string> tokens, size_t start,
                                  const ViewLookup& lookup);
  // One assignment text ("Age = 17") per condition of the chain that has
  // one; throws like testWithGlue.
  static std::vector<std::string> getSolutions(std::span<const std::string> tokens, size_t start = 0);
  // What getSolutions would throw for the chain in tokens[start...] (the
  // whole chain read, as getSolutions reads it), or the empty text when
  // the chain is whole: a check of many lines learns it without throwing.
  static std::string chainError(std::span<const std::string> tokens, size_t start = 0);
};
