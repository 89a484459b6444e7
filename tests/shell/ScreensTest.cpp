// The screen table: one row a screen, which the screen switch, the story
// and the snapshots read.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "media/Art.h"
#include "persistence/stash/StashedGame.h"
#include "shell/screen/Screens.h"
#include "support/GamePack.h"

namespace {

using screen::Screens;

// What the game asks of the table by name: the story's screens lead to the
// title while a build lacks them, the day's screens get the day, the
// development screens start only when asked for, and each snapshot resumes
// on its screen.
TEST(ScreensTest, EachRowAnswersForItsScreen) {
  const struct {
    const char* name;
    bool has;
    bool story;
    bool needsDay;
    bool development;
  } cases[] = {
      {"title", true, false, false, false},   {"settings", true, false, false, false},
      {"credit", true, true, false, false},   {"load", true, true, false, false},
      {"intro", true, true, false, false},    {"news", true, true, true, false},
      {"day", true, true, true, false},       {"night", true, true, true, false},
      {"end", true, true, false, false},      {"endless", true, true, false, false},
      {"empty", true, false, false, false},   {"fastday", true, false, true, false},
      {"testcard", true, false, false, true}, {"borderdev", true, false, false, true},
      {"Day", false, false, false, false},    {"", false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Screens::has(c.name), c.has);
    EXPECT_EQ(Screens::isStory(c.name), c.story);
    EXPECT_EQ(Screens::needsDay(c.name), c.needsDay);
    EXPECT_EQ(Screens::isDevelopment(c.name), c.development);
  }
  EXPECT_EQ(Screens::forSnapshot(stash::Screen::DAY), "day");
  EXPECT_EQ(Screens::forSnapshot(stash::Screen::NIGHT), "night");
  EXPECT_EQ(Screens::forSnapshot(stash::Screen::END), "end");
  // The night and the end store the game as the game turns to them; every
  // other change deletes it (the day stores its own between entrants).
  for (const screen::ScreenRow& row : Screens::rows()) {
    const std::string name = row.name;
    const auto stored = Screens::storedOnArrival(name);
    if (name == "night") {
      EXPECT_EQ(stored, stash::Screen::NIGHT);
    } else if (name == "end") {
      EXPECT_EQ(stored, stash::Screen::END);
    } else {
      EXPECT_EQ(stored, std::nullopt) << name;
    }
  }
  EXPECT_EQ(Screens::storedOnArrival("nowhere"), std::nullopt);
}

// No name twice, and "day" built as its stand-in only while the fast booth
// is on.
TEST(ScreensTest, NamesAreUniqueAndTheDayHasAStandIn) {
  std::set<std::string> names;
  for (const screen::ScreenRow& row : Screens::rows()) {
    EXPECT_TRUE(names.insert(row.name).second) << row.name;
    EXPECT_NE(row.make, nullptr) << row.name;
  }
  EXPECT_EQ(Screens::builtName("day", false), "day");
  EXPECT_EQ(Screens::builtName("day", true), "fastday");
  EXPECT_EQ(Screens::builtName("night", true), "night");
  EXPECT_TRUE(Screens::has(Screens::builtName("day", true)));
}

// The pictures a change decodes ahead before a screen's first build are
// pictures of the game's pack (a name that went out of it would be decoded
// ahead in vain at every first change).
TEST(ScreensTest, ThePicturesDecodedAheadAreInTheGamesPack) {
  support::loadGamePack();
  size_t listed = 0;
  for (const screen::ScreenRow& row : Screens::rows()) {
    for (const std::string& name : Screens::largePicturesOf(row.name)) {
      EXPECT_TRUE(Art::has(name)) << row.name << ": " << name;
      ++listed;
    }
  }
  EXPECT_GT(listed, 0u);
}

}  // namespace
