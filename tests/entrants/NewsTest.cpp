#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/Random.h"
#include "core/TabParser.h"
#include "data/Days.h"
#include "data/News.h"
#include "entrants/News.h"
#include "entrants/NewsArticle.h"
#include "facts/FactSet.h"
#include "facts/GameState.h"
#include "support/Fixtures.h"

namespace {

using Strings = std::vector<std::string>;

// Days 1 to 5 of a table that plans the fixture's news ids.
const char* const kNewsDays =
    "DAY,1,2,3,4,5\n"
    "DESC,a,b,c,d,e\n"
    "RULES,+r\n"
    "NEWS,FULL,\"TWO\nPLAIN\",,TWO,\"NOWHERE\n\nBARE\nPLAIN\"\n";

// What a test reads of an article: its headline, else its sub-headline,
// else its picture.
std::string nameOf(const NewsArticle& article) {
  if (article.title) return *article.title;
  if (article.sub) return *article.sub;
  return article.image.value_or("?");
}

Strings namesOf(const std::vector<NewsArticle>& articles) {
  Strings out;
  for (const NewsArticle& article : articles) out.push_back(nameOf(article));
  return out;
}

Strings factIdsOf(const std::vector<NewsArticle>& articles) {
  Strings out;
  for (const NewsArticle& article : articles) out.push_back(article.factId.value_or("none"));
  return out;
}

std::shared_ptr<booth::FactSet> factsWith(const std::string& path, const std::string& text) {
  auto facts = std::make_shared<booth::FactSet>();
  facts->setValueText(path, text);
  return facts;
}

class NewspaperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data::News::loadText(fixtureText("days/News.txt"), "News.txt");
    data::Days::loadTexts(kNewsDays, "DAY");
    // Every draw is 0: the shuffle of the categories gives SPORTS,
    // POLITICS, ENTERTAINMENT, WEATHER, and each takes its first article.
    Random::setSource([] { return 0.0; });
  }
  void TearDown() override { GameState::instance.reset(); }
};

TEST_F(NewspaperTest, AnArticleIsReadFromItsLinesAndScored) {
  struct Case {
    const char* text;
    int32_t score;
    std::optional<std::string> bulletin;
  };
  const std::vector<Case> cases = {
      {"* Head line\n\t- Sub line\n\t= Fact\n", 1110, "Head line"},
      {"- Sub line\n\t= Fact\n", 1010, "Sub line"},
      {"~\n\t@ picture.png\n", 1, std::nullopt},
      {"* Head\n\t- Sub\n\t= F\n\t@ p.png\n\t$ s.png\n", 1111, "Head"},
      {"* Head\n", 100, "Head"},
      {"- One\n\t- Two\n", 10, "Two"},                   // a later sub-headline replaces an earlier one
      {"* Head\n\t^ x\n\t* Other\n\t=\n", 100, "Head"},  // other lines, and "=" without an id
  };
  for (const Case& c : cases) {
    const TabParser parser(c.text);
    const NewsArticle article(*parser.root->nodes[0]);
    EXPECT_EQ(article.sortScore, c.score) << c.text;
    EXPECT_EQ(article.get_textForBulletin(), c.bulletin) << c.text;
  }

  const std::vector<NewsArticle> full = News::getArticles("FULL");
  ASSERT_EQ(full.size(), 5u);
  EXPECT_EQ(full[0].title, "Big headline");
  EXPECT_EQ(full[0].sub, "A sub-headline");
  EXPECT_EQ(full[0].factId, "Zeta");
  EXPECT_EQ(full[0].image, "Face:M-1-2-3-4-5-6");
  EXPECT_EQ(full[0].stamp, "stamps/Secret.png");
  EXPECT_EQ(full[1].title, std::nullopt);
  EXPECT_EQ(full[1].sub, "Only a sub-headline");
  EXPECT_EQ(full[3].sub, "Second sub");
  EXPECT_EQ(full[4].image, "news/Picture.png");
  EXPECT_TRUE(News::getArticles("NOWHERE").empty());
  EXPECT_EQ(News::getStorageFactPath(4), "Game/Day4TravelerNews");
}

