// Facts of a visit: access routed by the path's prefix, wrong facts with
// their steps and order numbers, relations of two facts, seals, citation
// lines, transcript lines and conditions.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Random.h"
#include "data/Feature.h"
#include "facts/FactSet.h"
#include "facts/GameState.h"
#include "media/Lang.h"
#include "rules/EnvFixture.h"
#include "steps/Op.h"

namespace booth {
namespace {

class EnvFactsTest : public EnvTest {
 protected:
  void SetUp() override {
    EnvTest::SetUp();
    day = makeDay();
    env = std::make_unique<Env>(day);
    makeTraveler(*env, {{"nation", "Yelvaria"}, {"gender", "F"}, {"name", "Ada-Rell"}, {"purpose", "visit"}});
    env->factGroups = data::Facts::getFactGroups("Yelvaria");
    env->addPaper("Passport");
    env->addPaper("EntrySlip");
    env->addPaper("Speech");
  }
  static std::shared_ptr<FactValue> v(const std::string& text) { return std::make_shared<FactValue>(text); }

  std::shared_ptr<Day> day;
  std::unique_ptr<Env> env;
};

TEST_F(EnvFactsTest, PathsAreRoutedToTheDayTheGameOrTheVisit) {
  env->setFactValue("Day/Weather", v("snow"));
  env->setFactValue("Game/Money", v("40"));
  env->setFactValue("Night/Heat", v("on"));
  env->setFactValue("day/Weather", v("visit's own"));
  env->setFactValue("Passport/Note", v("visit"));
  EXPECT_EQ(day->facts->getValueText("Day/Weather"), "snow");
  EXPECT_EQ(GameState::instance->facts->getValueText("Game/Money"), "40");
  EXPECT_EQ(GameState::instance->facts->getValueText("Night/Heat"), "on");
  EXPECT_EQ(env->facts->getValueText("day/Weather"), "visit's own");
  EXPECT_FALSE(env->facts->has("Day/Weather"));
  EXPECT_FALSE(env->facts->has("Game/Money"));
  for (const char* path : {"Day/Weather", "Game/Money", "Night/Heat", "day/Weather", "Passport/Note"}) {
    EXPECT_EQ(env->getFactValue(path)->text(), env->expandExpressionLhs(path)) << path;
  }
  EXPECT_EQ(env->getFactValueText("Day/Nothing"), "");
  EXPECT_EQ(env->getFactValueText("Day/Nothing", "none"), "none");
  EXPECT_EQ(env->getFactValue("Game/Nothing"), nullptr);

  // "%" prints a fact of the day or game on a page, localised; without it
  // only the visit's store is read.
  env->setFactValue("Game/Home", v("Yelvaria"));
  EXPECT_EQ(env->getLocalizedText("Rules", "%Game/Home"), "Yelvária");
  EXPECT_EQ(env->getLocalizedText("Rules", "%Game/Nothing"), "");
  EXPECT_EQ(env->getLocalizedText("Game", "Home"), std::nullopt);
  EXPECT_EQ(env->getLocalizedText("Passport", "Nation"), "YELVÁRIA");

  // Conditions, with or without blanks around the operator.
  EXPECT_TRUE(env->testExpression("Day/Weather == snow"));
  EXPECT_TRUE(env->testExpression("Day/Weather==snow"));
  EXPECT_TRUE(env->testExpression("Game/Money>=40"));
  EXPECT_TRUE(env->testExpression("Passport/Nation has yelv"));
  EXPECT_FALSE(env->testExpression("Game/Money<40"));
  EXPECT_FALSE(env->testExpression("Day/Weather"));
  EXPECT_TRUE(env->testExpression("Day/Weather == rain || Game/Money == 40"));

  // Without a game, game paths read as absent and cannot be written.
  GameState::reset();
  EXPECT_EQ(env->getFactValueText("Game/Money", "absent"), "absent");
  EXPECT_THROW(env->setFactValue("Game/Money", v("1")), std::runtime_error);
}

TEST_F(EnvFactsTest, WrongFactsKeepTheirStepAndOrderNumber) {
  const OpPtr first = Op::INVALIDATEFACT(std::string("Passport/Name"), nullptr);
  const OpPtr second = Op::INVALIDATEFACT(std::string("EntrySlip/Name"), nullptr);
  env->setFactInvalid("Passport/Name", first);
  const std::string wrongName = env->getFactValueText("Passport/Name");
  EXPECT_NE(wrongName, "Rell, Ada");
  env->setFactInvalid("EntrySlip/Name", second);
  // Made wrong again: nothing changes.
  env->setFactInvalid("Passport/Name", second);
  EXPECT_EQ(env->getFactValueText("Passport/Name"), wrongName);
  EXPECT_EQ(env->debugGetInvalidFactPathOp("Passport/Name"), first);
  EXPECT_EQ(env->invalidFactInfos.at("Passport/Name")->order, 0);
  EXPECT_EQ(env->invalidFactInfos.at("EntrySlip/Name")->order, 1);
  EXPECT_EQ(env->debugGetInvalidFactPaths(), (std::vector<std::string>{"Passport/Name", "EntrySlip/Name"}));

  // Right again: the true value (the fact is editable), then a new wrong
  // fact gets the next number, never a used one.
  env->setFactValid("Passport/Name");
  EXPECT_TRUE(env->isValid("Passport/Name"));
  EXPECT_EQ(env->clearedConfusionPaths, std::vector<std::string>{"Passport/Name"});
  env->setFactInvalid("Speech/Purpose", first);
  EXPECT_EQ(env->invalidFactInfos.at("Speech/Purpose")->order, 2);
  EXPECT_EQ(env->debugGetInvalidFactPathOp("Passport/Name"), nullptr);

  // Not editable: right again, but the wrong value stays.
  const std::string wrongSlip = env->getFactValueText("EntrySlip/Name");
  env->setFactValid("EntrySlip/Name");
  EXPECT_TRUE(env->isValid("EntrySlip/Name"));
  EXPECT_EQ(env->getFactValueText("EntrySlip/Name"), wrongSlip);

  // An absent fact is made and made wrong; making an absent one right
  // leaves it wrong.
  env->setFactInvalid("Passport/Weight", first);
  EXPECT_TRUE(env->facts->has("Passport/Weight"));
  env->facts = FactSet::combine(FactSet(), FactSet());
  env->setFactValid("Passport/Weight");
  EXPECT_FALSE(env->isValid("Passport/Weight"));
}

TEST_F(EnvFactsTest, CoveredFactsStayWrongUntilTheFactThatCoversThem) {
  // A wrong nation makes the passport's seal wrong too.
  const OpPtr step = Op::INVALIDATEFACT(std::string("Passport/Nation"), nullptr);
  env->setFactInvalid("Passport/Nation", step);
  EXPECT_EQ(env->findInvalidFactPath("Passport/Emblem"), "Passport/Nation");
  EXPECT_FALSE(env->isValid("Passport/Emblem"));
  // Covered: not made wrong itself, and making it right changes nothing
  // but the list of cleared paths.
  env->setFactInvalid("Passport/Emblem", step);
  EXPECT_EQ(env->invalidFactPaths, std::vector<std::string>{"Passport/Nation"});
  env->setFactValid("Passport/Emblem");
  EXPECT_EQ(env->clearedConfusionPaths, std::vector<std::string>{"Passport/Emblem"});
  EXPECT_EQ(env->findInvalidFactPath("Passport/Emblem"), "Passport/Nation");
  // A wrong city covers the nation's city page only for its nation.
  env->setFactInvalid("Passport/IssuingCity", step);
  EXPECT_EQ(env->findInvalidFactPath("Rules/CitiesYelvaria"), "Passport/IssuingCity");
  EXPECT_EQ(env->findInvalidFactPath("Rules/CitiesOstrelund"), std::nullopt);
}

TEST_F(EnvFactsTest, RelationshipsAndTheStepBehindADiscrepancy) {
  const OpPtr slipStep = Op::INVALIDATEFACT(std::string("EntrySlip/Name"), nullptr);
  const OpPtr faceStep = Op::INVALIDATEFACT(std::string("Passport/Face"), nullptr);
  EXPECT_EQ(env->getFactRelationship("Passport/Name", "EntrySlip/Name"), FactRelationship::AGREE(false));
  EXPECT_EQ(env->getFactRelationship("Passport/Name", "Passport/Nation"), FactRelationship::NONE());
  env->setFactInvalid("EntrySlip/Name", slipStep);
  EXPECT_EQ(env->getFactRelationship("Passport/Name", "EntrySlip/Name"), FactRelationship::DISAGREE());
  env->setFactValid("EntrySlip/Name");
  EXPECT_EQ(env->getFactRelationship("Passport/Name", "EntrySlip/Name"), FactRelationship::AGREE(true));
  // No group holds both: NONE even when both are wrong.
  env->setFactInvalid("Passport/Nation", slipStep);
  env->setFactInvalid("Speech/Purpose", slipStep);
  EXPECT_EQ(env->getFactRelationship("Passport/Nation", "Speech/Purpose"), FactRelationship::NONE());

  // A member with a proxy answers for the proxy: the booth's view of the
  // face disagrees with the passport's sex when the passport's photo is
  // wrong.
  env->setFactInvalid("Passport/Face", faceStep);
  EXPECT_EQ(env->getFactRelationship("Passport/Gender", "Booth/Face"), FactRelationship::DISAGREE());
  EXPECT_EQ(env->getOpForInvalidFactPaths({"Passport/Gender", "Booth/Face"}), faceStep);

  // Two groups hold the slip's and the speech's name: of every wrong fact
  // behind them the one made first answers.
  env->setFactInvalid("Speech/Name", faceStep);
  env->setFactInvalid("EntrySlip/Name", slipStep);
  EXPECT_EQ(env->getOpForInvalidFactPaths({"EntrySlip/Name", "Speech/Name"}), faceStep);
  EXPECT_EQ(env->getOpForInvalidFactPaths({"EntrySlip/Name"}), nullptr);
  EXPECT_EQ(env->getOpForInvalidFactPaths({"Passport/Nation", "Speech/Purpose"}), nullptr);
  EXPECT_EQ(env->getDebugDescriptionForFactPath("Speech/Name"), "Speech/Name (Name) (SlipName)");
  EXPECT_EQ(env->getDebugDescriptionForFactPath("Speech/Nothing"), "");
}

TEST_F(EnvFactsTest, SealsCitationsErrorsAndTranscriptLines) {
  const struct {
    const char* text;
    EmblemStatus status;
  } seals[] = {{"VALID", EmblemStatus::VALID},
               {"INVALID", EmblemStatus::INCORRECT},
               {"Valid", EmblemStatus::NONE},
               {"NONE", EmblemStatus::NONE}};
  for (const auto& s : seals) {
    env->setFactValue("Passport/Emblem", v(s.text));
    EXPECT_EQ(env->getEmblemStatus("Passport", "Emblem"), s.status) << s.text;
    // A page's seal mark names the seal it shows; it reads the document's
    // seal.
    EXPECT_EQ(env->getEmblemStatus("Passport", "Emblem/NationalSeal"), s.status) << s.text;
  }
  EXPECT_EQ(env->getEmblemStatus("Passport", "Absent"), EmblemStatus::NONE);
  EXPECT_EQ(env->getEmblemStatus("Passport", "Absent/NationalSeal"), EmblemStatus::NONE);
  EXPECT_EQ(env->getEmblemStatus("EntrySlip", "Emblem/OfficeOfEntry"), EmblemStatus::NONE) << "no seal fact";
  env->setFactValue("Passport/Emblem/NationalSeal", v("INVALID"));
  EXPECT_EQ(env->getEmblemStatus("Passport", "Emblem/NationalSeal"), EmblemStatus::INCORRECT)
      << "a fact of the seal's own name comes first";
  EXPECT_EQ(emblemStatusToString(EmblemStatus::INCORRECT), "EmblemStatus.INCORRECT");

  // Clear: no wrong fact, or none that counts.
  EXPECT_EQ(env->getCiteText(), Lang::text.get("env_clearforentry"));
  EXPECT_FALSE(env->hasErrors());
  const OpPtr step = Op::INVALIDATEFACT(std::string("x"), nullptr);
  env->setFactInvalid("Passport/Face", step);  // errors not noticeable
  EXPECT_EQ(env->getCiteText(), Lang::text.get("env_clearforentry"));
  EXPECT_FALSE(env->hasErrors());
  EXPECT_TRUE(env->hasErrors(true));
  env->setFactInvalid("Gift/Exists", step);  // noticeable, on a document never held
  EXPECT_EQ(env->getCiteText(), Lang::text.get("env_clearforentry"));
  EXPECT_TRUE(env->hasErrors());
  env->setFactInvalid("Passport/Nation", step);
  env->setFactInvalid("Speech/Name", step);
  EXPECT_EQ(env->getCiteText(), "Wrong nation.\nGave another name.");
  EXPECT_TRUE(env->hasErrors());

  env->transcriptFactPaths = {"", "Passport/Name", "Speech/Purpose", "Traveler/Purpose"};
  EXPECT_EQ(env->getTranscriptFactPath("Transcript/Speech3"), "Traveler/Purpose");
  EXPECT_EQ(env->getTranscriptFactPath("Speech1 and more"), "Passport/Name");
  EXPECT_EQ(env->getTranscriptFactPath("Transcript/Speech"), "");  // line 0 speaks of nothing
  EXPECT_EQ(env->getTranscriptFactPath("Transcript/Speech4"), "");
  EXPECT_EQ(env->getTranscriptFactPath("Transcript/Speech99999999999999"), "");
  EXPECT_EQ(env->getTranscriptFactPath("Transcript/Line1"), "");

  // The harder variant needs a harder day.
  Random::setSource([] { return 0.1; });
  EXPECT_FALSE(env->wantHardError());
  day->featureFlags = featureBit(Feature::HARDER);
  EXPECT_TRUE(env->wantHardError());
  EXPECT_FALSE(env->wantHardError(0.1));
}

}  // namespace
}  // namespace booth
