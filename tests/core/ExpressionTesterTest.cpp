/*
 * Tests conditions given as tokens, left side, operator, right side, which may be chained with &&
 * and ||. Left sides go through a look-up function; Facts supplies one that returns strings and
 * one that returns views, and records each name asked, so the tests can check both the result and
 * how far a chain was read. The same rows run through the plain and the in-place functions, which
 * must agree. getSolutions and chainError walk the whole chain without evaluating it, so they
 * report breaks that an early result hides from testWithGlue.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/ExpressionTester.h"
#include "core/Random.h"
#include "core/StringUtil.h"

namespace {

using Strings = std::vector<std::string>;

// Both look-ups hold a pointer to this object, so it must outlive them and stay where it is. An
// unknown name is recorded as well, and gives the empty text.
struct Facts {
  std::map<std::string, std::string> values;
  Strings asked;
  ExpressionTester::Lookup lookup() {
    return [this](const std::string& name) {
      asked.push_back(name);
      const auto found = values.find(name);
      return found == values.end() ? std::string() : found->second;
    };
  }
  // The same values handed in place.
  ExpressionTester::ViewLookup viewLookup() {
    return [this](const std::string& name) -> std::string_view {
      asked.push_back(name);
      const auto found = values.find(name);
      // The view points into the string owned by the map; it stays good as long as that entry is
      // neither changed nor erased.
      return found == values.end() ? std::string_view() : std::string_view(found->second);
    };
  }
};

// With solutions set, the whole chain is walked; without it, evaluation stops as soon as the
// result is settled. The null look-up makes left sides stand for themselves.
std::string testerErrorOf(const Strings& tokens, bool solutions) {
  try {
    if (solutions) {
      ExpressionTester::getSolutions(tokens);
    } else {
      ExpressionTester::testWithGlue(tokens, 0, nullptr);
    }
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "(no error)";
}

struct ExpressionTesterTest : ::testing::Test {};

TEST_F(ExpressionTesterTest, EveryOperator) {
  Facts facts;
  facts.values = {{"Gender", "M"}, {"Age", "18"}, {"Name", "Scanner"}, {"Hex", "0x1F"}, {"Junk", "abc"}};
  // == and != compare text without case, so 0x1F is not equal to 31, while the ordering operators
  // compare numbers and find it greater than 30. Text that is missing or no number counts as 0
  // there. Operators are matched exactly: an unknown one, or HAS in capitals, gives false.
  const struct {
    const char* left;
    const char* op;
    const char* right;
    bool result;
  } cases[] = {
      {"Gender", "==", "m", true},
      {"Gender", "!=", "m", false},
      {"Gender", "==", "f", false},
      {"Gender", "!=", "F", true},
      {"Age", ">=", "18", true},
      {"Age", ">", "18", false},
      {"Age", "<=", "18", true},
      {"Age", "<", "19", true},
      {"Age", "<", "18", false},
      {"Missing", ">=", "0", true},
      {"Missing", "<", "1", true},
      {"Junk", "==", "ABC", true},
      {"Junk", ">", "-1", true},
      {"Hex", "==", "31", false},
      {"Hex", ">", "30", true},
      {"Age", ">=", "17.9", true},
      {"Name", "has", "ANN", true},
      {"Name", "!has", "ann", false},
      {"Name", "has", "", true},
      {"Name", "!has", "x", true},
      {"Name", "===", "scanner", false},
      {"Name", "HAS", "ann", false},
      {"Missing", "==", "", true},
      // Found at either end, never past the end; only ASCII letters fold.
      {"Name", "has", "sCA", true},
      {"Name", "has", "NER", true},
      {"Name", "has", "Scanners", false},
      {"Junk", "!has", "BC", false},
      {"Missing", "has", "", true},
      {"Missing", "has", "a", false},
      {"Gender", "==", "M\xC3\xA9", false},
  };
  for (const auto& c : cases) {
    // The operands are passed by name on the left only; the right side is taken as written.
    EXPECT_EQ(ExpressionTester::test(c.left, c.op, c.right, facts.lookup()), c.result)
        << c.left << " " << c.op << " " << c.right;
    EXPECT_EQ(ExpressionTester::testInPlace(c.left, c.op, c.right, facts.viewLookup()), c.result)
        << c.left << " " << c.op << " " << c.right << " (in place)";
  }
  // Special left sides are never looked up; without a look-up the left
  // side is taken as written.
  facts.asked.clear();
  EXPECT_TRUE(ExpressionTester::test("PASSTHROUGH", "==", "passthrough", facts.lookup()));
  EXPECT_TRUE(ExpressionTester::test("PASSTHROUGH", "==", "PASSTHROUGH", facts.lookup()));
  EXPECT_TRUE(ExpressionTester::testInPlace("PASSTHROUGH", "==", "passthrough", facts.viewLookup()));
  EXPECT_TRUE(facts.asked.empty());
  EXPECT_TRUE(ExpressionTester::test("Abc", "==", "abc", nullptr));
  EXPECT_TRUE(ExpressionTester::testInPlace("Abc", "==", "abc", nullptr));
}

TEST_F(ExpressionTesterTest, Random100UsesTheGeneralSource) {
  // The source reads this variable by reference, so each row sets its own draw before testing.
  double draw = 0;
  Random::setSource([&draw] { return draw; });
  // The draw is scaled to a whole number from 0 to 99, rounded down: 0.123 becomes 12, which
  // equals "12" as text, and 0.30 becomes 30, which is no longer below 30.
  const struct {
    double draw;
    const char* op;
    const char* right;
    bool result;
  } cases[] = {
      {0.29, "<", "30", true}, {0.30, "<", "30", false},  {0.999, "==", "99", true},
      {0.0, "==", "0", true},  {0.123, "==", "12", true},
  };
  for (const auto& c : cases) {
    draw = c.draw;
    EXPECT_EQ(ExpressionTester::test("RANDOM100", c.op, c.right, nullptr), c.result) << c.draw;
    EXPECT_EQ(ExpressionTester::testInPlace("RANDOM100", c.op, c.right, nullptr), c.result) << c.draw;
  }
}

TEST_F(ExpressionTesterTest, ChainsNestToTheRightAndStopEarly) {
  const struct {
    const char* text;
    bool result;
    const char* asked;
  } cases[] = {
      {"a == a || b == c", true, "a"},
      {"x == y && z == z", false, "x"},
      {"x == y && z == z || a == a", false, "x"},
      {"a == a || x == y && z == z", true, "a"},
      {"x == y || z == z && a == b", false, "x z a"},
      {"x == x && y == y extra words", true, "x y"},
      {"x == x ?? y == z", true, "x"},
      {"x == y && ", false, "x"},  // settled before the glue: the empty last token is never read
  };
  for (const auto& c : cases) {
    Facts facts;
    // Each name's value is the name itself, so "a == a" holds and "x == y" does not.
    for (const char* name : {"a", "b", "c", "x", "y", "z"}) facts.values[name] = name;
    const Strings tokens = StringUtil::split(c.text, " ");
    EXPECT_EQ(ExpressionTester::testWithGlue(tokens, 0, facts.lookup()), c.result) << c.text;
    EXPECT_EQ(StringUtil::join(facts.asked, " "), c.asked) << c.text;
    // The record is cleared so that the in-place run is compared by its own questions alone.
    facts.asked.clear();
    EXPECT_EQ(ExpressionTester::testWithGlueInPlace(tokens, 0, facts.viewLookup()), c.result) << c.text;
    EXPECT_EQ(StringUtil::join(facts.asked, " "), c.asked) << c.text << " (in place)";
  }
  // A start index skips leading tokens.
  EXPECT_TRUE(ExpressionTester::testWithGlue(Strings{"?", "a", "==", "a"}, 1, nullptr));
}

TEST_F(ExpressionTesterTest, TooFewTokensIsAnError) {
  // The message joins all the tokens with spaces, so an empty chain leaves nothing after the
  // colon.
  EXPECT_EQ(testerErrorOf({"Age", ">="}, false), "Invalid conditional: Age >=");
  EXPECT_EQ(testerErrorOf({}, false), "Invalid conditional: ");
  EXPECT_EQ(testerErrorOf({"a", "==", "b", "||"}, false), "Invalid conditional: a == b ||");
  // The first part is true, so && needs the next three tokens and finds only one.
  EXPECT_EQ(testerErrorOf({"a", "==", "a", "&&", "b"}, false), "Invalid conditional: a == a && b");
  EXPECT_EQ(testerErrorOf({"a", "==", "a", "||"}, false), "(no error)");  // settled before the glue
  // Solutions are gathered from every part, so nothing is settled early and the dangling glue is
  // an error.
  EXPECT_EQ(testerErrorOf({"a", "==", "a", "||"}, true), "Invalid conditional: a == a ||");
  EXPECT_EQ(testerErrorOf({"x"}, true), "Invalid conditional: x");
  // Starting at 1 leaves two tokens, one short of a comparison.
  EXPECT_THROW(ExpressionTester::testWithGlue(Strings{"a", "==", "a"}, 1, nullptr), std::runtime_error);
  EXPECT_THROW(ExpressionTester::testWithGlueInPlace(Strings{"a", "==", "a", "&&", "c"}, 0, nullptr),
               std::runtime_error);
}

// The check of a whole file asks chainError instead of catching what
// getSolutions throws: for every chain, whole or broken, at any start, both
// give the same message (the empty text for none).
TEST_F(ExpressionTesterTest, ChainErrorIsWhatSolutionsThrow) {
  // A start past the end, as 7 in the last row, counts as too few tokens. The message still shows
  // all the tokens, those before the start included, as in "? a ==".
  const struct {
    Strings tokens;
    size_t start;
    const char* error;
  } cases[] = {
      {{"a", "==", "b"}, 0, ""},
      {{"?", "Day/Rules", "has", "quiet"}, 1, ""},
      {{"a", "==", "b", "end"}, 0, ""},
      {{"a", "==", "b", "&&", "c", "!=", "d", "||", "e", "<", "5"}, 0, ""},
      {{}, 0, "Invalid conditional: "},
      {{"x"}, 0, "Invalid conditional: x"},
      {{"Age", ">="}, 0, "Invalid conditional: Age >="},
      {{"?", "a", "=="}, 1, "Invalid conditional: ? a =="},
      {{"a", "==", "a"}, 1, "Invalid conditional: a == a"},
      {{"a", "==", "a", "||"}, 0, "Invalid conditional: a == a ||"},
      {{"a", "==", "b", "&&", "c"}, 0, "Invalid conditional: a == b && c"},
      {{"a", "==", "b", "||", "c", "==", "d", "&&", "e", "=="},
       0,
       "Invalid conditional: a == b || c == d && e =="},
      {{"a", "==", "b"}, 7, "Invalid conditional: a == b"},
  };
  for (const auto& c : cases) {
    const std::string context = StringUtil::join(c.tokens, " ") + " from " + std::to_string(c.start);
    EXPECT_EQ(ExpressionTester::chainError(c.tokens, c.start), c.error) << context;
    // Stays empty when nothing is thrown, which matches chainError's text for a good chain.
    std::string thrown;
    try {
      (void)ExpressionTester::getSolutions(c.tokens, c.start);
    } catch (const std::runtime_error& e) {
      thrown = e.what();
    }
    EXPECT_EQ(thrown, c.error) << context;
  }
}

TEST_F(ExpressionTesterTest, Solutions) {
  // Each part gives one assignment that would make it true, whichever glue joins them: "Age < 18"
  // gives 17 and "n > 4" gives 5. Numbers are read as whole 32-bit values, so 0x10 is 16, 7kg is
  // 7, and one step past either limit wraps to the other. != and unknown operators give nothing,
  // but the walk goes on. Names and values that are empty or hold a space are quoted.
  const struct {
    Strings tokens;
    Strings solutions;
  } cases[] = {
      {{"Age", "<", "18", "||", "Tag", "has", "x y"}, {"Age = 17", "Tag = \"x y\""}},
      {{"Note", "!has", "z"}, {"Note = \"\""}},
      {{"a", "!=", "b"}, {}},
      {{"a", "~", "b", "&&", "n", ">", "4"}, {"n = 5"}},
      {{"n", ">=", "0x10", "&&", "m", "<=", "7kg"}, {"n = 16", "m = 7"}},
      {{"Full Name", "==", "Jo", "end"}, {"\"Full Name\" = Jo"}},
      {{"e", "==", ""}, {"e = \"\""}},
      {{"Old", "==", "YES"}, {"Old = YES"}},
      {{"w", ">", "2147483647", "||", "v", "<", "-2147483648"}, {"w = -2147483648", "v = 2147483647"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExpressionTester::getSolutions(c.tokens), c.solutions) << StringUtil::join(c.tokens, " ");
  }
  // The start index skips the leading "?", as it does when testing.
  EXPECT_EQ(ExpressionTester::getSolutions(Strings{"?", "a", "==", "b"}, 1), Strings{"a = b"});
}

}  // namespace
