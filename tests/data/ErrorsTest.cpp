#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Regex.h"
#include "data/Error.h"
#include "data/ErrorContext.h"
#include "data/Errors.h"
#include "data/Loader.h"
#include "data/Reloader.h"
#include "media/Art.h"
#include "steps/Helper.h"
#include "steps/ValidateLookup.h"
#include "support/Fixtures.h"
#include "support/GamePack.h"

namespace data {
namespace {

using Strings = std::vector<std::string>;

Strings idsOf(const Errors::ErrorList& errors) {
  Strings ids;
  for (const auto& error : errors) ids.push_back(error->id);
  return ids;
}

booth::ErrorContext contextWith(Strings papers, booth::ErrorContext::Data data) {
  return booth::ErrorContext(std::make_shared<Strings>(std::move(papers)), std::move(data));
}

class ErrorsTest : public ::testing::Test {
 protected:
  void SetUp() override { Errors::loadText(fixtureText("rules/Errors.txt"), "Errors.txt"); }
};

TEST_F(ErrorsTest, TheFileGivesRandomAndAlwaysFaultsWithTheirGroupsAndSteps) {
  EXPECT_EQ(idsOf(Errors::debugGetErrrors()),
            (Strings{"Passport-Name", "Passport-Expiry", "Permit-Name", "EntryPermit-Hidden",
                     "<speech>Lie-Purpose", "<speech>Lie-Duration", "Nation-Kerst", "Additional-Issuer"}));
  EXPECT_EQ(idsOf(Errors::getAlwaysErrors()), (Strings{"ALWAYS-Vostrava", "ALWAYS-Everyone"}));
  const auto name = Errors::findError("Passport-Name");
  ASSERT_TRUE(name);
  EXPECT_EQ(name->groupId, "Name");
  // The template's lines come first, with its argument filled in.
  ASSERT_TRUE(name->ops);
  EXPECT_EQ(
      booth::Helper::toString(booth::Op::RUNSTEPS(name->id, name->ops)),
      "RUNSTEPS Passport-Name (INVALIDATEFACT Passport/Name (RUNSTEPS Interrogate (SAY ask-Passport/Name)), "
      "REQUIREMENT Passport)");
  EXPECT_TRUE(name->requiredPaperIds.empty());
  EXPECT_EQ(Errors::findError("EntryPermit-Hidden")->groupId, "EntryPermit-Hidden");
  EXPECT_EQ(Errors::findError("EntryPermit-Hidden")->getHiddenPaperId(), "EntryPermit");
  EXPECT_TRUE(Errors::findError("<speech>Lie-Duration")->isSpeechError());
  // ALWAYS faults and templates are not found by id; ids match exactly.
  EXPECT_FALSE(Errors::findError("ALWAYS-Everyone"));
  EXPECT_FALSE(Errors::findError("*wrongfact"));
  EXPECT_FALSE(Errors::findError("wrongfact"));
  EXPECT_FALSE(Errors::findError("passport-name"));
  EXPECT_TRUE(Errors::getProblems().empty());
}

TEST_F(ErrorsTest, FaultsOfASetForAnEntrant) {
  struct Case {
    const char* setId;
    Strings papers;
    booth::ErrorContext::Data data;
    Strings ignore;
    Strings expected;
  };
  const Strings both = {"Passport", "EntryPermit"};
  const std::vector<Case> cases = {
      {"Passport", both, {}, {}, {"Passport-Name", "Passport-Expiry"}},
      {"passport", both, {}, {}, {"Passport-Name", "Passport-Expiry"}},
      // A fault needs the documents it names.
      {"Name", {"Passport"}, {}, {}, {"Passport-Name"}},
      // Each fault once, in file order, whichever word found it.
      {"Name Passport", both, {}, {}, {"Passport-Name", "Passport-Expiry", "Permit-Name"}},
      // Blanks in a row or at the ends make no word that matches everything.
      {"Name  Passport ", both, {}, {}, {"Passport-Name", "Passport-Expiry", "Permit-Name"}},
      {" ", both, {}, {}, {}},
      {"", both, {}, {}, {}},
      {"^Permit-Name$", both, {}, {}, {"Permit-Name"}},
      {"^Name$", both, {}, {}, {}},
      {"Permit", both, {}, {}, {"Permit-Name", "EntryPermit-Hidden"}},
      // A left out group has no candidate.
      {"Name Passport", both, {}, {"Name"}, {"Passport-Expiry"}},
      {"ALWAYS", both, {{"NATION", "Vostrava"}}, {}, {}},
      // Conditions on the context's data.
      {"<speech>", both, {{"PURPOSE", "work"}}, {}, {"<speech>Lie-Purpose", "<speech>Lie-Duration"}},
      {"<speech>", both, {{"PURPOSE", "visit"}}, {}, {"<speech>Lie-Duration"}},
      {"Nation", both, {{"NATION", "Old Kerst"}}, {}, {"Nation-Kerst"}},
      {"Nation", both, {{"NATION", "Vostrava"}}, {}, {"Nation-Kerst"}},
      {"Nation", both, {{"NATION", "Arnesk"}}, {}, {}},
      // A left side that is not a key is compared as its own text.
      {"Nation", both, {}, {}, {}},
      {"Additional", both, {{"FILTER", ";ADDITIONAL"}}, {}, {"Additional-Issuer"}},
      {"Additional", both, {{"FILTER", ""}}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.setId + "\"");
    booth::ErrorContext context = contextWith(c.papers, c.data);
    context.ignoreGroupIds = c.ignore;
    EXPECT_EQ(idsOf(Errors::getErrorsForContext(c.setId, context)), c.expected);
  }
}

TEST_F(ErrorsTest, AlwaysFaultsIgnoreNoGroup) {
  booth::ErrorContext context = contextWith({}, {{"NATION", "vostrava"}});
  EXPECT_EQ(idsOf(Errors::getAlwaysErrorsForContext(context)),
            (Strings{"ALWAYS-Vostrava", "ALWAYS-Everyone"}));
  context.ignoreGroupIds = {"Name", "Greeting"};
  EXPECT_EQ(idsOf(Errors::getAlwaysErrorsForContext(context)),
            (Strings{"ALWAYS-Vostrava", "ALWAYS-Everyone"}));
  context.data["NATION"] = "Arnesk";
  EXPECT_EQ(idsOf(Errors::getAlwaysErrorsForContext(context)), Strings{"ALWAYS-Everyone"});
}

TEST_F(ErrorsTest, MatchingErrorsComeLastFirstAndTwiceForTwoWords) {
  EXPECT_EQ(idsOf(Errors::getMatchingErrors("Name Passport")),
            (Strings{"Permit-Name", "Passport-Expiry", "Passport-Name", "Passport-Name"}));
  // No context is tested: the documents and conditions do not matter.
  EXPECT_EQ(idsOf(Errors::getMatchingErrors("<speech>")),
            (Strings{"<speech>Lie-Duration", "<speech>Lie-Purpose"}));
  EXPECT_EQ(idsOf(Errors::getMatchingErrors("ALWAYS")), Strings{});
  EXPECT_EQ(idsOf(Errors::getMatchingErrors("  ")), Strings{});
}

// A set is matched against the faults once and remembered with the file's
// faults: the same set asked again, after a reload or with a bad word,
// answers from the file loaded now.
TEST_F(ErrorsTest, ASetAskedAgainAnswersFromTheFileLoadedNow) {
  const booth::ErrorContext context = contextWith({"Passport", "EntryPermit"}, {});
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(idsOf(Errors::getErrorsForContext("Name", context)), (Strings{"Passport-Name", "Permit-Name"}));
    EXPECT_EQ(idsOf(Errors::getMatchingErrors("Name")), (Strings{"Permit-Name", "Passport-Name"}));
  }
  Errors::loadText("Permit-Name Name\n\t\\ EntryPermit\nVisa-Name Name\n\t\\ Visa\n", "Errors.txt");
  EXPECT_EQ(idsOf(Errors::getErrorsForContext("Name", context)), (Strings{"Permit-Name"}));
  EXPECT_EQ(idsOf(Errors::getMatchingErrors("Name")), (Strings{"Visa-Name", "Permit-Name"}));
  for (int round = 0; round < 2; ++round) {
    EXPECT_THROW(Errors::getErrorsForContext("(Name", context), std::runtime_error);
    EXPECT_THROW(Errors::getMatchingErrors("(Name"), std::runtime_error);
  }
}

std::string loadError(const std::string& text) {
  try {
    Errors::loadText(text, "Broken.txt");
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "(loaded)";
}

TEST_F(ErrorsTest, AnErrorInTheFileFailsTheLoadAndKeepsTheTable) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"A\n\t\t\\ Passport\n", "Broken.txt:2: Invalid indent on line 2 (2)\n  2 |     \\ Passport\n  1 | A"},
      {"A\n\t+ Passport\nB $missing\n", "Broken.txt:3: Node not found: *missing\n  3 | B $missing"},
      {"A\n\t+ Passport\nB\n\t> Give-(*\n",
       "Broken.txt:4: Invalid regular expression \"Give-(*\": quantifier does not follow a repeatable item "
       "at "
       "offset 6 "
       "in the block at line 4: > Give-(*; under line 3: B\n  4 | > Give-(*\n  3 | B"},
      {"A\n\t+ Passport\nB\n\t\\ NATION == Vostrava ||\n",
       "Broken.txt:4: Invalid conditional: NATION == Vostrava ||, in fault B at line 4: \\ NATION == "
       "Vostrava "
       "||\n  4 | \\ NATION == Vostrava ||\n  3 | B"},
      {"A\n#* never closed\n",
       "Broken.txt:2: Unclosed block comment: #* never closed\n...\n  2 | #* never closed"},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(loadError(text), expected);
    // Nothing of the broken file is in the table.
    EXPECT_EQ(Errors::debugGetErrrors().size(), 8u);
    EXPECT_FALSE(Errors::findError("A"));
    EXPECT_TRUE(Errors::findError("Passport-Name"));
  }
}

