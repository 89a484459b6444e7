// The check that the game can play its data, at start-up and after every
// change of language: our own content passes, and a language pack whose
// files cannot be played is refused with the file named, the previous
// language kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "data/DataCheck.h"
#include "data/DataLookup.h"
#include "data/Days.h"
#include "data/Ends.h"
#include "data/Faces.h"
#include "data/Nights.h"
#include "data/Travelers.h"
#include "kit/Files.h"
#include "media/Art.h"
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

// Our night events and endings with one thing taken away or planted each:
// what the night applies by name and the game ends with must be there, and
// what an event names must exist.
TEST_F(DataCheckTest, WhatTheNightAndTheEndingsNameMustExist) {
  // Our night events without ATTACK_DIDNOTHING, and one planted after them.
  std::string nights = Art::getText(Nights::kPath);
  const size_t from = nights.find("\nATTACK_DIDNOTHING\n");
  ASSERT_NE(from, std::string::npos);
  nights.erase(from + 1, nights.find("\n\n", from + 1) + 1 - from);
  const int32_t planted = 2 + static_cast<int32_t>(std::count(nights.begin(), nights.end(), '\n'));
  Nights::loadText(nights + "PLANTED\n\t@ End gone-fishing\n\t@ GivePaper LostLetter\n", Nights::kPath);
  // Our endings without "in-debt".
  std::string ends = Art::getText(Ends::kPath);
  const size_t end = ends.find("<end id=\"in-debt\"");
  ASSERT_NE(end, std::string::npos);
  ends.erase(end, ends.find("</end>", end) + 6 - end);
  Ends::loadText(ends, Ends::kPath);
  const std::string at = "assets/data/Nights.txt:" + std::to_string(planted);
  EXPECT_EQ(
      DataCheck::findErrors(),
      (Strings{
          "assets/data/Nights.txt: Night event not found: ATTACK_DIDNOTHING (the night applies it after "
          "a day whose attack nobody answered)",
          at + ": night event PLANTED: End not found: gone-fishing",
          "assets/data/Nights.txt:" + std::to_string(planted + 1) +
              ": night event PLANTED: Paper not found: LostLetter",
          "assets/data/Ends.xml: End not found: in-debt (the game ends with it when the night leaves the "
          "family in debt)"}));
}

// Our scripts with a block planted after them that names a block no one
// wrote and a speech the speech file lacks (which is spoken as it stands,
// so no error); our faces without the last one of the last sheet.
TEST_F(DataCheckTest, WhatTheScriptsAndTheFacesNameMustExist) {
  const std::string scripts = Art::getText(Travelers::kPath);
  const int32_t planted = 1 + static_cast<int32_t>(std::count(scripts.begin(), scripts.end(), '\n'));
  Travelers::loadText(scripts + "PLANTED\n\tINCLUDE NOBODY_HERE\n\t> Intro\n\t\t\" say-nothing-at-all\n",
                      Travelers::kPath);
  std::string faces = Art::getText(Faces::kPath);
  const size_t last = faces.rfind("<face ");
  faces.erase(last, faces.find("/>", last) + 2 - last);
  Faces::loadText(faces, Faces::kPath);
  EXPECT_EQ(
      DataCheck::findErrors(),
      (Strings{"assets/data/Travelers.txt:" + std::to_string(planted + 1) +
                   ": traveler PLANTED: Included traveler not found: NOBODY_HERE",
               "assets/data/Faces.xml: Face not found: F4:3 (the game deals every face of F0:0 to F4:3)"}));
  EXPECT_EQ(Travelers::getProblems().size(), 2u);  // the speech too
}

// A pack that brings its own fonts has them loaded with its data: a font
// that cannot be drawn with is refused before anything is drawn with it.
TEST_F(DataCheckTest, APacksFontsAreCheckedWithItsData) {
  DataCheck::run();
  writePack(
      "xx",
      {{"fonts/regular.fnt",
        "<font><chars>\n<char letter=\"A\" width=\"2\" height=\"2\" xadvance=\"99999\"/>\n</chars></font>"},
       {"fonts/regular.png", loctest::pngOf(0xFFFFFFFF)}});
  EXPECT_EQ(
      errorOf([] { loc::Importer::load("xx"); }),
      "Load failed: The game cannot play its data files:\nassets/fonts/regular.fnt:2: char \"A\": xadvance "
      "99999 is outside -1024 to 1024\n  2 | <char letter=\"A\" width=\"2\" height=\"2\" "
      "xadvance=\"99999\"/>");
  EXPECT_NE(loc::Importer::get_curLanguageCode(), "xx");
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
