// Applying one step to the environment, kind by kind, and applying a whole
// fault.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/Error.h"
#include "data/Speeches.h"
#include "facts/GameState.h"
#include "rules/EnvFixture.h"
#include "steps/Op.h"

namespace booth {
namespace {

// Feeds single steps, and then a whole fault, to an environment holding one entrant and two
// documents, and checks both the result each step reports and what it leaves behind. Each test
// goes through apply() and reads the effects back from the visit's facts, the day shared with the
// environment, or the game's store. In the speeches below, an unindented line names a speech and,
// optionally, a fact path; the tabbed lines are its text. Where "=" lines follow, the fact's value
// picks one, so a quiet mood says nothing.
constexpr const char* kSpeeches =
    "hello\n"
    "\tGood day.~\n"
    "ask-name Speech/Name\n"
    "\t@What is your name?\n"
    "mood Traveler/Mood\n"
    "\t=quiet\n"
    "\t=loud I am ${Traveler/Mood}.\n";

class EnvApplyTest : public EnvTest {
 protected:
  void SetUp() override {
    EnvTest::SetUp();
    data::Speeches::loadText(kSpeeches);
    // The entrant must exist before the documents are added, because facts such as the name are
    // taken from the entrant.
    day = makeDay();
    env = std::make_unique<Env>(day);
    makeTraveler(*env, {{"nation", "Yelvaria"}, {"name", "Ada-Rell"}});
    env->addPaper("Passport");
    // Speech is held like a document so that Speech/Name exists as a fact; the copying test reads
    // its name object.
    env->addPaper("Speech");
  }
  ActionResult apply(const OpPtr& op) { return env->applyOp(op); }
  static OpPtr say(const std::string& key) { return Op::SAY(key); }
  static OpPtr set(const std::string& path, const std::string& value) {
    return Op::SETFACT(path, std::optional<std::string>(value));
  }

