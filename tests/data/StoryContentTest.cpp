// Our own day table, night events and news, read from the built asset pack
// through the game's readers, and every id they name looked up in the file
// that defines it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "booth/furniture/Filer.h"
#include "core/Node.h"
#include "core/Random.h"
#include "core/StringUtil.h"
#include "core/TabParser.h"
#include "data/Attack.h"
#include "data/DayColumn.h"
#include "data/Days.h"
#include "data/Error.h"
#include "data/Errors.h"
#include "data/FaceSpec.h"
#include "data/Faces.h"
#include "data/Facts.h"
#include "data/Names.h"
#include "data/News.h"
#include "data/Nights.h"
#include "data/PaperDefs.h"
#include "data/Speeches.h"
#include "data/TravelerContext.h"
#include "data/TravelerSpec.h"
#include "data/Travelers.h"
#include "entrants/Criminal.h"
#include "entrants/Day.h"
#include "entrants/DayTables.h"
#include "entrants/News.h"
#include "entrants/Summary.h"
#include "entrants/face/Face.h"
#include "facts/FactSet.h"
#include "facts/GameState.h"
#include "kit/Files.h"
#include "kit/SerialRegistry.h"
#include "kit/Serializer.h"
#include "kit/Unserializer.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "media/PxTextField.h"
#include "media/loc/Importer.h"
#include "night/Family.h"
#include "night/NightReportLayout.h"
#include "papers/Mark.h"
#include "papers/Page.h"
#include "papers/PaperDef.h"
#include "persistence/SaveFolder.h"
#include "persistence/SaveFolders.h"
#include "persistence/stash/StashedDay.h"
#include "records/AttackResult.h"
#include "rules/Env.h"
#include "shell/Wiring.h"
#include "support/DaySnapshotTypes.h"
#include "support/GamePack.h"
#include "support/StoryNights.h"
#include "ui/Layout.h"

namespace data {
namespace {

using Strings = std::vector<std::string>;
using IdSet = std::set<std::string>;

// The ids that content/STORY.md fixes for all data files: the first cell of
// every table row ("| `Id` | ..."), by the heading the table stands under,
// and the ids written in backticks, by paragraph.
struct StoryPlan {
  std::map<std::string, IdSet> tables;
  // The backticked ids of the paragraph that begins with `start`.
  std::map<std::string, IdSet> paragraphs;

  const IdSet& table(const std::string& headingStart) const {
    for (const auto& [heading, ids] : tables) {
      if (heading.starts_with(headingStart)) return ids;
    }
    static const IdSet none;
    return none;
  }
  IdSet paragraph(const std::string& start) const {
    for (const auto& [first, ids] : paragraphs) {
      if (first.starts_with(start)) return ids;
    }
    return {};
  }
};

StoryPlan readStoryPlan() {
  StoryPlan plan;
  const std::regex backticked("`([^`]+)`");
  const std::regex firstCell(R"(^\| `([^`]+)` \|)");
  std::string heading;
  std::string paragraph;
  for (const std::string& line :
       StringUtil::split(kit::Files::readText(CHECKPOINT_SOURCE_DIR "/content/STORY.md"), "\n")) {
    if (line.starts_with("#")) heading = StringUtil::trim(line.substr(line.find(' ') + 1));
    if (line.empty())
      paragraph.clear();
    else if (paragraph.empty())
      paragraph = line;
    std::smatch m;
    if (std::regex_search(line, m, firstCell)) plan.tables[heading].insert(m[1]);
    for (auto it = std::sregex_iterator(line.begin(), line.end(), backticked); it != std::sregex_iterator();
         ++it) {
      if (!paragraph.empty()) plan.paragraphs[paragraph].insert((*it)[1]);
    }
  }
  return plan;
}

// A face recipe as the day table and the news write them: every field
// given, each part a drawn face of its sex, a palette a dealt one, and the
// face composes from the sheets of the pack.
bool isFaceRecipe(const std::string& text) {
  const face::Spec spec = face::Spec::fromString(text);
  if (spec.toString() != text) return false;
  const int32_t parts = spec.male ? face::Spec::kPieceMaxMale : face::Spec::kPieceMaxFemale;
  for (const int32_t part : {spec.shoulders, spec.head, spec.eyes, spec.noseMouth}) {
    if (part < 0 || part >= parts) return false;
  }
  if (spec.palette < 0 || spec.palette >= face::Spec::kNumPalettes) return false;
  if (spec.flip < 0 || spec.flip >= face::Spec::kFlipMax) return false;
  const face::Face composed(spec, true);
  return true;
}

class StoryContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::loadGamePack();
    loc::Importer::init();
    Lang::load();
  }

  // The shipped pack of that language (English: the asset pack's own) with
  // what a day's rule book is made of read in it: the texts, the facts,
  // the documents, the day table and a fresh game state.
  static void loadLanguage(const std::string& code) {
    loc::Importer::setLocDir(CHECKPOINT_GAME_DIR "/loc/");
    ASSERT_NO_THROW(loc::Importer::load(code));
    Lang::load();
    Facts::load();
    PaperDefs::loadAll();
    Days::loadTable();
    GameState::create();
  }

  // The texts of the rule book's pages that the day shows, a page's marks
  // a line each.
  static Strings ruleBookPages(const std::shared_ptr<Day>& day) {
    const booth::Env env(day);
    const std::string mask = "-" + env.getFactValueText("Rules/PageMask");
    Strings pages;
    for (const auto& page : PaperDefs::find("Rules")->pages) {
      if (mask.find("-" + page->id + "-") == std::string::npos) continue;
      std::string text;
      for (const auto& mark : page->marks) {
        if (mark->text) text += *mark->text + "\n";
      }
      pages.push_back(text);
    }
    return pages;
  }
};

