/*
 * Checks the fact tables against a small fixture file and against short XML texts built in place.
 * Each test starts from the fixture, since the queries are static and read tables that the last
 * successful load replaced, so a test that loads another text changes what its own later queries
 * see. Random results are made exact by feeding the draws in beforehand, which lets a case state
 * the number drawn beside the result it must give. The later tests cover loading itself: what is
 * refused at load and how the message names its line, what is noticed only when a query reads it,
 * and what survives a failed or repeated load.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "calendar/Gregorian.h"
#include "core/Random.h"
#include "data/Errors.h"
#include "data/FactDef.h"
#include "data/Facts.h"
#include "data/GroupDef.h"
#include "data/PaperDef.h"
#include "data/WorldDef.h"
#include "facts/FactSet.h"
#include "support/Draws.h"
#include "support/ErrorOf.h"
#include "support/Fixtures.h"

namespace data {
namespace {

using Strings = std::vector<std::string>;
using Maybe = std::optional<std::string>;

// A group as "id: path>proxy path ...", for comparing whole groups.
std::string dumpGroup(const booth::FactGroup& group) {
  // A member without a proxy adds its path alone, and a group without members gives just "id:".
  // Because the whole group becomes one string, a comparison also checks the order of the members.
  std::string out = group.id + ":";
  for (const auto& member : group.paths) out += " " + member.path + (member.proxy ? ">" + *member.proxy : "");
  return out;
}

// Every test gets the fixture afresh, so one that loads another text leaves nothing of it in the
// fact tables for the next.
class FactsTest : public ::testing::Test {
 protected:
  // The second argument is the name that load errors put in front of the line number. Only the
  // facts are loaded here: a test that needs faults has to load them itself.
  void SetUp() override { Facts::loadText(fixtureText("data/Facts.xml"), "Facts.xml"); }
};

// Covers the lists of the world and the answers for what they lack. A missing text or attribute is
// an ordinary result here, not an error.
TEST_F(FactsTest, WorldListsAndTheirDefaults) {
  EXPECT_EQ(Facts::debugGetNations(), (Strings{"Velmora", "Yelvaria", "Ostrelund"}));
  // Only the first container of a name is read; other elements in it are not.
  const auto worldDef = Facts::getWorldDef();
  // The reference points into the object that worldDef holds, so worldDef has to stay in scope for
  // as long as world is used.
  const WorldDef& world = *worldDef;
  ASSERT_EQ(world.jobNodes.size(), 3u);
  EXPECT_EQ(world.read(world.jobNodes[2], "val"), "Ferryman");
  // An attribute that is not there reads as an empty string, so a caller cannot tell it from one
  // that is written empty.
  EXPECT_EQ(Facts::getMiscAttribute("tokenOrder"), "Yelvaria Velmora");
  EXPECT_EQ(Facts::getMiscAttribute("speechAdditionalErrorPerc"), "");
  // An id without a text comes back unchanged. The list form does this entry by entry, so the
  // result keeps the length and order of its input.
  EXPECT_EQ(Facts::getLocalized("Kelmstad"), "KELMSTAD");
  EXPECT_EQ(Facts::getLocalized("Nowhere"), "Nowhere");
  EXPECT_EQ(Facts::getLocalizedAll({"dur_2weeks", "x", "EntrySlip"}),
            (Strings{"2 weeks", "x", "entry slip"}));
  // The text is found in two steps: the duration "0.5" names the text id dur_2weeks, and that is
  // localised to "2 weeks". Only a value that no duration has gives "UNKNOWN".
  EXPECT_EQ(Facts::getDurationText("0.5"), "2 weeks");
  EXPECT_EQ(Facts::getDurationText("12"), "dur_noloc");  // a text id without loc
  EXPECT_EQ(Facts::getDurationText("7"), "UNKNOWN");

  ASSERT_EQ(world.purposeDefs.size(), 6u);
  const PurposeDef& visit = world.purposeDefs[0];
  const PurposeDef& work = world.purposeDefs[1];
  const PurposeDef& transit = world.purposeDefs[2];
  // These are weights, not probabilities: visit with 3 and work with 1 are drawn three times to
  // one, as the weighted draws below rely on.
  EXPECT_EQ(visit.chance, 3.0);
  EXPECT_EQ(work.chance, 1.0);
  EXPECT_EQ(work.nations, (Strings{"Yelvaria", "Ostrelund"}));
  EXPECT_TRUE(visit.chooseForInvalid);  // absent
  EXPECT_FALSE(work.chooseForInvalid);
  EXPECT_FALSE(transit.chooseForInvalid);  // "True" is not "true"
  EXPECT_EQ(transit.rule, "transit");
  EXPECT_TRUE(world.purposeDefs[4].nations.empty());
  // Absent purposes stay nullopt instead of becoming an empty list. The difference matters:
  // without the attribute the paper fits any purpose, even a missing one.
  EXPECT_FALSE(world.autoPaperDefs[0].purposeIds.has_value());
  EXPECT_EQ(world.autoPaperDefs[1].purposeIds, (Strings{"visit", "transit"}));

  // Confiscations are found by their exact id. An unknown id, an empty one or one in other case
  // gives nullopt, so the caller must check before using the text.
  EXPECT_EQ(Facts::getConfiscationWhen("Yelvaria"), "Traveler/Nationality == Yelvaria");
  EXPECT_EQ(Facts::getConfiscationRuleDesc("Yelvaria"), "Keep the passports of Yelvaria");
  EXPECT_EQ(Facts::getConfiscationErrorDesc("Yelvaria"), "A passport of Yelvaria was not kept");
  EXPECT_EQ(Facts::getConfiscationWhen("Ostrelund"), std::nullopt);
  EXPECT_EQ(Facts::getConfiscationRuleDesc(""), std::nullopt);
  EXPECT_EQ(Facts::getConfiscationErrorDesc("yelvaria"), std::nullopt);
}

// Covers the queries that take the rules of the day as one string. A rule counts when its id is
// found anywhere in that string, so the separator has no meaning and no rule id may be part of
// another.
TEST_F(FactsTest, RuleDependentLookups) {
  // The mask joins the ids of the pages that apply, each followed by "-", in the order of the rule
  // book. In the third row the slip, seizure and work pages join the basics, with the seizure page
  // in its own place between the other two. Ostrelund has no confiscation, so the fourth row gets
  // no seizure page.
  const struct {
    Maybe rules;
    Maybe confiscation;
    const char* mask;
  } masks[] = {
      {std::nullopt, std::nullopt, "basics-"},
      {"passport;entryslip", std::nullopt, "basics-slip-"},
      {"passport;entryslip;workcard", "Yelvaria", "basics-slip-seize-work-"},
      {"workcards", "Ostrelund", "basics-work-"},  // a rule inside a longer one counts
      {"", "Yelvaria", "basics-seize-"},
  };
  for (const auto& c : masks)
    EXPECT_EQ(Facts::getRulebookPageMask(c.rules, c.confiscation), c.mask) << c.mask;

  // A purpose is kept when it lists the nation and its rule, if it has one, is found in the rules.
  // Weights play no part: "return" is listed for Velmora here, although its weight of 0 keeps it
  // from being drawn.
  EXPECT_EQ(Facts::getPotentiallyValidPurposes("Yelvaria", "passport"), (Strings{"visit", "work"}));
  EXPECT_EQ(Facts::getPotentiallyValidPurposes("Yelvaria", "transit"), (Strings{"visit", "work", "transit"}));
  EXPECT_EQ(Facts::getPotentiallyValidPurposes("Velmora", std::nullopt), (Strings{"return"}));
  EXPECT_EQ(Facts::getPotentiallyValidPurposes("Atlantis", "transit"), Strings{});
  EXPECT_EQ(Facts::getPotentiallyValidPurposes(std::nullopt, "transit"), Strings{});

  // A paper is handed out when both its rule and its purposes fit. Visit gets the slip but no work
  // card, and work the reverse. The passport is tied to no purpose, so even a missing purpose gets
  // it, but it waits for its rule, so without rules nothing is handed out.
  EXPECT_EQ(Facts::getAutoPaperIds("visit", "passport;entryslip;workcard"),
            (Strings{"Passport", "EntrySlip"}));
  EXPECT_EQ(Facts::getAutoPaperIds("work", "passport;entryslip;workcard"), (Strings{"Passport", "WorkCard"}));
  EXPECT_EQ(Facts::getAutoPaperIds("return", "passport;entryslip"), Strings{"Passport"});
  EXPECT_EQ(Facts::getAutoPaperIds(std::nullopt, "passport;entryslip"), Strings{"Passport"});
  EXPECT_EQ(Facts::getAutoPaperIds("visit", std::nullopt), Strings{});
}

// Covers the attributes of papers. Most queries answer for an unknown paper with a default instead
// of failing, and that default is not always the one a defined paper without the attribute gives.
TEST_F(FactsTest, PaperAttributesAndTheirDefaults) {
  // Three outcomes are kept apart: the value itself, nullopt for a paper that is defined without
  // it, and an empty string for a paper that is not defined at all.
  EXPECT_EQ(Facts::getRerivItay("Passport"), "game");
  EXPECT_EQ(Facts::getRerivItay("Dup"), std::nullopt);  // defined, no stay
  EXPECT_EQ(Facts::getRerivItay("Nothing"), "");
  EXPECT_TRUE(Facts::getPaperPersistsForGame("Passport"));
  // Not lasting for the game does not mean not lasting: the slip is still among the persistent
  // papers below. Only "game" makes this query true.
  EXPECT_FALSE(Facts::getPaperPersistsForGame("EntrySlip"));
  EXPECT_FALSE(Facts::getPaperPersistsForGame("Nothing"));
  // Sorted before comparing, so the test does not depend on the order in which papers are stored.
  Strings persist = Facts::getPersistPaperIds();
  std::sort(persist.begin(), persist.end());
  EXPECT_EQ(persist, (Strings{"EntrySlip", "Passport", "Rules"}));  // not "none"
  EXPECT_TRUE(Facts::isMultiPaper("Money"));
  EXPECT_FALSE(Facts::isMultiPaper("EntrySlip"));
  EXPECT_FALSE(Facts::isMultiPaper("Nothing"));
  // The amount is read as a number with its prefix, so "0x10" is 16. Text that is no number counts
  // as 0, the same as an unknown paper, and raises no error.
  EXPECT_EQ(Facts::getPaperMoney("Money"), 16);  // "0x10"
  EXPECT_EQ(Facts::getPaperMoney("Stamp"), 0);   // "five"
  EXPECT_EQ(Facts::getPaperMoney("Nothing"), 0);
  EXPECT_EQ(Facts::getRerivIayTrade("Money"), "thanks-money");
  EXPECT_EQ(Facts::getRerivIayTrade("Passport"), std::nullopt);
  EXPECT_EQ(Facts::getRerivIayTrade("Nothing"), std::nullopt);
  EXPECT_EQ(Facts::getPaperAchievementId("Money"), "BRIBED");
  EXPECT_EQ(Facts::getPaperAchievementId("Nothing"), std::nullopt);
  // The paths may belong to another paper: handling the passport also clears the name on the entry
  // slip.
  EXPECT_EQ(Facts::getClearConfusionFactPaths("Passport"), (Strings{"Passport/Name", "EntrySlip/Name"}));
  EXPECT_TRUE(Facts::getClearConfusionFactPaths("Nothing").empty());
  EXPECT_EQ(Facts::getPaperDef("Passport")->cite, "The passport");
  EXPECT_TRUE(Facts::getPaperDef("Passport")->noticeErrors);
  EXPECT_FALSE(Facts::getPaperDef("EntrySlip")->noticeErrors);
  // An unknown id gives a null pointer, so callers have to test the result before they read a
  // member.
  EXPECT_EQ(Facts::getPaperDef("Nothing"), nullptr);
  // A later paper of the same id replaces the earlier one and its facts.
  EXPECT_FALSE(Facts::hasFact("Dup/First"));
  // The replacement is whole, not a merge: the facts of the first Dup are gone and only those of
  // the second are found.
  EXPECT_TRUE(Facts::hasFact("Dup/Second"));
  Strings ids = Facts::debugGetAllPaperIds();
  EXPECT_EQ(std::count(ids.begin(), ids.end(), "Dup"), 1);
  // WorkCard is not among the eight, although the automatic papers hand it out. The load does not
  // check that such an id is defined.
  EXPECT_EQ(ids.size(), 8u);
}

// Covers single facts: how a path is looked up, what a fact takes over from its paper, and what is
// answered for a path that no fact has.
TEST_F(FactsTest, FactAttributesAndTheirDefaults) {
  // A fact with an empty id is the paper itself; one "~" is ignored.
  const struct {
    const char* path;
    bool has;
  } paths[] = {{"Passport", true},        {"Passport/Name", true},
               {"~Passport/Name", true},  {"~~Passport/Name", false},
               {"Passport/name", false},  {"EntrySlip", false},
               {"Rules/Districts", true}, {"", false}};
  // EntrySlip is a defined paper and still no fact, because it declares no fact with an empty id
  // as Passport does. Case matters in the path, and a second "~" is taken as part of the name.
  for (const auto& c : paths) EXPECT_EQ(Facts::hasFact(c.path), c.has) << c.path;

  // The second argument is used only when the path is unknown. A defined fact without a format
  // answers nullopt whatever default is passed, and leaving the argument out is the same as
  // passing an empty string.
  EXPECT_EQ(Facts::getFactFormat("Passport/Name"), "Last, First");
  EXPECT_EQ(Facts::getFactFormat("Passport/Exists", "FIRST LAST"), std::nullopt);  // defined: its own (none)
  EXPECT_EQ(Facts::getFactFormat("Nothing/Name", "FIRST LAST"), "FIRST LAST");
  EXPECT_EQ(Facts::getFactFormat("Nothing/Name"), "");
  EXPECT_EQ(Facts::getFactFormat("Nothing/Name", std::nullopt), std::nullopt);
  EXPECT_EQ(Facts::getFactPrefix("Passport/Name"), "NAME: ");
  EXPECT_EQ(Facts::getFactPrefix("Passport/Exists"), "");
  EXPECT_EQ(Facts::getFactPrefix("Nothing"), "");
  EXPECT_TRUE(Facts::getFactIsEditable("Passport/Name"));
  EXPECT_FALSE(Facts::getFactIsEditable("Passport/Exists"));
  EXPECT_FALSE(Facts::getFactIsEditable("Nothing"));
  // Facts take the paper's flag unless they say otherwise.
  EXPECT_TRUE(Facts::getShouldNoticeError("Passport/Name"));
  // The slip has the flag off and Name inherits that, while Visible sets its own flag and so
  // differs from its paper.
  EXPECT_FALSE(Facts::getShouldNoticeError("EntrySlip/Name"));
  EXPECT_TRUE(Facts::getShouldNoticeError("EntrySlip/Visible"));
  EXPECT_FALSE(Facts::getShouldNoticeError("Rules/Districts"));
  EXPECT_FALSE(Facts::getShouldNoticeError("Nothing"));

  // The expiry range: two numbers, else 10 to 30.
  const struct {
    // Money and Stamp have ranges that cannot be read as two numbers, and Name has none; all three
    // get the default of 10 to 30. Two readable numbers that are out of bounds are treated
    // differently: they stop the load.
    const char* path;
    double lo, hi;
  } ranges[] = {{"Passport/ExpirationDate", 10, 800},
                {"EntrySlip/ExpirationDate", 3, 9},
                {"Money/ExpirationDate", 10, 30},
                {"Stamp/ExpirationDate", 10, 30},
                {"Passport/Name", 10, 30}};
  for (const auto& c : ranges) {
    const auto def = Facts::getFactDef(c.path);
    ASSERT_TRUE(def) << c.path;
    EXPECT_EQ(def->range.x, c.lo) << c.path;
    EXPECT_EQ(def->range.y, c.hi) << c.path;
  }

  // Default facts: the value, its shown text from "loc" or the value.
  const auto facts = Facts::getFacts("Passport");
  // The six include the fact with the empty id, whose path is just "Passport".
  ASSERT_EQ(facts->size(), 6u);
  EXPECT_EQ(facts->getValueText("Passport/Exists"), "YES");
  EXPECT_EQ(facts->getValueText("Passport/Name"), "");
  // The plain value and the shown text are stored side by side. Rules and citations work on
  // "Home", while "HOME" is what the loc attribute gives for display; without that attribute both
  // are the same.
  EXPECT_EQ(facts->getValueText("Passport/Nation"), "Home");
  EXPECT_EQ(facts->getValueLocalizedText("Passport/Nation"), "HOME");
  EXPECT_EQ(facts->getValueLocalizedText("Passport/Exists"), "YES");
  EXPECT_TRUE(facts->has("Passport"));
  // Each call gives a store of its own; an unknown paper an empty one.
  facts->setValueText("Passport/Exists", "NO");
  // Asking again after the change shows that the defaults themselves were not touched, so a caller
  // may alter the set it was given.
  EXPECT_EQ(Facts::getFacts("Passport")->getValueText("Passport/Exists"), "YES");
  EXPECT_EQ(Facts::getFacts("Nothing")->size(), 0u);

  // This set takes the plain value as its shown text too: Nation reads "Home" here, where the set
  // of the single paper reads "HOME".
  const auto all = Facts::debugGetAllFacts();
  EXPECT_EQ(all->getValueText("Rules/Passport"), "Entrants need a passport");
  EXPECT_EQ(all->getValueText("Passport/Nation"), "Home");
  EXPECT_EQ(all->getValueLocalizedText("Passport/Nation"), "Home");
}

// Covers the placeholders that the load replaces. One fact element with "[NATIONS]" in its id
// becomes a fact per nation, so the number of facts of such a paper grows with the list of
// nations.
TEST_F(FactsTest, NationAndDistrictPlaceholders) {
  // One fact per nation, in nation order, with that nation's localised
  // cities one a line (spaces kept); "[DISTRICTS]" stays there.
  const Strings rules = {"Rules/IssuingCitiesVelmora", "Rules/IssuingCitiesYelvaria",
                         "Rules/IssuingCitiesOstrelund"};
  const auto& defs = Facts::getPaperDef("Rules")->factDefs;
  // Three of the five come from the one element with the placeholder, which is why they stand
  // together at the front, where the loop looks for them.
  ASSERT_EQ(defs.size(), 5u);
  for (size_t i = 0; i < rules.size(); ++i) EXPECT_EQ(defs[i]->path, rules[i]);
  // Each city is localised by itself: Kelmstad has a text and becomes KELMSTAD, Korvalla has none
  // and stays as written.
  EXPECT_EQ(Facts::getFactDef("Rules/IssuingCitiesVelmora")->val, "Velmora: KELMSTAD\nKorvalla [DISTRICTS]");
  EXPECT_EQ(Facts::getFactDef("Rules/IssuingCitiesYelvaria")->val,
            "Yelvaria: Aurelle\n Montvire \nPort Lisane [DISTRICTS]");
  EXPECT_EQ(Facts::getFactDef("Rules/IssuingCitiesYelvaria")->id, "IssuingCitiesYelvaria");
  // The list holds the localised names. A draw gives the bare value "Kessov" instead, so the two
  // must not be compared directly.
  EXPECT_EQ(Facts::getFactDef("Rules/Districts")->val, "Brodna\nKessov Quarter");
  // Without "[NATIONS]" in the id the value keeps its placeholders.
  EXPECT_EQ(Facts::getFactDef("EntrySlip/Text")->val, "[ISSUINGCITIES] of [NATIONS]");
  // The element with the placeholder is used up by the expansion and leaves no fact under its
  // unexpanded path.
  EXPECT_FALSE(Facts::hasFact("Rules/IssuingCities[NATIONS]"));
}

// Covers the choice of the citation: the rules of the fact in file order, then a text made from
// the paper's name and the fact's id.
TEST_F(FactsTest, Citations) {
  // For Nation, "a*b" contains the star the first rule looks for, "Velmora" meets the second, and
  // all else falls to the rule without a condition, which hides any rule after it. With no rule
  // that fits, a fact on the slip reads "entry slip: wrong Name", where the paper's name is
  // localised and the fact's id is not. The value "NO" for Visible or Exists gives the text for a
  // missing paper instead.
  const struct {
    const char* path;
    const char* value;
    const char* cite;
  } cases[] = {
      {"Passport/Nation", "a*b", "Has a star"},  // "*" is searched for, not a wildcard
      {"Passport/Nation", "Velmora", "Is home"},
      {"Passport/Nation", "Ostrelund", "Any other"},
      {"Passport/Nation", "Never", "Any other"},  // a rule without when stops the search
      {"Passport/IssuingCity", "x", "Wrong city"},
      {"Rules/Passport", "x", "Entrants need a passport"},
      {"EntrySlip/Name", "x", "entry slip: wrong Name"},
      {"Passport/ExpirationDate", "x", "Passport: wrong ExpirationDate"},
      {"EntrySlip/Visible", "NO", "Missing: entry slip"},
      {"Passport/Exists", "NO", "Missing: Passport"},
      {"Nothing/Name", "x", "UNKNOWN"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Facts::getCiteText(c.path, c.value), c.cite) << c.path << " " << c.value;
}

// Covers the question whether a fact that is already wrong also makes another one unreliable.
TEST_F(FactsTest, InvalidationPaths) {
  const struct {
    // The fact that was made wrong; value is what it now holds, nation is the entrant's, and path
    // is the other fact that is asked about.
    const char* invalid;
    const char* value;
    const char* nation;
    const char* path;
    // True when at least one rule of the wrong fact names the path and all conditions of that rule
    // hold. Values and paths are compared with case, so "tarnvik" and "Booth/clock" find nothing.
    bool covers;
  } cases[] = {
      {"Passport/IssuingCity", "x", "Yelvaria", "Rules/IssuingCitiesYelvaria", true},
      {"Passport/IssuingCity", "x", "Ostrelund", "Rules/IssuingCitiesYelvaria", false},
      // when and whenNot both hold, or the rule does not count.
      {"Passport/IssuingCity", "Aurelle", "Ostrelund", "EntrySlip/Name", false},
      {"Passport/IssuingCity", "Tarnvik", "Ostrelund", "EntrySlip/Name", true},
      {"Passport/IssuingCity", "tarnvik", "Ostrelund", "EntrySlip/Name", false},
      {"Passport/IssuingCity", "", "", "Booth/Clock", true},
      {"Passport/IssuingCity", "x", "Yelvaria", "Booth/clock", false},
      {"Passport/Name", "x", "Yelvaria", "Booth/Clock", false},
      {"Nothing", "x", "Yelvaria", "Booth/Clock", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Facts::getFactInvalidatesPath(c.invalid, c.value, c.nation, c.path), c.covers)
        << c.invalid << " " << c.value << " " << c.nation << " " << c.path;
  }
  // The descriptions list every rule in file order, whether or not it would apply. Conditions are
  // joined by commas, with "==" for one that must hold and "!=" for one that must not, and a rule
  // without conditions has an empty text.
  const auto descriptions = Facts::debugGetInvalidatedPathDescriptions("Passport/IssuingCity");
  ASSERT_EQ(descriptions.size(), 4u);
  EXPECT_EQ(descriptions[0].path, "Rules/IssuingCitiesYelvaria");
  EXPECT_EQ(descriptions[0].desc, "nation==Yelvaria");
  EXPECT_EQ(descriptions[2].desc, "Passport/IssuingCity==Tarnvik,EntrySlip/Name!=Aurelle");
  EXPECT_EQ(descriptions[3].desc, "");
  EXPECT_TRUE(Facts::debugGetInvalidatedPathDescriptions("Passport/Name").empty());
  EXPECT_TRUE(Facts::debugGetInvalidatedPathDescriptions("Nothing").empty());
}

// Covers the two steps that turn a group definition into usable paths: putting in the nation and
// replacing patterns by the facts they match.
TEST_F(FactsTest, GroupsExpandWildcardsAndTakeTheNation) {
  const auto groups = Facts::getFactGroups("Yelvaria");
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(dumpGroup(groups[0]), "Name: Passport/Name EntrySlip/Name");
  // The nation goes into the id, the path and the proxy alike. The proxy Passport/Yelvaria is no
  // fact of the fixture, and the expansion does not complain about it.
  EXPECT_EQ(dumpGroup(groups[1]),
            "YelvariaCity: Passport/IssuingCity Rules/IssuingCitiesYelvaria>Passport/Yelvaria");
  // The pattern finds every expiry date, case-insensitively, in path
  // order; one that finds nothing adds nothing; plain paths stay even
  // when no fact has them.
  EXPECT_EQ(dumpGroup(groups[2]),
            "Expiry: Booth/Clock Card/ExpirationDate>Booth/Clock EntrySlip/ExpirationDate>Booth/Clock "
            "Money/ExpirationDate>Booth/Clock Passport/ExpirationDate>Booth/Clock "
            "Permit/ExpirationDate>Booth/Clock Stamp/ExpirationDate>Booth/Clock");
  // Another nation gets a group of its own; the definition keeps "[NATION]".
  EXPECT_EQ(dumpGroup(Facts::getFactGroups("Ostrelund")[1]),
            "OstrelundCity: Passport/IssuingCity Rules/IssuingCitiesOstrelund>Passport/Ostrelund");
  // Looked at again after the request for Ostrelund: a group handed out earlier must not change
  // when another nation is asked for.
  EXPECT_EQ(dumpGroup(groups[1]),
            "YelvariaCity: Passport/IssuingCity Rules/IssuingCitiesYelvaria>Passport/Yelvaria");
  EXPECT_EQ(Facts::getGroupDefs()[1]->id, "[NATION]City");
  EXPECT_EQ(Facts::getGroupDefs()[1]->paths[1].path, "Rules/IssuingCities[NATION]");

  // An entrant's own group is expanded the same way.
  const booth::FactGroup own("Mine[NATION]",
                             {{"Rules/IssuingCities[NATION]"}, {"Pass[p]ort/N.*", "Traveler/Name"}});
  // The pattern matches both Passport/Name and Passport/Nation. Each match takes over the proxy of
  // the pattern, and the matches stand where the pattern stood, after the plain path before it.
  EXPECT_EQ(
      dumpGroup(Facts::getExpandedFactGroup(own, "Velmora")),
      "MineVelmora: Rules/IssuingCitiesVelmora Passport/Name>Traveler/Name Passport/Nation>Traveler/Name");
}

// An expiry range of two numbers beyond a lifetime would give a date past
// any calendar at the first entrant who carries the document ("Julian day
// out of range", naming no file): it is refused when the file is read, with
// the file, the line and the range, and the table is kept.
TEST_F(FactsTest, ARangeBeyondAnyDateIsRefusedAtLoad) {
  // The broken texts are made from the fixture itself, so the expected line number is counted from
  // the text and stays right when lines are added above it.
  const std::string ours = fixtureText("data/Facts.xml");
  const std::string passport = "<fact id=\"ExpirationDate\" range=\"10 800\"/>";
  const size_t at = ours.find(passport);
  ASSERT_NE(at, std::string::npos);
  // Lines count from 1, so the number is one more than the line breaks in front of the element.
  const std::string line =
      std::to_string(1 + std::count(ours.begin(), ours.begin() + static_cast<ptrdiff_t>(at), '\n'));
  // Works on a copy, so each range is put into the original text. The replacement holds no line
  // break, and the line number therefore stays valid for every range.
  const auto with = [&](const std::string& range) {
    std::string text = ours;
    text.replace(at, passport.size(), "<fact id=\"ExpirationDate\" range=\"" + range + "\"/>");
    return text;
  };
  for (const char* range : {"60 99999999999999999999", "-1 30", "10 36526", "10 1e400", "1e400 -1e400"}) {
    SCOPED_TRACE(range);
    // The whole message is compared, including the quoted source line. The last range is infinite
    // and also high end first, yet it is reported as out of bounds: the bounds are checked before
    // the order.
    EXPECT_EQ(errorOf([&] { Facts::loadText(with(range), "Facts.xml"); }),
              "Facts.xml:" + line + ": fact Passport/ExpirationDate: range \"" + range +
                  "\" is not two numbers of days from 0 to 36525\n  " + line +
                  " |     <fact id=\"ExpirationDate\" range=\"" + range + "\"/>");
    // 800 is the high end in the fixture, so this shows that the refused file has not replaced any
    // part of the range already loaded.
    EXPECT_EQ(Facts::getFactDef("Passport/ExpirationDate")->range.y, 800);
  }
  // Written high first, the range is refused too: its writer meant other
  // days than it would draw.
  for (const char* range : {"36525 0", "900 60", "31 30"}) {
    SCOPED_TRACE(range);
    // Equal ends are accepted, as "36525 36525" below shows. "31 30" is the nearest case that is
    // refused.
    EXPECT_EQ(errorOf([&] { Facts::loadText(with(range), "Facts.xml"); }),
              "Facts.xml:" + line + ": fact Passport/ExpirationDate: range \"" + range +
                  "\" has its low end above its high end\n  " + line +
                  " |     <fact id=\"ExpirationDate\" range=\"" + range + "\"/>");
  }
  // The bounds themselves draw.
  for (const char* range : {"0 36525", "36525 36525", "0 0"}) {
    Facts::loadText(with(range), "Facts.xml");
    altdate::Gregorian today;
    // Months count from 0: 10 is November, as the text "1985-11-23" in the next test confirms.
    today.set(false, nullptr, 1985, 10, 23);
    Draws draws({0.999});
    // Turning the date into text is part of the check, because a date beyond the calendar would
    // fail there at the latest. The draw of 0.999 takes it close to the high end.
    EXPECT_NO_THROW((void)Facts::generatePaperExpirationDate("Passport", today, 0)->toString()) << range;
  }
}

// Covers the arithmetic of expiry dates. The result is today plus lo + r × (hi − lo) days, and
// fractions of a day are kept.
TEST_F(FactsTest, ExpirationDatesDrawFromTheRange) {
  altdate::Gregorian today;
  today.set(false, nullptr, 1985, 10, 23);
  const double base = today.get_value();
  // Gives the distance in days from today for one chosen draw. The draws last only for this call,
  // so no case can use up the number of another. The pointer check makes sure the result is a new
  // object and the date passed in is not handed back.
  const auto daysAfter = [&](const char* paper, double duration, double r) {
    Draws draws({r});
    const auto date = Facts::generatePaperExpirationDate(paper, today, duration);
    EXPECT_NE(date.get(), &today);
    return date->get_value() - base;
  };
  // With a range whose high end is above 700, a stay moves the low end to the stay × 31 + 5 days.
  // Passport with 12 starts at 12 × 31 + 5 = 377, and half way to 800 is 588.5. Permit with 24
  // starts at 749 and reaches 779 at one half, so its draw spans 60 days. Without a stay the
  // passport keeps its low end of 10.
  const struct {
    const char* paper;
    double duration;
    double r;
    double days;
  } cases[] = {
      {"EntrySlip", 0, 0.5, 6},   {"EntrySlip", 12, 0, 3},  // a range up to 700 ignores the stay
      {"Money", 0, 0.25, 15},     {"Stamp", 3, 0, 10},      // malformed ranges: 10 to 30
      {"Passport", 0, 0, 10},     {"Passport", 12, 0, 377}, {"Passport", 12, 0.5, 588.5},
      {"Permit", 24, 0, 749},     {"Permit", 24, 0.5, 779}, {"Card", 24, 0, 10},
      {"Passport", 0.5, 0, 20.5},  // lo = 0.5 × 31 + 5
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(daysAfter(c.paper, c.duration, c.r), c.days)
        << c.paper << " " << c.duration << " " << c.r;
  }
  // Near the top of the range the draw stays below it.
  EXPECT_LT(daysAfter("EntrySlip", 0, 0.999999), 9);
  // Without an expiry fact, or for an unknown paper: a copy of the date.
  for (const char* paper : {"Dup", "Nothing"}) {
    // The stay of 3 has no effect here, because without an expiry fact there is no range that it
    // could move.
    const auto date = Facts::generatePaperExpirationDate(paper, today, 3);
    EXPECT_NE(date.get(), &today);
    EXPECT_EQ(date->toString(), "1985-11-23");
  }
}

// Covers the draws in which each element has the same chance, and the answers when there is
// nothing to choose from.
TEST_F(FactsTest, UniformDrawsFromTheWorldLists) {
  // The element is the whole part of r times the length. With three nations 0.34 gives 1.02 and so
  // the second, while with two districts it gives 0.68 and still the first.
  const struct {
    double r;
    const char* nation;
    const char* city;
    const char* job;
    const char* district;
    const char* vaccine;
  } cases[] = {
      {0, "Velmora", "Aurelle", "Welder", "Brodna", "CHOLERA"},
      {0.34, "Yelvaria", " Montvire ", "Baker", "Brodna", "CHOLERA"},
      {0.9999, "Ostrelund", "Port Lisane", "Ferryman", "Kessov", "TETANUS"},
  };
  for (const auto& c : cases) {
    Draws draws({c.r, c.r, c.r, c.r, c.r});
    EXPECT_EQ(Facts::getRandomNationality(), c.nation);
    // The city comes out exactly as written in the file, with the spaces around it, and it is not
    // localised.
    EXPECT_EQ(Facts::getRandomIssuingCity("Yelvaria"), c.city);
    EXPECT_EQ(Facts::getRandomJob(), c.job);
    EXPECT_EQ(Facts::getRandomDistrict(), c.district);
    EXPECT_EQ(Facts::getRandomVaccine(), c.vaccine);
    // Five numbers for five calls with none left: each of these queries uses exactly one. A change
    // in that would shift every later draw of a seeded run.
    EXPECT_EQ(draws.left(), 0u);
  }
  {
    Draws draws({0.6, 0.6});
    EXPECT_EQ(Facts::getRandomNationality("visit"), "Ostrelund");
    // Velmora has two cities, and 0.6 × 2 = 1.2 picks the second.
    EXPECT_EQ(Facts::getRandomIssuingCity("Velmora"), "Korvalla");
  }
  // A known purpose without nations gives nullopt, while a purpose that is not defined throws. A
  // nation that is not defined is answered more mildly, with "UNKNOWN".
  EXPECT_EQ(Facts::getRandomNationality("nowhere"), std::nullopt);
  EXPECT_EQ(errorOf([] { Facts::getRandomNationality("bogus"); }), "Unknown purpose: bogus");
  EXPECT_EQ(Facts::getRandomIssuingCity("Atlantis"), "UNKNOWN");

  // Durations whose purposes text holds the purpose (as a substring).
  const struct {
    Maybe purpose;
    double r;
    Maybe duration;
  } durations[] = {
      {"visit", 0, "0.5"},         {"visit", 0.9, "3"}, {"work", 0, "3"},
      {"work", 0.9, "12"},         {"isi", 0.9, "3"},   {std::nullopt, 0.9, "12"},
      {"return", 0, std::nullopt},
  };
  for (const auto& c : durations) {
    // Without a purpose all durations take part, so a draw near 1 gives the last, "12". The text
    // "isi" is found inside "visit" and so draws like it.
    Draws draws({c.r});
    EXPECT_EQ(Facts::getRandomDuration(c.purpose), c.duration) << c.purpose.value_or("none") << " " << c.r;
  }
}

// Covers the weighted draw. The purposes that fit are lined up in file order, each as wide as its
// weight, and r times the sum of the weights picks the place.
TEST_F(FactsTest, PurposesAreDrawnByWeight) {
  // With visit 3 and work 1 the sum is 4: 0.74 gives 2.96 and falls in visit, 0.76 gives 3.04 and
  // falls in work. Under its rule transit raises the sum to 5, and 0.85 gives 4.25, which lies
  // past the first two.
  const struct {
    Maybe nation;
    Maybe rules;
    // Asks for a purpose that can stand as a wrong value. Purposes with chooseForInvalid off are
    // then left out before the draw, so visit remains alone and even 0.99 gives it.
    bool forInvalid;
    double r;
    Maybe purpose;
  } cases[] = {
      // visit 3, work 1: visit below r = 0.75.
      {"Yelvaria", "passport", false, 0, "visit"},
      {"Yelvaria", "passport", false, 0.74, "visit"},
      {"Yelvaria", "passport", false, 0.76, "work"},
      // transit 1 joins under its rule.
      {"Yelvaria", "transit", false, 0.85, "transit"},
      // For a wrong value: work and transit may not stand.
      {"Yelvaria", "transit", true, 0.99, "visit"},
      {"Ostrelund", "transit", false, 0.9, "work"},
      // Weight 0 is never drawn; no purpose gives none.
      {"Velmora", "passport", false, 0.5, std::nullopt},
      {"Atlantis", "passport", false, 0.5, std::nullopt},
      {std::nullopt, "passport", false, 0.5, std::nullopt},
  };
  for (const auto& c : cases) {
    Draws draws({c.r});
    EXPECT_EQ(Facts::getRandomPurpose(c.nation, c.rules, std::nullopt, c.forInvalid), c.purpose)
        << c.nation.value_or("none") << " " << c.rules.value_or("none") << " " << c.r;
  }
}

// A fault set narrows the purposes to those whose automatic papers give
// some fault of the set every document it needs.
TEST_F(FactsTest, PurposesFitTheFaultsAsked) {
  // A line that starts with a backslash states what a fault needs, which is what narrows the
  // purposes. EntrySlip-Name needs two documents, so a purpose has to be given both of them to
  // fit.
  Errors::loadText(
      "Passport-Expired Expired\n"
      "\t\\ Passport\n"
      "\t! Passport/ExpirationDate\n"
      "EntrySlip-Name Slip\n"
      "\t\\ EntrySlip\n"
      "\t\\ Passport\n"
      "\t! EntrySlip/Name\n"
      "WorkCard-Name Work\n"
      "\t\\ WorkCard\n"
      "\t! WorkCard/Name\n"
      "Photo-Face Photo\n"
      "\t\\ Photo\n"
      "\t! Photo/Face\n"
      "<speech>Lie Lie\n"
      "\t\\ PURPOSE != work\n"
      "\t! Speech/Purpose\n",
      "Errors.txt");
  // The rule for transit is left out, so Yelvaria has only visit and work to choose from in the
  // cases below.
  const std::string all = "passport;entryslip;workcard";
  const struct {
    // One or more names separated by spaces. A purpose fits when any one of the faults found can
    // be met, so naming more faults can only widen the choice.
    const char* set;
    std::string rules;
    const char* nation;
    // In alphabetical order, because the purposes seen are collected in a sorted set.
    Strings purposes;
  } cases[] = {
      {"EntrySlip", all, "Yelvaria", {"visit"}},
      {"WorkCard", all, "Yelvaria", {"work"}},
      {"EntrySlip WorkCard", all, "Yelvaria", {"visit", "work"}},
      // Every purpose gets a passport; a photo no rule hands out comes
      // from the script; a fault that needs no document fits any purpose.
      {"Passport", all, "Yelvaria", {"visit", "work"}},
      {"Photo", all, "Yelvaria", {"visit", "work"}},
      {"Lie", all, "Yelvaria", {"visit", "work"}},
      {"Lie WorkCard", all, "Yelvaria", {"visit", "work"}},
      // A set that finds no fault is no set.
      {"Nothing", all, "Yelvaria", {"visit", "work"}},
      {"", all, "Yelvaria", {"visit", "work"}},
      // Without the rule no purpose gets the slip, so it does not narrow.
      {"EntrySlip", "passport", "Yelvaria", {"visit", "work"}},
      // No purpose of the home nation gets a work card.
      {"WorkCard", all + ";homecoming", "Velmora", {}},
      {"Passport", all + ";homecoming", "Velmora", {"home"}},
  };
  for (const auto& c : cases) {
    std::set<std::string> seen;
    // The numbers lie on both sides of 0.75, where visit ends and work begins, so every purpose
    // that can be drawn for Yelvaria turns up at least once.
    for (const double r : {0.0, 0.3, 0.6, 0.74, 0.76, 0.9, 0.9999}) {
      Draws draws({r});
      // No purpose at all is a valid answer and adds nothing. That is how the home nation with a
      // work card fault ends with an empty list.
      if (const auto purpose = Facts::getRandomPurpose(c.nation, c.rules, std::string(c.set)))
        seen.insert(*purpose);
    }
    EXPECT_EQ(Strings(seen.begin(), seen.end()), c.purposes) << c.set << " " << c.rules << " " << c.nation;
  }
  {
    // The narrowed choice keeps the weights: work alone is certain.
    Draws draws({0.0});
    // A draw of 0 picks the first purpose in line, which would be visit without the narrowing.
    // Getting work shows that the purposes are sorted out before the draw.
    EXPECT_EQ(Facts::getRandomPurpose("Yelvaria", all, std::string("WorkCard")), "work");
  }
}

// Covers the list of nations an entrant may visit. The flag decides whether the home nation, the
// first of the list, is certain to be in it or certain not to be.
TEST_F(FactsTest, AccessNations) {
  // Low, middle and high draws give different shuffles, but the size and the place of the home
  // nation in the rules must hold for each of them.
  for (const double r : {0.0, 0.5, 0.9999}) {
    {
      Draws draws({r, r, r, r, r, r});
      const Strings nations = Facts::getRandomAccessNations(false, 2);
      EXPECT_EQ(nations.size(), 2u);
      EXPECT_EQ(std::count(nations.begin(), nations.end(), "Velmora"), 0);
    }
    {
      Draws draws({r, r, r, r, r, r});
      const Strings nations = Facts::getRandomAccessNations(true, 2);
      EXPECT_EQ(nations.size(), 2u);
      // Exactly one: the home nation is ensured without being entered twice when the shuffle has
      // already chosen it.
      EXPECT_EQ(std::count(nations.begin(), nations.end(), "Velmora"), 1);
    }
  }
  // The order is the shuffle's: draws of 0 move each nation to the front.
  {
    Draws draws({0, 0, 0});
    EXPECT_EQ(Facts::getRandomAccessNations(true, 3), (Strings{"Yelvaria", "Ostrelund", "Velmora"}));
  }
  {
    Draws draws({0, 0, 0});
    // Five are asked for, but only two nations remain without the home nation. The result is then
    // shorter than the count, so callers must not rely on its size.
    EXPECT_EQ(Facts::getRandomAccessNations(false, 5), (Strings{"Yelvaria", "Ostrelund"}));
  }
  // A count below 1 ends at once: the home nation alone, or nothing.
  Random::setSource([] { return 0.0; });
  EXPECT_EQ(Facts::getRandomAccessNations(true, 0), Strings{"Velmora"});
  EXPECT_EQ(Facts::getRandomAccessNations(true, -3), Strings{"Velmora"});
  EXPECT_EQ(Facts::getRandomAccessNations(false, 0), Strings{});
  EXPECT_EQ(Facts::getRandomAccessNations(false, -1), Strings{});
  // A source that keeps pointing at the home nation still ends: the shuffle
  // of zeros puts it last, and every later draw points at the last entry.
  int32_t drawn = 0;
  // The first three numbers serve the shuffle. After that 0.9999 × 3 always points at the third
  // entry, which is the home nation, so an attempt to replace it by drawing again would never hit
  // another one.
  Random::setSource([&drawn] { return drawn++ < 3 ? 0.0 : 0.9999; });
  EXPECT_EQ(Facts::getRandomAccessNations(true, 1), Strings{"Velmora"});
}

// Covers what a load does to definitions that are still in use: the queries see only the new
// tables, while a pointer fetched earlier keeps its whole old definition.
TEST_F(FactsTest, AReloadReplacesTheTablesAndHoldersKeepTheirDefinitions) {
  // Both have to be fetched before the load, since afterwards the old definitions can no longer be
  // reached through the queries.
  const auto passport = Facts::getPaperDef("Passport");
  const auto oldWorld = Facts::getWorldDef();
  Facts::loadText(
      "<f><nations><nation name='A' cities='x'/></nations><durations/><jobs/><districts/><vaccines/>"
      "<rulebook/><misc/><purposes/><autopapers/><confiscations/><locs/><groups/>"
      "<paper id='Passport'><fact id='Other'/></paper></f>",
      "F.xml");
  EXPECT_EQ(Facts::debugGetNations(), Strings{"A"});
  EXPECT_TRUE(Facts::hasFact("Passport/Other"));
  EXPECT_FALSE(Facts::hasFact("Passport/Name"));
  EXPECT_TRUE(Facts::getFactGroups("A").empty());
  // The new Passport has no stay. Nothing is carried over from the old paper of the same id.
  EXPECT_EQ(Facts::getRerivItay("Passport"), std::nullopt);
  // The old definition is as it was, its fact definitions with it.
  EXPECT_EQ(passport->stay, "game");
  EXPECT_EQ(passport->factDefs.size(), 6u);
  // Read through the old pointer: this path is no longer known to the tables, yet its definition
  // lives on with the paper.
  EXPECT_EQ(passport->factDefs[2]->path, "Passport/Name");
  // So is the old world, elements and all.
  EXPECT_EQ(oldWorld->debugGetNations(), (Strings{"Velmora", "Yelvaria", "Ostrelund"}));
  // The old world still answers from its own XML elements, so the document they belong to must
  // live as long as the world does.
  EXPECT_EQ(oldWorld->getLocalized("Kelmstad"), "KELMSTAD");
}

// Replaces only the first occurrence. The text is taken by value, so the caller's string stays as
// it was.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  // A part that is not found is an error in the test itself. Without the throw the text would stay
  // well-formed and the case would test nothing.
  if (at == std::string::npos) throw std::logic_error("not in the text: " + from);
  return text.replace(at, from.size(), to);
}

// The text of a well-formed facts file with one part replaced.
std::string factsWith(const std::string& from, const std::string& to) {
  // The line breaks are part of the contract: the expected errors name lines of this text, such as
  // 3 for the durations, 13 for the paper and 18 for the groups. Adding or joining lines here
  // means changing those numbers.
  std::string text =
      "<facts>\n"
      "<nations><nation name='A' cities='x;y'/></nations>\n"
      "<durations><duration val='1' text='t' purposes='p'/></durations>\n"
      "<jobs><job val='j'/></jobs>\n"
      "<districts><district val='d'/></districts>\n"
      "<vaccines><vaccine val='v'/></vaccines>\n"
      "<rulebook><page id='one'/></rulebook>\n"
      "<misc/>\n"
      "<purposes><purpose val='p' nations='A'/></purposes>\n"
      "<autopapers><autopaper id='P'/></autopapers>\n"
      "<confiscations><confiscation id='c' when='w' desc='d' error='e'/></confiscations>\n"
      "<locs><loc id='i' val='v'/></locs>\n"
      "<paper id='P'>\n"
      "  <fact id='F' cite='c'><invalidate path='P/G'/><cite val='v'/></fact>\n"
      "  <fact id='C[NATIONS]' val='[ISSUINGCITIES]'/>\n"
      "  <clearconfusion path='P/F'/>\n"
      "</paper>\n"
      "<groups><group id='g'><path val='P/F' proxy='P/G'/><path val='P/.*'/></group></groups>\n"
      "</facts>\n";
  return replaced(text, from, to);
}

// Covers what stops a load. Each case breaks one place of an otherwise valid text, so the error
// can only come from there.
TEST_F(FactsTest, MissingElementsAndAttributesAreNamedWithTheirLine) {
  const struct {
    const char* from;
    const char* to;
    const char* error;
  } cases[] = {
      {"<durations><duration val='1' text='t' purposes='p'/></durations>", "",
       "T.xml:1: facts is missing element durations"},
      {"<locs><loc id='i' val='v'/></locs>", "", "T.xml:1: facts is missing element locs"},
      {"<groups><group id='g'><path val='P/F' proxy='P/G'/><path val='P/.*'/></group></groups>", "",
       "T.xml:1: facts is missing element groups"},
      {"<paper id='P'>", "<paper>", "T.xml:13: paper is missing attribute id"},
      {"<fact id='F' cite", "<fact cite", "T.xml:14: fact is missing attribute id"},
      {"<invalidate path='P/G'/>", "<invalidate when='x'/>",
       "T.xml:14: invalidate is missing attribute path"},
      {"<cite val='v'/>", "<cite when='v'/>", "T.xml:14: cite is missing attribute val"},
      {"<clearconfusion path='P/F'/>", "<clearconfusion/>",
       "T.xml:16: clearconfusion is missing attribute path"},
      {"<group id='g'>", "<group>", "T.xml:18: group is missing attribute id"},
      {"<path val='P/F' proxy='P/G'/>", "<path proxy='P/G'/>", "T.xml:18: path is missing attribute val"},
      {"<loc id='i' val='v'/>", "<loc val='v'/>", "T.xml:12: loc is missing attribute id"},
      {"<loc id='i' val='v'/>", "<loc id='i'/>", "T.xml:12: loc is missing attribute val"},
      {"<purpose val='p' nations='A'/>", "<purpose nations='A'/>",
       "T.xml:9: purpose is missing attribute val"},
      {"<purpose val='p' nations='A'/>", "<purpose val='p'/>",
       "T.xml:9: purpose is missing attribute nations"},
      {"<purpose val='p' nations='A'/>", "<purpose val='p' nations='A' chance='often'/>",
       "T.xml:9: purpose p has a chance that is no number: \"often\""},
      {"<autopaper id='P'/>", "<autopaper rule='r'/>", "T.xml:10: autopaper is missing attribute id"},
      {"when='w' ", "", "T.xml:11: confiscation is missing attribute when"},
      {"error='e'", "", "T.xml:11: confiscation is missing attribute error"},
      // A nation is read at load only when a fact expands the nations.
      {"cities='x;y'", "", "T.xml:2: nation is missing attribute cities"},
      {"<path val='P/.*'/>", "<path val='P/(.*'/>", "T.xml:18: "},
      {"</facts>", "</fact>", "T.xml:19: not well-formed XML (Start-end tags mismatch)"},
  };
  for (const auto& c : cases) {
    const std::string error = errorOf([&] { Facts::loadText(factsWith(c.from, c.to), "T.xml"); });
    // Only the start is compared, as the cases leave out the quoted source line. For the broken
    // pattern just the file and line are fixed, because the rest is the wording of the regular
    // expression library.
    EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error)
        << c.from << " -> " << c.to << ": " << error;
  }
  // A declaration and a comment are not enough: without a root element the text is refused like
  // any other malformed one. Here the message is compared in full.
  EXPECT_EQ(errorOf([] { Facts::loadText("<?xml version='1.0'?><!-- nothing -->", "T.xml"); }),
            "T.xml:1: not well-formed XML (No document element found)\n  1 | <?xml version='1.0'?><!-- "
            "nothing -->");
  // A failed load leaves the tables as they were.
  EXPECT_EQ(Facts::debugGetNations(), (Strings{"Velmora", "Yelvaria", "Ostrelund"}));
}

// Covers the faults that a load lets through. The lists of the world are kept as XML elements, so
// a missing attribute is reported by the first query that needs it, still with file and line.
TEST_F(FactsTest, ElementsOfTheWorldListsAreCheckedWhenAQueryReadsThem) {
  // Without a fact that expands the nations, nothing reads them at load.
  Facts::loadText(replaced(factsWith("cities='x;y'/>", "cities='x;y'/><nation/>"),
                           "<fact id='C[NATIONS]' val='[ISSUINGCITIES]'/>", ""),
                  "T.xml");
  EXPECT_EQ(errorOf([] { Facts::debugGetNations(); }),
            "T.xml:2: nation is missing attribute name\n  2 | <nations><nation name='A' "
            "cities='x;y'/><nation/></nations>");
  // The nation asked for is not in the list, so the search goes past A and meets the element
  // without a name.
  EXPECT_EQ(errorOf([] { Facts::getRandomIssuingCity("B"); }),
            "T.xml:2: nation is missing attribute name\n  2 | <nations><nation name='A' "
            "cities='x;y'/><nation/></nations>");
  Facts::loadText(factsWith("<job val='j'/>", "<job value='j'/>"), "T.xml");
  EXPECT_EQ(errorOf([] { Facts::getRandomJob(); }),
            "T.xml:4: job is missing attribute val\n  4 | <jobs><job value='j'/></jobs>");
  Facts::loadText(factsWith("<duration val='1' text='t' purposes='p'/>", "<duration val='1' text='t'/>"),
                  "T.xml");
  // Without a purpose there is nothing to compare, so the missing attribute is not read and the
  // draw succeeds. The same element fails as soon as a purpose is given.
  EXPECT_EQ(Facts::getRandomDuration(), "1");
  EXPECT_EQ(errorOf([] { Facts::getRandomDuration("p"); }),
            "T.xml:3: duration is missing attribute purposes\n  3 | <durations><duration val='1' "
            "text='t'/></durations>");
  Facts::loadText(factsWith("<page id='one'/>", "<page rule='r'/>"), "T.xml");
  // The id of a page is read only once its rule applies. With other rules the page is passed over
  // and the mask is simply empty.
  EXPECT_EQ(Facts::getRulebookPageMask(std::string("x"), std::nullopt), "");
  EXPECT_EQ(errorOf([] { Facts::getRulebookPageMask(std::string("r"), std::nullopt); }),
            "T.xml:7: page is missing attribute id\n  7 | <rulebook><page rule='r'/></rulebook>");
}

// Covers lists that are present but empty. Such a file loads, and the error comes with the first
// draw; it names the list but no line, since there is no element to point at.
TEST_F(FactsTest, DrawingFromAnEmptyListNamesTheList) {
  Facts::loadText(factsWith("<jobs><job val='j'/></jobs>", "<jobs/>"), "T.xml");
  EXPECT_EQ(errorOf([] { Facts::getRandomJob(); }),
            "T.xml: cannot draw from an empty list: jobs has no element");
  Facts::loadText(factsWith("<districts><district val='d'/></districts>", "<districts/>"), "T.xml");
  EXPECT_EQ(errorOf([] { Facts::getRandomDistrict(); }),
            "T.xml: cannot draw from an empty list: districts has no element");
  Facts::loadText(factsWith("<vaccines><vaccine val='v'/></vaccines>", "<vaccines></vaccines>"), "T.xml");
  EXPECT_EQ(errorOf([] { Facts::getRandomVaccine(); }),
            "T.xml: cannot draw from an empty list: vaccines has no element");
  // The nations element stays and only its content goes. The fact that expands the nations then
  // gives no facts, which is no error.
  Facts::loadText(factsWith("<nation name='A' cities='x;y'/>", ""), "T.xml");
  EXPECT_EQ(errorOf([] { Facts::getRandomNationality(); }),
            "T.xml: cannot draw from an empty list: nations has no element");
  // This query does not throw on an empty list. With no nations there is no home nation to add
  // either, so the result is empty even though it was asked for.
  EXPECT_TRUE(Facts::getRandomAccessNations(true, 2).empty());
}

}  // namespace
}  // namespace data