// A data error in full: where, what, the offending line and every line it
// stands under, so that the writer finds the place without counting lines.
TEST_F(ErrorsTest, AnErrorTwoLevelsDeepIsPrintedWithTheLinesItStandsUnder) {
  const std::string text =
      "# Faults of the second week\n"
      "Passport-Forged documents\n"
      "\t+ Passport\n"
      "\tIF NATION == Vostrava\n"
      "\t\t\t\\ ISSUER == Orlen\n";
  EXPECT_EQ(loadError(text),
            "Broken.txt:5: Invalid indent on line 5 (3)\n"
            "  5 |       \\ ISSUER == Orlen\n"
            "  4 |   IF NATION == Vostrava\n"
            "  2 | Passport-Forged documents");
}

// Lines that read, but not as meant, are reported with the faults' own
// problems, and the faults are read all the same.
TEST_F(ErrorsTest, BlankIndentsAndUnclosedQuotesAreReported) {
  Errors::loadText("A\n\t+ Passport\n    + Photo\nB\n\t+ \"Entry Permit\n", "Errors.txt");
  EXPECT_EQ(Errors::getProblems(),
            (Strings{"Errors.txt:3: spaces where TABs indent (only TABs count)\n  3 |     + Photo",
                     "Errors.txt:5: a quote that is never closed (its words are read one by one)\n  5 |   + "
                     "\"Entry Permit"}));
  EXPECT_TRUE(Errors::findError("B"));
}

