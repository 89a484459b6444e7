// What the night and the next morning say fits what happened, in English
// and in the German pack: the boat's night counts the Yelvarian passports
// the inspector has (one, or several), and each runner who got into the
// town has a story of his own in the morning paper: the one the two
// motorcycles covered on day 20, and the one of day 24 after another, are
// not told in the lone runner's words of day 16 with the same small print;
// the night of the powder speaks of vinegar as the family took it; and
// the man from Kholmir's night and morning tell where he went, or how his
// own powder felled him.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Random.h"
#include "data/Attack.h"
#include "data/Days.h"
#include "data/Nights.h"
#include "entrants/Day.h"
#include "entrants/DayTables.h"
#include "entrants/News.h"
#include "entrants/NewsArticle.h"
#include "entrants/Summary.h"
#include "facts/FactSet.h"
#include "facts/GameState.h"
#include "night/Family.h"
#include "persistence/SaveFolder.h"
#include "records/AttackResult.h"
#include "rules/engine/BoothEngine.h"
#include "rules/engine/EnginePaper.h"
#include "support/DayDriver.h"
#include "support/GameLanguage.h"
#include "support/GamePack.h"
#include "support/Referee.h"

namespace night {
namespace words_of_the_night {

class WordsOfTheNightTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    support::loadGamePack();
    ASSERT_NO_THROW(support::useGameTexts(GetParam() ? "de" : ""));
  }
  void TearDown() override { GameState::instance.reset(); }

  bool german() const { return GetParam(); }

  // Achievements and statistics are kept here, not in the user's folder.
  SaveFolder saveFolder;
};

TEST_P(WordsOfTheNightTest, TheBoatsNightCountsThePassportsKept) {
  struct Case {
    int32_t passports;
    const char* english;
    const char* german;
  };
  const Case cases[] = {
      {1, "You have one Yelvarian passport from the envelope.",
       "Du hast einen yelvarischen Pass aus dem Umschlag."},
      {3, "You have the Yelvarian passports from the envelope.",
       "Du hast die yelvarischen Pässe aus dem Umschlag."},
      {0, "You have no passports to board it with.", "Du hast keine Pässe, um an Bord zu gehen."},
  };
  const std::string plural =
      german() ? "yelvarischen Pässe aus dem Umschlag" : "Yelvarian passports from the envelope";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.passports) + " kept");
    GameState::instance = std::make_shared<GameState>();
    Summary summary;
    summary.id = 24;
    summary.nightEventIds = {"ESCAPE_NIGHT"};
    summary.keepEscapePassports = true;
    summary.numEscapePassports = c.passports;
    const Family family(summary);
    const std::string expected = german() ? c.german : c.english;
    const auto told = std::find_if(family.messages.begin(), family.messages.end(), [&](const std::string& m) {
      return m.find(expected) != std::string::npos;
    });
    EXPECT_NE(told, family.messages.end()) << expected;
    if (c.passports == 1) {
      for (const std::string& m : family.messages) EXPECT_EQ(m.find(plural), std::string::npos) << m;
    }
  }
}

