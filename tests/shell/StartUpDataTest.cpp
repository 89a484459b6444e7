// Start-up reads every data file the game will play with and stops, with
// the file and the line, at one that it could not play: our own asset pack
// packed again with one data file damaged, started as the game starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "core/Node.h"
#include "data/News.h"
#include "kit/Files.h"
#include "media/Art.h"
#include "shell/Folders.h"
#include "shell/Services.h"
#include "support/ErrorOf.h"
#include "support/GamePack.h"
#include "support/StaticTables.h"
#include "support/TempFolder.h"

namespace {

using Items = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

// The 1-based number of the line of `text` at which `at` stands.
int32_t lineAt(const std::string& text, size_t at) {
  return 1 + static_cast<int32_t>(std::count(text.begin(), text.begin() + static_cast<ptrdiff_t>(at), '\n'));
}

// "  12 | text" as data errors show a line (at most 120 bytes of it, TABs
// as two blanks).
std::string shown(const std::string& text, int32_t line) {
  size_t start = 0;
  for (int32_t n = 1; n < line; ++n) start = text.find('\n', start) + 1;
  std::string out = "\n  " + std::to_string(line) + " | ";
  for (const char c :
       text.substr(start, std::min(text.find('\n', start), text.size()) - start).substr(0, 120)) {
    out += c == '\t' ? std::string("  ") : std::string(1, c);
  }
  return out;
}

// The text with each byte 0xFF written as "\xFF", as messages show it.
std::string escaped(const std::string& text) {
  std::string out;
  for (const char c : text) out += c == '\xFF' ? std::string("\\xFF") : std::string(1, c);
  return out;
}

// The text cut in the middle of the name of the first attribute that
// stands after `from` (after its first two letters).
std::string cutInAttributeName(const std::string& text, size_t from) {
  const size_t equals = text.find("=\"", from);
  const size_t name = text.rfind(' ', equals) + 1;
  return text.substr(0, name + 2);
}

class StartUpDataTest : public ::testing::Test {
 protected:
  // Our asset pack's items, each as the packer takes it.
  Items ourItems() {
    support::loadGamePack();
    Items items;
    for (const auto& [name, item] : Art::getItems()) {
      items.emplace_back(name, item.text ? std::vector<uint8_t>(item.text->begin(), item.text->end())
                                         : *item.imageOrZipBytes);
    }
    return items;
  }

  // Start-up's data services on our pack with `path` holding `text`: the
  // error they stop with, "" when they start.
  std::string startWith(const Items& ours, const std::string& path, const std::string& text) {
    support::resetStaticTables();
    Items items = ours;
    for (auto& [name, bytes] : items) {
      if (name == path) bytes.assign(text.begin(), text.end());
    }
    kit::Files::makeFolders(folder / "assets");
    kit::Files::writeBytes(folder / "assets/Art.dat", Art::pack(items));
    Folders folders;
    folders.assetsDir = folder / "assets/";
    return errorOf([&] { Services::startData(folders, [](const std::string&) {}); });
  }

  // The text of one of the items.
  static std::string textOf(const Items& items, const std::string& path) {
    for (const auto& [name, bytes] : items) {
      if (name == path) return std::string(bytes.begin(), bytes.end());
    }
    ADD_FAILURE() << "no " << path;
    return std::string();
  }

  struct Case {
    std::string file;
    // Our file damaged.
    std::string text;
    // The error's first lines: the message and the line at fault.
    std::string error;
  };
  // Each case stops start-up with its error; the lines the error shows it
  // under, if any, and further errors come after.
  void expectEachStops(const Items& ours, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.file + ": " + c.error.substr(0, 160));
      const std::string error = startWith(ours, c.file, c.text);
      EXPECT_EQ(error.substr(0, c.error.size()), c.error);
      const std::string after = error.substr(std::min(c.error.size(), error.size()));
      EXPECT_TRUE(after.empty() || after.starts_with("\n  ") || after.starts_with("\nassets/data/") ||
                  after.starts_with("\n(and "))
          << after;
    }
  }

  TempFolder folder;
};

