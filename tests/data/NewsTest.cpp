/*
 * Checks how the news text becomes a tree of articles looked up by id, and what a load does with
 * bad input. News keeps that tree in static state, so the fixture loads a known text before each
 * of its tests and the import test resets it first. Faults fall into two groups: some make
 * loadText throw and leave the previous tree in place, others are only collected for getProblems
 * while the new tree is used. The last test goes through Art and the importer instead of passing
 * text directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Node.h"
#include "data/News.h"
#include "media/Art.h"
#include "media/loc/Importer.h"
#include "support/Bytes.h"
#include "support/ErrorOf.h"
#include "support/Fixtures.h"

namespace data {
namespace {

using Strings = std::vector<std::string>;

const char* const kFillers =
    "RANDOM_WEATHER\n\t* Snow\nRANDOM_SPORTS\n\t* Chess\nRANDOM_POLITICS\n\t* "
    "Bread\nRANDOM_ENTERTAINMENT\n\t* Circus\n";

class NewsFileTest : public ::testing::Test {
 protected:
  void SetUp() override { News::loadText(fixtureText("days/News.txt"), "News.txt"); }
};

TEST_F(NewsFileTest, NewsIdsAndTheirNodes) {
  // Ids come in file order and duplicates stay in, so FULL is listed twice.
  EXPECT_EQ(News::getAllNewsIds(), (Strings{"FULL", "BARE", "TWO", "PLAIN", "FULL", "RANDOM_WEATHER",
                                            "RANDOM_SPORTS", "RANDOM_POLITICS", "RANDOM_ENTERTAINMENT"}));
  // The first of two nodes with one id.
  const auto full = News::getTabNode("FULL");
  // Stops the test here on a null node, since the checks below dereference it.
  ASSERT_TRUE(full);
  EXPECT_EQ(full->nodes.size(), 5u);
  EXPECT_EQ(full->line, 3);
  EXPECT_EQ(News::getTabNode("RANDOM_SPORTS")->nodes.size(), 2u);
  EXPECT_FALSE(News::getTabNode("NOWHERE"));
  // Ids are matched with their case.
  EXPECT_FALSE(News::getTabNode("full"));
  // Lines the newspaper passes over are reported.
  EXPECT_EQ(
      News::getProblems(),
      (Strings{"News.txt:14: a line of an article begins with \"-\", \"@\", \"=\", \"$\" or \"!\", not \"^\"",
               "News.txt:15: a line of an article begins with \"-\", \"@\", \"=\", \"$\" or \"!\", not \"*\"",
               "News.txt:20: an article begins with \"*\" (headline) or \"-\" (sub-headline), not \"~\""}));
}

TEST_F(NewsFileTest, AFillerWithoutAnArticleFailsTheLoadNamingIt) {
  // An empty error means that the load must succeed, as errorOf returns an empty string when
  // nothing is thrown.
  struct Case {
    std::string text;
    std::string error;
  };
  // When several fillers lack an article only one is named: the empty text reports RANDOM_WEATHER
  // alone. The text indented too deeply has no fillers either, yet gives the parse error, so
  // parsing comes before the filler check.
  const std::vector<Case> cases = {
      {kFillers, ""},
      {"RANDOM_WEATHER\n\t* Snow\nRANDOM_POLITICS\n\t* Bread\nRANDOM_ENTERTAINMENT\n\t* Circus\n",
       "News.txt: the filler news id RANDOM_SPORTS has no article"},
      {std::string(kFillers) + "RANDOM_WEATHER_EXTRA\n", ""},
      {"RANDOM_WEATHER\nRANDOM_SPORTS\n\t* Chess\nRANDOM_POLITICS\n\t* Bread\nRANDOM_ENTERTAINMENT\n\t* "
       "Circus\n",
       "News.txt: the filler news id RANDOM_WEATHER has no article"},
      {"", "News.txt: the filler news id RANDOM_WEATHER has no article"},
      {"A\n\t\t* too deep\n", "News.txt:2: Invalid indent on line 2 (2)\n  2 |     * too deep\n  1 | A"},
      // A category whose every story runs once would run out in a long story.
      {"RANDOM_WEATHER\n\t* Snow\nRANDOM_SPORTS\n\t* Chess\n\t\t! Chess\n\t- Cup\n\t\t! Cup\n"
       "RANDOM_POLITICS\n\t* Bread\nRANDOM_ENTERTAINMENT\n\t* Circus\n",
       "News.txt: the filler news id RANDOM_SPORTS has no article that may run more than once (every one has "
       "a "
       "\"!\" line)"},
      {"RANDOM_WEATHER\n\t* Snow\nRANDOM_SPORTS\n\t* Chess\n\t\t! Chess\n\t- Cup\n"
       "RANDOM_POLITICS\n\t* Bread\nRANDOM_ENTERTAINMENT\n\t* Circus\n",
       ""},
  };
  for (const Case& c : cases) {
    // Puts FULL back before each case, since a case that loads well replaces the tree with one
    // that lacks it.
    News::loadText(fixtureText("days/News.txt"), "News.txt");
    EXPECT_EQ(errorOf([&] { News::loadText(c.text, "News.txt"); }), c.error) << c.text;
    // A failed load keeps the tree it had.
    if (!c.error.empty()) {
      // None of the failing texts contains FULL, so finding it proves that the earlier tree
      // survived.
      EXPECT_TRUE(News::getTabNode("FULL"));
    }
  }
}

// A "!" line gives a filler its one-off id: one word, given once in the
// file, under a filler; what is amiss is reported with its line, and the
// tree is kept.
TEST_F(NewsFileTest, OneOffIdsAreOneWordGivenOnceUnderAFiller) {
  const std::string text = std::string(kFillers) +
                           "RANDOM_SPORTS_MORE\n"
                           "TODAY\n"
                           "\t* Planned\n"
                           "\t\t! Planned\n"
                           "RANDOM_POLITICS\n"
                           "\t* Treaty\n"
                           "\t\t! Treaty\n"
                           "\t* Treaty again\n"
                           "\t\t! Treaty\n"
                           "\t* No id\n"
                           "\t\t!\n"
                           "\t* Two parts\n"
                           "\t\t! 3:Treaty\n";
  News::loadText(text, "News.txt");
  EXPECT_EQ(
      News::getProblems(),
      (Strings{"News.txt:12: only a filler (RANDOM_...) is printed once a story; TODAY prints on its own day",
               "News.txt:17: the one-off id Treaty is given already on line 15",
               "News.txt:19: a one-off article names its id after \"!\", one word without \":\" or \";\"",
               "News.txt:21: a one-off article names its id after \"!\", one word without \":\" or \";\""}));
  // Reported problems do not fail the load: TODAY exists only in the new text.
  EXPECT_TRUE(News::getTabNode("TODAY"));
}

TEST(NewsImportTest, TheFirstQueryReadsTheFileThroughTheLanguagePackPath) {
  // Drops any tree left by earlier tests, which could otherwise answer the query without reading
  // the pack.
  News::reset();
  loc::Importer::reset();
  loc::Importer::init();
  Art::loadBytes(Art::pack({{News::kPath, bytesOf(fixtureText("days/News.txt"))}}), "test Art.dat");
  EXPECT_TRUE(News::getTabNode("TWO"));
  // The count is exact, so a second registration by News would fail here.
  EXPECT_EQ(loc::Importer::countLoadFuncs(), 1u);
}

}  // namespace
}  // namespace data
