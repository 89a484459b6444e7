// Entrants' names with UTF-8 texts: document formats through the case map,
// aliases, typos and other people's names, and our own name files.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/Random.h"
#include "core/StringUtil.h"
#include "data/Loader.h"
#include "data/Names.h"
#include "entrants/TravelerName.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "persistence/SaveFolders.h"
#include "support/GamePack.h"
#include "support/TempFolder.h"

namespace booth {
namespace {

using Strings = std::vector<std::string>;

size_t length(const std::string& text) { return StringUtil::utf8ToUtf32(text).size(); }

class TravelerNameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::loadGamePack();
    Lang::load();
    save::SaveFolders::setSaveDir(folder.path() + "/");
  }
  TempFolder folder;
};

TEST_F(TravelerNameTest, FormatsUpperCaseAccentedLettersThroughTheCaseMap) {
  const TravelerName name(false, "Šárka", "Kolářová");
  EXPECT_EQ(name.getFormatted("Last, First"), "Kolářová, Šárka");
  EXPECT_EQ(name.getFormatted("FIRST LAST"), "ŠÁRKA KOLÁŘOVÁ");
  EXPECT_EQ(name.getFormatted("LAST,/FIRST"), "KOLÁŘOVÁ,\nŠÁRKA");
  EXPECT_EQ(name.getFormatted("FIRST/LAST"), "ŠÁRKA\nKOLÁŘOVÁ");
  EXPECT_EQ(name.getFormatted("first last"), "Šárka Kolářová");  // formats compare exactly
  EXPECT_EQ(name.getFormatted(""), "Šárka Kolářová");
  EXPECT_EQ(TravelerName(true).getFormatted(""), " ");
  EXPECT_TRUE(name.isEqual(TravelerName(true, "Šárka", "Kolářová")));  // the sex is not compared
  EXPECT_FALSE(name.isEqual(TravelerName(false, "Sárka", "Kolářová")));
}

TEST_F(TravelerNameTest, TyposDropOneInnerLetterCountedInCharacters) {
  Random::seed(3);
  for (int round = 0; round < 200; ++round) {
    EXPECT_EQ(TravelerName::makeTypo("Žoé"), "Žé");
    const std::string typo = TravelerName::makeTypo("Håkon Østby");
    EXPECT_EQ(length(typo), length("Håkon Østby") - 1);
    // Never the first letter, the last, the space or the letter after it.
    EXPECT_EQ(typo.rfind("H", 0), 0u) << typo;
    EXPECT_NE(typo.find(" Ø"), std::string::npos) << typo;
    EXPECT_EQ(typo.back(), 'y');
  }
  EXPECT_EQ(TravelerName::makeTypo(""), "");  // an empty name makes no typo
  Random::setSource([] { return 0.5; });
  EXPECT_EQ(TravelerName::makeTypo("Ø"), "");
  EXPECT_EQ(TravelerName::makeTypo("Øl"), "l");
  // A text of nothing but separators still ends, with the last position drawn.
  EXPECT_EQ(length(TravelerName::makeTypo("- - -")), 4u);
}

TEST_F(TravelerNameTest, AliasesSwapOneLetterWithinItsSetInBothCases) {
  Random::seed(11);
  const std::set<int32_t> vowels = {'a', 'e', 'i', 'o', 'u', 'y'};
  for (int round = 0; round < 300; ++round) {
    const std::string alias = TravelerName::makeAlias("Bolek");
    // "o" and "e" may also become an accented vowel of the language's sets.
    if (alias.size() != 5) {
      EXPECT_EQ(length(alias), 5u) << alias;
      continue;
    }
    int differ = 0;
    for (size_t i = 0; i < 5; ++i) {
      if (alias[i] == "Bolek"[i]) continue;
      ++differ;
      const char was = "Bolek"[i];
      const char now = alias[i];
      if (was == 'B') {
        EXPECT_EQ(now, 'H');
      } else if (was == 'l') {
        EXPECT_EQ(now, 'j');
      } else if (was == 'k') {
        EXPECT_EQ(now, 'c');
      } else {
        EXPECT_TRUE(vowels.count(now)) << alias;
      }
    }
    EXPECT_EQ(differ, 1) << alias;
  }
  // Accented letters swap through the language's sets; the length holds.
  for (int round = 0; round < 50; ++round) {
    const std::string alias = TravelerName::makeAlias("Šárka");
    EXPECT_EQ(length(alias), 5u) << alias;
    EXPECT_NE(alias, "Šárka");
  }
  // No letter of any set: a typo.
  EXPECT_EQ(length(TravelerName::makeAlias("12345")), 4u);
}

