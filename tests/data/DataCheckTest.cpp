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
#include "data/Errors.h"
#include "data/Faces.h"
#include "data/News.h"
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

// The number of the line of `text` that holds `what` (1-based).
int32_t lineOf(const std::string& text, const std::string& what) {
  const size_t at = text.find(what);
  EXPECT_NE(at, std::string::npos) << what;
  return 1 + static_cast<int32_t>(std::count(text.begin(), text.begin() + static_cast<ptrdiff_t>(at), '\n'));
}

// Every face recipe the data files write is checked with the data, not when
// its face is first drawn (a day's newspaper, an entrant at the window):
// our news and scripts with a recipe each changed to one that no face can
// be drawn from, and planted ones beside them; and the newspaper's other
// pictures and stamps, which must be in the asset pack.
TEST_F(DataCheckTest, EveryFaceRecipeAndNewsPictureIsCheckedWithTheData) {
  std::string news = Art::getText(News::kPath);
  const std::string kesto = "@ Face:M-5-13-2-9-3-0";
  ASSERT_NE(news.find(kesto), std::string::npos);
  news.replace(news.find(kesto), kesto.size(), "@ Face:M-99-13-2-9-3-0");
  news +=
      "\nPLANTED_NEWS\n\t* Planted\n\t\t@ assets/news/Nowhere.png\n\t\t$ news/NoStamp.png\n"
      "\t\t@ Face:F-*-*-*-*-6\n\t\t@ Face:F\n";
  News::loadText(news, News::kPath);
  std::string scripts = Art::getText(Travelers::kPath);
  const std::string mostek = "= face M-6-17-6-17-0-0";
  ASSERT_NE(scripts.find(mostek), std::string::npos);
  scripts.replace(scripts.find(mostek), mostek.size(), "= face M-6-17-6-17-0-16");
  scripts +=
      "PLANTED\n\t= face F-1-2-3-4-5-0:2 M-1-20-1-1-1-1:1\n\t= face\n\t\tx 1 F-*-*-*-*-*-*\n"
      "\t\tx 2 F-1-2-3-4-5-x\n";
  Travelers::loadText(scripts, Travelers::kPath);

  const int32_t kestoLine = lineOf(news, "@ Face:M-99");
  const int32_t plantedNews = lineOf(news, "PLANTED_NEWS");
  const int32_t planted = lineOf(scripts, "PLANTED\n");
  const std::string kestoPlace = "\n  " + std::to_string(kestoLine - 2) +
                                 " |   * Trader wanted for smuggling\n  " + std::to_string(kestoLine - 3) +
                                 " | KESTO_WANTED";
  const std::string plantedPlace = "\n  " + std::to_string(plantedNews + 1) + " |   * Planted\n  " +
                                   std::to_string(plantedNews) + " | PLANTED_NEWS";
  const auto newsAt = [&](int32_t line) { return "assets/data/News.txt:" + std::to_string(line) + ": "; };
  const auto scriptsAt = [&](int32_t line) {
    return "assets/data/Travelers.txt:" + std::to_string(line) + ": traveler ";
  };
  EXPECT_EQ(
      DataCheck::findErrors(),
      (Strings{
          scriptsAt(lineOf(scripts, "= face M-6-17-6-17-0-16")) +
              "BOSS_MOSTEK: face \"M-6-17-6-17-0-16\": the mirroring \"16\" is not a number from 0 to 15",
          scriptsAt(planted + 1) + "PLANTED: face \"M-1-20-1-1-1-1\": the head \"20\" is not a number from 0 "
                                   "to 19",
          scriptsAt(planted + 2) +
              "PLANTED: face \"F-1-2-3-4-5-x\": the mirroring \"x\" is not a number from "
              "0 to 15",
          newsAt(kestoLine) +
              "face \"M-99-13-2-9-3-0\": the shoulders \"99\" is not a number from 0 to 19\n  " +
              std::to_string(kestoLine) + " | @ Face:M-99-13-2-9-3-0" + kestoPlace,
          newsAt(plantedNews + 2) + "no picture \"assets/news/Nowhere.png\" in the asset pack\n  " +
              std::to_string(plantedNews + 2) + " | @ assets/news/Nowhere.png" + plantedPlace,
          newsAt(plantedNews + 3) + "no stamp picture \"assets/news/NoStamp.png\" in the asset pack\n  " +
              std::to_string(plantedNews + 3) + " | $ news/NoStamp.png" + plantedPlace,
          newsAt(plantedNews + 4) +
              "face \"F-*-*-*-*-6\": the palette \"6\" is not a number from 0 to 5\n  " +
              std::to_string(plantedNews + 4) + " | @ Face:F-*-*-*-*-6" + plantedPlace,
      }));
}

