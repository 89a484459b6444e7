/*
 * Checks how a save header is created, written as a line of text, read back from a possibly
 * damaged line, and filled from a fact set. The fixture fixes the wall clock before each test, so
 * a header stamped with the current time can be compared exactly. Reading is checked in both
 * directions: the parsed fields first, then the line they produce when written again. Ids are
 * checked with seeded draws and then with constant ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "core/Random.h"
#include "facts/FactSet.h"
#include "kit/System.h"
#include "persistence/SaveHeader.h"

using save::SaveHeader;

namespace {

class SaveHeaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kit::System::setWallTimeSource([] { return 1700000000123.0; });
  }
};

TEST_F(SaveHeaderTest, NewHeaderIsTheRootOfNow) {
  const SaveHeader header;
  EXPECT_EQ(header.id, "NEW");
  EXPECT_TRUE(header.isNew());
  EXPECT_EQ(header.parentId, "");
  EXPECT_EQ(header.date, 1700000000123.0);
  EXPECT_EQ(header.day, 1);
  EXPECT_EQ(header.money, 0);
  EXPECT_EQ(header.family, 0);
  EXPECT_EQ(header.toString(), "NEW;;1700000000123;1;0;0");
  // The bare word NEW gives a fresh header with the clock's date and day 1. Another lone id, such
  // as A1 in the damage table below, gets date 0 and day 0 instead.
  const SaveHeader fromNew = SaveHeader::fromString("NEW");
  EXPECT_EQ(fromNew.toString(), "NEW;;1700000000123;1;0;0");
}

TEST_F(SaveHeaderTest, LineHoldsTheSixFieldsJoinedBySemicolons) {
  SaveHeader header;
  header.id = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
  header.parentId = "NEW";
  header.date = 1712345678901.0;
  header.day = 7;
  header.money = 120;
  header.family = 3;
  EXPECT_EQ(header.toString(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345;NEW;1712345678901;7;120;3");
  // Money may be negative, and an empty parent still keeps its place between two semicolons, so
  // the later fields do not shift.
  header.money = -45;
  header.parentId = "";
  EXPECT_EQ(header.toString(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345;;1712345678901;7;-45;3");
  EXPECT_FALSE(header.isNew());
}

TEST_F(SaveHeaderTest, ReadsLinesAndToleratesDamage) {
  const struct {
    const char* line;
    const char* id;
    const char* parentId;
    double date;
    int32_t day, money, family;
    // Can differ from the input line, since writing normalises it: a seventh field is dropped,
    // 12abc becomes 12 and 1.5e12 becomes 1500000000000. Dates are kept up to 8.64e15 inclusive,
    // while 9e15 is finite but reads as 0.
    const char* written;
  } cases[] = {
      {"A1;NEW;1712345678901;7;120;3", "A1", "NEW", 1712345678901.0, 7, 120, 3,
       "A1;NEW;1712345678901;7;120;3"},
      {"A1;P;1712345678901;7;-5;3;extra", "A1", "P", 1712345678901.0, 7, -5, 3, "A1;P;1712345678901;7;-5;3"},
      // Missing pieces: empty texts, integers 0, and a date with no meaning
      // reads as 1970 rather than not-a-number.
      {"A1", "A1", "", 0, 0, 0, 0, "A1;;0;0;0;0"},
      {"A1;P", "A1", "P", 0, 0, 0, 0, "A1;P;0;0;0;0"},
      {"A1;P;when;x;12abc;", "A1", "P", 0, 0, 12, 0, "A1;P;0;0;12;0"},
      {"A1;P;nan;1;2;3", "A1", "P", 0, 1, 2, 3, "A1;P;0;1;2;3"},
      {"A1;P;1e400;1;2;3", "A1", "P", 0, 1, 2, 3, "A1;P;0;1;2;3"},
      {"A1;P;-1e300;1;2;3", "A1", "P", 0, 1, 2, 3, "A1;P;0;1;2;3"},
      {"A1;P;9e15;1;2;3", "A1", "P", 0, 1, 2, 3, "A1;P;0;1;2;3"},
      {"A1;P;-86400000;1;2;3", "A1", "P", -86400000.0, 1, 2, 3, "A1;P;-86400000;1;2;3"},
      {"A1;P;1.5e12;1;2;3", "A1", "P", 1.5e12, 1, 2, 3, "A1;P;1500000000000;1;2;3"},
      {"A1;P;12.25;1;2;3", "A1", "P", 12.25, 1, 2, 3, "A1;P;12.25;1;2;3"},
      {"A1;P;8.64e15;1;2;3", "A1", "P", 8.64e15, 1, 2, 3, "A1;P;8.64e+15;1;2;3"},
      {"NEW;;5;1;0;0", "NEW", "", 5, 1, 0, 0, "NEW;;5;1;0;0"},
  };
  for (const auto& c : cases) {
    const SaveHeader header = SaveHeader::fromString(c.line);
    EXPECT_EQ(header.id, c.id) << c.line;
    EXPECT_EQ(header.parentId, c.parentId) << c.line;
    EXPECT_EQ(header.date, c.date) << c.line;
    EXPECT_TRUE(std::isfinite(header.date)) << c.line;
    EXPECT_EQ(header.day, c.day) << c.line;
    EXPECT_EQ(header.money, c.money) << c.line;
    EXPECT_EQ(header.family, c.family) << c.line;
    EXPECT_EQ(header.toString(), c.written) << c.line;
  }
}

TEST_F(SaveHeaderTest, GuidsAreThirtyTwoCharactersOfTheAlphabet) {
  Random::seed(7);
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    const std::string id = SaveHeader::makeGuid();
    ASSERT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of(SaveHeader::kGuidAlphabet), std::string::npos) << id;
    seen.insert(id);
  }
  // A set drops duplicates, so 200 entries mean that no id repeated. This has to run before the
  // constant sources below, which make every character of an id the same.
  EXPECT_EQ(seen.size(), 200u);
  // The lowest and highest draws map onto the ends of the alphabet.
  Random::setSource([] { return 0.0; });
  EXPECT_EQ(SaveHeader::makeGuid(), std::string(32, 'A'));
  // A draw just under 1 must pick the last character, 9, and not an index past the end.
  Random::setSource([] { return 0.9999999999; });
  EXPECT_EQ(SaveHeader::makeGuid(), std::string(32, '9'));
}

TEST_F(SaveHeaderTest, FromFactsTakesTheParentAndTheSummary) {
  booth::FactSet facts;
  SaveHeader header = SaveHeader::fromFacts(facts);
  EXPECT_EQ(header.parentId, "NEW");
  // Without a day fact the day is 0, not the 1 of a default header.
  EXPECT_EQ(header.day, 0);
  EXPECT_EQ(header.money, 0);
  EXPECT_EQ(header.family, 0);
  EXPECT_EQ(header.date, 1700000000123.0);
  EXPECT_EQ(header.id.size(), 32u);
  facts.setValueText("Save/ParentId", "PARENT");
  facts.setValueInt("Game/Day", 9);
  // Savings stored as text are still read as a number, 250, while the text abc below counts as 0.
  facts.setValueText("Night/Savings", "250");
  facts.setValueText("Night/FamilyAlive", "abc");
  header = SaveHeader::fromFacts(facts);
  EXPECT_EQ(header.parentId, "PARENT");
  EXPECT_EQ(header.day, 9);
  EXPECT_EQ(header.money, 250);
  EXPECT_EQ(header.family, 0);
}

}  // namespace