TEST_F(StartUpDataTest, ADamagedDataFileStopsStartUpWithItsFileAndLine) {
  const Items ours = ourItems();
  const auto our = [&ours](const std::string& path) { return textOf(ours, path); };
  EXPECT_EQ(startWith(ours, "", ""), "");
  const std::string cannot = "The game cannot play its data files:\n";

  std::vector<Case> cases;
  {
    const std::string path = "assets/data/Days.csv";
    const std::string days = our(path);
    // Day 1's waiting line beyond what a day holds.
    const std::string huge = std::regex_replace(days, std::regex("\nLINE,[0-9]+,"), "\nLINE,2147483647,",
                                                std::regex_constants::format_first_only);
    const int32_t line = lineAt(huge, huge.find("\nLINE,") + 1);
    cases.push_back({path, huge,
                     cannot + path + ":" + std::to_string(line) +
                         ": day 1, LINE: \"2147483647\" is a longer waiting line than a day holds (1000 at "
                         "most)" +
                         shown(huge, line)});
    // Cut short after its LINE row: no day has rules.
    const std::string cut = days.substr(0, days.find('\n', days.find("\nLINE,") + 1) + 1);
    cases.push_back({path, cut,
                     cannot + path + ":" + std::to_string(line) +
                         ": No rules for day: 1 (there is no RULES row; the table ends here)" +
                         shown(cut, line)});
  }
  {
    // Day 1's entrant who comes again and again named with a byte that is
    // no UTF-8: shown as such in the message, not passed on as it stands.
    const std::string path = "assets/data/Days.csv";
    const std::string days = our(path);
    const std::string named = std::regex_replace(days, std::regex("\nFILL,[A-Z_]+,"), "\nFILL,WALK\xFFIN,",
                                                 std::regex_constants::format_first_only);
    const int32_t line = lineAt(named, named.find("\nFILL,") + 1);
    std::string error = cannot + path + ":" + std::to_string(line) +
                        ": day 1, FILL: Traveler not found: WALK\xFFIN" + shown(named, line);
    cases.push_back({path, named, escaped(error)});
  }
  {
    // The same in a script, whose errors the check puts together itself.
    const std::string path = "assets/data/Travelers.txt";
    const std::string scripts = our(path) + "PLANTED\n\tINCLUDE NOB\xFFODY\n";
    const int32_t line = lineAt(scripts, scripts.size() - 1);
    cases.push_back({path, scripts,
                     cannot + path + ":" + std::to_string(line) +
                         ": traveler PLANTED: Included traveler not found: NOB\\xFFODY"});
  }
  {
    // The first photograph of the news changed to one no face has.
    const std::string path = "assets/data/News.txt";
    std::string news = our(path);
    const size_t at = news.find("@ Face:");
    ASSERT_NE(at, std::string::npos);
    news.replace(at, news.find('\n', at) - at, "@ Face:M-32-13-2-9-3-0");
    const int32_t line = lineAt(news, at);
    cases.push_back({path, news,
                     cannot + path + ":" + std::to_string(line) +
                         ": face \"M-32-13-2-9-3-0\": the shoulders \"32\" is not a number from 0 to 19\n  " +
                         std::to_string(line) + " | @ Face:M-32-13-2-9-3-0"});
  }
  {
    // No column for any course.
    const std::string path = "assets/data/Endless.csv";
    const std::string courses = our("assets/data/Endlesses.xml");
    std::string error = cannot;
    const std::regex course("<course id=\"([a-z]+)\"[^>]* day=\"([0-9]+)\"");
    for (auto it = std::sregex_iterator(courses.begin(), courses.end(), course); it != std::sregex_iterator();
         ++it) {
      error += (error == cannot ? "" : "\n") + path + ":1: no column \"" + (*it)[2].str() +
               "\" for the endless course \"" + (*it)[1].str() + "\" of assets/data/Endlesses.xml";
    }
    ASSERT_NE(error, cannot);
    cases.push_back({path, "", error});
  }
  // The XML files read when first used, cut in the middle of a name.
  for (const char* file :
       {"Intro.xml", "Endlesses.xml", "Emblems.xml", "Bodies.xml", "Paths.xml", "Faces.xml"}) {
    const std::string path = std::string("assets/data/") + file;
    const std::string whole = our(path);
    const std::string cut = cutInAttributeName(whole, whole.size() * 6 / 10);
    const int32_t line = lineAt(cut, cut.size() - 1);
    // Faces.xml is read by the check that the game deals every face.
    cases.push_back({path, cut,
                     (path.ends_with("Faces.xml") ? "" : cannot) + path + ":" + std::to_string(line) +
                         ": not well-formed XML (Error parsing element attribute)" + shown(cut, line)});
  }
  {
    // A fault whose step stands too deep.
    const std::string path = "assets/data/Errors.txt";
    const std::string faults = our(path) + "BROKEN\n\t\t\tdeep\n";
    const int32_t line = lineAt(faults, faults.size() - 1);
    cases.push_back({path, faults,
                     cannot + path + ":" + std::to_string(line) + ": Invalid indent on line " +
                         std::to_string(line) + " (3)" + shown(faults, line)});
  }

  expectEachStops(ours, cases);
}