TEST_F(NewspaperTest, ArticlesWithEqualScoresAndFactIdsGoByTheBytesOfTheIds) {
  NewsArticle upper;
  upper.factId = "Zeta";
  upper.sortScore = 1100;
  NewsArticle lower = upper;
  lower.factId = "alpha";
  EXPECT_EQ(NewsArticle::compare(upper, lower), -1);  // upper-case letters first
  EXPECT_EQ(NewsArticle::compare(lower, upper), 1);
  EXPECT_EQ(NewsArticle::compare(upper, upper), 0);
  lower.sortScore = 1110;
  EXPECT_EQ(NewsArticle::compare(upper, lower), 10);  // the higher score first
  NewsArticle plain;
  plain.sortScore = 100;
  EXPECT_EQ(NewsArticle::compare(plain, plain), 0);
}

TEST_F(NewspaperTest, ThreeNewsIdsMakeAPaperWithoutFillers) {
  // Day 4 plans TWO; the player's news of day 3 adds PLAIN and FULL.
  const News news(4, factsWith("Game/Day3TravelerNews", "PLAIN;FULL"));
  EXPECT_EQ(namesOf(news.articles),
            (Strings{"Big headline", "Two B", "Two A", "Only a sub-headline", "Picture too", "Plain one",
                     "Plain two", "Plain headline", "Second sub"}));
  EXPECT_EQ(factIdsOf(news.articles),
            (Strings{"Zeta", "Alpha", "Beta", "alpha", "NewsDefault0", "NewsDefault1", "NewsDefault2",
                     "NewsDefault3", "NewsDefault4"}));
  EXPECT_EQ(news.factIdRemap, (std::map<std::string, std::string>{{"News0", "Zeta"},
                                                                  {"News1", "Alpha"},
                                                                  {"News2", "Beta"},
                                                                  {"News3", "alpha"},
                                                                  {"News4", "NewsDefault0"},
                                                                  {"News5", "NewsDefault1"},
                                                                  {"News6", "NewsDefault2"},
                                                                  {"News7", "NewsDefault3"},
                                                                  {"News8", "NewsDefault4"}}));
  // An id without articles still counts: day 5 has three ids, one of them
  // unknown and one an article without text.
  EXPECT_EQ(namesOf(News(5, std::make_shared<booth::FactSet>()).articles),
            (Strings{"Plain one", "Plain two", "news/Only.png"}));
}

TEST_F(NewspaperTest, FewerIdsThanThreeAreMadeUpWithFillersOfDifferentCategories) {
  // No ids at all: three fillers, sorted among themselves (the politics
  // story has a sub-headline, so it leads).
  const News none(3, std::make_shared<booth::FactSet>());
  EXPECT_EQ(namesOf(none.articles), (Strings{"Bread prices", "Chess", "Circus"}));
  EXPECT_EQ(factIdsOf(none.articles), (Strings{"NewsDefault0", "NewsDefault1", "NewsDefault2"}));

  // Two ids: one filler, after the day's own articles, numbered with them.
  const News two(2, std::make_shared<booth::FactSet>());
  EXPECT_EQ(namesOf(two.articles), (Strings{"Two B", "Two A", "Plain one", "Plain two", "Chess"}));
  EXPECT_EQ(two.factIdRemap.at("News4"), "NewsDefault2");

  // Draws near 1 keep the categories in order (WEATHER, SPORTS, POLITICS)
  // and take the last article of each.
  Random::setSource([] { return 0.99; });
  EXPECT_EQ(namesOf(News(3, std::make_shared<booth::FactSet>()).articles),
            (Strings{"Bread prices", "Snow", "Football"}));

  // Over many papers, the three fillers always come from three categories.
  Random::seed(7);
  for (int32_t i = 0; i < 50; ++i) {
    std::set<std::string> names;
    for (const NewsArticle& article : News(3, std::make_shared<booth::FactSet>()).articles) {
      names.insert(nameOf(article));
    }
    EXPECT_EQ(names.size(), 3u);
    EXPECT_FALSE(names.count("Chess") && names.count("Football"));
  }
}

