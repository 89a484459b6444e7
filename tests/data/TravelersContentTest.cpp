// Our own entrant scripts and test scenarios, read from the built asset pack
// through the game's readers: every entrant of the day table makes a
// definition on each day it comes, with documents, faults, news and facts
// that the other data files define.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Node.h"
#include "core/Random.h"
#include "core/StringUtil.h"
#include "core/XmlAccess.h"
#include "data/DataLookup.h"
#include "data/Days.h"
#include "data/Error.h"
#include "data/Errors.h"
#include "data/Facts.h"
#include "data/Loader.h"
#include "data/News.h"
#include "data/TestScenarios.h"
#include "data/TravelerContext.h"
#include "data/TravelerSpec.h"
#include "data/Travelers.h"
#include "data/WorldDef.h"
#include "facts/FactSet.h"
#include "facts/GameState.h"
#include "media/Art.h"
#include "steps/Helper.h"
#include "support/GamePack.h"

namespace data {
namespace {

using Strings = std::vector<std::string>;

// The day's facts as the day record writes them.
std::shared_ptr<booth::FactSet> dayFacts(int32_t n) {
  const DayColumn column = Days::getColumn(n);
  auto facts = std::make_shared<booth::FactSet>();
  std::string rules;
  for (const std::string& rule : column.rules) rules += rule + ";";
  std::string features;
  for (const std::string& feature : column.features) features += feature + ";";
  facts->setValueText("Day/Rules", rules);
  facts->setValueText("Day/Id", std::to_string(n));
  facts->setValueText("Day/Features", features.empty() ? ";" : features);
  return facts;
}

// The words of every "@ word" step below the steps, depth first.
void collectWords(const booth::OpPtr& op, Strings& out) {
  if (op->kind() == booth::Op::Kind::ENABLEBUTTON && op->word()) out.push_back(*op->word());
  if (op->ops()) {
    for (const auto& child : *op->ops()) collectWords(child, out);
  }
}

class TravelersContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::loadGamePack();
    Facts::load();
    Errors::load();
    DataLookup::install();
    GameState::instance = std::make_shared<GameState>();
    Random::seed(24);
  }

  std::map<std::string, Strings> cities() {
    std::map<std::string, Strings> out;
    const auto world = Facts::getWorldDef();
    for (pugi::xml_node nation : world->nationNodes) {
      out[world->read(nation, "name")] = StringUtil::split(world->read(nation, "cities"), ";");
    }
    return out;
  }
};

TEST_F(TravelersContentTest, TheScriptsAndFaultsNameOnlyWhatTheDataDefines) {
  EXPECT_EQ(Travelers::getProblems(), Strings{});
  EXPECT_EQ(Errors::getProblems(), Strings{});
  // Every moment the booth asks the default entrant about has an answer.
  const auto nothing = [](const std::string&) { return std::string(); };
  for (const std::string key : {"Intro", "Approved", "Denied", "Leave", "Interrogate", "Enable-Detain"}) {
    EXPECT_TRUE(Travelers::getDefaultRunOps(nothing, key)) << key;
  }
  const auto resisting = [](const std::string& lhs) { return lhs == "Traveler/Resisting" ? "YES" : ""; };
  EXPECT_FALSE(Travelers::getDefaultRunOps(resisting, "Denied"));
  // Development: the story's switches, for the test booth.
  const Strings solutions = Travelers::getAllConditionalSolutions();
  EXPECT_NE(std::find(solutions.begin(), solutions.end(), "Game/FriendlyGuardDead = YES"), solutions.end());
}