// What the game would play on without, as if it were not written (a
// story shortened by a misnumbered day, nights without events, entrants
// without faults, nameless entrants), and numbers no date or face can be
// made from: each stops start-up with the file, the line and the value,
// not a day or an entrant later, or never.
TEST_F(StartUpDataTest, WhatTheGameWouldSilentlyLoseOrOverflowOnStopsStartUp) {
  const Items ours = ourItems();
  const auto our = [&ours](const std::string& path) { return textOf(ours, path); };
  // The text with its first `from` replaced by `to`.
  const auto replaced = [](std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  };
  const std::string cannot = "The game cannot play its data files:\n";

  std::vector<Case> cases;
  {
    // Day 3's column numbered 30, or the largest number a column holds:
    // the story would end after day 2.
    const std::string path = "assets/data/Days.csv";
    const std::string days = our(path);
    for (const char* id : {"30", "2147483647"}) {
      const std::string text = replaced(days, "DAY,1,2,3,4,", std::string("DAY,1,2,") + id + ",4,");
      cases.push_back(
          {path, text, cannot + path + ":1: column 4 is \"" + id + "\", expected day 3" + shown(text, 1)});
    }
    // The night events' row misspelt: no night would have its events.
    const std::string text = replaced(days, "\nNIGHTEVENTS,", "\nNIGHTEVENT,");
    const int32_t line = lineAt(text, text.find("\nNIGHTEVENT,") + 1);
    cases.push_back({path, text,
                     cannot + path + ":" + std::to_string(line) +
                         ": \"NIGHTEVENT\" is not a row of the day table" + shown(text, line)});
  }
  {
    // An expiry range beyond any date (the facts file is read before the
    // check, and stops start-up itself).
    const std::string path = "assets/data/Facts.xml";
    const std::string text = replaced(our(path), "range=\"60 1800\"", "range=\"60 99999999999999999999\"");
    const int32_t line = lineAt(text, text.find("99999999999999999999"));
    cases.push_back({path, text,
                     path + ":" + std::to_string(line) +
                         ": fact Passport/ExpirationDate: range \"60 99999999999999999999\" is not two "
                         "numbers of days from 0 to 36525" +
                         shown(text, line)});
  }
  {
    // The first face's hair height at the end of the Int range.
    const std::string path = "assets/data/Faces.xml";
    const std::string faces = our(path);
    const size_t first = faces.find("<face ");
    const size_t hair = faces.find("hairheight=\"", first);
    std::string text = faces;
    text.replace(hair, faces.find('"', hair + 12) + 1 - hair, "hairheight=\"-2147483648\"");
    const int32_t line = lineAt(text, first);
    cases.push_back(
        {path, text,
         path + ":" + std::to_string(line) +
             ": face hairheight \"-2147483648\" is not a number of pixels from -120 to 120 (sheet "
             "M0, face 0)" +
             shown(text, line)});
  }
  {
    // No faults at all: the scripts' fault sets would give nobody a fault.
    const std::string path = "assets/data/Errors.txt";
    const std::string scripts = our("assets/data/Travelers.txt");
    const int32_t line = lineAt(scripts, scripts.find("= error Traveler-Criminal"));
    cases.push_back(
        {path, "",
         cannot + path +
             ": no fault to draw, but the scripts draw faults from it (first at assets/data/Travelers.txt:" +
             std::to_string(line) + ": traveler WALKIN)"});
  }
  {
    // No man's name.
    const std::string path = "assets/data/NamesM.txt";
    cases.push_back({path, "",
                     cannot + path +
                         ": no name to deal (the file is empty); every man would be called \"First "
                         "Last\""});
  }
  {
    // A seal's cell size of no width, told where it is read, not when the
    // first document with the seal is drawn.
    const std::string path = "assets/data/Emblems.xml";
    const std::string text =
        replaced(our(path), "id=\"OfficeOfEntry\" file=\"emblems/OfficeOfEntry.png\" size=\"24 24\"",
                 "id=\"OfficeOfEntry\" file=\"emblems/OfficeOfEntry.png\" size=\"0 24\"");
    const int32_t line = lineAt(text, text.find("size=\"0 24\""));
    cases.push_back({path, text,
                     cannot + path + ":" + std::to_string(line) +
                         ": emblem OfficeOfEntry has a bad size: \"0 24\"" + shown(text, line)});
  }

  expectEachStops(ours, cases);
}

