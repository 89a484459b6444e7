// The name pools: the seeded three-pass shuffle, dealing with wrap-around,
// the position text and its restore through the save store entry "names".
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Random.h"
#include "core/Twister.h"
#include "data/Names.h"
#include "data/ShuffledNames.h"
#include "kit/Files.h"
#include "media/Art.h"
#include "persistence/SaveDir.h"
#include "persistence/SaveFolders.h"
#include "persistence/SaveManager.h"
#include "support/Bytes.h"
#include "support/ErrorOf.h"
#include "support/TempFolder.h"

namespace data {
namespace {

using Strings = std::vector<std::string>;

std::shared_ptr<Strings> letters(int n) {
  auto out = std::make_shared<Strings>();
  for (int i = 0; i < n; ++i) out->push_back(std::string(1, static_cast<char>('a' + i)));
  return out;
}

Strings deal(ShuffledNames& pool, int n) {
  Strings out;
  for (int i = 0; i < n; ++i) out.push_back(pool.getNext());
  return out;
}

TEST(ShuffledNamesTest, TheSameSeedGivesTheSameOrderAndThePassesMixTheHalves) {
  ShuffledNames a(letters(12), "1234:0");
  ShuffledNames b(letters(12), "1234:0");
  EXPECT_EQ(*a.names, *b.names);
  EXPECT_EQ(a.seed, 1234);
  // The order of seed 1234, pinned: a change of the passes changes every
  // restored deck of every player.
  EXPECT_EQ(*a.names, (Strings{"a", "f", "d", "b", "g", "e", "c", "l", "h", "k", "j", "i"}));
  // Every name is still there once.
  Strings sorted = *a.names;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, *letters(12));
  // A different seed, a different order.
  ShuffledNames c(letters(12), "99:0");
  EXPECT_NE(*a.names, *c.names);
}

TEST(ShuffledNamesTest, OnePassLeavesShortRangesAndStopsBeforeTheFirstTwo) {
  for (int n : {0, 1, 2, 3, 4}) {
    ShuffledNames pool(letters(n), "77:0");
    EXPECT_EQ(*pool.names, *letters(n)) << n;  // every pass covers fewer than three
  }
  Strings five = *letters(5);
  Twister twister(5);
  ShuffledNames::shuffleRange(five, 1, 2, twister);
  EXPECT_EQ(five, *letters(5));
}

TEST(ShuffledNamesTest, DealsTheDeckThenReshufflesWithTheSamePermutation) {
  ShuffledNames pool(letters(10), "4242:0");
  const Strings first = deal(pool, 10);
  EXPECT_EQ(first, *pool.names);
  EXPECT_EQ(pool.getPositionStr(), "4242:10");
  // The reshuffle applies the seed's permutation to the dealt order again.
  Strings expected = first;
  Twister twister(4242);
  ShuffledNames::shuffleRange(expected, 0, 5, twister);
  ShuffledNames::shuffleRange(expected, 5, 5, twister);
  ShuffledNames::shuffleRange(expected, 2, 5, twister);
  EXPECT_EQ(deal(pool, 10), expected);
  EXPECT_EQ(pool.index, 10);
}

TEST(ShuffledNamesTest, APositionTextRestoresTheDealButNotAWrapAround) {
  ShuffledNames pool(letters(9), "31337:0");
  deal(pool, 4);
  ShuffledNames restored(letters(9), pool.getPositionStr());
  EXPECT_EQ(deal(restored, 5), deal(pool, 5));
  // After a wrap-around the restore continues the first shuffle's order.
  deal(pool, 2);
  ShuffledNames again(letters(9), pool.getPositionStr());
  ShuffledNames fresh(letters(9), "31337:2");
  EXPECT_EQ(again.getNext(), fresh.getNext());
  // An index at or beyond the end, or below 0, reshuffles first and deals
  // from position 0, like a deck dealt to its end.
  for (const char* position : {"31337:9", "31337:500", "31337:-3"}) {
    ShuffledNames beyond(letters(9), position);
    ShuffledNames start(letters(9), "31337:0");
    deal(start, 9);
    EXPECT_EQ(deal(beyond, 3), deal(start, 3)) << position;
    EXPECT_EQ(beyond.index, 3) << position;
  }
  // A malformed position is ignored: a fresh seed from the random source.
  Random::setSource([] { return 0.5; });
  for (const char* position : {"12", "1:2:3", ""}) {
    ShuffledNames bad(letters(9), position);
    EXPECT_EQ(bad.seed, 1073741823) << position;
    EXPECT_EQ(bad.index, 0) << position;
  }
  ShuffledNames words(letters(9), "abc:x7");
  EXPECT_EQ(words.seed, 0);
  EXPECT_EQ(words.index, 0);
}

class NamesTest : public ::testing::Test {
 protected:
  void SetUp() override { save::SaveFolders::setSaveDir(folder.path() + "/"); }
  TempFolder folder;
};

TEST_F(NamesTest, GetSkipsEntriesThatAreNotTwoWordsAndDropsCarriageReturns) {
  Names::loadText("Tomáš Hrubec\r\n\nSolo\nAnna Maria Novák\r\nJiří Dvorník", "Věra Hrubcová");
  std::vector<std::string> men;
  for (int i = 0; i < 4; ++i) {
    const Names::Name name = Names::get(true);
    men.push_back(name.first + "|" + name.last);
  }
  std::sort(men.begin(), men.end());
  // Two names per deck of five entries; each deal skips the three others.
  EXPECT_EQ(men, (Strings{"Jiří|Dvorník", "Jiří|Dvorník", "Tomáš|Hrubec", "Tomáš|Hrubec"}));
  EXPECT_EQ(Names::get(false).last, "Hrubcová");
  // A pool of nothing usable ends with the stand-in.
  Names::loadText("One\nTwo Three Four", "");
  const Names::Name stand = Names::get(true);
  EXPECT_EQ(stand.first + " " + stand.last, "First Last");
  EXPECT_EQ(Names::get(false).first, "First");
}

// A pool the game asks a name of but could deal none from (every man or
// woman "First Last") is told at start-up; one usable name is enough.
TEST_F(NamesTest, APoolWithoutANameToDealIsAnError) {
  struct Case {
    const char* male;
    const char* female;
    Strings errors;
  };
  const std::vector<Case> cases = {
      {"Tomáš Hrubec", "Věra Hrubcová", {}},
      {"Solo\nTomáš Hrubec\r\nAnna Maria Novák", "\nVěra Hrubcová\n", {}},
      {"",
       "Věra Hrubcová",
       {"assets/data/NamesM.txt: no name to deal (the file is empty); every man would be called \"First "
        "Last\""}},
      {"Tomáš Hrubec",
       "Solo\nAnna Maria Novák\n\nVěra  Hrubcová",
       {"assets/data/NamesF.txt: no name to deal (none of its 4 lines is a first name, one blank and a last "
        "name); every woman would be called \"First Last\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.male) + " / " + c.female);
    Art::loadBytes(Art::pack({{Names::kMalePath, bytesOf(c.male)}, {Names::kFemalePath, bytesOf(c.female)}}),
                   "names pack");
    EXPECT_EQ(Names::getErrors(), c.errors);
  }
  // Without a file, the pack's own error.
  Art::loadBytes(Art::pack({{Names::kMalePath, bytesOf("Tomáš Hrubec")}}), "names pack");
  EXPECT_EQ(errorOf([] { Names::getErrors(); }), "Art item not found: assets/data/NamesF.txt");
}

TEST_F(NamesTest, SavedPositionsAreWhereALoadResumes) {
  EXPECT_FALSE(Names::save());  // nothing loaded, nothing written
  EXPECT_FALSE(save::SaveDir::get("names"));
  const std::string men = "A One\nB Two\nC Three\nD Four\nE Five\nF Six";
  const std::string women = "G Seven\nH Eight\nI Nine\nJ Ten\nK Eleven";
  Names::loadText(men, women);
  Names::get(true);
  Names::get(true);
  Names::get(false);
  // A deal writes nothing; the game saves at its own points.
  EXPECT_FALSE(save::SaveDir::get("names"));
  ASSERT_TRUE(Names::save());
  const std::string expected =
      Names::getPool(true)->getPositionStr() + "\n" + Names::getPool(false)->getPositionStr();
  auto entry = save::SaveDir::get("names");
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->substr(0, expected.size()), expected);
  EXPECT_EQ(Names::getPool(true)->index, 2);
  const std::string nextMale = Names::getPool(true)->names->at(2);
  // A restart: the same files and the entry give the same next names.
  Names::reset();
  Names::loadText(men, women);
  EXPECT_EQ(Names::getPool(true)->getPositionStr(), expected.substr(0, expected.find('\n')));
  const Names::Name next = Names::get(true);
  EXPECT_EQ(next.first + " " + next.last, nextMale);
  // An entry of one or of three lines is ignored as a whole.
  for (const char* bad : {"5:1", "5:1\n6:2\n7:3"}) {
    ASSERT_TRUE(save::SaveDir::set("names", std::string(bad)));
    Names::reset();
    Random::setSource([] { return 0.25; });
    Names::loadText(men, women);
    EXPECT_EQ(Names::getPool(true)->getPositionStr(), "536870911:0") << bad;
    EXPECT_EQ(Names::getPool(false)->getPositionStr(), "536870911:0") << bad;
  }
}

// An entry that does not decipher is kept as names_damaged_1.sav and told
// through the save manager's notice; the deal starts afresh and its next
// save writes a good entry.
TEST_F(NamesTest, AnEntryThatCannotBeReadIsKeptAsideBeforeTheNextSave) {
  const std::string file = folder.path() + "/names.sav";
  kit::Files::writeText(file, "0123456789ABCDEF0123");
  Names::loadText("Ivo Kral\nJan Sova", "Eva Kralova");
  EXPECT_EQ(kit::Files::readText(folder.path() + "/names_damaged_1.sav"), "0123456789ABCDEF0123");
  const std::optional<std::string> notice = save::SaveManager::takeNotice();
  ASSERT_TRUE(notice.has_value());
  EXPECT_EQ(notice->rfind("The names already dealt could not be read (" + file, 0), 0u) << *notice;
  EXPECT_TRUE(notice->ends_with("; the names are dealt afresh. It is kept as names_damaged_1.sav."))
      << *notice;
  ASSERT_TRUE(Names::save());
  EXPECT_TRUE(save::SaveDir::get("names").has_value());
  EXPECT_EQ(kit::Files::readText(folder.path() + "/names_damaged_1.sav"), "0123456789ABCDEF0123");
}

TEST_F(NamesTest, WithoutASaveFolderTheDealGoesOnUnsaved) {
  // Without a save folder the deal goes on; the positions are just not kept.
  save::SaveFolders::setSaveDir("");
  Names::loadText("Ivo Kral", "Eva Kralova");
  EXPECT_EQ(Names::get(true).first, "Ivo");
  EXPECT_FALSE(Names::save());
}

}  // namespace
}  // namespace data