TEST_F(StoryContentTest, OurFilesLoadAndEveryIdTheyNameExists) {
  const StoryPlan plan = readStoryPlan();
  const int32_t numDays = Days::getNumDays();
  EXPECT_GE(numDays, 7);
  EXPECT_EQ(Days::getProblems(), Strings{});
  EXPECT_EQ(Nights::getProblems(), Strings{});
  (void)News::getAllNewsIds();
  EXPECT_EQ(News::getProblems(), Strings{});

  std::map<std::string, IdSet> named;  // category -> ids the day table names
  for (int32_t n = 1; n <= numDays; ++n) {
    SCOPED_TRACE("day " + std::to_string(n));
    DayColumn day;
    ASSERT_NO_THROW(day = Days::getColumn(n));
    EXPECT_FALSE(day.travelerIds.empty() && day.fill.empty()) << "nobody comes";
    EXPECT_GT(day.durationInMinutes, 0);
    // The bomber's feature makes a day wait for far more entrants than a
    // shift holds, until a bomber comes; none of our entrants is one.
    EXPECT_FALSE(day.hasFeature(Feature::SUICIDE_BOMBER)) << "the shift would never end";
    EXPECT_FALSE(day.bulletin0.empty());
    // Once the booth has its rifle, an attack day puts the key to its case
    // on the desk (it lasts a day): without it the rifle stays locked.
    // From the day of the marked man, the live rifle's key lies beside it.
    const auto onDesk = [&day](const char* id) {
      return std::find(day.extraPaperIds.begin(), day.extraPaperIds.end(), id) != day.extraPaperIds.end();
    };
    if (day.hasFeature(Feature::SNIPING) && day.attack != Attack::NONE) {
      EXPECT_TRUE(onDesk("KeyTranq")) << "the tranquilliser's key is not on the desk";
      if (day.hasFeature(Feature::BORDER_TARGET)) {
        EXPECT_TRUE(onDesk("KeyKill")) << "the rifle's key is not on the desk";
      }
    }
    for (const std::string& id : day.travelerIds) named["traveler"].insert(id);
    if (!day.fill.empty()) named["traveler"].insert(day.fill);
    for (const std::string& rule : day.rules) named["rule"].insert(rule);
    for (const std::string& id : day.extraPaperIds) named["paper"].insert(id);
    for (const std::string& id : day.bulletinPageIds) named["page"].insert(id);
    if (day.confiscationId) named["confiscation"].insert(*day.confiscationId);
    for (const std::string& id : day.nightEventIds) EXPECT_TRUE(Nights::hasEvent(id)) << id;
    for (const std::string& id : day.newsIds) {
      const auto node = News::getTabNode(id);
      EXPECT_TRUE(node && !node->nodes.empty()) << "news " << id << " has no article";
    }
    for (const std::string& id : day.nightMessages) EXPECT_EQ(Lang::textHash.count(id), 1u) << id;
    if (day.criminal) {
      named["traveler"].insert(day.criminal->travelerId);
      EXPECT_TRUE(isFaceRecipe(day.criminal->faceSpec)) << day.criminal->faceSpec;
      EXPECT_TRUE(day.hasFeature(Feature::CRIMINALS));
    }
  }
  // The story's last day is followed by the night of FINAL.
  EXPECT_FALSE(Days::hasDay(numDays + 1));

  // Endless courses: every column reads.
  const auto endless = Days::getEndlessTable();
  ASSERT_GE(endless->colIdList.size(), 2u);
  for (size_t i = 1; i < endless->colIdList.size(); ++i) {
    SCOPED_TRACE("endless course " + endless->colIdList[i]);
    DayColumn course;
    ASSERT_NO_THROW(course = Days::getEndlessColumn(std::stoi(endless->colIdList[i])));
    EXPECT_FALSE(course.fill.empty());
    if (!course.fill.empty()) named["traveler"].insert(course.fill);
    for (const std::string& rule : course.rules) named["rule"].insert(rule);
  }

  // The night events: the ids the night applies itself, the documents
  // they give, the texts they show.
  for (const char* id : {"ATTACK_DIDNOTHING", "ATTACK_FIREDGUN", "ATTACK_SOLVED", "POISONING", "AFTER_6PM",
                         "EASY_MODE", "FINAL"}) {
    EXPECT_TRUE(Nights::hasEvent(id)) << id;
  }
  for (const std::string& id : Nights::getCommandArguments("GivePaper")) named["paper"].insert(id);
  for (const std::string& id : Nights::getCommandArguments("RenameSleepButton")) {
    EXPECT_EQ(Lang::textHash.count(id), 1u) << id;
  }

  // The news: pictures and stamps that the newspaper loads, and the news
  // that the entrant scripts add, as the plan lists them.
  for (const std::string& newsId : News::getAllNewsIds()) {
    for (const auto& article : News::getTabNode(newsId)->nodes) {
      for (const auto& line : article->nodes) {
        if (line->params.size() < 2) continue;
        const std::string& value = line->params[1];
        if (line->params[0] == "@" && value.starts_with("Face:")) {
          EXPECT_TRUE(isFaceRecipe(value.substr(5))) << newsId << ": " << value;
        } else if (line->params[0] == "@") {
          EXPECT_TRUE(Art::has(value)) << newsId << ": " << value;
        } else if (line->params[0] == "$") {
          EXPECT_TRUE(Art::has("assets/" + value)) << newsId << ": " << value;
        }
      }
    }
  }
  const IdSet playerNews = plan.paragraph("Player news");
  EXPECT_GE(playerNews.size(), 4u);
  for (const std::string& id : playerNews) {
    if (id.find('_') == std::string::npos) continue;  // the operation's name in the paragraph
    EXPECT_TRUE(News::getTabNode(id)) << "player news " << id;
  }

  // Rules are facts of the rule book, and documents and confiscations are
  // defined in the facts file.
  for (const std::string& id : named["rule"]) {
    EXPECT_TRUE(Facts::hasFact("Rules/" + id)) << "rule " << id << " has no text in Facts.xml";
  }
  for (const std::string& id : named["paper"]) {
    EXPECT_TRUE(Facts::getPaperDef(id)) << "document " << id << " is not in Facts.xml";
    EXPECT_TRUE(PaperDefs::find(id)) << "document " << id << " has no look in Ririru.xml";
  }
  for (const std::string& id : named["confiscation"]) {
    EXPECT_TRUE(Facts::getConfiscationRuleDesc(id)) << "confiscation " << id << " is not in Facts.xml";
  }
  // Extra bulletin pages are pages of the bulletin's look, as are the ones
  // the day adds itself.
  const auto bulletin = PaperDefs::find("Bulletin");
  ASSERT_TRUE(bulletin);
  named["page"].insert({"criminals", "touchtut", "news"});
  for (const std::string& id : named["page"]) {
    EXPECT_GE(bulletin->findPageIndex(id), 0)
        << "bulletin page " << id << " is not a page of the Bulletin look";
  }
  // Entrants, scripted criminals and walk-ins have their scripts.
  const Strings scripted = Travelers::getAllTravelerIds();
  for (const std::string& id : named["traveler"]) {
    EXPECT_NE(std::find(scripted.begin(), scripted.end(), id), scripted.end())
        << "entrant " << id << " has no script in Travelers.txt";
  }
  EXPECT_GE(named["traveler"].size(), 6u);
  EXPECT_GE(named["rule"].size(), 6u);
}