TEST_F(TravelersContentTest, EveryEntrantMakesADefinitionOnEachDayItComes) {
  const auto nations = cities();
  const std::set<std::string> newsIds = [] {
    const Strings all = News::getAllNewsIds();
    return std::set<std::string>(all.begin(), all.end());
  }();
  std::set<std::string> seen;
  for (int32_t n = 1; n <= Days::getNumDays(); ++n) {
    GameState::instance->facts->setValueText("Game/Day", std::to_string(n));
    const DayColumn column = Days::getColumn(n);
    Strings ids = column.travelerIds;
    if (!column.fill.empty()) ids.push_back(column.fill);
    for (const std::string& id : ids) {
      seen.insert(id);
      const std::string where = "day " + std::to_string(n) + ", " + id;
      // The draws differ from one definition to the next; a few of each.
      for (int round = 0; round < 12; ++round) {
        std::shared_ptr<booth::TravelerSpec> spec;
        try {
          spec = Travelers::makeTravelerSpec(booth::TravelerContext(id, dayFacts(n)));
        } catch (const std::runtime_error& e) {
          ADD_FAILURE() << where << ": " << e.what();
          break;
        }
        const std::string nation = spec->resolve("nation").value_or("");
        ASSERT_EQ(nations.count(nation), 1u) << where << ": nation " << nation;
        const Strings& ofNation = nations.at(nation);
        const std::string city = spec->resolve("issuingCity").value_or("");
        EXPECT_NE(std::find(ofNation.begin(), ofNation.end(), city), ofNation.end())
            << where << ": city " << city;
        EXPECT_TRUE(spec->resolve("purpose")) << where;
        EXPECT_FALSE(spec->initialPaperIds->empty()) << where;
        for (const std::string& paper : *spec->initialPaperIds) {
          EXPECT_TRUE(Facts::getPaperDef(paper)) << where << ": document " << paper;
        }
        if (const auto error = spec->resolve("error")) {
          EXPECT_FALSE(Errors::getMatchingErrors(*error).empty()) << where << ": faults " << *error;
        }
        if (const auto name = spec->resolve("name")) {
          EXPECT_EQ(StringUtil::split(*name, "-").size(), 2u) << where << ": name " << *name;
        }
        if (spec->customError) {
          EXPECT_TRUE(spec->customError->validate().empty()) << where;
        }
        for (const booth::FactGroup& group : *spec->customFactGroups) {
          for (const auto& path : group.paths)
            EXPECT_TRUE(Facts::hasFact(path.path)) << where << ": " << path.path;
        }
        for (const booth::OpPtr& op : spec->responseOps) {
          EXPECT_NO_THROW(booth::Helper::validate(op)) << where;
          Strings words;
          collectWords(op, words);
          for (const std::string& word : words) {
            if (word.starts_with("News")) {
              EXPECT_EQ(newsIds.count(StringUtil::trim(word.substr(4))), 1u) << where << ": " << word;
            }
          }
        }
      }
    }
  }
  EXPECT_GE(seen.size(), 7u);
}

// The steps of every ">" line below `node`, each made afresh from the
// line, as text.
void collectResponseSteps(const Node& node, const Node& root, std::set<std::string>& out) {
  for (const auto& line : node.nodes) {
    if (!line->params.empty() && line->params[0] == ">")
      out.insert(booth::Helper::toString(booth::Helper::makeOp(*line, &root)));
    collectResponseSteps(*line, root, out);
  }
}

// The reader makes each line's steps once, when the file is read, and
// every definition shares them: they are the steps the line makes on its
// own, for the entrants and for the default responses alike.
TEST_F(TravelersContentTest, DefinitionsShareTheStepsTheirLinesMake) {
  const std::shared_ptr<const Node> root = Travelers::getRootNode();
  std::set<std::string> made;
  collectResponseSteps(*root, *root, made);
  ASSERT_GE(made.size(), 20u);
  size_t responses = 0;
  for (int32_t n = 1; n <= Days::getNumDays(); ++n) {
    GameState::instance->facts->setValueText("Game/Day", std::to_string(n));
    for (const std::string& id : Days::getColumn(n).travelerIds) {
      const auto spec = Travelers::makeTravelerSpec(booth::TravelerContext(id, dayFacts(n)));
      for (const booth::OpPtr& op : spec->responseOps) {
        ++responses;
        EXPECT_EQ(made.count(booth::Helper::toString(op)), 1u)
            << "day " << n << ", " << id << ": " << booth::Helper::toString(op);
      }
      // A second definition of the same entrant: the same steps again.
      const auto again = Travelers::makeTravelerSpec(booth::TravelerContext(id, dayFacts(n)));
      if (again->responseOps.size() == spec->responseOps.size()) {
        for (size_t i = 0; i < spec->responseOps.size(); ++i) {
          EXPECT_TRUE(booth::Op::equals(spec->responseOps[i], again->responseOps[i])) << id;
        }
      }
    }
  }
  EXPECT_GE(responses, 10u);
  const std::shared_ptr<Node> defaults = root->findNode(Travelers::kDefaultId);
  ASSERT_TRUE(defaults);
  const auto nothing = [](const std::string&) { return std::string(); };
  for (const std::string key : {"Intro", "Approved", "Denied", "Leave", "Interrogate", "Enable-Detain"}) {
    const Travelers::DefaultSearch found = Travelers::findDefaultRunOpNode(*defaults, nothing, key);
    ASSERT_TRUE(found.node) << key;
    const booth::OpListPtr fresh =
        booth::Helper::getRunOps(booth::Helper::makeOp(*found.node, root.get()), std::nullopt);
    EXPECT_TRUE(booth::Op::equals(Travelers::getDefaultRunOps(nothing, key), fresh)) << key;
  }
}