TEST_F(ErrorsTest, ABadWordOfASetIsNamed) {
  try {
    Errors::makeSetPatterns("Passport (Name");
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(
        e.what(),
        "Invalid fault set \"Passport (Name\": Invalid regular expression \"(Name\": missing closing "
        "parenthesis at offset 5");
  }
  EXPECT_EQ(Errors::makeSetPatterns("  a  b ").size(), 2u);
}

class KnownData : public booth::ValidateLookup {
 public:
  bool hasSpeech(const std::string& key) const override { return key.rfind("ask-", 0) == 0; }
  bool hasPaper(const std::string& id) const override { return id == "Passport" || id == "EntryPermit"; }
  bool hasFact(const std::string& path) const override {
    static const std::set<std::string> known = {
        "Passport/Name",     "Passport/Expiry", "EntryPermit/Name", "EntryPermit/Visible",
        "Traveler/Duration", "Passport/Nation", "Traveler/Seen"};
    return known.count(path) > 0;
  }
};

TEST_F(ErrorsTest, StepsTheDataDoesNotKnowAreReportedAndTheFaultsStay) {
  booth::Helper::setValidateLookup(std::make_shared<KnownData>());
  Errors::loadText(fixtureText("rules/Errors.txt"), "Errors.txt");
  EXPECT_EQ(Errors::getProblems(),
            (Strings{"Errors.txt:20: fault <speech>Lie-Purpose: Fact not found: Traveler/Purpose",
                     "Errors.txt:28: fault Additional-Issuer: Fact not found: Passport/Issuer",
                     "Errors.txt:32: fault ALWAYS-Vostrava: Fact not found: Traveler/Greeting"}));
  EXPECT_TRUE(Errors::findError("<speech>Lie-Purpose"));
  EXPECT_EQ(Errors::getAlwaysErrors().size(), 2u);
}

TEST_F(ErrorsTest, TheFirstQueryReadsTheFileAndResetForgetsIt) {
  Errors::reset();
  // Without an asset pack the first query fails with the pack's error,
  // the problems' as much as any other: they are the file's too.
  Art::reset();
  Loader::reset();
  for (const auto& query : std::vector<std::function<void()>>{[] { Errors::findError("Passport-Name"); },
                                                              [] { Errors::getProblems(); }}) {
    try {
      query();
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "Art item not found: assets/data/Errors.txt");
    }
  }
}

}  // namespace
}  // namespace data