TEST_P(WordsOfTheNightTest, EachRunnerMakesAStoryOfHisOwn) {
  struct Night {
    int32_t day;
    Attack attack;
  };
  // One game: the runner of day 16 alone, the runner of day 20 under the
  // cover of two motorcycles, the runner of day 24 alone again; each got
  // away into the town, nobody fired.
  GameState::instance = std::make_shared<GameState>();
  std::vector<NewsArticle> stories;
  for (const Night& n :
       {Night{16, Attack::RUNNER}, Night{20, Attack::BIKERUNNER}, Night{24, Attack::RUNNER}}) {
    SCOPED_TRACE("night " + std::to_string(n.day));
    Summary summary;
    summary.id = n.day;
    summary.attack = n.attack;
    summary.attackResult = AttackResult::FAILED_DIDNOTHING();
    summary.runnerGotThrough = true;
    const Family family(summary);
    const std::vector<std::string> ids =
        GameState::instance->facts->getValueStringArray(News::getStorageFactPath(n.day));
    ASSERT_EQ(ids.size(), 1U);
    const std::vector<NewsArticle> story = News::getArticles(ids[0]);
    ASSERT_EQ(story.size(), 1U);
    // The next morning's front page prints it among its areas.
    const News morning(n.day + 1);
    const auto at = std::find_if(morning.articles.begin(), morning.articles.end(),
                                 [&](const NewsArticle& a) { return a.title == story[0].title; });
    ASSERT_NE(at, morning.articles.end()) << story[0].title.value_or("");
    EXPECT_LT(at - morning.articles.begin(), News::kPageAreas);
    ASSERT_TRUE(at->title && at->sub);
    stories.push_back(*at);
  }
  ASSERT_EQ(stories.size(), 3U);
  for (size_t a = 0; a < stories.size(); ++a) {
    for (size_t b = a + 1; b < stories.size(); ++b) {
      EXPECT_NE(stories[a].title, stories[b].title) << *stories[a].title;
      EXPECT_NE(stories[a].sub, stories[b].sub) << *stories[a].sub;
    }
  }
  // The bikes' story tells the motorcycles.
  EXPECT_NE(stories[1].sub->find(german() ? "Motorräder" : "motorcycles"), std::string::npos)
      << *stories[1].sub;
}

// Night 17, with the man from Kholmir felled by his own powder or not, the
// wife and the grandmother at home or not, and the man through the gate or
// turned back: the night speaks of vinegar in one line at most. Where the
// powder came back to him, the market's vinegar is not said (the
// grandmother "does not mention vinegar once" that night); where it did
// not, the market's rumour and its vinegar are.
TEST_P(WordsOfTheNightTest, ThePowdersNightSpeaksOfVinegarOnce) {
  data::Nights::load();
  const std::string vinegar = german() ? "Essig" : "vinegar";
  const std::string washed = german() ? "Hände in Essig" : "hands in vinegar";
  const std::string felled = german() ? "Der Mann aus Kholmir brach" : "The man from Kholmir fell";
  for (const bool poisoning : {true, false}) {
    for (const char* dead : {"", "wife", "mil", "wife;mil"}) {
      for (const char* news : {"SOREL_THROUGH", "SOREL_TURNED_BACK"}) {
        SCOPED_TRACE(std::string(poisoning ? "poisoned" : "not poisoned") + ", dead: " + dead + ", " + news);
        GameState::instance = std::make_shared<GameState>();
        const std::string gone = dead;
        if (gone.find("wife") != std::string::npos)
          GameState::instance->facts->setValueText("Night/wife", "sick=5");
        if (gone.find("mil") != std::string::npos)
          GameState::instance->facts->setValueText("Night/mil", "sick=4");
        GameState::instance->facts->setValueText(News::getStorageFactPath(17), news);
        Summary summary;
        summary.id = 17;
        summary.numProcessedTravelersPaid = 6;
        summary.nightEventIds = data::Days::getColumn(17).nightEventIds;
        summary.hadPoisoning = poisoning;
        const Family family(summary);
        std::string report;
        size_t saidVinegar = 0;
        for (const std::string& line : family.messages) {
          report += line + "\n";
          if (line.find(vinegar) != std::string::npos) ++saidVinegar;
        }
        EXPECT_LE(saidVinegar, 1U) << report;
        EXPECT_EQ(report.find(felled) != std::string::npos, poisoning) << report;
        EXPECT_EQ(report.find(washed) != std::string::npos, !poisoning) << report;
      }
    }
  }
}

