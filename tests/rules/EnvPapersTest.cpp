// The documents of a new day's environment (rule book, transcript, bulletin,
// the day's extra documents, the documents that stay for the game) and
// adding documents: copies of multi documents, money, tokens,
// achievements, hidden and missing documents, confusions cleared.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/ScreenSettings.h"
#include "entrants/News.h"
#include "entrants/NewsArticle.h"
#include "facts/GameState.h"
#include "facts/Upgrade.h"
#include "rules/EnvFixture.h"
#include "rules/EnvServices.h"

namespace booth {
namespace {

// The tests below expect the documents sorted by id here, whereas hadPaperIds keeps the order in
// which they came.
std::vector<std::string> keys(const Env& env) {
  std::vector<std::string> out;
  for (const auto& [key, info] : env.paperInfos) out.push_back(key);
  return out;
}

// The facts of one document, "Fact=value;" in path order.
std::string factsOf(const Env& env, const std::string& paperId) {
  std::string out;
  for (const auto& [path, fact] : *env.facts) {
    // rfind with position 0 is a starts-with test. The slash belongs to the prefix, so asking for
    // "Money" does not pick up "Money_1/Amount".
    if (path.rfind(paperId + "/", 0) == 0)
      out += path.substr(paperId.size() + 1) + "=" + fact->value()->text() + ";";
  }
  return out;
}

NewsArticle article(std::optional<std::string> title, std::optional<std::string> sub, std::string factId) {
  NewsArticle a;
  a.title = std::move(title);
  a.sub = std::move(sub);
  a.factId = std::move(factId);
  return a;
}

// Records the achievements awarded, so that tests can check which came and how often.
class EnvPapersTest : public EnvTest {
 protected:
  void SetUp() override {
    EnvTest::SetUp();
    // The services are set before a test makes its environment, because making one can already
    // award: a day whose extra documents include "Gift" does so in the constructor.
    EnvServices::Services services;
    services.awardAchievement = [this](const std::string& id) { achievements.push_back(id); };
    EnvServices::set(services);
  }
  std::vector<std::string> achievements;
};

TEST_F(EnvPapersTest, ANewDayHasItsRuleBookTranscriptBulletinAndStayingDocuments) {
  auto day = makeDay(3);
  day->facts->setValueText("Day/Rules", "workcard");
  day->confiscationId = "Yelvaria";
  day->openRulebookPage = "seize";
  // The second notice carries a marker inside its text. The bulletin drops the marker, leaving
  // "Bring papers", and gains the PagesNote fact.
  day->bulletin = {"Close early", "Bring[PAGESNOTE] papers"};
  day->extraBulletingPageIds = {"criminals"};
  day->extraPaperIds = {"Gift"};
  GameState::instance->giveUpgrade(Upgrade::INSPECT_HOTKEY);
  GameState::instance->giveUpgrade(Upgrade::RULEBOOK_TABS);
  // Has to be written before the environment is made, since the constructor reads the list of
  // staying documents from the game's facts.
  GameState::instance->facts->setValueText(Env::kStayingPapersPath, "Permit");

  const Env env(day);
  EXPECT_EQ(keys(env), (std::vector<std::string>{"Bulletin", "Gift", "Permit", "Rules", "Transcript"}));
  // Order of arrival: the three built-in documents, then the day's extra one, then the one staying
  // for the game.
  EXPECT_EQ(env.hadPaperIds, (std::vector<std::string>{"Rules", "Transcript", "Bulletin", "Gift", "Permit"}));
  // An upgrade keeps its own slot in this layout: the two owned fill 0 and 2, and slot 1 stays
  // absent instead of closing up.
  EXPECT_EQ(factsOf(env, "Rules"),
            "Basics=Entrants need a passport.;Confiscation=Keep the passports of Yelvaria;OpenToPage=seize;"
            "PageMask=basics-work-seize-Upgrades-;Upgrade0=RulesUpgrade0.png;Upgrade2=RulesUpgrade2.png;");
  // The emblem's number is that of the last notice, here 1 of notices 0 and 1. The page numbers
  // follow the mask: two notices and the criminals make 3 pages.
  EXPECT_EQ(factsOf(env, "Bulletin"),
            "Criminal0=;Criminal5=;Emblem1=BulletinEmblem;Notice0=Close early;Notice1=Bring papers;"
            "PageMask=notice0-notice1-criminals;PageNumberCriminals=3/3;PageNumberNotice0=1/3;"
            "PageNumberNotice1=2/3;PagesNote=BulletinPagesNote.png;");
  EXPECT_EQ(factsOf(env, "Transcript"), "Speech0=;");
  EXPECT_EQ(factsOf(env, "Permit"), "Holder=Inspector;");
  EXPECT_EQ(env.getPaperIdWithIndexes(),
            (std::vector<std::string>{"Bulletin", "Gift", "Permit", "Rules", "Transcript"}));
  EXPECT_EQ(day->bribeMoney, 5);
  EXPECT_EQ(achievements, std::vector<std::string>{"Gifted"});
}

TEST_F(EnvPapersTest, UpgradePagesByLayoutAndTheNewsPage) {
  // The strips the game owns, and whether the book has their page.
  const auto strips = [](const Env& env) {
    // Facts come in path order and the Upgrade ones sort last in the rule book, so the cut from
    // "Upgrade0=" to the end takes all the strips. Without a slot 0 the result is empty.
    const std::string facts = factsOf(env, "Rules");
    const size_t first = facts.find("Upgrade0=");
    return first == std::string::npos ? std::string() : facts.substr(first);
  };
  const auto hasUpgradesPage = [](const Env& env) {
    return env.getFactValueText("Rules/PageMask").find("Upgrades-") != std::string::npos;
  };
  // Nothing owned: no upgrade strip and no page for them.
  {
    const Env env(makeDay());
    for (const char* slot : {"Rules/Upgrade0", "Rules/Upgrade1", "Rules/Upgrade2", "Rules/Upgrade3"}) {
      EXPECT_FALSE(env.facts->has(slot)) << slot;
    }
    EXPECT_FALSE(hasUpgradesPage(env));
    // No notice: the seal goes to a page no one shows, and the mask is empty.
    EXPECT_EQ(factsOf(env, "Bulletin"), "Criminal0=;Criminal5=;Emblem-1=BulletinEmblem;Notice0=;PageMask=;");
  }
  // Upgrades belong to the game state, so they also hold for both environments made from here on.
  for (const Upgrade upgrade : allUpgrades()) GameState::instance->giveUpgrade(upgrade);
  {
    const Env env(makeDay());
    EXPECT_EQ(strips(env),
              "Upgrade0=RulesUpgrade0.png;Upgrade1=RulesUpgrade1.png;Upgrade2=RulesUpgrade2.png;"
              "Upgrade3=RulesUpgrade3.png;");
    EXPECT_TRUE(hasUpgradesPage(env));
  }
  // The touch layout is chosen before the environment is made, as its constructor writes the
  // strips. Four strips become two, and the picture number no longer matches the slot: slot 0
  // shows picture 4.
  ScreenSettings::setTouch(true, false);
  auto day = makeDay();
  day->bulletin = {"Only notice"};
  day->news = std::make_shared<News>(1);
  // One article for each case: the title wins over the sub, the sub stands in for a lacking title,
  // and with neither no fact is written.
  day->news->articles = {article("Storm", "Roads closed", "NewsStorm"),
                         article(std::nullopt, "Quiet", "NewsQuiet"),
                         article(std::nullopt, std::nullopt, "NewsEmpty")};
  day->news->factIdRemap = {{"News0", "NewsStorm"}};
  day->rules = {{"Rule0", "workcard"}};
  const Env env(day);
  EXPECT_EQ(strips(env), "Upgrade0=RulesUpgrade4.png;Upgrade1=RulesUpgrade2.png;");
  EXPECT_TRUE(hasUpgradesPage(env));
  // Both articles share one news page, so with the single notice there are two pages, not three.
  EXPECT_EQ(
      factsOf(env, "Bulletin"),
      "Criminal0=;Criminal5=;Emblem0=BulletinEmblem;NewsQuiet=Quiet;NewsStorm=Storm;Notice0=Only notice;"
      "PageMask=notice0-news;PageNumberNews=2/2;PageNumberNotice0=1/2;");
  // Both the day's rules and the news feed the remapping; an id found in neither comes back
  // unchanged.
  EXPECT_EQ(env.getRemappedFactId("Rule0"), "workcard");
  EXPECT_EQ(env.getRemappedFactId("News0"), "NewsStorm");
  EXPECT_EQ(env.getRemappedFactId("Other"), "Other");
}

TEST_F(EnvPapersTest, AddingDocuments) {
  auto day = makeDay();
  Env env(day);
  makeTraveler(env, {{"nation", "Yelvaria"}, {"name", "Ada-Rell"}, {"duration", "3"}});

  env.addPaper("Passport");
  const auto record = env.paperInfos.at("Passport");
  const std::string passport = factsOf(env, "Passport");
  EXPECT_NE(passport.find("Name=Rell, Ada;"), std::string::npos);
  EXPECT_NE(passport.find("Office=Ministry;"), std::string::npos);  // a defined value stays
  // Handed over again: the same record and facts, and nothing counted twice.
  env.setFactValue("Passport/Name", std::make_shared<FactValue>("changed"));
  env.addPaper("Gift");
  env.addPaper("Gift");
  env.addPaper("Passport");
  EXPECT_EQ(env.paperInfos.at("Passport"), record);
  EXPECT_EQ(env.getFactValueText("Passport/Name"), "changed");
  EXPECT_EQ(day->bribeMoney, 5);
  EXPECT_EQ(achievements, std::vector<std::string>{"Gifted"});

  // Copies of a multi document: by id, then id_1; no facts; each counts.
  EXPECT_EQ(env.getNextMultiPaperIndex("Money"), 0);
  env.addPaper("Money");
  env.addPaper("Money");
  EXPECT_EQ(env.paperInfos.at("Money_1")->multiPaperIndex, 1);
  EXPECT_EQ(env.paperInfos.at("Money")->multiPaperIndex, 0);
  EXPECT_EQ(env.getNextMultiPaperIndex("Money"), 2);
  EXPECT_EQ(factsOf(env, "Money"), "");
  // 5 from the gift, counted once although added twice, plus 20 for each of the two money copies.
  EXPECT_EQ(day->bribeMoney, 45);
  // A document that does not expire still has a date object, equal to a default-made one, so it
  // can be read without a null check.
  EXPECT_EQ(env.paperInfos.at("Money")->expirationDate->get_value(), altdate::Gregorian().get_value());

  env.addPaper("Token7");
  EXPECT_EQ(day->tokenIds, std::vector<std::string>{"7"});

  // Hidden: present but not put on the desk; missing: not present.
  env.setFactValue("EntrySlip/Visible", std::make_shared<FactValue>("NO"));
  env.addPaper("EntrySlip");
  EXPECT_TRUE(env.hasPaper("EntrySlip"));
  EXPECT_FALSE(env.hadPaper("EntrySlip"));
  env.setFactInvalid("Passport/Exists", nullptr);
  EXPECT_FALSE(env.hasPaper("Passport"));
  EXPECT_FALSE(env.hadPaper("Passport"));
  // The hidden slip is left out as well as the missing passport, although hasPaper is true for the
  // slip.
  EXPECT_EQ(env.getPaperIdWithIndexes(), (std::vector<std::string>{"Bulletin", "Gift", "Money", "Money_1",
                                                                   "Rules", "Token7", "Transcript"}));
  // A document added while one of its facts is wrong gets that fact wrong.
  env.setFactInvalid("EntrySlip/Name", nullptr);
  EXPECT_NE(env.getFactValueText("EntrySlip/Name"), "ADA RELL");

  // The passport adds the nation on a second line, by its display name and not its id; the slip
  // has the holder's name only.
  EXPECT_EQ(env.getPaperNameInFiler("Passport"), "passport - Ada Rell\nYelvária");
  EXPECT_EQ(env.getPaperNameInFiler("EntrySlip"), "entry slip - Ada Rell");
  EXPECT_EQ(env.debugGetPaperExpirationDate("Nothing"), nullptr);
  // The test accepts a range instead of one exact date, counted from the day's own date; its lower
  // end equals the entrant's duration of 3.
  const double days = env.debugGetPaperExpirationDate("EntrySlip")->get_value() - day->date.get_value();
  EXPECT_TRUE(days >= 3 && days <= 9) << days;
}

TEST_F(EnvPapersTest, ADocumentClearsTheConfusionsItListsOnly) {
  Env env(makeDay());
  makeTraveler(env, {{"nation", "Yelvaria"}, {"gender", "F"}});
  env.addPaper("Passport");
  // The leading "~" makes the fact confusing as well as wrong; the next call, without it, makes
  // the name plainly wrong.
  env.applyOp(Op::INVALIDATEFACT(std::string("~Passport/Gender"), nullptr));
  env.applyOp(Op::INVALIDATEFACT(std::string("Passport/Name"), nullptr));
  EXPECT_FALSE(env.isValid("Passport/Gender"));
  env.addPaper("Cert");
  EXPECT_TRUE(env.isValid("Passport/Gender"));
  EXPECT_FALSE(env.isValid("Passport/Name"));  // listed, but not confusing
  // The cleared path is recorded without its "~".
  EXPECT_EQ(env.clearedConfusionPaths, std::vector<std::string>{"Passport/Gender"});
}

}  // namespace
}  // namespace booth
