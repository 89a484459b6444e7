#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Nights.h"
#include "media/Art.h"
#include "media/loc/Importer.h"
#include "steps/Helper.h"
#include "support/Bytes.h"
#include "support/ErrorOf.h"
#include "support/Fixtures.h"

namespace data {
namespace {

using Strings = std::vector<std::string>;

Strings stepsOf(const night::EventPtr& event) {
  Strings out;
  if (event->ops) {
    for (const auto& op : *event->ops) out.push_back(booth::Helper::toString(op));
  }
  return out;
}

class NightsTest : public ::testing::Test {
 protected:
  void SetUp() override { Nights::loadText(fixtureText("days/Nights.txt"), "Nights.txt"); }
};

TEST_F(NightsTest, EventsAreFoundByIdWithTheirSteps) {
  EXPECT_EQ(Nights::getAllEventIds(), (Strings{"VISIT", "GIFT", "LETTER", "EMPTY"}));
  const night::EventPtr gift = Nights::findEvent("GIFT");
  EXPECT_EQ(gift->id, "GIFT");
  EXPECT_EQ(stepsOf(gift), Strings{"RUNSTEPS A gift | -5 | NO (RUNSTEPS YES (ENABLEBUTTON MakeSonHappy), "
                                   "RUNSTEPS NO (ENABLEBUTTON MakeSonSad))"});
  EXPECT_EQ(stepsOf(Nights::findEvent("LETTER")), (Strings{"ADDPAPER 2 GIFT", "ENABLEBUTTON Include VISIT"}));
  // The later VISIT replaced the earlier one.
  EXPECT_EQ(stepsOf(Nights::findEvent("VISIT")), Strings{"SAY Your cousin visits again."});
  EXPECT_TRUE(stepsOf(Nights::findEvent("EMPTY")).empty());
  EXPECT_TRUE(Nights::hasEvent("LETTER"));
  EXPECT_FALSE(Nights::hasEvent("letter"));
  EXPECT_EQ(errorOf([] { Nights::findEvent("PARTY"); }), "Nights.txt: Night event not found: PARTY");
  EXPECT_TRUE(Nights::getProblems().empty());
  // Events handed out stay as they were when the file is read again.
  Nights::loadText("VISIT\n\t\" Nobody comes.\n");
  EXPECT_EQ(stepsOf(gift).size(), 1u);
  EXPECT_FALSE(Nights::hasEvent("GIFT"));
}

TEST_F(NightsTest, StepsTheNightCannotUseAreReportedWithTheirLines) {
  Nights::loadText(
      "A\n"
      "\t+ 2 B\n"           // 2: fine, B comes later
      "\t+ 3 NOWHERE\n"     // 3
      "\t+ 3\n"             // 4
      "\t> Rent\n"          // 5: a budget line without a cost
      "\t> Heat | -10\n"    // 6: fine
      "\t\t> YES\n"         // 7: fine, an answer
      "\t\t\t@ Fly\n"       // 8
      "\t? Night/Heat <\n"  // 9
      "\t\\ Passport\n"     // 10
      "\t= Night/Rent\n"    // 11
      "B\n"
      "\t@ Include A\n"              // 13: fine
      "\t@ Include C\n"              // 14
      "\t@ End in-debt\n"            // 15: fine, endings are not known here
      "\t@ Upgrade-RULEBOOK_TABS\n"  // 16: fine
      "\t> YES\n",                   // 17: a budget line, not an answer
      "Nights.txt");
  EXPECT_EQ(
      Nights::getProblems(),
      (Strings{
          "Nights.txt:3: night event A: schedules the night event NOWHERE, which the file does not define",
          "Nights.txt:4: night event A: \"+ 3\" schedules no event (write \"+ days EVENT\")",
          "Nights.txt:5: night event A: Invalid Night budget item: Rent (write \"> name | cost\")",
          "Nights.txt:8: night event A: \"@ Fly\" is no family command",
          "Nights.txt:9: night event A: Invalid conditional: Night/Heat <",
          "Nights.txt:10: night event A: REQUIREMENT steps do nothing at night",
          "Nights.txt:11: night event A: \"= Night/Rent\" sets no value",
          "Nights.txt:14: night event B: includes the night event C, which the file does not define",
          "Nights.txt:17: night event B: Invalid Night budget item: YES (write \"> name | cost\")"}));
  EXPECT_EQ(Nights::getCommandArguments("End"), Strings{"in-debt"});
  EXPECT_EQ(Nights::getCommandArguments("Include"), (Strings{"A", "C"}));
  // The events are kept all the same.
  EXPECT_TRUE(Nights::hasEvent("A"));
}

// Of the problems, those that would stop the night that meets them: a
// scheduled or included event that is not defined, a budget line without
// a cost, a condition that cannot be read, an Escape whose count is no
// number of passports the family could have.
TEST_F(NightsTest, WhatWouldStopANightIsAnError) {
  struct Case {
    std::string step;
    std::string error;  // "" when the night goes on
  };
  const std::vector<Case> cases = {
      {"+ 2 GIFT", ""},
      {"+ 2 NOWHERE", "schedules the night event NOWHERE, which the file does not define"},
      {"+ 2", "\"+ 2\" schedules no event (write \"+ days EVENT\")"},
      {"@ Include NOWHERE", "includes the night event NOWHERE, which the file does not define"},
      {"> Rent", "Invalid Night budget item: Rent (write \"> name | cost\")"},
      {"? Night/Heat <", "Invalid conditional: Night/Heat <"},
      {"@ Escape 0", ""},
      {"@ Escape 6", ""},
      {"@ Escape 7", "\"@ Escape 7\": the count of passports is not a number from 0 to 6"},
      {"@ Escape -1", "\"@ Escape -1\": the count of passports is not a number from 0 to 6"},
      {"@ Escape -2147483648",
       "\"@ Escape -2147483648\": the count of passports is not a number from 0 to 6"},
      {"@ Escape many", "\"@ Escape many\": the count of passports is not a number from 0 to 6"},
      // Problems that are no errors: the night goes on without them.
      {"@ Fly", ""},
      {"= Night/Rent", ""},
      {"\\ Passport", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    Nights::loadText("GIFT\n\t\" A parcel.\nA\n\t" + c.step + "\n", "Nights.txt");
    EXPECT_EQ(Nights::getErrors(),
              c.error.empty() ? Strings{} : Strings{"Nights.txt:4: night event A: " + c.error});
    EXPECT_TRUE(Nights::hasEvent("A"));
  }
}

// Applying an event that includes itself would never end.
TEST_F(NightsTest, EventsThatIncludeThemselvesAreReportedWithTheWayRound) {
  Nights::loadText(
      "A\n"
      "\t@ Include B\n"  // 2
      "B\n"
      "\t? Night/Heat < 3\n"
      "\t\t@ Include C\n"  // 5: a condition does not stop the loop
      "C\n"
      "\t@ Include A\n"  // 7
      "D\n"
      "\t@ Include D\n"  // 9
      "E\n"
      "\t@ Include A\n"  // 11: leads into the loop, but is not part of it
      "F\n"
      "\t@ Include F\n"  // 13: replaced below
      "F\n"
      "\t@ Include E\n",
      "Nights.txt");
  EXPECT_EQ(Nights::getProblems(), (Strings{"Nights.txt:2: night event A: includes itself (A > B > C > A)",
                                            "Nights.txt:5: night event B: includes itself (B > C > A > B)",
                                            "Nights.txt:7: night event C: includes itself (C > A > B > C)",
                                            "Nights.txt:9: night event D: includes itself (D > D)"}));
  EXPECT_TRUE(Nights::hasEvent("D"));
}

TEST_F(NightsTest, AFileThatDoesNotParseFailsWithItsLineAndKeepsTheEvents) {
  EXPECT_EQ(errorOf([] { Nights::loadText("A\n\t\t\" too deep\n", "Nights.txt"); }),
            "Nights.txt:2: Invalid indent on line 2 (2)\n  2 |     \" too deep\n  1 | A");
  EXPECT_TRUE(Nights::hasEvent("GIFT"));
}

TEST(NightsImportTest, TheFirstQueryReadsTheFileThroughTheLanguagePackPath) {
  Nights::reset();
  loc::Importer::reset();
  loc::Importer::init();
  Art::loadBytes(Art::pack({{Nights::kPath, bytesOf(fixtureText("days/Nights.txt"))}}), "test Art.dat");
  EXPECT_EQ(errorOf([] { Nights::findEvent("PARTY"); }),
            "assets/data/Nights.txt: Night event not found: PARTY");
  EXPECT_EQ(loc::Importer::countLoadFuncs(), 1u);
  EXPECT_TRUE(Nights::hasEvent("LETTER"));
}

}  // namespace
}  // namespace data
