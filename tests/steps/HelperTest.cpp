/*
 * Turns short tab-indented texts into step trees and checks their shape, their printed text, the
 * searches run over them and the errors they raise. firstOp is the usual path: TabParser reads the
 * text and Helper::makeOp builds the step of its first line, with the parsed root handed over when
 * INCLUDE lines are to be resolved. Expected trees are made in code with the Op factories and L,
 * then compared by Op::equals and by Helper::toString. makeError and validateError turn exceptions
 * into strings, so failures can be checked like other results. The validation lookup installed in
 * Helper is state shared between tests, so the test that sets it resets it before and after.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ParseError.h"
#include "core/TabParser.h"
#include "steps/Helper.h"
#include "steps/Op.h"
#include "steps/ValidateLookup.h"

namespace booth {
namespace {

using Strings = std::vector<std::string>;

// Braces with nothing in them still give a list, not a null pointer. That matters because
// Op::equals treats an empty list and a null one as different children.
OpListPtr L(std::initializer_list<OpPtr> ops) { return std::make_shared<const OpList>(ops); }

// The step of the first line of the text, read as a data file is read.
OpPtr firstOp(const std::string& text, bool withRoot = false) {
  // The parser is local and its nodes die on return, so the step handed back must own whatever it
  // needs from them.
  TabParser parser(text);
  // A text without lines makes at(0) throw instead of reading past the end. Later lines of the
  // text take part only when the root is passed, as targets of INCLUDE.
  return Helper::makeOp(*parser.root->nodes.at(0), withRoot ? parser.root.get() : nullptr);
}

// One line of input with its result given twice, as a tree and as text. Two forms are needed
// because the text cannot show some differences, such as null children against an empty list.
struct LineCase {
  const char* what;
  std::string text;
  // Whether makeOp gets the parsed root. Without it "INCLUDE Common" has nowhere to look and
  // becomes a plain block named Common.
  bool withRoot;
  OpPtr expected;
  // Written out by hand, trailing spaces included: an empty argument leaves a space and nothing
  // after it ("ADDPAPER "), while an absent one reads "null".
  std::string expectedText;
};

// The first token picks the kind, and a token that is no known marker falls back to a block named
// by the second token. So "say hello" gives RUNSTEPS hello and not a speech, and a lone
// "Fingerprint" gives a block with an empty name.
TEST(HelperTest, EveryFirstTokenMakesItsStep) {
  // A shared block of an entrant file: its child lines are the steps.
  const std::string common = "Common\n\t\" common-hello\n\t@ Fingerprint\n";
  // The rows fix what a missing argument becomes, which differs by kind: an empty string for
  // papers and engine words, an empty list for requirements, and an absent value for facts. They
  // also fix the handling of quotes: speech and conditions keep them, while a requirement drops
  // them and holds "Old Kerst" as one token.
  const std::vector<LineCase> cases = {
      {"speech", "\" greet-nation\n", false, Op::SAY("greet-nation"), "SAY greet-nation"},
      {"speech with a quoted token", "\" ask \"two words\" x\n", false, Op::SAY("ask \"two words\" x"),
       "SAY ask \"two words\" x"},
      {"requirement of a paper", "\\ Passport\n", false, Op::REQUIREMENT(Strings{"Passport"}),
       "REQUIREMENT Passport"},
      {"requirement condition", "\\ NATION == \"Old Kerst\"\n", false,
       Op::REQUIREMENT(Strings{"NATION", "==", "Old Kerst"}), "REQUIREMENT NATION == Old Kerst"},
      {"empty requirement", "\\\n", false, Op::REQUIREMENT(Strings{}), "REQUIREMENT "},
      {"add paper", "+ EntryPermit\n", false, Op::ADDPAPER("EntryPermit"), "ADDPAPER EntryPermit"},
      {"add paper without id", "+\n", false, Op::ADDPAPER(""), "ADDPAPER "},
      {"add paper drops its child lines", "+ Passport\n\t\" never\n", false, Op::ADDPAPER("Passport"),
       "ADDPAPER Passport"},
      {"remove paper", "- Passport_1\n", false, Op::REMOVEPAPER("Passport_1"), "REMOVEPAPER Passport_1"},
      {"wrong fact with children", "! Passport/Name\n\t> Interrogate\n\t\t\" lie-name\n", false,
       Op::INVALIDATEFACT("Passport/Name", L({Op::RUNSTEPS("Interrogate", L({Op::SAY("lie-name")}))})),
       "INVALIDATEFACT Passport/Name (RUNSTEPS Interrogate (SAY lie-name))"},
      {"confusing wrong fact", "! ~Passport/Face\n", false, Op::INVALIDATEFACT("~Passport/Face", L({})),
       "INVALIDATEFACT ~Passport/Face ()"},
      {"wrong fact without a path", "!\n\t@ Detain\n", false,
       Op::INVALIDATEFACT(std::nullopt, L({Op::ENABLEBUTTON("Detain")})),
       "INVALIDATEFACT null (ENABLEBUTTON Detain)"},
      {"right fact", "^ Passport/Visible\n", false, Op::VALIDATEFACT("Passport/Visible"),
       "VALIDATEFACT Passport/Visible"},
      {"right fact without a path", "^\n", false, Op::VALIDATEFACT(std::nullopt), "VALIDATEFACT null"},
      {"set fact, extra tokens ignored", "= Traveler/Approval DENIED later\n", false,
       Op::SETFACT("Traveler/Approval", "DENIED"), "SETFACT Traveler/Approval DENIED"},
      {"set fact without a value", "= Day/Count\n", false, Op::SETFACT("Day/Count", std::nullopt),
       "SETFACT Day/Count null"},
      {"set fact without anything", "=\n", false, Op::SETFACT(std::nullopt, std::nullopt),
       "SETFACT null null"},
      {"engine word", "@ Custom Bribe\n", false, Op::ENABLEBUTTON("Custom Bribe"),
       "ENABLEBUTTON Custom Bribe"},
      {"engine word without a word", "@\n", false, Op::ENABLEBUTTON(""), "ENABLEBUTTON "},
      {"conditional block keeps its marker and quotes",
       "? Traveler/Nation == \"Old Kerst\" && Day/Id > 3\n\t+ Photo\n", false,
       Op::RUNSTEPS("? Traveler/Nation == \"Old Kerst\" && Day/Id > 3", L({Op::ADDPAPER("Photo")})),
       "RUNSTEPS ? Traveler/Nation == \"Old Kerst\" && Day/Id > 3 (ADDPAPER Photo)"},
      {"response block", "> Give-Passport\n\t\" thanks\n", false,
       Op::RUNSTEPS("Give-Passport", L({Op::SAY("thanks")})), "RUNSTEPS Give-Passport (SAY thanks)"},
      {"a lone word is a block without a name", "Fingerprint\n", false, Op::RUNSTEPS("", L({})),
       "RUNSTEPS  ()"},
      {"fault line: the group is the name", "Passport-Expired Expired\n\t! Passport/Expiry\n", false,
       Op::RUNSTEPS("Expired", L({Op::INVALIDATEFACT("Passport/Expiry", L({}))})),
       "RUNSTEPS Expired (INVALIDATEFACT Passport/Expiry ())"},
      {"INCLUDE without a root is a named block", "INCLUDE Common\n\t\" mine\n", false,
       Op::RUNSTEPS("Common", L({Op::SAY("mine")})), "RUNSTEPS Common (SAY mine)"},
      {"INCLUDE with a root runs the target's first block in place",
       "> Intro\n\tINCLUDE Common\n\t\t\" ignored\n" + common, true,
       Op::RUNSTEPS("Intro",
                    L({Op::RUNSTEPS("? PASSTHROUGH == PASSTHROUGH",
                                    L({Op::SAY("common-hello"), Op::ENABLEBUTTON("Fingerprint")}))})),
       "RUNSTEPS Intro (RUNSTEPS ? PASSTHROUGH == PASSTHROUGH (SAY common-hello, ENABLEBUTTON Fingerprint))"},
      {"INCLUDE of a missing target is a named block", "INCLUDE Nowhere\n" + common, true,
       Op::RUNSTEPS("Nowhere", L({})), "RUNSTEPS Nowhere ()"},
      {"INCLUDE is matched with its case", "include Common\n" + common, true, Op::RUNSTEPS("Common", L({})),
       "RUNSTEPS Common ()"},
      {"the first token's case decides", "say hello\n", false, Op::RUNSTEPS("hello", L({})),
       "RUNSTEPS hello ()"},
  };
  for (const LineCase& c : cases) {
    // Adds the row's name to failure messages, since the rows share the same assertion lines.
    SCOPED_TRACE(c.what);
    const OpPtr op = firstOp(c.text, c.withRoot);
    // Stops the test on a null step, because the index check below reads through the pointer.
    ASSERT_TRUE(op);
    EXPECT_EQ(Helper::toString(op), c.expectedText);
    EXPECT_TRUE(Op::equals(op, c.expected)) << Helper::toString(c.expected);
    // Compares the kind number on its own, so a failure above can be put down to a wrong kind or
    // to wrong contents.
    EXPECT_EQ(op->index(), c.expected->index());
  }
}

// A row's position in the list is the index its kind must have, from 0 for SAY to 8 for
// ENABLEBUTTON. Moving a kind or inserting one in the middle shifts the later numbers and fails
// here.
TEST(HelperTest, KindsKeepTheirDeclarationOrderAndArguments) {
  const std::vector<std::pair<OpPtr, std::string>> kinds = {
      {Op::SAY("k"), "SAY"},
      {Op::REQUIREMENT(Strings{"a"}), "REQUIREMENT"},
      {Op::ADDPAPER("p"), "ADDPAPER"},
      {Op::REMOVEPAPER("p"), "REMOVEPAPER"},
      {Op::INVALIDATEFACT("a/b", nullptr), "INVALIDATEFACT"},
      {Op::VALIDATEFACT("a/b"), "VALIDATEFACT"},
      {Op::SETFACT("a/b", "v"), "SETFACT"},
      {Op::RUNSTEPS("n", nullptr), "RUNSTEPS"},
      {Op::ENABLEBUTTON("w"), "ENABLEBUTTON"},
  };
  // A kind added without a row here changes kNumKinds and stops the test before the loop.
  ASSERT_EQ(static_cast<int32_t>(kinds.size()), Op::kNumKinds);
  for (size_t i = 0; i < kinds.size(); ++i) {
    EXPECT_EQ(kinds[i].first->index(), static_cast<int32_t>(i));
    EXPECT_EQ(kinds[i].first->name(), kinds[i].second);
  }
  // Each argument reads only on the kinds that carry it.
  const OpPtr set = Op::SETFACT("Day/Count", "3");
  EXPECT_EQ(set->path(), "Day/Count");
  EXPECT_EQ(set->value(), "3");
  // An argument the kind does not carry comes back absent, without a throw: SETFACT has a path and
  // a value but no key or text.
  EXPECT_FALSE(set->key());
  EXPECT_FALSE(set->text());
  EXPECT_EQ(Op::SAY("k")->key(), "k");
  EXPECT_FALSE(Op::SAY("k")->path());
  EXPECT_EQ(Op::REMOVEPAPER("p")->paperId(), "p");
  EXPECT_EQ(Op::ENABLEBUTTON("w")->word(), "w");
  EXPECT_FALSE(Op::ENABLEBUTTON("w")->value());
  // Equality looks at the kind, every argument and the children.
  EXPECT_FALSE(Op::equals(Op::ADDPAPER("p"), Op::REMOVEPAPER("p")));
  // An absent value is not an empty one. The line "= Day/Count" yields the absent form, so the two
  // must stay distinct.
  EXPECT_FALSE(Op::equals(Op::SETFACT("a", std::nullopt), Op::SETFACT("a", "")));
  EXPECT_FALSE(Op::equals(Op::RUNSTEPS("n", L({Op::SAY("a")})), Op::RUNSTEPS("n", L({Op::SAY("b")}))));
  // Both of these children print as "()", so the difference between null and empty shows in equals
  // and not in toString.
  EXPECT_FALSE(Op::equals(Op::RUNSTEPS("n", nullptr), Op::RUNSTEPS("n", L({}))));
  // Null steps may be compared: two nulls are equal, and a null differs from a real step.
  EXPECT_TRUE(Op::equals(OpPtr(), OpPtr()));
  EXPECT_FALSE(Op::equals(OpPtr(), Op::SAY("k")));
  EXPECT_EQ(Helper::toString(nullptr), "null");
  EXPECT_EQ(Helper::toString(Op::REQUIREMENT(std::nullopt)), "REQUIREMENT null");
}

TEST(HelperTest, IncludedBlocksAreMadeOnceAndShared) {
  TabParser parser(
      "> Intro\n\tINCLUDE Common\n\tINCLUDE Common\n"
      "Common\n\t> Block\n\t\tINCLUDE Inner\n"
      "Inner\n\t\" inner\n");
  // The root is passed so that both INCLUDE lines find Common further down in the same text.
  const OpPtr op = Helper::makeOp(*parser.root->nodes[0], parser.root.get());
  ASSERT_EQ(op->ops()->size(), 2u);
  const OpPtr first = (*op->ops())[0];
  const OpPtr second = (*op->ops())[1];
  // Compares the list pointers, not their contents: both inclusions must hold the very same list
  // object, so the second one costs no new child steps.
  EXPECT_EQ(first->ops(), second->ops());
  // The included line is a block itself: its children are what comes in.
  EXPECT_EQ(
      Helper::toString(first),
      "RUNSTEPS ? PASSTHROUGH == PASSTHROUGH (RUNSTEPS Block (RUNSTEPS ? PASSTHROUGH == PASSTHROUGH (SAY "
      "inner)))");
}

// The steps of a line with children share their memory: any one kept alone
// must stay whole when its line's other steps are gone (under
// AddressSanitizer any read of memory given back is reported), however many
// steps the line has; and the memory is theirs alone once makeOp returns or
// throws.
TEST(HelperTest, AStepKeptAloneOutlivesTheRestOfItsLine) {
  std::string many = "> Many\n";
  // Each round adds a speech and a block with one child, so the line ends up with 600 direct
  // children and 900 steps below it. The last child is the block for 299, which is the one kept.
  for (int i = 0; i < 300; ++i)
    many += "\t\" line " + std::to_string(i) + "\n\t> ?x == " + std::to_string(i) + "\n\t\t+ P\n";
  const struct {
    std::string text;
    std::string kept;  // the kept step's text
  } cases[] = {
      {"> Intro\n\t\" hello\n\t> Inner\n\t\t+ Passport\n", "RUNSTEPS Inner (ADDPAPER Passport)"},
      {"> Intro\n\tINCLUDE Common\nCommon\n\t\" shared\n",
       "RUNSTEPS ? PASSTHROUGH == PASSTHROUGH (SAY shared)"},
      {many, "RUNSTEPS ?x == 299 (ADDPAPER P)"},
  };
  for (const auto& c : cases) {
    OpPtr kept;
    {
      // The parser and the whole tree live in this inner scope, so by its end the kept step is the
      // sole handle left on what was built.
      TabParser parser(c.text);
      const OpPtr op = Helper::makeOp(*parser.root->nodes.at(0), parser.root.get());
      ASSERT_TRUE(op->ops() && !op->ops()->empty());
      // Copies the handle of the last child, which keeps that step alive without its parent.
      kept = op->ops()->back();
    }
    // Printing walks the kept step and its children, so it reads their names and lists after the
    // rest of the tree has been released.
    EXPECT_EQ(Helper::toString(kept), c.kept);
    // makeOp must leave no scope memory set behind it, or steps made later in other code could be
    // tied to this line's memory.
    EXPECT_EQ(Op::scopeMemory(), nullptr);
  }
  // The failing path needs the same clean-up: a good block stands before the one with the bad
  // pattern, and the throw leaves makeOp early.
  EXPECT_THROW(firstOp("Traveler\n\t> Intro\n\t> Give-(*\n"), ParseError);
  EXPECT_EQ(Op::scopeMemory(), nullptr);
}

// Returns the message of the ParseError raised while making the first line's step, or "(no
// error)". The line number is written just when such an error is caught, so a caller's variable
// otherwise keeps its old value. Other exception types pass through and fail the test.
std::string makeError(const std::string& text, bool withRoot, int32_t* line = nullptr) {
  try {
    firstOp(text, withRoot);
  } catch (const ParseError& e) {
    if (line) *line = e.line();
    return e.what();
  }
  return "(no error)";
}

TEST(HelperTest, BadPatternsAndSelfInclusionAreErrorsWithTheirLine) {
  int32_t line = 0;
  // Offsets count from 0 within the pattern: in "Give-(*" the "(" is at 5 and the "*" at 6. The
  // message names the failing line first and then the lines that enclose it, outward.
  EXPECT_EQ(
      makeError("Traveler\n\t> Intro\n\t> Give-(*\n", false, &line),
      "Invalid regular expression \"Give-(*\": quantifier does not follow a repeatable item at offset 6 "
      "in the block at line 3: > Give-(*; under line 1: Traveler");
  EXPECT_EQ(line, 3);
  // A condition may hold "*" without being a pattern to compile.
  EXPECT_EQ(makeError("? Day/Rules has *\n", false), "(no error)");
  // The patterns of document ids an entrant wants back or refuses are
  // compiled when the word runs; a bad one is refused where it is read.
  EXPECT_EQ(makeError("Traveler\n\t> Intro\n\t\t@ WantPass(port\n", false, &line),
            "Invalid regular expression \"Pass(port\": missing closing parenthesis at offset 9 in the engine "
            "word at line 3: @ WantPass(port; under line 2: > Intro; under line 1: Traveler");
  EXPECT_EQ(line, 3);
  // The first 31 characters end at the colon after the quoted pattern, which leaves the regex
  // engine's own wording out of the check. The space after Reject is not part of the pattern.
  EXPECT_EQ(makeError("@ Reject [\n", false, &line).substr(0, 31), "Invalid regular expression \"[\":");
  EXPECT_EQ(makeError("@ Want Passport|Money.*\n@ Reject Money_1\n", false), "(no error)");

  EXPECT_EQ(
      makeError("Loop\n\t> Intro\n\t\tINCLUDE Loop\n", true, &line),
      "INCLUDE Loop includes itself, at line 3: INCLUDE Loop; under line 2: > Intro; under line 1: Loop");
  EXPECT_EQ(line, 3);
  EXPECT_EQ(makeError("A\n\tINCLUDE B\nB\n\tINCLUDE A\n", true, &line),
            "INCLUDE B includes itself, at line 2: INCLUDE B; under line 1: A");
  EXPECT_EQ(line, 2);
}

TEST(HelperTest, InclusionsThatDoubleAreBounded) {
  // Builds a chain in which each block includes the next one twice and the last block holds one
  // speech. With 2 levels, B0 includes B1 twice, B1 includes B2 twice and B2 speaks, which makes 4
  // speeches; n levels make 2 to the power n, from a text that grows by three lines a level.
  const auto doubling = [](int32_t levels) {
    std::string text = "> Top\n\tINCLUDE B0\n";
    for (int32_t i = 0; i < levels; ++i) {
      const std::string next = "B" + std::to_string(i + 1);
      text += "B" + std::to_string(i) + "\n\tINCLUDE " + next + "\n\tINCLUDE " + next + "\n";
    }
    return text + "B" + std::to_string(levels) + "\n\t\" x\n";
  };
  // Ten levels: 1024 speeches, each level made once and shared.
  const OpPtr op = firstOp(doubling(10), true);
  EXPECT_EQ(Helper::getEnableButtonIds(op->ops()).size(), 0u);
  EXPECT_FALSE(Helper::getRunOps(op, "missing"));
  EXPECT_EQ(makeError(doubling(20), true).substr(0, 54),
            "INCLUDE lines make more than 100000 steps, at line 20:");
}

// A tree of blocks in the shapes the entrant scripts use.
const char* const kScript =
    "> Traveler\n"
    "\t> Intro\n"
    "\t\t\" intro-hello\n"
    "\t! Passport/Name\n"
    "\t\t> Interrogate\n"
    "\t\t\t\" lie-name\n"
    "\t> Give-.*Permit\n"
    "\t\t\" thanks-permit\n"
    "\t\t> Give-EntryPermit\n"
    "\t\t\t\" never-reached\n"
    "\t\t> Nested\n"
    "\t\t\t\" nested\n"
    "\t> interrogate\n"
    "\t\t\" lower-case\n"
    "\t> Outer\n"
    "\t\t> Twice\n"
    "\t\t\t\" first-twice\n"
    "\t> Twice\n"
    "\t\t\" second-twice\n"
    "\tFingerprint\n"
    "\t\t\" unnamed\n";

// A block is tested before its children, and children in their written order. So
// "Give-EntryPermit" stops at the pattern block and does not reach the block of that exact name
// inside it, and "Twice" finds the one under Outer before its later sibling. An empty key is a
// real key that finds the unnamed block, unlike no key at all.
TEST(HelperTest, GetRunOpsFindsTheFirstAnsweringBlockDepthFirst) {
  const OpPtr script = firstOp(kScript);
  const std::vector<std::pair<std::optional<std::string>, std::string>> cases = {
      {"Intro", "SAY intro-hello"},
      // Inside a wrong fact inside the script's block.
      {"Interrogate", "SAY lie-name"},
      // Names match with their case; the wrong fact's block does not answer.
      {"interrogate", "SAY lower-case"},
      // A pattern answers whatever the case, found anywhere in the key, and
      // before its own children.
      {"GIVE-entrypermit-again",
       "SAY thanks-permit, RUNSTEPS Give-EntryPermit (SAY never-reached), RUNSTEPS "
       "Nested (SAY nested)"},
      {"Give-EntryPermit",
       "SAY thanks-permit, RUNSTEPS Give-EntryPermit (SAY never-reached), RUNSTEPS Nested "
       "(SAY nested)"},
      // A pattern that does not match still has its children searched.
      {"Nested", "SAY nested"},
      // The nested block comes first in depth-first order.
      {"Twice", "SAY first-twice"},
      {"", "SAY unnamed"},
  };
  for (const auto& [key, expected] : cases) {
    SCOPED_TRACE(key.value_or("(none)"));
    const OpListPtr found = Helper::getRunOps(script, key);
    ASSERT_TRUE(found);
    std::string text;
    // Joins the found steps in the style toString uses for children, but without the outer
    // brackets, because the result is a list and not a step.
    for (const OpPtr& op : *found) text += (text.empty() ? "" : ", ") + Helper::toString(op);
    EXPECT_EQ(text, expected);
  }
  // No key: the script's own block answers.
  EXPECT_EQ(Helper::getRunOps(script, std::nullopt), script->ops());
  // When no block answers, the result is a null list, which callers can tell from a block that
  // answers with no steps.
  EXPECT_FALSE(Helper::getRunOps(script, "Nothing"));
  // The pattern Give-.*Permit needs "Permit" somewhere after "Give-", so this key finds nothing.
  EXPECT_FALSE(Helper::getRunOps(script, "Give-Passport"));
  EXPECT_FALSE(Helper::getRunOps(nullptr, "Intro"));
  // A speech is no block and has no children to search, so even a lookup without a key gives null.
  EXPECT_FALSE(Helper::getRunOps(Op::SAY("x"), std::nullopt));
  // A wrong fact is not a block itself: without a key its first block answers.
  const OpPtr wrong = firstOp("! Passport/Name\n\t\" said\n\t> A\n\t\t\" in-a\n");
  // The speech "said" stands directly under the wrong fact and is passed over; the steps returned
  // are those of block A.
  EXPECT_EQ(Helper::toString((*Helper::getRunOps(wrong, std::nullopt))[0]), "SAY in-a");
  // A pattern block answers a lookup without a key, like any block.
  const OpPtr pattern = firstOp("> Give-.*\n\t\" any\n");
  EXPECT_EQ(Helper::getRunOps(pattern, std::nullopt), pattern->ops());
}

TEST(HelperTest, ButtonWordsAndWrongFactPaths) {
  const OpPtr script = firstOp(
      "Traveler\n"
      "\t@ Fingerprint\n"
      "\t! ~Passport/Face\n"
      "\t\t@ Detain\n"
      "\t\t! Inner/Path\n"
      "\t? Day/Id > 2\n"
      "\t\t@ Search\n"
      "\t\t! Permit/Seal\n"
      "\t+ Photo\n"
      "\t@ Fingerprint\n"
      "\t! ~~Double/Tilde\n");
  // Words come in the order of the tree, and repeats are kept: Fingerprint appears twice. The
  // search goes into wrong facts and conditional blocks alike, and the condition is not evaluated,
  // so Search is listed whatever the day.
  EXPECT_EQ(Helper::getEnableButtonIds(script->ops()),
            (Strings{"Fingerprint", "Detain", "Search", "Fingerprint"}));
  // A null list counts as having no words, so callers need not check it first.
  EXPECT_EQ(Helper::getEnableButtonIds(OpListPtr()), Strings{});
  // A wrong fact's own children are not searched; blocks are, recursively.
  EXPECT_EQ(Helper::getInvalidateFactPaths(script),
            (Strings{"Passport/Face", "Permit/Seal", "~Double/Tilde"}));
  // A wrong fact at the top gives its own path, and its null children do no harm. One leading "~"
  // is removed, which is why "~~Double/Tilde" above still keeps one.
  EXPECT_EQ(Helper::getInvalidateFactPaths(Op::INVALIDATEFACT("~A/B", nullptr)), Strings{"A/B"});
  EXPECT_EQ(Helper::getInvalidateFactPaths(Op::SAY("x")), Strings{});
  EXPECT_TRUE(Helper::isSay(Op::SAY("x")));
  EXPECT_FALSE(Helper::isSay(Op::ADDPAPER("x")));
  EXPECT_FALSE(Helper::isSay(nullptr));
}

// Stands in for the game's data with small fixed sets, matched exactly and with case, and records
// the fact paths it is asked about. Other tests derive from it to make single lookups fail.
class FakeLookup : public ValidateLookup {
 public:
  std::set<std::string> speeches{"hello", "bye"};
  std::set<std::string> papers{"Passport", "EntryPermit"};
  std::set<std::string> facts{"Passport/Name", "Passport/Expiry"};
  // Mutable because hasFact is const and the tests hold the lookup as a const object, yet its
  // calls must be recorded and the record cleared.
  mutable Strings askedFacts;
  bool hasSpeech(const std::string& key) const override { return speeches.count(key) > 0; }
  bool hasPaper(const std::string& id) const override { return papers.count(id) > 0; }
  bool hasFact(const std::string& path) const override {
    // Recorded before the answer is worked out, so paths that are not found are listed too.
    askedFacts.push_back(path);
    return facts.count(path) > 0;
  }
};

// Gives the message of the runtime_error thrown by validate, or "(valid)" when it returns
// normally. An empty result therefore means an error with an empty message, not success.
std::string validateError(const OpPtr& op, const ValidateLookup& lookup) {
  try {
    Helper::validate(op, lookup);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "(valid)";
}

// A single step throws its bare message, while a step with children collects their problems and
// ends each one with a newline. Nesting adds a newline per level: the inner block makes "Speech
// not found: hullo\n" and the outer one adds its own, giving two. A requirement is looked up as a
// paper when it is one token, so "Pasport" fails but "Pasport Visa" passes.
TEST(HelperTest, ValidateNamesEveryMissingSpeechPaperAndFact) {
  const FakeLookup lookup;
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"\" hello\n", "(valid)"},
      {"\" hullo\n", "Speech not found: hullo"},
      {"\\ Passport\n", "(valid)"},
      {"\\ Pasport\n", "Paper not found: Pasport"},
      {"\\ NATION == Vostrava\n", "(valid)"},
      {"\\ Pasport Visa\n", "(valid)"},
      {"\\\n", "(valid)"},
      {"+ EntryPermit\n", "(valid)"},
      {"+ Visa\n", "Paper not found: Visa"},
      {"- Visa\n", "Paper not found: Visa"},
      {"^ ~Passport/Name\n", "(valid)"},
      {"^ Passport/Nam\n", "Fact not found: Passport/Nam"},
      {"= ~Passport/Nam X\n", "Fact not found: ~Passport/Nam"},
      {"^\n", "Fact not found: null"},
      {"@ Anything at all\n", "(valid)"},
      // A wrong fact with an unknown path stops there.
      {"! Passport/Nam\n\t\" hullo\n", "Fact not found: Passport/Nam"},
      {"! Passport/Name\n\t\" hullo\n\t+ Visa\n", "Speech not found: hullo\nPaper not found: Visa\n"},
      {"> Intro\n\t\" hullo\n\t\" hello\n\t^ Nope/Path\n",
       "Speech not found: hullo\nFact not found: Nope/Path\n"},
      {"> Intro\n\t> Inner\n\t\t\" hullo\n\t\" bye\n", "Speech not found: hullo\n\n"},
  };
  for (const auto& [line, expected] : cases) {
    SCOPED_TRACE(line);
    EXPECT_EQ(validateError(firstOp(line), lookup), expected);
  }
  // Fact paths are looked up without their "~".
  lookup.askedFacts.clear();
  // Run for the record it leaves, so the returned text is ignored. The clear before it is needed
  // because the loop above has already filled the record.
  validateError(firstOp("^ ~Passport/Name\n"), lookup);
  // Comparing the whole record also shows that the path was asked for once.
  EXPECT_EQ(lookup.askedFacts, Strings{"Passport/Name"});
}

// The text of a tree made in code, where arguments and children may be
// absent: each absent one reads "null", absent children an empty "()".
TEST(HelperTest, TheTextOfATreeNamesEveryStepAndArgument) {
  const std::vector<std::pair<OpPtr, std::string>> cases = {
      {Op::SETFACT(std::nullopt, std::nullopt), "SETFACT null null"},
      {Op::SETFACT("a/b", ""), "SETFACT a/b "},
      {Op::REQUIREMENT(Strings{"A", "==", "B"}), "REQUIREMENT A == B"},
      {Op::INVALIDATEFACT(std::nullopt, nullptr), "INVALIDATEFACT null ()"},
      {Op::RUNSTEPS(std::nullopt, L({nullptr, Op::SAY(std::nullopt)})), "RUNSTEPS null (null, SAY null)"},
      {Op::RUNSTEPS("outer",
                    L({Op::INVALIDATEFACT("x/y", L({Op::RUNSTEPS("inner", L({})), Op::ADDPAPER("p")})),
                       Op::REMOVEPAPER("q"), Op::VALIDATEFACT("z"), Op::ENABLEBUTTON("w")})),
       "RUNSTEPS outer (INVALIDATEFACT x/y (RUNSTEPS inner (), ADDPAPER p), REMOVEPAPER q, VALIDATEFACT z, "
       "ENABLEBUTTON w)"},
  };
  for (const auto& [op, text] : cases) EXPECT_EQ(Helper::toString(op), text);
}

// A lookup that fails on one step (a runtime_error) makes that step's
// problem, and the other children are still checked.
TEST(HelperTest, ALookupThatFailsIsTheProblemOfItsStep) {
  // Overrides the paper check alone, so speeches and facts are still answered by the fixed sets.
  class Failing : public FakeLookup {
   public:
    bool hasPaper(const std::string& id) const override {
      if (id == "Broken") throw std::runtime_error("the paper list is broken");
      // An error without a message must still count as a problem: the block's text then becomes a
      // single newline, not an empty string that could pass for success.
      if (id == "Silent") throw std::runtime_error("");
      return FakeLookup::hasPaper(id);
    }
  };
  const Failing lookup;
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"> Intro\n\t+ Broken\n\t\" hullo\n", "the paper list is broken\nSpeech not found: hullo\n"},
      {"> Intro\n\t+ Silent\n", "\n"},
      {"> Intro\n\t> Inner\n\t\t+ Broken\n\t+ Passport\n", "the paper list is broken\n\n"},
  };
  for (const auto& [line, expected] : cases) {
    SCOPED_TRACE(line);
    // In the first row the broken paper comes before the unknown speech, and both are reported,
    // which shows that the throw does not end the check of the block.
    EXPECT_EQ(validateError(firstOp(line), lookup), expected);
  }
  // At the top, the lookup's own error comes out as it is.
  EXPECT_EQ(validateError(Op::ADDPAPER("Broken"), lookup), "the paper list is broken");
}

TEST(HelperTest, ValidateUsesTheInstalledLookup) {
  // Clears a lookup that an earlier test may have installed, so the result does not depend on the
  // order of the tests.
  Helper::reset();
  // With no lookup installed there is nothing to check against, so even an unknown speech passes.
  EXPECT_NO_THROW(Helper::validate(Op::SAY("hullo")));
  Helper::setValidateLookup(std::make_shared<FakeLookup>());
  try {
    Helper::validate(Op::SAY("hullo"));
    // Reached when validate does not throw; without it the test would pass silently in that case.
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Speech not found: hullo");
  }
  // The installed lookup outlives this test unless it is removed, and later calls of validate
  // without a lookup argument would then use the fake one.
  Helper::reset();
  EXPECT_FALSE(Helper::getValidateLookup());
}

}  // namespace
}  // namespace booth