  // The test keeps its own hold on the day the environment works on, so bribe money and day facts
  // can be set and read directly.
  std::shared_ptr<Day> day;
  std::unique_ptr<Env> env;
};

TEST_F(EnvApplyTest, SpeechGoesIntoTheTranscript) {
  // The trailing "~" is not spoken but shows up as the last flag; the leading "@" of the next
  // speech turns the middle flag off.
  EXPECT_EQ(apply(say("hello")), ActionResult::SPEAK("Good day.", true, true));
  EXPECT_EQ(apply(say("ask-name")), ActionResult::SPEAK("What is your name?", false, false));
  EXPECT_EQ(env->getFactValueText("Transcript/Speech0"), "Good day.");
  // The transcript keeps the "@" that the reported speech drops.
  EXPECT_EQ(env->getFactValueText("Transcript/Speech1"), "@What is your name?");
  // One entry per transcript line, in the same order; a speech that names no fact leaves an empty
  // path, so index and line number stay in step.
  EXPECT_EQ(env->transcriptFactPaths, (std::vector<std::string>{"", "Speech/Name"}));
  // An empty line is said (as nothing) and leaves the transcript alone.
  env->setFactValue("Traveler/Mood", std::make_shared<FactValue>("quiet"));
  EXPECT_EQ(apply(say("mood")), ActionResult::SPEAK("", true, false));
  EXPECT_EQ(env->transcriptFactPaths.size(), 2u);
  EXPECT_EQ(apply(say("mood")).toString(), "ActionResult.SPEAK");

  // The eleventh line marks the first page's turn, the twenty-first the
  // second's.
  for (int32_t line = 3; line <= 21; ++line) {
    // Two lines are already in the transcript, so the first pass writes the third. Checking both
    // marks on every pass shows that a mark comes with the first line of the next page, not with
    // the tenth of the old one.
    apply(say("hello"));
    EXPECT_EQ(env->facts->has("Transcript/NextPage0"), line >= 11) << line;
    EXPECT_EQ(env->facts->has("Transcript/NextPage1"), line >= 21) << line;
  }
  EXPECT_EQ(env->getFactValueText("Transcript/NextPage1"), "TranscriptNext.png");
}

TEST_F(EnvApplyTest, DocumentsComeAndGoWithTheirMoney) {
  EXPECT_EQ(apply(Op::ADDPAPER(std::string("Money"))), ActionResult::ADDEDPAPER("Money"));
  // A second copy is reported under its plain name but held as Money_1, the id the removal below
  // needs.
  EXPECT_EQ(apply(Op::ADDPAPER(std::string("Money"))), ActionResult::ADDEDPAPER("Money"));
  // Each Money document is worth 20, so two give 40.
  EXPECT_EQ(day->bribeMoney, 40);
  EXPECT_EQ(apply(Op::REMOVEPAPER(std::string("Money_1"))), ActionResult::REMOVEDPAPER("Money_1"));
  EXPECT_EQ(day->bribeMoney, 20);
  // Removing what is no longer held reports nothing and must not take the 20 off twice.
  EXPECT_EQ(apply(Op::REMOVEPAPER(std::string("Money_1"))), ActionResult::NONE());
  EXPECT_EQ(day->bribeMoney, 20);
  // Already present: still reported as added.
  EXPECT_EQ(apply(Op::ADDPAPER(std::string("Passport"))), ActionResult::ADDEDPAPER("Passport"));

  // The documents that stay for the game are written down after every
  // document step.
  EXPECT_EQ(GameState::instance->facts->getValueText(Env::kStayingPapersPath), "Rules");
  apply(Op::ADDPAPER(std::string("Permit")));
  EXPECT_EQ(GameState::instance->facts->getValueText(Env::kStayingPapersPath), "Permit;Rules");
  EXPECT_EQ(apply(Op::REMOVEPAPER(std::string("Permit"))), ActionResult::REMOVEDPAPER("Permit"));
  EXPECT_EQ(GameState::instance->facts->getValueText(Env::kStayingPapersPath), "Rules");
  // The removed document's facts and its place among the held stay.
  EXPECT_EQ(env->getFactValueText("Permit/Holder"), "Inspector");
  EXPECT_EQ(env->hadPaperIds.back(), "Permit");

  // Money near the ends of the Int range (a damaged snapshot's) stops at
  // them instead of wrapping to the other sign.
  day->bribeMoney = 2147483647 - 10;
  EXPECT_EQ(apply(Op::ADDPAPER(std::string("Money"))), ActionResult::ADDEDPAPER("Money"));
  EXPECT_EQ(day->bribeMoney, 2147483647);
  // The lowest int is written as a subtraction because 2147483648 does not fit an int literal. Ten
  // above it, less 20, would pass the end.
  day->bribeMoney = -2147483647 - 1 + 10;
  EXPECT_EQ(apply(Op::REMOVEPAPER(std::string("Money"))), ActionResult::REMOVEDPAPER("Money"));
  EXPECT_EQ(day->bribeMoney, -2147483647 - 1);
}

TEST_F(EnvApplyTest, WrongRightAndConfusingFacts) {
  const OpPtr wrong = Op::INVALIDATEFACT(std::string("Passport/Name"), nullptr);
  EXPECT_EQ(apply(wrong), ActionResult::UPDATEDFACTS("Passport"));
  // Pointers are compared: the environment keeps the very step that made the fact wrong.
  EXPECT_EQ(env->debugGetInvalidFactPathOp("Passport/Name"), wrong);

  // The "~" marks the fault as confusing and is not part of the path the fact is stored under.
  const OpPtr confusing = Op::INVALIDATEFACT(std::string("~Passport/Gender"), nullptr);
  EXPECT_EQ(apply(confusing), ActionResult::UPDATEDFACTS("Passport"));
  EXPECT_EQ(env->debugGetInvalidFactPathOp("Passport/Gender"), confusing);
  EXPECT_EQ(env->confusingFactPaths.count("Passport/Gender"), 1u);
  // A confusing sex shows the true letter.
  EXPECT_EQ(env->getFactValueText("Passport/Gender"), env->traveler->male ? "M" : "F");

  EXPECT_EQ(apply(Op::VALIDATEFACT(std::string("Passport/Name"))), ActionResult::UPDATEDFACTS("Passport"));
  EXPECT_TRUE(env->isValid("Passport/Name"));
  env->setFactValue("Passport/Visible", std::make_shared<FactValue>("NO"));
  apply(Op::INVALIDATEFACT(std::string("Passport/Visible"), nullptr));
  // Making Visible right again reports the document as added, where other facts report only an
  // update.
  EXPECT_EQ(apply(Op::VALIDATEFACT(std::string("Passport/Visible"))), ActionResult::ADDEDPAPER("Passport"));
  EXPECT_EQ(apply(Op::VALIDATEFACT(std::string("Passport"))), ActionResult::UPDATEDFACTS("Passport"));
  // A "!" line without a path changes nothing.
  EXPECT_EQ(apply(Op::INVALIDATEFACT(std::nullopt, nullptr)), ActionResult::NONE());

  for (const OpPtr& nothing :
       {Op::REQUIREMENT(std::vector<std::string>{"Passport"}),
        Op::RUNSTEPS(std::string("Interrogate"), nullptr), Op::ENABLEBUTTON(std::string("Fingerprint"))}) {
    const size_t before = env->facts->size();
    EXPECT_EQ(apply(nothing), ActionResult::NONE());
    EXPECT_EQ(env->facts->size(), before);
  }
}

TEST_F(EnvApplyTest, SettingFactsCountsAndCopies) {
  // An absent or non-numeric count starts from 0 and an unreadable or missing amount adds 0, so
  // "seven" with "++1" gives 1 and "7" with "++x" stays 7. A value without a sign pair replaces
  // the old one. Unlike bribe money, a count wraps past the int range.
  const struct {
    const char* before;  // null: absent
    const char* value;
    const char* after;
  } counts[] = {
      {nullptr, "++5", "5"}, {"7", "--2", "5"}, {"7", "++x", "7"},
      {"seven", "++1", "1"}, {"3", "12", "12"}, {"2147483647", "++1", "-2147483648"},
      {"1", "--", "1"},
  };
  for (const auto& c : counts) {
    SCOPED_TRACE(c.value);
    // A fresh store for each row keeps the previous row's count from standing in for an absent
    // one.
    GameState::instance->facts = std::make_shared<FactSet>();
    if (c.before) env->setFactValue("Game/Count", std::make_shared<FactValue>(c.before));
    EXPECT_EQ(apply(set("Game/Count", c.value)), ActionResult::UPDATEDFACTS("Game"));
    EXPECT_EQ(GameState::instance->facts->getValueText("Game/Count"), c.after);
  }

  // A value naming an absent fact is stored as it stands.
  apply(set("Passport/Note", "Nowhere/Fact"));
  EXPECT_EQ(env->getFactValueText("Passport/Note"), "Nowhere/Fact");
  // Copying a name: the target's format and prefix, the same name object.
  const auto source = env->getFactValue("Speech/Name");
  // Stops the test here if there is no name, since the lines below dereference it.
  ASSERT_TRUE(source && source->name());
  apply(set("Passport/Name", "Speech/Name"));
  const auto copied = env->getFactValue("Passport/Name");
  EXPECT_EQ(copied->text(), "NAME: Rell, Ada");
  EXPECT_EQ(copied->name(), source->name());
  // Copying a date keeps only its text.
  apply(set("Day/Seen", "Passport/ExpirationDate"));
  // A "Day/" path is written to the day's own facts, so the copy is read from there.
  EXPECT_EQ(day->facts->getValueText("Day/Seen"), env->getFactValueText("Passport/ExpirationDate"));
  EXPECT_EQ(day->facts->getValue("Day/Seen")->date(), nullptr);
  EXPECT_EQ(apply(Op::SETFACT(std::nullopt, std::nullopt)), ActionResult::NONE());
}

TEST_F(EnvApplyTest, AFaultIsRecordedAndItsStepsApplied) {
  // The requirement comes first and changes nothing by itself; the two steps after it must still
  // be applied.
  auto block = Op::RUNSTEPS(std::string(), std::make_shared<const OpList>(OpList{
                                               Op::REQUIREMENT(std::vector<std::string>{"Passport"}),
                                               Op::INVALIDATEFACT(std::string("Passport/Nation"), nullptr),
                                               Op::ADDPAPER(std::string("Gift")),
                                           }));
  const auto fault = std::make_shared<const Error>("Passport-Nation", std::nullopt, block);
  // A null fault is accepted and leaves no record.
  env->applyError(nullptr);
  EXPECT_TRUE(env->appliedErrors.empty());
  env->applyError(fault);
  EXPECT_EQ(env->appliedErrors, std::vector<std::shared_ptr<const Error>>{fault});
  EXPECT_FALSE(env->isValid("Passport/Nation"));
  EXPECT_TRUE(env->hasPaper("Gift"));
}

}  // namespace
}  // namespace booth