// What the story asks of a few entrants on their days.
TEST_F(TravelersContentTest, TheStoryDaysGiveTheDocumentsTheStoryNeeds) {
  struct Expectation {
    int32_t day;
    const char* id;
    Strings has;
    Strings lacks;
  };
  const std::vector<Expectation> cases = {
      {1, "GRANDMOTHER_ILSE", {"Passport"}, {"ResidentCard"}},
      {4, "GRANDMOTHER_ILSE", {"Passport"}, {"ResidentCard"}},
      {5, "GRANDMOTHER_ILSE", {"Passport", "ResidentCard"}, {}},
      {3, "SMUGGLER_KESTO", {"Passport"}, {"EntrySlip"}},
      {5, "SMUGGLER_KESTO", {"Passport", "EntrySlip", "WorkCard", "Money"}, {}},
      {7, "JOURNALIST_ROE", {"Passport", "EntrySlip"}, {}},
      {1, "BOSS_MOSTEK", {"Passport"}, {"ResidentCard"}},
  };
  for (const Expectation& c : cases) {
    const auto spec = Travelers::makeTravelerSpec(booth::TravelerContext(c.id, dayFacts(c.day)));
    const Strings& papers = *spec->initialPaperIds;
    const std::string where = "day " + std::to_string(c.day) + ", " + c.id;
    for (const std::string& id : c.has) {
      EXPECT_NE(std::find(papers.begin(), papers.end(), id), papers.end()) << where << " needs " << id;
    }
    for (const std::string& id : c.lacks) {
      EXPECT_EQ(std::find(papers.begin(), papers.end(), id), papers.end())
          << where << " must not have " << id;
    }
  }
  // Kesto's face is the one the bulletin of day 6 shows, and that day he
  // is the wanted man.
  const auto kesto = Travelers::makeTravelerSpec(booth::TravelerContext("SMUGGLER_KESTO", dayFacts(6)));
  ASSERT_TRUE(Days::getColumn(6).criminal);
  EXPECT_EQ(kesto->resolve("face"), Days::getColumn(6).criminal->faceSpec);
  EXPECT_EQ(kesto->resolve("error"), "Traveler-Criminal");
  const auto day5 = Travelers::makeTravelerSpec(booth::TravelerContext("SMUGGLER_KESTO", dayFacts(5)));
  ASSERT_TRUE(day5->customError);
  EXPECT_EQ(day5->customError->id, "Kesto-ForgedPassport");

  // After the friendly guard's death an ordinary entrant comes instead.
  GameState::instance->facts->setValueText("Game/FriendlyGuardDead", "YES");
  EXPECT_EQ(Travelers::makeTravelerSpec(booth::TravelerContext("FRIENDLY_GUARD_DRUNIK", dayFacts(3)))->id,
            "WALKIN");
}

// Every day that brings a mechanic of the booth has a scenario that starts
// on it (with its person, where the mechanic comes with one).
// The first morning teaches a new player the round of a visit: before his
// first entrant the commandant says, each in a line of its own, how the
// next one is called in from the street, where the stamps are and how the
// papers go back.
TEST_F(TravelersContentTest, TheFirstMorningTeachesTheRoundOfAVisit) {
  const auto spec = Travelers::makeTravelerSpec(booth::TravelerContext("BOSS_MOSTEK", dayFacts(1)));
  Strings said;
  for (const booth::OpPtr& op : spec->responseOps) {
    if (op->kind() != booth::Op::Kind::RUNSTEPS || op->text() != "Intro-Replace" || !op->ops()) continue;
    for (const booth::OpPtr& step : *op->ops()) {
      if (step->kind() == booth::Op::Kind::SAY && step->key()) said.push_back(*step->key());
    }
  }
  ASSERT_FALSE(said.empty()) << "the commandant says nothing on day 1";
  struct Lesson {
    const char* what;
    Strings words;
  };
  const std::vector<Lesson> lessons = {
      {"calling the next entrant", {"street", "lamp", "booth", "Click"}},
      {"stamping", {"stamps", "tab", "passport"}},
      {"handing the papers back", {"papers", "counter", "window"}},
  };
  for (const Lesson& lesson : lessons) {
    const bool taught = std::any_of(said.begin(), said.end(), [&](const std::string& line) {
      return std::all_of(lesson.words.begin(), lesson.words.end(),
                         [&](const std::string& w) { return line.find(w) != std::string::npos; });
    });
    EXPECT_TRUE(taught) << lesson.what << ": no line of the first morning says it";
  }
}

