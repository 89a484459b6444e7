// The check that the game can play its data, at start-up and after every
// change of language: our own content passes, and a language pack whose
// files cannot be played is refused with the file named, the previous
// language kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DataCheck.h"
#include "data/DataLookup.h"
#include "data/Days.h"
#include "kit/Files.h"
#include "media/Lang.h"
#include "media/LocTestPacks.h"
#include "media/loc/Importer.h"
#include "support/ErrorOf.h"
#include "support/GamePack.h"
#include "support/TempFolder.h"

namespace data {
namespace {

using Strings = std::vector<std::string>;

class DataCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    loc::Importer::init();
    loc::Importer::setLocDir(folder.path() + "/loc/");
    kit::Files::makeFolders(folder.path() + "/loc");
    support::loadGamePack();
    Lang::load();
    DataLookup::install();
  }
  void writePack(const std::string& code, const loctest::Entries& files) {
    loctest::Entries entries = {{"data/Loc.csv", "c,e,t\n"}, {"data/LocVersion.txt", "1"}};
    entries.insert(entries.end(), files.begin(), files.end());
    kit::Files::writeBytes(folder.path() + "/loc/" + code + ".zip", loctest::makeZip(entries));
  }
  TempFolder folder;
};

TEST_F(DataCheckTest, OurContentCanBePlayed) {
  EXPECT_EQ(DataCheck::findErrors(), Strings{});
  EXPECT_NO_THROW(DataCheck::run());
}

TEST_F(DataCheckTest, APackWhoseFilesCannotBePlayedIsRefused) {
  DataCheck::run();
  const std::string firstDay = Days::getColumn(1).bulletin0;
  // The pack's day table: a day 1 without rules, day 2 with nobody in the
  // waiting line.
  writePack("xx", {{"data/Days.csv",
                    "DAY,1,2\nDESC,Snow,Fog\nFILL,WALKIN,WALKIN\nLINE,5,0\nRULES,,+RulePassportValid\n"}});
  const std::string pack = "assets/data/Days.csv in " + folder.path() + "/loc/xx.zip";
  EXPECT_EQ(errorOf([] { loc::Importer::load("xx"); }),
            "Load failed: The game cannot play its data files:\n" + pack +
                ":5: No rules for day: 1\n  5 | RULES,,+RulePassportValid\n" + pack +
                ":4: day 2, LINE: \"0\" is not a waiting line of 1 or more\n  4 | LINE,5,0");
  // The previous language is back, its days whole.
  EXPECT_NE(loc::Importer::get_curLanguageCode(), "xx");
  EXPECT_EQ(Days::getColumn(1).bulletin0, firstDay);
  EXPECT_EQ(DataCheck::findErrors(), Strings{});
}

TEST_F(DataCheckTest, ManyErrorsAreCounted) {
  std::string table = "DAY";
  std::string desc = "DESC";
  std::string fill = "FILL";
  for (int32_t n = 1; n <= 14; ++n) {
    table += "," + std::to_string(n);
    desc += ",Day";
    fill += ",WALKIN";
  }
  Days::loadTexts(table + "\n" + desc + "\n" + fill + "\nRULES,+RulePassportValid\n",
                  "DAY,1\nFILL,WALKIN\nLINE,9\nRULES,+RulePassportValid\n", "D.csv", "E.csv");
  const std::string error = errorOf([] { DataCheck::run(); });
  EXPECT_EQ(error.substr(0, error.find('\n')), "The game cannot play its data files:");
  EXPECT_NE(error.find("\nD.csv: day 12, LINE: \"\" is not a waiting line of 1 or more\n(and 2 more)"),
            std::string::npos)
      << error;
  EXPECT_EQ(error.find("day 13"), std::string::npos);
}

}  // namespace
}  // namespace data
