// Making the next entrant: the documents that stay, the fault, an
// additional fault by the facts file's chances, and the faults present on
// everyone they fit.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/StringUtil.h"
#include "data/Error.h"
#include "data/Errors.h"
#include "data/Facts.h"
#include "data/TravelerSpec.h"
#include "data/Travelers.h"
#include "entrants/Criminal.h"
#include "rules/EnvFixture.h"

namespace booth {
namespace {

std::vector<std::string> faultIds(const Env& env) {
  std::vector<std::string> ids;
  for (const auto& error : env.appliedErrors) ids.push_back(error->id);
  return ids;
}

class EnvTravelerTest : public EnvTest {
 protected:
  void SetUp() override {
    EnvTest::SetUp();
    data::Errors::loadText(fixtureText("rules/env/Errors.txt"), "rules/env/Errors.txt");
    data::Travelers::loadText(fixtureText("rules/env/Travelers.txt"), "rules/env/Travelers.txt");
  }
  // A day of the given entrants, its environment made.
  std::unique_ptr<Env> dayOf(std::vector<std::string> ids) {
    day = makeDay();
    day->travelerIds = std::move(ids);
    return std::make_unique<Env>(day);
  }
  // The facts file with other chances of an additional fault ("" leaves
  // them out).
  void setChances(const std::string& hidden, const std::string& speech) {
    std::string text = fixtureText("rules/env/Facts.xml");
    std::string misc;
    if (!hidden.empty()) misc += " hiddenAdditionalErrorPerc=\"" + hidden + "\"";
    if (!speech.empty()) misc += " speechAdditionalErrorPerc=\"" + speech + "\"";
    loadFacts(StringUtil::replaceAll(
        text, " hiddenAdditionalErrorPerc=\"0.5\" speechAdditionalErrorPerc=\"0.5\"", misc));
  }
  std::shared_ptr<Day> day;
};

TEST_F(EnvTravelerTest, OnlyTheStayingDocumentsOutlastTheEntrant) {
  auto env = dayOf({"PLAIN"});
  const auto spec = env->makeNewTraveler();
  EXPECT_EQ(spec->id, "PLAIN");
  EXPECT_EQ(day->numMadeTravelers, 1);
  EXPECT_EQ(env->traveler->nationality, "Yelvaria");
  EXPECT_EQ(env->hadPaperIds, (std::vector<std::string>{"Bulletin", "Rules", "Transcript", "Traveler",
                                                        "Speech", "Booth", "Passport", "EntrySlip"}));
  EXPECT_EQ(faultIds(*env), std::vector<std::string>{"ALWAYS-Everyone"});
  EXPECT_EQ(env->getFactValueText("Traveler/Seen"), "yes");
  EXPECT_FALSE(env->facts->has("Traveler/Additional"));
  ASSERT_FALSE(env->factGroups.empty());
  EXPECT_EQ(env->factGroups[0].id, "Name");

  // The visit leaves traces: a transcript line, a copy of a staying multi
  // document, wrong facts.
  env->applyOp(Op::SETFACT(std::string("Transcript/Speech0"), std::string("Hello.")));
  env->applyOp(Op::ADDPAPER(std::string("Money")));
  env->applyOp(Op::ADDPAPER(std::string("Money")));
  env->applyOp(Op::SETFACT(std::string("Money_1/Amount"), std::string("20")));
  env->applyOp(Op::INVALIDATEFACT(std::string("~Passport/Gender"), nullptr));
  env->transcriptFactPaths = {"Passport/Name"};
  const std::string slipName = env->getFactValueText("EntrySlip/Name");

  env->makeNewTraveler();
  EXPECT_EQ(day->numMadeTravelers, 2);
  EXPECT_FALSE(env->facts->has("Transcript/Speech0"));
  // The next entrant's passport is its own, its facts right.
  EXPECT_TRUE(env->isValid("Passport/Gender"));
  EXPECT_EQ(env->getFactValueText("Money_1/Amount"), "20");
  EXPECT_EQ(env->paperInfos.count("Money_1"), 1u);
  // The slip stays for the day with its facts; the passport was made anew.
  EXPECT_EQ(env->getFactValueText("EntrySlip/Name"), slipName);
  EXPECT_TRUE(env->invalidFactPaths.empty());
  EXPECT_TRUE(env->confusingFactPaths.empty());
  EXPECT_TRUE(env->transcriptFactPaths.empty());
  EXPECT_EQ(env->invalidFactInfoOrder, 0);
  EXPECT_EQ(env->hadPaperIds,
            (std::vector<std::string>{"Bulletin", "EntrySlip", "Money", "Money", "Rules", "Transcript",
                                      "Traveler", "Speech", "Booth", "Passport"}));
}

TEST_F(EnvTravelerTest, AFaultOnAHiddenDocumentMayBringAnotherByItsChance) {
  const struct {
    const char* chance;
    bool additional;
  } cases[] = {{"1", true}, {"0", false}, {"", false}, {"lots", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chance);
    setChances(c.chance, "1");
    auto env = dayOf({"HIDER"});
    env->makeNewTraveler();
    EXPECT_EQ(env->getFactValueText("Passport/Visible"), "NO");
    if (c.additional) {
      // Drawn for the hidden document alone, among the generic faults.
      EXPECT_EQ(faultIds(*env), (std::vector<std::string>{"Passport-Hidden", "<generic>Passport-Name",
                                                          "ALWAYS-Everyone", "ALWAYS-Additional"}));
      EXPECT_FALSE(env->isValid("Passport/Name"));
    } else {
      EXPECT_EQ(faultIds(*env),
                (std::vector<std::string>{"Passport-Hidden", "ALWAYS-Everyone", "ALWAYS-Additional"}));
    }
  }
}

TEST_F(EnvTravelerTest, ALieMayBringAnotherAndSomeEntrantsNever) {
  setChances("1", "1");
  auto liar = dayOf({"LIAR"});
  liar->makeNewTraveler();
  const auto ids = faultIds(*liar);
  ASSERT_EQ(ids.size(), 4u);
  EXPECT_EQ(ids[0], "<speech>Lie-Purpose");
  EXPECT_TRUE(ids[1] == "<generic>Passport-Name" || ids[1] == "<generic>Slip-Name") << ids[1];
  EXPECT_EQ(liar->confusingFactPaths.count("Speech/Purpose"), 1u);

  // A fault not drawn at random, a definition that forbids it, or a fault
  // of the entrant's own: no additional fault, and no "ADDITIONAL" in the
  // filter (so the always-present fault that needs it stays away).
  for (const char* id : {"CHOSEN", "PREVENTED", "OWNFAULT"}) {
    SCOPED_TRACE(id);
    auto env = dayOf({id});
    env->makeNewTraveler();
    const std::string own = std::string(id) == "OWNFAULT" ? "Own-Fault" : "Passport-Hidden";
    EXPECT_EQ(faultIds(*env), (std::vector<std::string>{own, "ALWAYS-Everyone"}));
  }
}

TEST_F(EnvTravelerTest, AWantedCriminalIsMarkedUsed) {
  auto env = dayOf({"WANTED"});
  day->criminals.push_back(
      std::make_shared<Criminal>(0, face::Spec::fromString("M-3-17-5-12-2-9"), std::nullopt));
  env->makeNewTraveler();
  EXPECT_EQ(env->traveler->criminalIndex, 0);
  EXPECT_TRUE(day->criminals[0]->used);
  EXPECT_EQ(faultIds(*env), (std::vector<std::string>{"Bulletin-Criminal0", "ALWAYS-Everyone"}));
  EXPECT_FALSE(env->isValid("Bulletin/Criminal0"));
  // The entrant's own group (its face and the criminal's) joins the file's.
  EXPECT_EQ(env->factGroups.back().id, "Criminal");

  // ... for him only: the next entrant of his nation has the file's groups.
  const size_t fileGroups = data::Facts::getFactGroups("Yelvaria").size();
  EXPECT_EQ(env->factGroups.size(), fileGroups + 1);
  auto next = dayOf({"PLAIN"});
  next->makeNewTraveler();
  ASSERT_EQ(next->factGroups.size(), fileGroups);
  EXPECT_NE(next->factGroups.back().id, "Criminal");
}

}  // namespace
}  // namespace booth