// A one-off filler (the chess match) that a morning printed is not drawn
// again on a later morning of the story; the record the day keeps says on
// which morning it ran, so that a morning played again draws as it did.
TEST_F(NewspaperTest, AOneOffFillerIsNotDrawnAgainOnALaterMorning) {
  auto facts = std::make_shared<booth::FactSet>();
  // Day 2 plans two ids: one filler, SPORTS' first, the chess match.
  const News second(2, facts);
  EXPECT_EQ(namesOf(second.articles), (Strings{"Two B", "Two A", "Plain one", "Plain two", "Chess"}));
  EXPECT_EQ(second.articles.back().onceId, "ChessMatch");
  // Drawing writes nothing: the load screen draws papers from save points.
  EXPECT_FALSE(facts->getValue(News::kOnceFactPath));
  News::recordPrinted(*facts, 2, second.articles);
  EXPECT_EQ(facts->getValueText(News::kOnceFactPath), "2:ChessMatch");

  // Day 3: the same draws take the football in its place.
  EXPECT_EQ(namesOf(News(3, facts).articles), (Strings{"Bread prices", "Football", "Circus"}));
  // Day 2 again: the record of day 2 itself does not count.
  EXPECT_EQ(namesOf(News(2, facts).articles).back(), "Chess");
  // Without the record (a game saved before it was kept) the chess match
  // may run.
  EXPECT_EQ(namesOf(News(3, std::make_shared<booth::FactSet>()).articles),
            (Strings{"Bread prices", "Chess", "Circus"}));

  // Recording a day again replaces that day's and any later day's items;
  // what another form holds stays.
  facts->setValueText(News::kOnceFactPath, "1:Cup;2:ChessMatch;x:Odd;Loose;5:Circus");
  EXPECT_EQ(News::printedBefore(*facts, 5), (Strings{"Cup", "ChessMatch"}));
  EXPECT_EQ(News::printedBefore(*facts, 2), (Strings{"Cup"}));
  News::recordPrinted(*facts, 2, News(3, facts).articles);
  EXPECT_EQ(facts->getValueText(News::kOnceFactPath), "1:Cup;x:Odd;Loose");
  News::recordPrinted(*facts, 4, second.articles);
  EXPECT_EQ(facts->getValueText(News::kOnceFactPath), "1:Cup;x:Odd;Loose;4:ChessMatch");
  // A paper without one-off fillers (draws near 1 take the snow) leaves a
  // game without the record as it was.
  Random::setSource([] { return 0.99; });
  auto none = std::make_shared<booth::FactSet>();
  const News snow(2, none);
  EXPECT_EQ(namesOf(snow.articles).back(), "Snow");
  News::recordPrinted(*none, 2, snow.articles);
  EXPECT_FALSE(none->getValue(News::kOnceFactPath));

  // An article kept by an older snapshot finds its one-off id by its words.
  NewsArticle kept;
  kept.title = "Chess";
  EXPECT_EQ(News::findOnceId(kept), "ChessMatch");
  kept.title = "Football";
  EXPECT_EQ(News::findOnceId(kept), std::nullopt);
}

// Any other filler (the football, the snow) rests for a week after a
// morning printed it: the drawn fillers pass it over, a category with no
// story left gives its turn to the next, and on the seventh morning after
// it may run again. The record keeps each filler's place in the file and
// forgets what the rest no longer needs.
TEST_F(NewspaperTest, AFillerThatMayRunAgainRestsAWeek) {
  EXPECT_EQ(News::getArticles("RANDOM_SPORTS").at(1).fillerKey, "RANDOM_SPORTS#1");
  EXPECT_EQ(News::getArticles("TWO").at(0).fillerKey, std::nullopt);
  // Twelve days that plan no news: three fillers a morning.
  data::Days::loadTexts("DAY,1,2,3,4,5,6,7,8,9,10,11,12\nDESC,a,b,c,d,e,f,g,h,i,j,k,l\nRULES,+r\nNEWS\n",
                        "DAY");
  auto facts = std::make_shared<booth::FactSet>();
  // Draws near 1 keep the categories in order: snow, football, bread.
  Random::setSource([] { return 0.99; });
  const News third(3, facts);
  EXPECT_EQ(namesOf(third.articles), (Strings{"Bread prices", "Snow", "Football"}));
  News::recordPrinted(*facts, 3, third.articles);
  EXPECT_EQ(facts->getValueText(News::kRecentFactPath),
            "3:RANDOM_POLITICS#0;3:RANDOM_WEATHER#0;3:RANDOM_SPORTS#1");
  EXPECT_FALSE(facts->getValue(News::kOnceFactPath));
  const struct {
    int32_t day;
    Strings fillers;
  } mornings[] = {
      // The weather and the politics have nothing else: entertainment
      // takes a turn, and sports the chess match.
      {4, {"Chess", "Circus"}},
      {9, {"Chess", "Circus"}},
      // A week after: all three again.
      {10, {"Bread prices", "Football", "Snow"}},
  };
  for (const auto& m : mornings) {
    SCOPED_TRACE("day " + std::to_string(m.day));
    Strings names = namesOf(News(m.day, facts).articles);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, m.fillers);
  }
  NewsArticle football = News::getArticles("RANDOM_SPORTS").at(1);
  EXPECT_FALSE(News::mayRun(football, *facts, 9));
  EXPECT_TRUE(News::mayRun(football, *facts, 10));
  EXPECT_TRUE(News::mayRun(football, *facts, 3));  // a morning played again
  // Recording day 10 drops the records the rest no longer needs.
  News::recordPrinted(*facts, 10, {football});
  EXPECT_EQ(facts->getValueText(News::kRecentFactPath), "10:RANDOM_SPORTS#1");
  EXPECT_EQ(News::printedRecently(*facts, 16), Strings{"RANDOM_SPORTS#1"});
  EXPECT_EQ(News::printedRecently(*facts, 17), Strings{});
  // A snapshot's article finds its place by its words.
  NewsArticle kept;
  kept.title = "Football";
  EXPECT_EQ(News::findFillerKey(kept), "RANDOM_SPORTS#1");
  kept.title = "Two A";
  EXPECT_EQ(News::findFillerKey(kept), std::nullopt);
}