// Every morning's newspaper fits its page, which shows five articles, also
// with a story the player's decisions of the day before add; and no two
// articles of a paper file their headline on the bulletin under one id.
TEST_F(StoryContentTest, EveryMorningsNewspaperFitsThePage) {
  const IdSet playerNews = readStoryPlan().paragraph("Player news");
  std::vector<std::string> extra = {""};
  for (const std::string& id : playerNews) {
    if (id.find('_') != std::string::npos) extra.push_back(id);
  }
  for (int32_t n = 1; n <= Days::getNumDays(); ++n) {
    for (const std::string& id : extra) {
      SCOPED_TRACE("day " + std::to_string(n) + (id.empty() ? "" : " with " + id));
      auto facts = std::make_shared<booth::FactSet>();
      if (!id.empty()) facts->setValueText(::News::getStorageFactPath(n - 1), id);
      for (const uint32_t seed : {1u, 2u, 3u}) {
        Random::seed(seed);
        const ::News paper(n, facts);
        EXPECT_GE(paper.articles.size(), 3u);
        EXPECT_LE(paper.articles.size(), 5u);
        IdSet factIds;
        for (const NewsArticle& article : paper.articles) {
          EXPECT_TRUE(article.get_textForBulletin()) << "an article without a headline";
          EXPECT_TRUE(factIds.insert(*article.factId).second) << "two articles filed as " << *article.factId;
        }
      }
    }
  }
}

// The rule book shows every rule of every day: each "$Rule<n>" of the
// day has a line on a page the book opens that day (a page holds six, so
// a long day's rules go on over a second page).
TEST_F(StoryContentTest, TheRuleBookShowsEveryRuleOfEveryDay) {
  const auto book = PaperDefs::find("Rules");
  ASSERT_TRUE(book);
  for (int32_t n = 1; n <= Days::getNumDays(); ++n) {
    const DayColumn day = Days::getColumn(n);
    std::string rulesText;
    for (const std::string& rule : day.rules) rulesText += rule + ";";
    const std::string mask = "-" + Facts::getRulebookPageMask(rulesText, day.confiscationId);
    std::set<std::string> shown;
    for (const auto& page : book->pages) {
      if (mask.find("-" + page->id + "-") == std::string::npos) continue;
      for (const auto& mark : page->marks) {
        if (mark->text) shown.insert(*mark->text);
      }
    }
    for (size_t i = 0; i < day.rules.size(); ++i) {
      EXPECT_EQ(shown.count("$Rule" + std::to_string(i)), 1u)
          << "day " << n << ": the rule book has no line for " << day.rules[i] << " (its rule " << i << ")";
    }
  }
}

// Every day on which a rule asks for a paper and inspect mode is there to
// ask with, the rule book says how to ask for a paper not handed over: its
// rule's line against the empty counter, with the Question button; in
// English and in every shipped pack. (A paper kept back, or missing, is
// otherwise a dead end: the entrant has nothing to compare with the rule.)
TEST_F(StoryContentTest, TheRuleBookSaysHowToAskForAPaperNotHandedOver) {
  struct Language {
    const char* code;
    const char* emptyCounter;
  };
  for (const Language& language : {Language{"en", "empty counter"}, Language{"de", "leeren Schalter"}}) {
    SCOPED_TRACE(language.code);
    ASSERT_NO_FATAL_FAILURE(loadLanguage(language.code));
    const std::string question = Lang::text.get("booth_interrogate");
    const std::vector<booth::FactGroup> groups = Facts::getFactGroups("Yelvaria");
    int32_t days = 0;
    for (int32_t n = 1; n <= Days::getNumDays(); ++n) {
      SCOPED_TRACE("day " + std::to_string(n));
      const std::shared_ptr<Day> day = DayTables::getDay(n);
      bool asksForAPaper = false;
      for (const std::string& rule : Days::getColumn(n).rules) {
        for (const booth::FactGroup& group : groups) {
          asksForAPaper = asksForAPaper || (group.hasPath("Rules/" + rule) && group.hasPath("Booth/Counter"));
        }
      }
      if (!asksForAPaper || !day->hasFeature(Feature::INSPECT)) continue;
      ++days;
      bool told = false;
      for (const std::string& text : ruleBookPages(day)) {
        told = told || (text.find(language.emptyCounter) != std::string::npos &&
                        text.find(question) != std::string::npos);
      }
      EXPECT_TRUE(told) << "a paper the rules ask for may be missing, and the book does not say how to ask";
    }
    EXPECT_GE(days, 20);
  }
}