// A line of Unicode spaces, as a paste from a word processor leaves, is a
// blank line in every text tree the game reads (it stopped start-up with a
// crash); the body scan's rectangles are checked against their sheets; a
// range of days that runs backwards and a speech file with no speech stop
// start-up: each told with the file, the line and the value, or read as if
// the line were not there.
TEST_F(StartUpDataTest, UnicodeSpacesBodyRectanglesAndSmallOnesAreToldOrReadSoundly) {
  const Items ours = ourItems();
  const auto our = [&ours](const std::string& path) { return textOf(ours, path); };
  const std::string cannot = "The game cannot play its data files:\n";

  // A no-break space, an em space and an ideographic space.
  const std::vector<std::string> spaces = {"\xC2\xA0", "\xE2\x80\x83", "\xE3\x80\x80"};
  // The text with a line of one space after its first line, a TAB and a
  // no-break space after its first line of one TAB (a paste into a news
  // article), a line of another after its first line of two TABs (where it
  // has one), each at that line's depth, and a line of all three at the
  // end.
  const auto spaced = [&spaces](std::string text) {
    const auto after = [&text](const std::string& start, const std::string& line) {
      const size_t at = text.find("\n" + start);
      if (at == std::string::npos) return;
      const size_t end = text.find('\n', at + 1);
      text.insert(end == std::string::npos ? text.size() : end + 1, line + "\n");
    };
    after("\t\t", "\t\t" + spaces[1]);
    after("\t", "\t" + spaces[0] + " \t");
    text.insert(text.find('\n') + 1, spaces[2] + "\r\n");
    return text + spaces[0] + "\t" + spaces[1] + spaces[2] + "\n";
  };
  for (const char* file : {"News.txt", "Nights.txt", "Travelers.txt", "Speeches.txt", "Errors.txt"}) {
    const std::string path = std::string("assets/data/") + file;
    SCOPED_TRACE(path);
    EXPECT_EQ(startWith(ours, path, spaced(our(path))), "");
  }
  // Read as if the lines were not there: the same news, each article's
  // lines the same.
  const std::string news = "assets/data/News.txt";
  ASSERT_EQ(startWith(ours, news, our(news)), "");
  std::vector<std::string> ids = data::News::getAllNewsIds();
  std::vector<std::string> articles;
  for (const std::string& id : ids) articles.push_back(data::News::getTabNode(id)->toString());
  ASSERT_EQ(startWith(ours, news, spaced(our(news))), "");
  EXPECT_EQ(data::News::getAllNewsIds(), ids);
  for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(data::News::getTabNode(ids[i])->toString(), articles[i]);

  std::vector<Case> cases;
  {
    // The body scan's place "back" is cut from the contraband pictures'
    // sheets (60 x 160 pixels), the first of them the gun's on line 14.
    const std::string path = "assets/data/Bodies.xml";
    const std::string bodies = our(path);
    const std::string back = "<loc id=\"back\" rect=\"22 34 16 26\"/>";
    ASSERT_NE(bodies.find(back), std::string::npos);
    const int32_t line = lineAt(bodies, bodies.find(back));
    const int32_t gun = lineAt(bodies, bodies.find("<contra type=\"gun\" loc=\"back\""));
    const struct {
      const char* rect;
      std::string why;
    } rects[] = {
        {"22 34 16 0", "is 16 x 0 pixels; a picture is at least 1 x 1"},
        {"22 34 -1 26", "is -1 x 26 pixels; a picture is at least 1 x 1"},
        {"99999999999999999999 34 16 26",
         "does not lie on the sheet assets/faces/ContraGun.png (60 x 160 pixels) "
         "of the picture on line " +
             std::to_string(gun)},
        {"22 2147483647 16 26",
         "does not lie on the sheet assets/faces/ContraGun.png (60 x 160 pixels) of the "
         "picture on line " +
             std::to_string(gun)},
        {"22 34 16", "is not four whole numbers (x y width height)"},
        {"22.5 34 16 26", "is not four whole numbers (x y width height)"},
    };
    for (const auto& r : rects) {
      std::string text = bodies;
      text.replace(text.find(back), back.size(), std::string("<loc id=\"back\" rect=\"") + r.rect + "\"/>");
      cases.push_back({path, text,
                       cannot + path + ":" + std::to_string(line) + ": place back: rect \"" + r.rect + "\" " +
                           r.why + shown(text, line)});
    }
  }
  {
    // An expiry range whose low end is above its high end.
    const std::string path = "assets/data/Facts.xml";
    std::string text = our(path);
    const size_t at = text.find("range=\"60 1800\"");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 15, "range=\"900 60\"");
    const int32_t line = lineAt(text, at);
    cases.push_back(
        {path, text,
         path + ":" + std::to_string(line) +
             ": fact Passport/ExpirationDate: range \"900 60\" has its low end above its high end" +
             shown(text, line)});
  }
  {
    // No speech: every line of the booth would show its id.
    const std::string path = "assets/data/Speeches.txt";
    for (const char* text : {"", "# nothing yet\n\n"}) {
      cases.push_back({path, text,
                       cannot + path +
                           ": no speech to say (the file holds none); every line said in the booth would "
                           "show its id"});
    }
  }
  expectEachStops(ours, cases);
}

}  // namespace
