// The environment's part of the snapshot of a day in progress, and the
// documents that stay from day to day.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "entrants/Day.h"
#include "facts/GameState.h"
#include "kit/SerialRegistry.h"
#include "kit/Serializer.h"
#include "kit/Unserializer.h"
#include "persistence/stash/StashedEnv.h"
#include "rules/EnvFixture.h"
#include "support/DaySnapshotTypes.h"

namespace booth {
namespace {

std::string paths(const FactSet& facts) {
  std::string out;
  for (const auto& [path, fact] : facts) out += path + ";";
  return out;
}

class EnvStashTest : public EnvTest {
 protected:
  void SetUp() override {
    EnvTest::SetUp();
    day = makeDay(4);
    env = std::make_unique<Env>(day);
    makeTraveler(*env, {{"nation", "Yelvaria"}});
    for (const char* id : {"Passport", "EntrySlip", "Money", "Money", "Permit"}) {
      env->applyOp(Op::ADDPAPER(std::string(id)));
    }
    env->applyOp(Op::SETFACT(std::string("Transcript/Speech0"), std::string("Hello.")));
    env->applyOp(Op::SETFACT(std::string("Money_1/Amount"), std::string("20")));
    env->applyOp(Op::SETFACT(std::string("Passport/Note"), std::string("gone tomorrow")));
  }
  std::shared_ptr<Day> day;
  std::unique_ptr<Env> env;
};

TEST_F(EnvStashTest, TheSnapshotHoldsCopiesOfTheStayingDocumentsFacts) {
  const auto stashed = env->makeStash();
  EXPECT_EQ(stashed->dayId, 4);
  // Staying kinds only (copies of a multi kind included), the transcript
  // never.
  EXPECT_EQ(paths(*stashed->facts),
            "Bulletin/Criminal0;Bulletin/Criminal5;Bulletin/Emblem-1;Bulletin/Notice0;Bulletin/PageMask;"
            "EntrySlip/Exists;EntrySlip/ExpirationDate;EntrySlip/Name;EntrySlip/Visible;Money_1/Amount;"
            "Permit/Holder;Rules/Basics;Rules/Confiscation;Rules/PageMask;");
  // Two copies of a document of stay "day" are two entries; a document of
  // stay "game" is not listed (it comes back through the game's facts).
  EXPECT_EQ(stashed->dayPaperIds,
            (std::vector<std::string>{"Bulletin", "EntrySlip", "Money", "Money", "Transcript"}));
  EXPECT_EQ(env->getStayingPaperIds(), (std::vector<std::string>{"Permit", "Rules"}));
  EXPECT_EQ(GameState::instance->facts->getValueText(Env::kStayingPapersPath), "Permit;Rules");

  // Copies: what the visit does next leaves the snapshot as it was.
  env->setFactValue("Permit/Holder", std::make_shared<FactValue>("Someone else"));
  env->facts->get("Rules/Basics")->setValue(std::make_shared<FactValue>("changed in place"));
  EXPECT_EQ(stashed->facts->getValueText("Permit/Holder"), "Inspector");
  EXPECT_EQ(stashed->facts->getValueText("Rules/Basics"), "Entrants need a passport.");
}

TEST_F(EnvStashTest, RestoringPutsTheDayBackAndRefusesAnotherDay) {
  const auto stashed = env->makeStash();
  day->bribeMoney = 40;  // as the day's own snapshot brings it back

  // The game's staying documents come back through the game's facts.
  Env restored(day);
  EXPECT_EQ(restored.paperInfos.count("Permit"), 1u);
  ASSERT_TRUE(restored.restoreFromStash(*stashed));
  EXPECT_EQ(paths(*restored.facts), paths(*stashed->facts));
  EXPECT_FALSE(restored.facts->has("Transcript/Speech0"));
  EXPECT_EQ(restored.getPaperIdWithIndexes(),
            (std::vector<std::string>{"Bulletin", "EntrySlip", "Money", "Money_1", "Permit", "Rules",
                                      "Transcript"}));
  // The money of the documents put back was counted when they came.
  EXPECT_EQ(day->bribeMoney, 40);
  // The restored facts are copies too.
  restored.facts->get("Permit/Holder")->setValue(std::make_shared<FactValue>("x"));
  EXPECT_EQ(stashed->facts->getValueText("Permit/Holder"), "Inspector");

  // A snapshot of day 4 does not go into day 5: refused, nothing changed.
  auto other = makeDay(5);
  Env fifth(other);
  const std::string before = paths(*fifth.facts);
  EXPECT_FALSE(fifth.restoreFromStash(*stashed));
  EXPECT_EQ(paths(*fifth.facts), before);
  EXPECT_EQ(fifth.paperInfos.count("EntrySlip"), 0u);
  // A snapshot that does not say its day is taken as it is.
  stashed->dayId.reset();
  EXPECT_TRUE(fifth.restoreFromStash(*stashed));
}

TEST_F(EnvStashTest, TheSnapshotGoesThroughTheSnapshotFormat) {
  const kit::SerialRegistry registry = daySnapshotTypes();
  const auto stashed = env->makeStash();
  const std::string text = kit::Serializer::run(kit::SerialValue::instance(stashed));
  const auto read = kit::Unserializer::run(text, registry).asInstanceOf<stash::StashedEnv>();
  ASSERT_TRUE(read);
  EXPECT_EQ(read->dayId, 4);
  EXPECT_EQ(read->dayPaperIds, stashed->dayPaperIds);
  EXPECT_EQ(paths(*read->facts), paths(*stashed->facts));
  for (const auto& [path, fact] : *stashed->facts) {
    EXPECT_EQ(read->facts->getValueText(path), fact->value()->text()) << path;
    EXPECT_EQ(read->facts->getValue(path)->localizedText(), fact->value()->localizedText()) << path;
  }
  // The expiry date comes back as a date.
  ASSERT_TRUE(read->facts->getValue("EntrySlip/ExpirationDate")->date());
  EXPECT_EQ(read->facts->getValue("EntrySlip/ExpirationDate")->date()->get_value(),
            stashed->facts->getValue("EntrySlip/ExpirationDate")->date()->get_value());
  Env restored(day);
  EXPECT_TRUE(restored.restoreFromStash(*read));
  EXPECT_EQ(restored.getFactValueText("Money_1/Amount"), "20");

  // A record without its day is read as one; one without its facts is no
  // record.
  auto undated = std::make_shared<stash::StashedEnv>();
  const auto back =
      kit::Unserializer::run(kit::Serializer::run(kit::SerialValue::instance(undated)), registry)
          .asInstanceOf<stash::StashedEnv>();
  EXPECT_FALSE(back->dayId);
  EXPECT_EQ(back->facts->size(), 0u);
  stash::StashedEnv broken;
  EXPECT_THROW(broken.setSerialFields({{"dayPaperIds", kit::SerialValue::array({})}}), std::runtime_error);
}

TEST_F(EnvStashTest, NoStayingDocumentGivesAnEmptyList) {
  env->applyOp(Op::REMOVEPAPER(std::string("Permit")));
  env->applyOp(Op::REMOVEPAPER(std::string("Rules")));
  EXPECT_EQ(GameState::instance->facts->getValueText(Env::kStayingPapersPath), "");
  EXPECT_TRUE(env->getStayingPaperIds().empty());
}

}  // namespace
}  // namespace booth