namespace data {
namespace {

// The game's own faults file, read from the built asset pack as the game
// reads it.
class ErrorsContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::loadGamePack();
    Errors::load();
  }
};

TEST_F(ErrorsContentTest, EveryKindOfFaultIsThereAndEveryStepReads) {
  const Errors::ErrorList& random = Errors::debugGetErrrors();
  const Errors::ErrorList& always = Errors::getAlwaysErrors();
  EXPECT_GE(random.size(), 15u);
  EXPECT_GE(always.size(), 1u);
  int32_t speech = 0;
  int32_t hidden = 0;
  std::set<std::string> groups;
  for (const auto& error : random) {
    ASSERT_TRUE(error->ops) << error->id;
    EXPECT_FALSE(error->ops->empty()) << error->id;
    if (error->isSpeechError()) ++speech;
    if (error->getHiddenPaperId()) ++hidden;
    groups.insert(error->groupId);
  }
  EXPECT_GE(speech, 2);
  EXPECT_GE(hidden, 1);
  EXPECT_LT(groups.size(), random.size());  // some faults share a group
  EXPECT_EQ(Errors::findError("Passport-Hidden")->getHiddenPaperId(), "Passport");
  // The faults other code asks for by name.
  for (const char* id : {"Traveler-Criminal", "Traveler-ConfusingGender", "Bulletin-Criminal0",
                         "Bulletin-Criminal1", "Bulletin-Criminal2"}) {
    EXPECT_TRUE(Errors::findError(id)) << id;
  }
  EXPECT_EQ(booth::Helper::getInvalidateFactPaths(
                booth::Op::RUNSTEPS("", Errors::findError("Traveler-ConfusingGender")->ops)),
            Strings{"Passport/Gender"});
  // The set drawn from for a fault on top of another one.
  EXPECT_GE(Errors::getMatchingErrors("<generic>").size(), 3u);
}

TEST_F(ErrorsContentTest, ADevelopmentReloadReadsTheFileAgain) {
  Reloader& reloader = *Loader::getReloaders().at(Errors::kPath);
  reloader.loader_onComplete("Fetched-Fault\n\t+ Photo\n");
  EXPECT_EQ(idsOf(Errors::debugGetErrrors()), Strings{"Fetched-Fault"});
  EXPECT_TRUE(Loader::getErrors().empty());
  // A broken copy is reported and the faults stay as they were.
  reloader.loader_onComplete("Broken\n\t\t+ Photo\n");
  ASSERT_EQ(Loader::getErrors().size(), 1u);
  EXPECT_NE(Loader::getErrors()[0].find("assets/data/Errors.txt:2: Invalid indent on line 2 (2)"),
            std::string::npos)
      << Loader::getErrors()[0];
  EXPECT_EQ(idsOf(Errors::debugGetErrrors()), Strings{"Fetched-Fault"});
}

TEST_F(ErrorsContentTest, ConditionsAskOnlyForWhatTheContextHas) {
  const std::set<std::string> keys = {"FEATURES",     "RULES",  "NATION",      "PURPOSE", "DISTRICT",
                                      "CONFISCATION", "FILTER", "PASSTHROUGH", "PAPERS"};
  Errors::ErrorList all = Errors::debugGetErrrors();
  all.insert(all.end(), Errors::getAlwaysErrors().begin(), Errors::getAlwaysErrors().end());
  for (const auto& error : all) {
    for (const auto& op : *error->ops) {
      if (op->kind() != booth::Op::Kind::REQUIREMENT || op->tokens()->size() < 3) continue;
      const Strings& tokens = *op->tokens();
      for (size_t i = 0; i < tokens.size(); i += 4) {
        EXPECT_TRUE(keys.count(tokens[i])) << error->id << ": " << tokens[i];
      }
    }
  }
  // A bulletin criminal's fault is never drawn, whatever the entrant.
  booth::ErrorContext anyone = contextWith({"Passport"}, {{"FEATURES", "DETAIN;SEARCH"}, {"FILTER", ""}});
  EXPECT_EQ(idsOf(Errors::getErrorsForContext("Criminal", anyone)), Strings{"Traveler-Criminal"});
  anyone.addToFilter("ADDITIONAL");
  EXPECT_EQ(idsOf(Errors::getErrorsForContext("Criminal", anyone)), Strings{});
}

}  // namespace
}  // namespace data