// The rule book says how the reason stamp is had, on every day that asks
// for it and on no other: a page of the day's book names the reason stamp
// and the Question button that brings it, in English and in every shipped
// pack.
TEST_F(StoryContentTest, TheRuleBookSaysHowTheReasonStampIsHad) {
  ASSERT_TRUE(PaperDefs::find("Rules"));
  struct Language {
    const char* code;
    const char* reasonStamp;
  };
  for (const Language& language : {Language{"en", "reason stamp"}, Language{"de", "Begründungsstempel"}}) {
    SCOPED_TRACE(language.code);
    ASSERT_NO_FATAL_FAILURE(loadLanguage(language.code));
    const std::string question = Lang::text.get("booth_interrogate");
    int32_t days = 0;
    for (int32_t n = 1; n <= Days::getNumDays(); ++n) {
      SCOPED_TRACE("day " + std::to_string(n));
      const std::shared_ptr<Day> day = DayTables::getDay(n);
      bool told = false;
      for (const std::string& text : ruleBookPages(day)) {
        told = told || (text.find(language.reasonStamp) != std::string::npos &&
                        text.find(question) != std::string::npos);
      }
      const bool asked = day->hasFeature(Feature::DENIAL_REASON);
      EXPECT_EQ(told, asked)
          << (asked ? "the reason stamp is asked for, and the book does not say how to get it"
                    : "the book tells of a reason stamp the day does not have");
      days += asked ? 1 : 0;
    }
    EXPECT_GE(days, 10);
  }
}

// Every document whose expiry a day judges has a sentence in that day's
// rule book that names it and says how long it is good for: the passport
// once passports must be valid, every other from the day its rule brings
// it.
TEST_F(StoryContentTest, TheRuleBookSaysWhenEachJudgedDocumentExpires) {
  const auto book = PaperDefs::find("Rules");
  ASSERT_TRUE(book);
  const Strings purposes = {"visit", "work", "transit", "immigrate", "diplomat", "asylum", "return"};
  IdSet checked;
  for (int32_t n = 1; n <= Days::getNumDays(); ++n) {
    const DayColumn day = Days::getColumn(n);
    std::string rulesText;
    for (const std::string& rule : day.rules) rulesText += rule + ";";
    // What the pages shown today say, each rule line in its own words.
    const std::string mask = "-" + Facts::getRulebookPageMask(rulesText, day.confiscationId);
    Strings sentences;
    for (const auto& page : book->pages) {
      if (mask.find("-" + page->id + "-") == std::string::npos) continue;
      for (const auto& mark : page->marks) {
        if (!mark->text) continue;
        std::string text = *mark->text;
        std::smatch index;
        static const std::regex kIndexed("^\\$Rule([0-9]+)$");
        if (std::regex_match(text, index, kIndexed)) {
          const size_t i = std::stoul(index[1]);
          text = i < day.rules.size() ? "$" + day.rules[i] : "";
        }
        if (text.rfind("$Rule", 0) == 0) {
          const auto rule = Facts::getFactDef("Rules/" + text.substr(1));
          text = rule ? rule->val : "";
        }
        sentences.push_back(StringUtil::toLowerAscii(text));
      }
    }
    IdSet carried;
    for (const std::string& purpose : purposes) {
      for (const std::string& id : Facts::getAutoPaperIds(purpose, rulesText)) carried.insert(id);
    }
    for (const std::string& kind : carried) {
      const auto expiry = Facts::getFactDef(kind + "/ExpirationDate");
      if (!expiry || expiry->citeDefs.empty()) continue;
      // The passport's date counts once the rule asks for a valid one.
      if (kind == "Passport" && rulesText.find("RulePassportValid") == std::string::npos) continue;
      const std::string name = StringUtil::toLowerAscii(Facts::getLocalized(kind));
      bool said = false;
      for (const std::string& sentence : sentences) {
        const bool names = sentence.find(name) != std::string::npos;
        said = said || (names && (sentence.find("valid") != std::string::npos ||
                                  sentence.find("expire") != std::string::npos));
      }
      EXPECT_TRUE(said) << "day " << n << ": the rule book does not say when the " << name << " expires";
      checked.insert(kind);
    }
  }
  EXPECT_EQ(checked, (IdSet{"EnvoyLetter", "Passport", "RefugeDecree", "ResidentCard", "VisitPermit"}));
}

// Names are judged on every day (a paper made out to another name, a name
// said at the window that is not the passport's), so every day's rule book
// has a sentence that says they agree: the name the entrant gives, the
// spoken one, and the name on every paper.
TEST_F(StoryContentTest, EveryDaysRuleBookSaysThatAllNamesAgreeTheSpokenOneToo) {
  const auto book = PaperDefs::find("Rules");
  ASSERT_TRUE(book);
  for (int32_t n = 1; n <= Days::getNumDays(); ++n) {
    const DayColumn day = Days::getColumn(n);
    std::string rulesText;
    for (const std::string& rule : day.rules) rulesText += rule + ";";
    const std::string mask = "-" + Facts::getRulebookPageMask(rulesText, day.confiscationId);
    bool said = false;
    for (const auto& page : book->pages) {
      if (mask.find("-" + page->id + "-") == std::string::npos) continue;
      for (const auto& mark : page->marks) {
        if (!mark->text) continue;
        const std::string text = StringUtil::toLowerAscii(*mark->text);
        said = said || (text.find("name") != std::string::npos && text.find("gives") != std::string::npos &&
                        text.find("every paper") != std::string::npos);
      }
    }
    EXPECT_TRUE(said) << "day " << n << ": no page of the rule book says the names agree";
  }
}