// Day 17 on the engine: Sorel refused, as the rules have it, or let in
// against them, each with his own powder shaken onto the papers he takes
// back or not; then the night and the next morning's front page. The
// powder back on his papers sends him out on a poisoned way, to his fall
// outside the gate (the street's doing, which ends the day there): the
// night tells it and no attack the day never saw, and the page prints his
// fall and neither where he went nor how he was turned back; nothing says
// he got through. Without it the page prints where he went, and the
// sleepless line follows him only through the gate.
TEST_P(WordsOfTheNightTest, SorelsNightAndMorningTellWhatBecameOfHim) {
  struct Case {
    bool approve;
    bool powder;
    const char* story;  // his story on the morning's page
  };
  const Case cases[] = {{false, false, "SOREL_TURNED_BACK"},
                        {true, false, "SOREL_THROUGH"},
                        {false, true, "SOREL_FELL"},
                        {true, true, "SOREL_FELL"}};
  const std::string fell = german() ? "Der Mann aus Kholmir brach" : "The man from Kholmir fell";
  const std::string smiled =
      german() ? "wie lange der Mann aus Kholmir lächelte" : "how long the man from Kholmir smiled";
  const std::string motorcycle = german() ? "Motorrad" : "motorcycle";
  const auto headlines = [](const std::string& newsId) {
    std::vector<std::string> words;
    for (const NewsArticle& a : News::getArticles(newsId))
      words.push_back(a.title.value_or(a.sub.value_or("")));
    return words;
  };
  std::vector<std::string> gateStories;
  for (const char* id : {"GATE_RUNNER", "GATE_RUNNER_AGAIN", "GATE_BIKE_RUNNER", "GATE_GRENADE",
                         "GATE_GUARDS_HOLD", "GATE_DART", "GATE_SHOT", "GATE_STOPPED"}) {
    for (const std::string& words : headlines(id)) gateStories.push_back(words);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.approve ? "let in" : "turned back") +
                 (c.powder ? ", his powder back on him" : ""));
    GameState::create();
    Random::seed(1700);
    const auto day = DayTables::getDay(17);
    day->makeTravelerTest({"AGENT_SOREL"});
    DayDriver driver(day);
    if (c.powder) {
      // Shaken onto every paper of his that takes a stamp and goes back.
      driver.beforeHandingBack = [](booth::BoothEngine& e) {
        for (const booth::EnginePaperPtr& record : e.engineRerivi) {
          const auto& kept = e.confiscatedPaperIds;
          if (!record->def->fromTraveler || !record->def->stampable ||
              std::find(kept.begin(), kept.end(), record->idWithIndex) != kept.end())
            continue;
          e.setPaperPoisoned(record->idWithIndex);
        }
      };
    }
    const DayDriver::Visit visit =
        driver.playVisit(c.approve ? DayDriver::Play::WRONG_DECISION : DayDriver::Play::CORRECT);
    ASSERT_EQ(visit.travelerId, "AGENT_SOREL");
    ASSERT_EQ(visit.verdict.decision, referee::Decision::DENY);
    ASSERT_EQ(visit.approved, c.approve);
    // The way he walks off: a poisoned one ends in his fall, and the
    // street sends the day to its night from there.
    const std::string way = driver.engine().getLeaveDir();
    ASSERT_EQ(way.ends_with("-poisoned"), c.powder) << way;
    Summary summary = day->getSummary();
    summary.hadPoisoning = c.powder;

    const night::Family family(summary);
    std::string report;
    for (const std::string& line : family.messages) report += line + "\n";
    EXPECT_EQ(report.find(fell) != std::string::npos, c.powder) << report;
    EXPECT_EQ(report.find(smiled) != std::string::npos, c.approve && !c.powder) << report;
    if (c.powder) {
      EXPECT_EQ(report.find(motorcycle), std::string::npos) << report;
    }

    const News morning(18);
    std::vector<std::string> page;
    for (const NewsArticle& a : morning.getPage(18, GameState::instance->facts.get()))
      page.push_back(a.title.value_or(a.sub.value_or("")));
    std::string printed;
    for (const std::string& words : page) printed += words + " | ";
    for (const char* id : {"SOREL_TURNED_BACK", "SOREL_THROUGH", "SOREL_FELL"}) {
      for (const std::string& words : headlines(id)) {
        EXPECT_EQ(std::find(page.begin(), page.end(), words) != page.end(), std::string(id) == c.story)
            << id << ": " << printed;
      }
    }
    if (c.powder) {
      for (const std::string& words : gateStories)
        EXPECT_EQ(std::find(page.begin(), page.end(), words), page.end()) << words << ": " << printed;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, WordsOfTheNightTest, ::testing::Values(false, true),
                         [](const auto& info) {
                           return info.param ? std::string("German") : std::string("English");
                         });

}  // namespace words_of_the_night
}  // namespace night