TEST_F(TravelerNameTest, SwapSetsWithOneLetterAreNoCandidatesAndTheLanguageCanChangeThem) {
  Lang::textHash["env_typochars"] = "x,zz,ß";
  Random::seed(5);
  // "x" and "zz" have no second letter: the draw would never end on them.
  EXPECT_EQ(length(TravelerName::makeAlias("xzx")), 2u);
  const auto sets = TravelerName::getSwapSets();
  for (const auto& set : sets) EXPECT_GE(set.size(), 2u);
  Lang::textHash["env_typochars"] = "xw";
  Random::setSource([] { return 0.0; });
  EXPECT_EQ(TravelerName::makeAlias("xzz"), "wzz");
  EXPECT_EQ(TravelerName::makeAlias("XZZ"), "WZZ");  // the upper-case copy of each set
  // changeCandidateChar with nothing else to draw leaves the text.
  EXPECT_EQ(TravelerName::changeCandidateChar("aaa", "a", 0), "aaa");
  EXPECT_EQ(TravelerName::changeCandidateChar("abc", "bé", 0), "aéc");
  EXPECT_EQ(TravelerName::changeCandidateChar("abc", "bé", 1), "abc");
}

TEST_F(TravelerNameTest, DerivedNamesDrawFromThePoolsAndInvalidatedOnesAlwaysDiffer) {
  // Thousands of deals below: the positions are not kept (each save is a
  // file written to the disk).
  save::SaveFolders::setSaveDir("");
  data::Names::loadText("Dragan Kostić\nMiloš Radić", "Vesna Lazić\nJasna Tadić");
  Random::seed(7);
  const TravelerName man(true, "Dragan", "Kostić");
  std::set<std::string> lasts;
  for (int round = 0; round < 100; ++round) {
    const TravelerName other = man.getRandomInvalidated();
    EXPECT_FALSE(other.isEqual(man));
    EXPECT_TRUE(other.male);
    const TravelerName alias = man.getRandomAlias();
    EXPECT_NE(alias.first == man.first, alias.last == man.last) << alias.first << " " << alias.last;
    const TravelerName vesna(false, "Vesna", "Lazić");
    const TravelerName woman = vesna.getRandomAlias();
    // An alias is a wrong name: never the name itself, even when the pool
    // draws her own last name again.
    EXPECT_FALSE(woman.isEqual(vesna)) << woman.first << " " << woman.last;
    lasts.insert(woman.last);
  }
  // A woman's alias may carry another last name of the pool.
  EXPECT_TRUE(lasts.count("Tadić"));
  // A pool of only this name, or only "First Last": the call still ends.
  data::Names::loadText("Dragan Kostić", "");
  EXPECT_FALSE(man.getRandomInvalidated().isEqual(man));
  data::Names::loadText("", "");
  const TravelerName stand(true, "First", "Last");
  EXPECT_FALSE(stand.getRandomInvalidated().isEqual(stand));
  EXPECT_FALSE(
      TravelerName(true, "First", "L").getRandomInvalidated().isEqual(TravelerName(true, "First", "L")));
  EXPECT_EQ(TravelerName(true).randomize().first, "First");
}

TEST_F(TravelerNameTest, OurNameFilesHoldHundredsOfTwoWordNamesWithAccents) {
  for (const char* path : {data::Names::kMalePath, data::Names::kFemalePath}) {
    const Strings lines = data::Names::splitLines(data::Loader::getText(path));
    EXPECT_GE(lines.size(), 300u) << path;
    std::set<std::string> seen;
    bool accents = false;
    for (const std::string& line : lines) {
      EXPECT_EQ(StringUtil::split(line, " ").size(), 2u) << path << ": \"" << line << "\"";
      EXPECT_TRUE(seen.insert(line).second) << path << ": twice " << line;
      for (unsigned char c : line) accents = accents || c >= 0x80;
      // Every name upper-cases to letters only (the case map knows them).
      for (int32_t code : StringUtil::utf8ToUtf32(StringUtil::toUpperCaseU(line))) {
        EXPECT_FALSE(code >= 'a' && code <= 'z') << line;
      }
    }
    EXPECT_TRUE(accents) << path;
  }
}

}  // namespace
}  // namespace booth