// The fault sets the scripts draw from must each find faults: a word
// that finds none (a misspelt fault id) gives its entrants nothing, and a
// faults file without any fault leaves every entrant in order.
TEST_F(DataCheckTest, EveryFaultSetOfTheScriptsFindsFaults) {
  std::string scripts = Art::getText(Travelers::kPath);
  const std::string odile = "= error VisitPermit-Expired";
  ASSERT_NE(scripts.find(odile), std::string::npos);
  scripts.replace(scripts.find(odile), odile.size(), "= error VisitPermit-Expird");
  const int32_t odileLine = lineOf(scripts, "VisitPermit-Expird");
  scripts +=
      "PLANTED\n\t= error\n\t\tx 1 Passport passport-NAME\n\t\tx 2 <speech> Nothing-Such\n"
      "\t= error Nothing-Else:3 Passport\n";
  const int32_t planted = lineOf(scripts, "PLANTED\n");
  Travelers::loadText(scripts, Travelers::kPath);
  const auto at = [](int32_t line, const std::string& who) {
    return "assets/data/Travelers.txt:" + std::to_string(line) + ": traveler " + who + ": \"";
  };
  const std::string none = " finds no fault in assets/data/Errors.txt";
  EXPECT_EQ(DataCheck::findErrors(),
            (Strings{at(odileLine, "MERCHANT_ODILE") + "VisitPermit-Expird\"" + none,
                     // Words are found whatever their case; a choice
                     // on the "=" line is a set of its own.
                     at(planted + 3, "PLANTED") +
                         "Nothing-Such\" of the fault set \"<speech> Nothing-Such\"" + none,
                     at(planted + 4, "PLANTED") + "Nothing-Else\"" + none}));

  // No faults at all: told once, with the first set that draws from them.
  Errors::loadText("# nothing yet\n", Errors::kPath);
  EXPECT_EQ(DataCheck::findErrors(),
            Strings{"assets/data/Errors.txt: no fault to draw, but the scripts draw faults from it (first at "
                    "assets/data/Travelers.txt:" +
                    std::to_string(lineOf(scripts, "= error Traveler-Criminal")) + ": traveler WALKIN)"});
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
  // The endless table has a column for each of our courses.
  Days::loadTexts(table + "\n" + desc + "\n" + fill + "\nRULES,+RulePassportValid\n",
                  "DAY,1,2,3\nFILL,WALKIN,WALKIN,WALKIN\nLINE,9,9,9\nRULES,+RulePassportValid\n", "D.csv",
                  "E.csv");
  const std::string error = errorOf([] { DataCheck::run(); });
  EXPECT_EQ(error.substr(0, error.find('\n')), "The game cannot play its data files:");
  EXPECT_NE(error.find(
                "\nD.csv:4: day 12, LINE: \"\" is not a waiting line of 1 or more (there is no LINE row; the "
                "table ends here)\n  4 | RULES,+RulePassportValid\n(and 2 more)"),
            std::string::npos)
      << error;
  EXPECT_EQ(error.find("day 13"), std::string::npos);
}

}  // namespace
}  // namespace data