// The EVERY ENTRANT page states what holds of every entrant on every day.
// Where a later paper may clear a fact that looks wrong (a confusing fault
// of Errors.txt: a passport's name the fingerprints clear, a sex the
// search photograph settles), the page's sentence on that fact says so and
// names the paper that decides, so that no bulletin has to take it back.
TEST_F(StoryContentTest, TheEveryEntrantPageNamesThePaperThatClearsWhatOnlyLooksWrong) {
  const auto book = PaperDefs::find("Rules");
  ASSERT_TRUE(book);
  Strings sentences;
  for (const auto& page : book->pages) {
    if (page->id != "Checks") continue;
    for (const auto& mark : page->marks) {
      if (mark->text && !mark->text->starts_with("$"))
        sentences.push_back(StringUtil::toLowerAscii(*mark->text));
    }
  }
  ASSERT_FALSE(sentences.empty());
  // Every fact a fault makes only confusingly wrong ("~" first).
  IdSet confusing;
  std::function<void(const booth::OpListPtr&)> collect = [&](const booth::OpListPtr& ops) {
    if (!ops) return;
    for (const booth::OpPtr& op : *ops) {
      if (op->kind() == booth::Op::Kind::INVALIDATEFACT && op->path() && op->path()->starts_with("~")) {
        confusing.insert(op->path()->substr(1));
      }
      collect(op->ops());
    }
  };
  for (const auto& error : Errors::debugGetErrrors()) collect(error->ops);
  ASSERT_GE(confusing.size(), 2u);
  for (const std::string& path : confusing) {
    SCOPED_TRACE(path);
    Strings clearers;
    for (const std::string& paper : Facts::debugGetAllPaperIds()) {
      const Strings cleared = Facts::getClearConfusionFactPaths(paper);
      if (std::find(cleared.begin(), cleared.end(), path) != cleared.end()) {
        clearers.push_back(StringUtil::toLowerAscii(Facts::getLocalized(paper)));
      }
    }
    ASSERT_FALSE(clearers.empty()) << "no paper clears it";
    const std::string fact = StringUtil::toLowerAscii(Facts::getLocalized(path.substr(path.find('/') + 1)));
    int32_t said = 0;
    for (const std::string& sentence : sentences) {
      if (sentence.find(fact) == std::string::npos) continue;
      ++said;
      bool named = false;
      for (const std::string& clearer : clearers)
        named = named || sentence.find(clearer) != std::string::npos;
      EXPECT_TRUE(named) << "\"" << sentence << "\" says nothing of the " << clearers.front();
    }
    EXPECT_GT(said, 0) << "the page says nothing of the " << fact;
  }
}

// The answers to a fault that no answer clears (a name, a date of birth,
// a number, a district that do not agree) clear nothing, and do not sound
// as if they did: none of their words is a reason that would clear one (a
// married name, an old spelling, a clerk's or a typing error, a new
// number or a new district, a name on record: the answer that brings the
// fingerprints).
TEST_F(StoryContentTest, AnAnswerThatClearsNothingSoundsLikeNone) {
  const TabParser speeches = loc::Importer::getTabParser(Speeches::kPath);
  for (const char* id : {"answer-name", "answer-birthdate", "answer-idnumber", "answer-district"}) {
    SCOPED_TRACE(id);
    const auto answer = speeches.root->findNode(id);
    ASSERT_TRUE(answer);
    ASSERT_FALSE(answer->nodes.empty());
    std::string said;
    for (const std::string& word : answer->nodes.front()->params)
      said += " " + StringUtil::toLowerAscii(word);
    for (const char* reason : {"married", "husband", "wife", "spell", "mistake", "error", "typing", "clerk",
                               " new", "record", "fingerprint"}) {
      EXPECT_EQ(said.find(reason), std::string::npos)
          << "\"" << said << "\" gives the reason \"" << reason << "\"";
    }
  }
}

// The paper prints a headline as it is written in the news file: the file's
// reader takes a phrase in double quotes as one word and drops the quotes
// (and a comma after it then stands apart), so a quotation in a headline is
// written in single quotes.
TEST_F(StoryContentTest, EveryHeadlinePrintsAsItIsWritten) {
  const std::string& text = Art::getText(News::kPath);
  const Strings lines = StringUtil::split(text, "\n");
  const TabParser parser(text);
  int32_t checked = 0;
  std::vector<const Node*> open = {parser.root.get()};
  while (!open.empty()) {
    const Node* at = open.back();
    open.pop_back();
    for (const auto& child : at->nodes) open.push_back(child.get());
    if (at->params.size() < 2 || (at->params[0] != "*" && at->params[0] != "-")) continue;
    ASSERT_GE(at->line, 1);
    ASSERT_LE(static_cast<size_t>(at->line), lines.size());
    std::string written = lines[static_cast<size_t>(at->line) - 1];
    const size_t start = written.find_first_not_of("\t ");
    ASSERT_NE(start, std::string::npos);
    written = StringUtil::trim(written.substr(start + 1));
    const std::string printed = StringUtil::join(Strings(at->params.begin() + 1, at->params.end()), " ");
    EXPECT_EQ(printed, written) << News::kPath << ":" << at->line;
    ++checked;
  }
  EXPECT_GE(checked, 50);
}

// The paper's fillers (RANDOM_WEATHER and the like) may print on any
// morning of the story, so none of their lines names a month, in English
// or in any shipped pack.
TEST_F(StoryContentTest, NoFillerOfThePaperNamesAMonth) {
  loc::Importer::setLocDir(CHECKPOINT_GAME_DIR "/loc/");
  const Strings months = {"January", "February",  "March",   "April",    "May",      "June",   "July",
                          "August",  "September", "October", "November", "December", "Januar", "Februar",
                          "März",    "Juni",      "Juli",    "Oktober",  "Dezember"};
  for (const std::string code : {"en", "de"}) {
    SCOPED_TRACE(code);
    ASSERT_NO_THROW(loc::Importer::load(code));
    const TabParser parser = loc::Importer::getTabParser(News::kPath);
    int32_t fillers = 0;
    for (const auto& node : parser.root->nodes) {
      if (node->params.empty() || node->params[0].rfind("RANDOM_", 0) != 0) continue;
      ++fillers;
      Strings lines;
      std::vector<const Node*> open = {node.get()};
      while (!open.empty()) {
        const Node* at = open.back();
        open.pop_back();
        for (const auto& child : at->nodes) {
          lines.push_back(StringUtil::join(child->params, " "));
          open.push_back(child.get());
        }
      }
      for (const std::string& line : lines) {
        std::string words = line;
        for (char& c : words) {
          if (std::string(",.;:!?\"'()-").find(c) != std::string::npos) c = ' ';
        }
        for (const std::string& word : StringUtil::split(words, " ")) {
          EXPECT_EQ(std::find(months.begin(), months.end(), word), months.end())
              << node->params[0] << ": " << line;
        }
      }
    }
    EXPECT_GE(fillers, 4);
  }
}

