/*
 * Checks how a fault decides whether it fits an entrant. Block text is parsed into an Error
 * holding its steps, and an ErrorContext supplies the entrant's document list and a map of named
 * values, which getMatchesContext tests the requirement steps against. A left side that is a key
 * in the map reads as its value, or as empty when that is absent, while any other left side stands
 * for its own text. The last tests cover how a context is built from day facts and variables, and
 * the small paper and invalid fact records.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "calendar/Gregorian.h"
#include "core/TabParser.h"
#include "data/Error.h"
#include "data/ErrorContext.h"
#include "entrants/InvalidFactInfo.h"
#include "entrants/PaperInfo.h"
#include "facts/FactSet.h"
#include "steps/Helper.h"

namespace booth {
namespace {

using Strings = std::vector<std::string>;

// A fault made as the faults file makes it: from its block's line.
Error faultOf(const std::string& text) {
  // Only the first top-level block is used, so the text must hold at least one; at(0) throws
  // otherwise.
  TabParser parser(text);
  const auto& node = *parser.root->nodes.at(0);
  // The second word of the block's line is the group. With one word this stays nullopt and Error
  // falls back to the id, which is why "Solo" ends up in group "Solo".
  std::optional<std::string> group;
  if (node.params.size() >= 2) group = node.params[1];
  return Error(node.params[0], group, Helper::makeOp(node));
}

TEST(ErrorTest, ConstructionTakesTheBlocksStepsAndGroup) {
  const Error fault = faultOf("Passport-Name Name\n\t\\ Passport\n\t! Passport/Name\n");
  EXPECT_EQ(fault.id, "Passport-Name");
  EXPECT_EQ(fault.groupId, "Name");
  ASSERT_TRUE(fault.ops);
  EXPECT_EQ(fault.ops->size(), 2u);
  EXPECT_EQ(Helper::toString((*fault.ops)[0]), "REQUIREMENT Passport");
  // A file block gives no required documents ...
  EXPECT_TRUE(fault.requiredPaperIds.empty());
  EXPECT_EQ(faultOf("Solo\n\t+ Photo\n").groupId, "Solo");

  // ... a one-token requirement given as the source does, at the front.
  Error scripted("Scripted", std::nullopt, Op::REQUIREMENT(Strings{"EntryPermit"}));
  // This operation is a lone requirement and not a block of steps, so it fills requiredPaperIds
  // and leaves ops null.
  EXPECT_EQ(scripted.requiredPaperIds, Strings{"EntryPermit"});
  EXPECT_FALSE(scripted.ops);
  // Each one-token requirement goes in at the front, so Passport lands before the EntryPermit
  // already there. The three-token condition and the ADDPAPER step add nothing.
  scripted.collectPaperIds(Op::REQUIREMENT(Strings{"Passport"}));
  scripted.collectPaperIds(Op::REQUIREMENT(Strings{"NATION", "==", "Vostrava"}));
  scripted.collectPaperIds(Op::ADDPAPER("Photo"));
  EXPECT_EQ(scripted.requiredPaperIds, (Strings{"Passport", "EntryPermit"}));
}

TEST(ErrorTest, RequirementsDecideWhetherAFaultFits) {
  struct Case {
    const char* what;
    std::string requirements;
    Strings papers;
    ErrorContext::Data data;
    bool fits;
  };
  // A one-token requirement asks for a document, three tokens form a comparison, and other counts
  // are passed over. In the "or" case NATION is no key, so it reads "NATION" and differs from
  // Arnesk, but PURPOSE is work and the second half carries the requirement.
  const std::vector<Case> cases = {
      {"carries the document", "\t\\ Passport\n", {"Passport"}, {}, true},
      {"lacks the document", "\t\\ Passport\n", {"EntryPermit"}, {}, false},
      {"no requirement", "\t+ Photo\n", {}, {}, true},
      {"two tokens and none hold", "\t\\ a b\n\t\\\n", {}, {}, true},
      {"nation", "\t\\ NATION == Vostrava\n", {}, {{"NATION", "Vostrava"}}, true},
      {"other nation", "\t\\ NATION == Vostrava\n", {}, {{"NATION", "Arnesk"}}, false},
      {"a quoted value, compared without case",
       "\t\\ NATION == \"Old Kerst\"\n",
       {},
       {{"NATION", "old kerst"}},
       true},
      {"not a key: its own text", "\t\\ Blue == blue\n", {}, {}, true},
      {"not a key: no value of its own", "\t\\ NATION == Vostrava\n", {}, {}, false},
      {"an absent value reads empty",
       "\t\\ FEATURES !has FINGERPRINT\n",
       {},
       {{"FEATURES", std::nullopt}},
       true},
      {"features", "\t\\ FEATURES has FINGERPRINT\n", {}, {{"FEATURES", "SEARCH;FINGERPRINT"}}, true},
      {"chained with or", "\t\\ NATION == Arnesk || PURPOSE == work\n", {}, {{"PURPOSE", "work"}}, true},
      {"every requirement must hold",
       "\t\\ Passport\n\t\\ PURPOSE == work\n",
       {"Passport"},
       {{"PURPOSE", "visit"}},
       false},
      {"nested requirements are not looked at", "\t> Block\n\t\t\\ Passport\n", {}, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Error fault = faultOf("Fault\n" + c.requirements);
    const ErrorContext context(std::make_shared<Strings>(c.papers), c.data);
    EXPECT_EQ(fault.getMatchesContext(context), c.fits);
  }
  // The context's document list is shared, not copied.
  auto papers = std::make_shared<Strings>();
  // The list is still empty here. The same context and fault give a different answer after the
  // push, so neither may keep an earlier result or a copy of the list.
  const ErrorContext context(papers, {});
  const Error fault = faultOf("Fault\n\t\\ Passport\n");
  EXPECT_FALSE(fault.getMatchesContext(context));
  papers->push_back("Passport");
  EXPECT_TRUE(fault.getMatchesContext(context));
}

TEST(ErrorTest, SpeechAndHiddenDocumentFaultsByTheirIds) {
  struct Case {
    const char* id;
    bool speech;
    std::optional<std::string> hidden;
  };
  // The speech mark counts anywhere in the id but its case matters. A hidden document needs the
  // ending "-Hidden" with its dash, and its name is the text before the first dash:
  // WorkPass-Seal-Hidden gives WorkPass. "-Hidden" alone gives an empty name, which is not the
  // same as nullopt.
  const std::vector<Case> cases = {
      {"<speech>Lie-Purpose", true, std::nullopt},
      {"Lie<speech>", true, std::nullopt},
      {"<Speech>Lie", false, std::nullopt},
      {"EntryPermit-Hidden", false, "EntryPermit"},
      {"WorkPass-Seal-Hidden", false, "WorkPass"},
      {"Passport-Name", false, std::nullopt},
      {"Hidden", false, std::nullopt},
      {"-Hidden", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // The steps are null, so both answers must come from the id alone and construction must accept
    // an empty block.
    const Error fault(c.id, std::nullopt, Op::RUNSTEPS("", nullptr));
    EXPECT_EQ(fault.isSpeechError(), c.speech);
    EXPECT_EQ(fault.getHiddenPaperId(), c.hidden);
  }
}

TEST(ErrorTest, ContextFilterAndLeftSides) {
  ErrorContext context(nullptr, {{"FILTER", ""}, {"NATION", "Vostrava"}, {"CONFISCATION", std::nullopt}});
  // The separator is written before each entry, even the first, so "" becomes ";ADDITIONAL" and
  // not "ADDITIONAL".
  context.addToFilter("ADDITIONAL");
  EXPECT_EQ(context.data.at("FILTER"), ";ADDITIONAL");
  context.addToFilter("SECOND");
  EXPECT_EQ(context.data.at("FILTER"), ";ADDITIONAL;SECOND");
  EXPECT_EQ(context.expandExpressionLhs("NATION"), "Vostrava");
  EXPECT_EQ(context.expandExpressionLhs("CONFISCATION"), std::nullopt);
  EXPECT_EQ(context.expandExpressionLhs("Anything"), "Anything");
  // In place: an absent value reads as the empty text.
  const struct {
    const char* lhs;
    const char* text;
  } inPlace[] = {{"NATION", "Vostrava"},
                 {"CONFISCATION", ""},
                 {"FILTER", ";ADDITIONAL;SECOND"},
                 {"Anything", "Anything"}};
  for (const auto& c : inPlace) {
    // For a name that is no key the result is the name itself, so lhs is kept in a variable that
    // outlives the comparison.
    const std::string lhs = c.lhs;
    EXPECT_EQ(context.expandExpressionLhsInPlace(lhs), c.text) << c.lhs;
  }
  EXPECT_TRUE(context.ignoreGroupIds.empty());
  EXPECT_FALSE(context.hasPaperId("Passport"));
  // Without a FILTER key the first addition creates it, with the same leading separator. A null
  // document list is accepted too, and reads as holding no documents.
  ErrorContext empty(nullptr, {});
  empty.addToFilter("ADDITIONAL");
  EXPECT_EQ(empty.data.at("FILTER"), ";ADDITIONAL");
}

TEST(ErrorTest, TheContextOfAnEntrantFromTheDayAndItsDefinition) {
  FactSet dayFacts;
  dayFacts.setValueText("Day/Rules", "passport;permit");
  const std::map<std::string, std::string> variables = {{"nation", "Vostrava"}, {"purpose", "work"}};
  // Unknown names give nullopt and not an empty text. No district is set here, so DISTRICT comes
  // out as a key with an absent value.
  const auto variable = [&variables](const std::string& name) -> std::optional<std::string> {
    const auto found = variables.find(name);
    if (found == variables.end()) return std::nullopt;
    return found->second;
  };
  auto papers = std::make_shared<Strings>(Strings{"Passport"});
  ErrorContext context = ErrorContext::make(dayFacts, std::string("Yelvaria"), variable, papers);
  // PAPERS holds the ids as text with a space on both sides, so conditions can search it. It is a
  // separate text from the shared list, so a document pushed to the list later would not show up
  // in it.
  const ErrorContext::Data expected = {{"FEATURES", std::nullopt},
                                       {"RULES", "passport;permit"},
                                       {"NATION", "Vostrava"},
                                       {"PURPOSE", "work"},
                                       {"DISTRICT", std::nullopt},
                                       {"CONFISCATION", "Yelvaria"},
                                       {"FILTER", ""},
                                       {"PAPERS", " Passport "}};
  EXPECT_EQ(context.data, expected);
  // Compares the pointers: the context must hold this very list, not an equal one.
  EXPECT_EQ(context.paperIds, papers);
  EXPECT_TRUE(context.ignoreGroupIds.empty());
  context.addToFilter("ADDITIONAL");
  EXPECT_EQ(context.data.at("FILTER"), ";ADDITIONAL");
  // Keys with absent values are still keys: they read empty, not as their names.
  const Error fault = faultOf("Fault\n\t\\ DISTRICT == DISTRICT\n");
  // The left side reads as "" and the right side stays the literal "DISTRICT", so they differ.
  // Were the key missing, the left side would read "DISTRICT" and the fault would fit.
  EXPECT_FALSE(fault.getMatchesContext(context));
  EXPECT_TRUE(faultOf("Fault\n\t\\ RULES has permit\n").getMatchesContext(context));
  // A missing document is a condition on "PAPERS".
  EXPECT_TRUE(faultOf("Fault\n\t\\ PAPERS !has EntrySlip\n").getMatchesContext(context));
  EXPECT_FALSE(faultOf("Fault\n\t\\ PAPERS !has Passport\n").getMatchesContext(context));
}

// The index counts from 0, and index 0 leaves the id bare, while index 2 gives "WorkPass_2". The
// expiration date may be null.
TEST(ErrorTest, PaperAndInvalidFactRecords) {
  auto date = std::make_shared<altdate::Gregorian>();
  const PaperInfo first("Passport", 0, date);
  const PaperInfo third("WorkPass", 2, nullptr);
  EXPECT_EQ(first.idWithIndex, "Passport");
  EXPECT_EQ(first.expirationDate, date);
  EXPECT_EQ(third.idWithIndex, "WorkPass_2");
  EXPECT_EQ(third.multiPaperIndex, 2);
  const OpPtr op = Op::INVALIDATEFACT("~Passport/Face", nullptr);
  // The path is stored as passed in, without the "~" that the operation's own path carries.
  const InvalidFactInfo info("Passport/Face", op, 3);
  EXPECT_EQ(info.path, "Passport/Face");
  EXPECT_EQ(info.op, op);
  EXPECT_EQ(info.order, 3);
}

}  // namespace
}  // namespace booth