TEST_F(TravelersContentTest, EachDayThatBringsAMechanicHasAScenario) {
  const struct {
    int32_t day;
    const char* traveler;  // null: the whole day
    const char* mechanic;
  } days[] = {{10, "SMUGGLER_BRANKA", "fingerprints"},
              {11, "DRIVER_PANEK", "the scale and the search"},
              {11, "CORVANE_LENKA", "a token left"},
              {13, "REFUGEE_DANICA", "the refuge decree"},
              {16, nullptr, "the rifle"},
              {17, "AGENT_SOREL", "the poison"},
              {20, "PARCEL_MAN", "the parcel"}};
  pugi::xml_document document;
  const std::string text = Loader::getText(TestScenarios::kPath);
  ASSERT_TRUE(document.load_buffer(text.data(), text.size()));
  for (const auto& d : days) {
    SCOPED_TRACE(d.mechanic);
    bool found = false;
    for (pugi::xml_node scenario : XmlAccess::children(XmlAccess::root(document), "scenario")) {
      const auto day = XmlAccess::optAtt(scenario, "day");
      const auto traveler = XmlAccess::optAtt(scenario, "traveler");
      if (!day || std::stoi(*day) != d.day || XmlAccess::optAtt(scenario, "night")) continue;
      if (d.traveler ? traveler == std::string(d.traveler) : !traveler) found = true;
    }
    EXPECT_TRUE(found) << "day " << d.day;
    // The person is one of that day's own.
    if (d.traveler) {
      const auto ids = Days::getColumn(d.day).travelerIds;
      EXPECT_NE(std::find(ids.begin(), ids.end(), d.traveler), ids.end()) << d.traveler;
    }
  }
}

// Every person the day table brings by name (all but the walk-ins) has a
// scenario that puts him at the window on one of his own days, so that each
// face can be looked at in the booth as the player meets it.
TEST_F(TravelersContentTest, EveryNamedPersonHasAScenarioAtTheWindow) {
  std::map<std::string, std::set<int32_t>> daysOf;
  for (int32_t day = 1; Days::hasDay(day); ++day)
    for (const std::string& id : Days::getColumn(day).travelerIds)
      if (id != "WALKIN") daysOf[id].insert(day);
  ASSERT_GE(daysOf.size(), 10u);
  pugi::xml_document document;
  const std::string text = Loader::getText(TestScenarios::kPath);
  ASSERT_TRUE(document.load_buffer(text.data(), text.size()));
  for (const auto& [person, days] : daysOf) {
    bool found = false;
    for (pugi::xml_node scenario : XmlAccess::children(XmlAccess::root(document), "scenario")) {
      const auto day = XmlAccess::optAtt(scenario, "day");
      const auto traveler = XmlAccess::optAtt(scenario, "traveler");
      if (!day || !traveler || *traveler != person || XmlAccess::optAtt(scenario, "night")) continue;
      // A scenario that sets facts may send someone else (Drunik's death).
      if (days.contains(std::stoi(*day)) && !scenario.child("fact")) found = true;
    }
    EXPECT_TRUE(found) << person;
  }
}

TEST_F(TravelersContentTest, TestScenariosJumpToDaysAndEntrantsThatExist) {
  const Strings ids = TestScenarios::getScenarioIds();
  EXPECT_GE(ids.size(), 5u);
  EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size()) << "scenario ids repeat";
  pugi::xml_document document;
  const std::string text = Loader::getText(TestScenarios::kPath);
  ASSERT_TRUE(document.load_buffer(text.data(), text.size()));
  const Strings travelerIds = Travelers::getAllTravelerIds();
  for (pugi::xml_node scenario : XmlAccess::children(XmlAccess::root(document), "scenario")) {
    const std::string id = XmlAccess::att(scenario, "id");
    for (const char* attribute : {"day", "night"}) {
      if (const auto day = XmlAccess::optAtt(scenario, attribute)) {
        EXPECT_TRUE(Days::hasDay(std::stoi(*day))) << id;
      }
    }
    if (const auto traveler = XmlAccess::optAtt(scenario, "traveler")) {
      EXPECT_NE(std::find(travelerIds.begin(), travelerIds.end(), *traveler), travelerIds.end()) << id;
    }
    for (pugi::xml_node fact : XmlAccess::children(scenario, "fact")) {
      const std::string path = XmlAccess::att(fact, "path");
      EXPECT_TRUE(path.starts_with("Game/") || path.starts_with("Night/")) << id << ": " << path;
    }
  }
}

}  // namespace
}  // namespace data