// The day's confiscation rule stands on the filer's label, which holds
// three lines, in English and in every shipped pack.
TEST_F(StoryContentTest, EveryConfiscationRuleFitsTheFilersLabel) {
  loc::Importer::setLocDir(CHECKPOINT_GAME_DIR "/loc/");
  for (const std::string code : {"en", "de"}) {
    SCOPED_TRACE(code);
    ASSERT_NO_THROW(loc::Importer::load(code));
    Facts::load();
    const double threeLines = booth::Filer::create("A\nB\nC")->labelTextField->finalHeight;
    for (const char* id : {"Yelvaria", "Dastrevia", "Citizens"}) {
      const std::string rule = Facts::getConfiscationRuleDesc(id).value_or("");
      EXPECT_FALSE(rule.empty()) << id;
      EXPECT_LE(booth::Filer::create(rule)->labelTextField->finalHeight, threeLines) << rule;
    }
  }
}

// Every night of the story fits its report on the wide canvas, in English
// and in every shipped pack, at its longest: every line of its events (and
// of those an earlier night scheduled for it), the attack's longest line on
// an attack day (all it says of the attack where it says most), the
// poisoning's on a day that brings poison (or what the day's events say
// without it, where that is more), the day's message, and a budget with
// penalties, the commendation on an attack day, the easy mode's allowance
// and every line its events can add; between the window's sill and the
// floor, clear of the shoebox, without scrolling. (Deaths, sickness and
// medicine at home come on top, on any night: the report leaves them the
// rest of its room, and what does not fit scrolls.) NightFitTest draws
// every night at its fullest against the room.
TEST_F(StoryContentTest, EveryNightsReportFitsTheScreen) {
  loc::Importer::setLocDir(CHECKPOINT_GAME_DIR "/loc/");
  Layout::init();  // the wide canvas
  // Every upgrade a desktop game can be offered takes its room.
  const size_t upgrades = GameState::create()->validUpgrades.size();
  ASSERT_GT(upgrades, 0u);
  const auto geometry = night::NightReportLayout::compute(
      true, Layout::current().pixelWidth, Layout::current().pixelHeight, Layout::current().pixelWidth,
      Layout::current().pixelHeight, 5, static_cast<int32_t>(upgrades));
  const double bottom = geometry.reportBottom;
  for (const std::string code : {"en", "de"}) {
    SCOPED_TRACE(code);
    ASSERT_NO_THROW(loc::Importer::load(code));
    Lang::load();
    Nights::load();
    const support::StoryNights nights;
    size_t worstMessages = 0;
    for (int32_t n = 1; n <= Days::getNumDays(); ++n) {
      SCOPED_TRACE("night " + std::to_string(n));
      const support::StoryNights::Night night = nights.night(n);
      const Strings& messages = night.messages;
      // Savings, wages, penalties, rent, food and heat, and what the
      // attack and the events add.
      const size_t rows = 6 + night.rows.size();
      worstMessages = std::max(worstMessages, messages.size());

      const auto heights = night::NightReportLayout::measure(messages, geometry.messageWidth, rows,
                                                             geometry.firstLineWidthAtTopB);
      const auto fit = night::NightReportLayout::chooseFit(geometry, heights);
      EXPECT_FALSE(fit.scrolled);
      const double budget = fit.tall ? heights.tallBudget : heights.shortBudget;
      const bool fromB = fit.top == geometry.topB && heights.largeMessagesFromB >= 0;
      const double text = fit.messageFont == "large"
                              ? (fromB ? heights.largeMessagesFromB : heights.largeMessages)
                              : (fromB ? heights.regularMessagesFromB : heights.regularMessages);
      EXPECT_GT(bottom - fit.top, budget + text)
          << messages.size() << " messages in " << fit.messageFont << " type (" << text << " px) and " << rows
          << " budget rows (" << budget << " px) from " << fit.top << " to " << bottom;
    }
    EXPECT_GE(worstMessages, 6u);
  }
}

// A bulletin's words about its own pages match their order: a notice that
// sends the inspector to the next (or following) page is followed by the
// page of faces it speaks of, on every day of the story, in English and in
// every shipped pack.
TEST_F(StoryContentTest, EveryBulletinPointsToItsPagesInTheirOrder) {
  struct Language {
    const char* code;
    Strings nextPage;
  };
  const Language languages[] = {{"en", {"next page", "following page"}},
                                {"de", {"nächsten Seite", "folgenden Seite"}}};
  for (const Language& language : languages) {
    SCOPED_TRACE(language.code);
    ASSERT_NO_FATAL_FAILURE(loadLanguage(language.code));
    int32_t pointers = 0;
    for (int32_t n = 1; n <= Days::getNumDays(); ++n) {
      SCOPED_TRACE("day " + std::to_string(n));
      const booth::Env env(DayTables::getDay(n));
      const Strings pages = StringUtil::split(env.getFactValueText("Bulletin/PageMask"), "-");
      for (size_t k = 0; k < pages.size(); ++k) {
        if (!pages[k].starts_with("notice")) continue;
        const std::string text = env.getFactValueText("Bulletin/Notice" + pages[k].substr(6));
        const bool pointsOn =
            std::any_of(language.nextPage.begin(), language.nextPage.end(),
                        [&](const std::string& words) { return text.find(words) != std::string::npos; });
        if (!pointsOn) continue;
        ++pointers;
        EXPECT_TRUE(k + 1 < pages.size() && pages[k + 1] == "criminals")
            << "\"" << text << "\" is followed by the page "
            << (k + 1 < pages.size() ? pages[k + 1] : "(none)");
      }
    }
    EXPECT_GE(pointers, 2);
  }
}