// The front page's five areas: the day's articles first, then a small
// story of the fillers for each area they leave, round the categories from
// one the day picks, none twice on the page, none that ran too lately; a
// one-off that ran never comes back, and when the file has too few stories
// left, one of the week runs again rather than leave newsprint without
// words. The page records as printed.
TEST_F(NewspaperTest, TheFrontPageFillsItsAreasWithStoriesThatMayRun) {
  auto facts = std::make_shared<booth::FactSet>();
  News one;
  one.articles = News::getArticles("TWO");
  ASSERT_EQ(one.articles.size(), 2u);
  // Day 4 starts at the first category (4 mod 4): weather, sports,
  // politics; entertainment would be next.
  EXPECT_EQ(namesOf(one.getPage(4, facts.get())),
            (Strings{"Two A", "Two B", "Snow", "Chess", "Bread prices"}));
  EXPECT_EQ(namesOf(one.getPage(4, nullptr)), namesOf(one.getPage(4, facts.get())));
  // With the chess match run and the snow of yesterday.
  facts->setValueText(News::kOnceFactPath, "1:ChessMatch");
  facts->setValueText(News::kRecentFactPath, "3:RANDOM_WEATHER#0");
  EXPECT_EQ(namesOf(one.getPage(4, facts.get())),
            (Strings{"Two A", "Two B", "Bread prices", "Circus", "Football"}));
  // The bread of the day before too: two stories may run for three
  // areas, so the snow runs again, the first the round comes to; never the
  // chess.
  facts->setValueText(News::kRecentFactPath, "3:RANDOM_WEATHER#0;3:RANDOM_POLITICS#0");
  EXPECT_EQ(namesOf(one.getPage(4, facts.get())), (Strings{"Two A", "Two B", "Circus", "Football", "Snow"}));
  // Recorded: the page's fillers, not only the articles'.
  News::recordPrinted(*facts, 4, one.getPage(4, facts.get()));
  EXPECT_EQ(facts->getValueText(News::kRecentFactPath),
            "3:RANDOM_WEATHER#0;3:RANDOM_POLITICS#0;4:RANDOM_ENTERTAINMENT#0;4:RANDOM_SPORTS#1;"
            "4:RANDOM_WEATHER#0");
  // Five articles leave no area.
  News five;
  five.articles = News::getArticles("FULL");
  ASSERT_GE(five.articles.size(), 5u);
  EXPECT_EQ(one.getPage(4, facts.get()).size(), 5u);
  EXPECT_EQ(namesOf(five.getPage(4, facts.get())),
            namesOf({five.articles.begin(), five.articles.begin() + 5}));
}

TEST_F(NewspaperTest, ThePlayersNewsOfTheDayBeforeJoinTheDaysNewsAfterThem) {
  const News news(1, factsWith("Game/Day0TravelerNews", "PLAIN"));
  // PLAIN's headlines weigh as much as FULL's plain one, and come after it.
  EXPECT_EQ(namesOf(news.articles),
            (Strings{"Big headline", "Only a sub-headline", "Picture too", "Plain headline", "Plain one",
                     "Plain two", "Second sub", "Chess"}));
  // News stored for another day are not printed.
  EXPECT_EQ(News(1, factsWith("Game/Day1TravelerNews", "PLAIN")).articles.size(), 7u);

  // Without a fact store the game's own is read, and without a game none.
  EXPECT_EQ(News(1).articles.size(), 7u);
  GameState::instance = std::make_shared<GameState>();
  GameState::instance->facts->setValueText("Game/Day0TravelerNews", "PLAIN");
  EXPECT_EQ(News(1).articles.size(), 8u);
}

}  // namespace