// A notice that sends the inspector to one person of the page of wanted
// faces says which of the three it means, by the face's place on the
// page, and the face there is of the sex the notice names, whatever the
// day draws ("The man on the next page" stood over three faces, of men
// and women at random). In English and in every shipped pack.
TEST_F(StoryContentTest, ANoticeAboutOneWantedPersonSaysWhichOne) {
  loc::Importer::setLocDir(CHECKPOINT_GAME_DIR "/loc/");
  struct Person {
    const char* words;
    bool male;
  };
  struct Place {
    const char* words;
    size_t index;
  };
  struct Language {
    const char* code;
    Strings nextPage;
    std::vector<Person> persons;
    std::vector<Place> places;
  };
  const Language languages[] = {
      {"en",
       {"next page", "following page"},
       {{"The man ", true}, {"The woman ", false}},
       {{"on the left", 0}, {"in the middle", 1}, {"on the right", 2}}},
      {"de",
       {"nächsten Seite", "folgenden Seite"},
       {{"Der Mann ", true}, {"Die Frau ", false}},
       {{"links", 0}, {"in der Mitte", 1}, {"rechts", 2}}},
  };
  for (const Language& language : languages) {
    SCOPED_TRACE(language.code);
    ASSERT_NO_THROW(loc::Importer::load(language.code));
    Lang::load();
    Facts::load();
    Days::loadTable();
    int32_t onePerson = 0;
    for (int32_t n = 1; n <= Days::getNumDays(); ++n) {
      SCOPED_TRACE("day " + std::to_string(n));
      GameState::create();
      const booth::Env env(DayTables::getDay(n));
      for (const std::string& page : StringUtil::split(env.getFactValueText("Bulletin/PageMask"), "-")) {
        if (!page.starts_with("notice")) continue;
        const std::string text = env.getFactValueText("Bulletin/Notice" + page.substr(6));
        const auto has = [&text](const std::string& words) { return text.find(words) != std::string::npos; };
        if (std::none_of(language.nextPage.begin(), language.nextPage.end(), has)) continue;
        for (const Person& person : language.persons) {
          if (!has(person.words)) continue;
          ++onePerson;
          const auto place = std::find_if(language.places.begin(), language.places.end(),
                                          [&](const Place& p) { return has(p.words); });
          ASSERT_NE(place, language.places.end()) << "\"" << text << "\" does not say which face it means";
          // The face at that place, on any draw of the day.
          for (uint64_t seed = 1; seed <= 6; ++seed) {
            Random::seed(seed);
            const std::shared_ptr<::Day> day = DayTables::getDay(n);
            ASSERT_GT(day->criminals.size(), place->index);
            EXPECT_EQ(day->criminals[place->index]->faceSpec.male, person.male)
                << "\"" << text << "\", seed " << seed << ": "
                << day->criminals[place->index]->faceSpec.toString();
          }
        }
      }
    }
    EXPECT_GE(onePerson, 1);
  }
}

// STORY.md's table of recurring people names every day each of them comes
// (the day table's TRAVELERS row), not only the first ones.
TEST_F(StoryContentTest, TheStoryListsEveryDayOfEachRecurringPerson) {
  std::map<std::string, std::set<int32_t>> listed;
  bool inside = false;
  const std::regex row(R"(^\| `([A-Z_]+)` \|[^|]*\|[^|]*\|([^|]*)\|)");
  for (const std::string& line :
       StringUtil::split(kit::Files::readText(CHECKPOINT_SOURCE_DIR "/content/STORY.md"), "\n")) {
    if (line.starts_with("#")) inside = line == "### Recurring people (TRAVELERS row)";
    std::smatch m;
    if (!inside || !std::regex_search(line, m, row)) continue;
    // "1 (what happens), 6 (...); face `...`": the numbers outside the
    // brackets, before the face.
    std::string cell = m[2].str();
    cell = cell.substr(0, cell.find("; face"));
    std::string plain;
    int depth = 0;
    for (const char c : cell) {
      if (c == '(') ++depth;
      if (depth == 0) plain += c;
      if (c == ')') --depth;
    }
    for (const std::string& piece : StringUtil::split(plain, ",")) {
      const std::string day = StringUtil::trim(piece);
      if (!day.empty() && std::isdigit(static_cast<unsigned char>(day[0])))
        listed[m[1]].insert(std::stoi(day));
    }
  }
  std::map<std::string, std::set<int32_t>> comes;
  for (int32_t n = 1; n <= Days::getNumDays(); ++n) {
    for (const std::string& id : Days::getColumn(n).travelerIds) {
      if (listed.count(id)) comes[id].insert(n);
    }
  }
  EXPECT_GE(listed.size(), 14u);
  for (const auto& [id, days] : listed) EXPECT_EQ(days, comes[id]) << id;
}

// Every story the front page prints from the fillers runs as often as it
// may: one that tells of something that happens once ("!" in the news
// file: the committee's first meeting, the radio choir's concert) on one
// morning of a story at most, any other ("Rain, then sleet ...") not twice
// in seven mornings in a row, in English and in German. The page is read
// as the newspaper screen prints it (News::getPage: the day's articles,
// then a small story for each area they leave empty); every morning of a
// story is drawn, as the game draws them, on several seeds; halfway the
// game is saved, the program starts again and goes on from the save point,
// and the next day is resumed from its snapshot on a day built anew.
TEST_F(StoryContentTest, EachFillerRunsOnceAStoryIfItHappensOnceElseNotTwiceAWeek) {
  loc::Importer::setLocDir(CHECKPOINT_GAME_DIR "/loc/");
  SaveFolder folder;
  save::SaveFolders::setBackups(false);
  Wiring::connect();  // the save store and the snapshot's records
  const kit::SerialRegistry registry = daySnapshotTypes();
  const int32_t numDays = Days::getNumDays();
  for (const std::string code : {"en", "de"}) {
    SCOPED_TRACE(code);
    ASSERT_NO_THROW(loc::Importer::load(code));
    Lang::load();
    News::reset();
    // The fillers by their words: the one-off id, or none.
    std::map<std::string, std::optional<std::string>> fillers;
    for (const std::string& category : News::fillerCategories()) {
      for (const NewsArticle& article : ::News::getArticles(News::kFillerPrefix + category))
        fillers[article.title ? *article.title : article.sub.value_or("")] = article.onceId;
    }
    int32_t oneOffs = 0;
    for (const auto& [words, once] : fillers) oneOffs += once ? 1 : 0;
    EXPECT_GE(oneOffs, 8);
    EXPECT_GE(fillers.size() - static_cast<size_t>(oneOffs), 20u);

    int32_t printed = 0;
    for (int32_t seed = 1; seed <= 3; ++seed) {
      SCOPED_TRACE("seed " + std::to_string(seed));
      auto state = GameState::create();
      Random::seed(seed);
      std::map<std::string, int32_t> lastRan;
      std::map<std::string, int32_t> oneOffRanOn;
      Strings lastWeek;
      for (int32_t n = 1; n <= numDays; ++n) {
        // The save point of the morning is written before its paper is drawn.
        if (n > 1) {
          state->set_dayId(n);
          state->save();
        }
        if (n == numDays / 2) {
          const std::string saveId = state->saveId;
          state = GameState::create();
          state->load(saveId);
        }
        std::shared_ptr<::Day> day = DayTables::getDay(n);
        if (n == numDays / 2 + 1) {
          const std::string text = kit::Serializer::run(kit::SerialValue::instance(day->makeStash()));
          Random::seed(seed * 1000);
          std::shared_ptr<::Day> again = DayTables::getDay(n);
          ASSERT_TRUE(again->restoreFromStash(
              *kit::Unserializer::run(text, registry).asInstanceOf<stash::StashedDay>()));
          day = again;
        }
        for (const NewsArticle& story : day->news->getPage(n, state->facts.get())) {
          const std::string words = story.title ? *story.title : story.sub.value_or("");
          const auto filler = fillers.find(words);
          if (filler == fillers.end()) continue;
          ++printed;
          if (filler->second) {
            const auto [first, isNew] = oneOffRanOn.emplace(*filler->second, n);
            EXPECT_TRUE(isNew) << "\"" << words << "\" runs on day " << first->second << " and on day " << n;
          } else if (lastRan.count(words)) {
            EXPECT_GE(n - lastRan[words], ::News::kFillerRestDays)
                << "\"" << words << "\" runs on day " << lastRan[words] << " and on day " << n;
          }
          lastRan[words] = n;
          if (!filler->second && n > numDays - (::News::kFillerRestDays - 1))
            lastWeek.push_back(story.fillerKey.value_or(""));
        }
      }
      // The game keeps exactly what the mornings showed: the resumed day's
      // own paper, not the one the day built anew drew.
      Strings shown;
      for (const auto& [id, n] : oneOffRanOn) shown.push_back(id);
      Strings kept = ::News::printedBefore(*state->facts, numDays + 1);
      std::sort(kept.begin(), kept.end());
      EXPECT_EQ(kept, shown);
      kept = ::News::printedRecently(*state->facts, numDays + 1);
      std::sort(kept.begin(), kept.end());
      std::sort(lastWeek.begin(), lastWeek.end());
      EXPECT_EQ(kept, lastWeek);
    }
    // About three fillers a morning.
    EXPECT_GE(printed, 3 * numDays * 2);
  }
}

// A person who comes back keeps the birth date the script gives ("born"),
// and it is no day of the year on which they come: a date copied from a
// day of play made a birthday nobody at the window spoke of.
TEST_F(StoryContentTest, NoRecurringPersonIsBornOnADayOfTheYearTheyCome) {
  GameState::create();
  int32_t scripted = 0;
  for (int32_t n = 1; n <= Days::getNumDays(); ++n) {
    const std::shared_ptr<::Day> day = DayTables::getDay(n);
    for (const std::string& id : Days::getColumn(n).travelerIds) {
      const auto spec = Travelers::makeTravelerSpec(booth::TravelerContext(id, day->facts));
      const std::optional<std::string> born = spec ? spec->resolve("born") : std::nullopt;
      if (!born) continue;
      ++scripted;
      // "1948-03-12" against the day's date.
      const Strings parts = StringUtil::split(*born, "-");
      ASSERT_EQ(parts.size(), 3u) << id << " born " << *born;
      EXPECT_FALSE(std::stoi(parts[1]) == day->date.month + 1 && std::stoi(parts[2]) == day->date.day)
          << id << " born " << *born << " comes on day " << n << ", " << day->date.toString();
    }
  }
  EXPECT_GE(scripted, 30);
}

// The name pools deal no stranger a first name of the inspector's family
// as the night names them, in English and in every shipped pack: a
// borrowed passport read "Holubová, Květa" while Květa slept in C8.
TEST_F(StoryContentTest, NoStrangerHasAFirstNameOfTheFamily) {
  loc::Importer::setLocDir(CHECKPOINT_GAME_DIR "/loc/");
  Strings entries;
  for (const char* path : {Names::kMalePath, Names::kFemalePath}) {
    for (const std::string& entry : Names::splitLines(Art::getText(path))) entries.push_back(entry);
  }
  EXPECT_GE(entries.size(), 600u);
  for (const char* code : {"en", "de"}) {
    SCOPED_TRACE(code);
    ASSERT_NO_THROW(loc::Importer::load(code));
    Lang::load();
    for (const char* member : {"wife", "son", "mil", "uncle", "niece"}) {
      const std::string name = Lang::text.get(std::string("family_") + member + "_message");
      ASSERT_FALSE(name.empty()) << member;
      for (const std::string& entry : entries)
        EXPECT_NE(entry.substr(0, entry.find(' ')), name) << member << ": " << entry;
    }
  }
}

// No rule id is part of another: the game finds a rule in the day's rules
// text by a plain search.
TEST_F(StoryContentTest, NoRuleIdIsPartOfAnother) {
  const IdSet rules = readStoryPlan().table("Rules");
  EXPECT_GE(rules.size(), 6u);
  for (const std::string& a : rules) {
    for (const std::string& b : rules) {
      EXPECT_TRUE(a == b || b.find(a) == std::string::npos) << a << " is part of " << b;
    }
  }
}

}  // namespace
}  // namespace data
