// The speech file: lookup by id and fact value, conditions, references,
// fact values, the line markers and the sex switches; and our own file.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Random.h"
#include "core/Regex.h"
#include "data/Speeches.h"
#include "facts/FactSet.h"
#include "facts/GameState.h"
#include "kit/Files.h"
#include "media/Art.h"
#include "support/Fixtures.h"
#include "support/GamePack.h"

namespace data {
namespace {

const char* const kSpeechesFile =
    "greet\n"
    "\tHello there.\n"
    "sex Traveler/Approval\n"
    "\t=YES Yes it is.\n"
    "\t=NO No it is not.\n"
    "\tAlways fits.\n"
    "cond\n"
    "\t?Day/Id==3 Day three.\n"
    "\t=X ?never Not even tested.\n"
    "marked\n"
    "\t@Please   wait~\n"
    "alts\n"
    "\t@ one ; two~ ;three\n"
    "eachat\n"
    "\tfirst;@ second~;@third\n"
    "ref\n"
    "\t$greet And $unknown. Then ${Passport/Name}, $greet\n"
    "who\n"
    "\tI am a [m]man[/m][f]woman[/f][x]person[/x], [m]sir[/m].\n"
    "twice\n"
    "\tFirst.\n"
    "twice\n"
    "\tSecond.\n"
    "loop\n"
    "\tround $loop2\n"
    "loop2\n"
    "\tand $loop\n"
    "empty\n"
    "\t ; ; \n";

class SpeechesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Speeches::loadText(kSpeechesFile);
    env.facts = std::make_shared<booth::FactSet>();
    env.dayFacts = std::make_shared<booth::FactSet>();
    env.travelerMale = true;
    env.testExpression = [this](const std::string& expression) {
      tested.push_back(expression);
      return expression == "Day/Id==3";
    };
    GameState::instance = std::make_shared<GameState>();
  }
  SpeechEnv env;
  std::vector<std::string> tested;
};

TEST_F(SpeechesTest, LinesAreChosenByTheFactValueAndTheCondition) {
  Random::setSource([] { return 0.0; });
  env.facts->setValueText("Traveler/Approval", "YES");
  EXPECT_EQ(Speeches::getSpeech(env, "sex").text, "Yes it is.");
  EXPECT_EQ(Speeches::getSpeech(env, "sex").factPath, "Traveler/Approval");
  env.facts->setValueText("Traveler/Approval", "NO");
  EXPECT_EQ(Speeches::getSpeech(env, "sex").text, "No it is not.");
  // An absent fact reads "": only lines without a value fit.
  env.facts = std::make_shared<booth::FactSet>();
  EXPECT_EQ(Speeches::getSpeech(env, "sex").text, "Always fits.");
  // A given fact path replaces the speech's own.
  env.facts->setValueText("Other/Fact", "YES");
  EXPECT_EQ(Speeches::getSpeech(env, "sex", std::string("Other/Fact")).text, "Yes it is.");
  // The condition is tested only where the value fits.
  EXPECT_EQ(Speeches::getSpeech(env, "cond").text, "Day three.");
  EXPECT_EQ(tested, std::vector<std::string>{"Day/Id==3"});
  // Nothing fits: an empty line.
  env.testExpression = [](const std::string&) { return false; };
  const Speech none = Speeches::getSpeech(env, "cond");
  EXPECT_EQ(none.text, "");
  EXPECT_FALSE(none.fromInspector);
  // The later of two speeches of one id; "default" for none.
  EXPECT_EQ(Speeches::getSpeech(env, "twice").text, "Second.");
  EXPECT_TRUE(Speeches::hasSpeech("greet"));
  EXPECT_FALSE(Speeches::hasSpeech("nope"));
}

TEST_F(SpeechesTest, MarkersMakeTheInspectorSpeakPauseAndChoose) {
  const Speech marked = Speeches::getSpeech(env, "marked");
  EXPECT_EQ(marked.text, "Please wait");  // runs of blanks collapse
  EXPECT_TRUE(marked.fromInspector);
  EXPECT_TRUE(marked.pauseAfter);
  const struct {
    double r;
    const char* text;
    bool pause;
  } cases[] = {{0.0, "one", false}, {0.4, "two", true}, {0.9, "three", false}};
  for (const auto& c : cases) {
    Random::setSource([&] { return c.r; });
    const Speech s = Speeches::getSpeech(env, "alts");
    EXPECT_EQ(s.text, c.text);
    EXPECT_TRUE(s.fromInspector) << c.text;  // the "@" before the first applies to all
    EXPECT_EQ(s.pauseAfter, c.pause) << c.text;
  }
  // An "@" before a later alternative gives that one to the inspector, and
  // is not said.
  const struct {
    double r;
    const char* text;
    bool inspector;
    bool pause;
  } each[] = {{0.0, "first", false, false}, {0.4, "second", true, true}, {0.9, "third", true, false}};
  for (const auto& c : each) {
    Random::setSource([&] { return c.r; });
    const Speech s = Speeches::getSpeech(env, "eachat");
    EXPECT_EQ(s.text, c.text);
    EXPECT_EQ(s.fromInspector, c.inspector) << c.text;
    EXPECT_EQ(s.pauseAfter, c.pause) << c.text;
  }
  // Alternatives that are all empty say nothing.
  EXPECT_EQ(Speeches::getSpeech(env, "empty").text, "");
  // Ids starting "ask" are the inspector's.
  EXPECT_TRUE(Speeches::getSpeech(env, "ask-anything").fromInspector);
}

TEST_F(SpeechesTest, UnknownIdsSpeakThemselvesAndReferencesSplice) {
  const Speech words = Speeches::getSpeech(env, "Show me your papers [Passport/Name] now");
  EXPECT_EQ(words.text, "Show me your papers ");
  EXPECT_EQ(words.factPath, "Passport/Name");
  EXPECT_EQ(Speeches::getSpeech(env, "Short [ab]").text, "Short [ab]");  // two characters: no path
  EXPECT_EQ(Speeches::getSpeech(env, "$greet").text, "Hello there.");
  env.facts->setValueText("Passport/Name", "Vesna Lazić");
  EXPECT_EQ(Speeches::getSpeech(env, "${Passport/Name}").text, "Vesna Lazić");
  EXPECT_EQ(Speeches::getSpeech(env, "ref").text, "Hello there. And unknown. Then Vesna Lazić, Hello there.");
  // Day, Game and Night paths come from their own stores.
  env.dayFacts->setValueText("Day/Id", "4");
  GameState::instance->facts->setValueText("Game/Day", "12");
  GameState::instance->facts->setValueText("Night/Heat", "cold");
  EXPECT_EQ(Speeches::expandComplexVars(env, "${Day/Id}-${Game/Day}-${Night/Heat}-${Nobody/Here}|"),
            "4-12-cold-|");
  // A value that names further facts is expanded too.
  env.facts->setValueText("A/Ref", "<${Passport/Name}>");
  EXPECT_EQ(Speeches::expandComplexVars(env, "${A/Ref}"), "<Vesna Lazić>");
}

TEST_F(SpeechesTest, ASpeechOrFactValueThatReachesItselfIsAnError) {
  try {
    Speeches::getSpeech(env, "loop");
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Speech refers to itself: loop > loop2 > loop");
  }
  env.facts->setValueText("A/B", "x${A/C}");
  env.facts->setValueText("A/C", "${A/B}");
  try {
    Speeches::expandComplexVars(env, "${A/B}");
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Speech refers to itself: ${A/B} > ${A/C} > ${A/B}");
  }
  // The same speech twice in one line is no loop.
  EXPECT_NO_THROW(Speeches::getSpeech(env, "ref"));
}

TEST_F(SpeechesTest, TheSwitchesFollowTheFaceAndFemaleWithoutAnEntrant) {
  EXPECT_EQ(Speeches::getSpeech(env, "who").text, "I am a man, sir.");
  env.travelerMale = false;
  EXPECT_EQ(Speeches::getSpeech(env, "who").text, "I am a woman, .");
  env.travelerMale.reset();
  EXPECT_EQ(Speeches::getSpeech(env, "who").text, "I am a woman, .");
  EXPECT_EQ(Speeches::applyGenderSwitches("[x]all[/x] [m]a[/m][m]b[/m]", Gender::MIXED), "all ");
  // Spans do not cross a line break, and a lone tag stays.
  EXPECT_EQ(Speeches::applyGenderSwitches("[m]a\nb[/m] [f]c[/f]", Gender::FEMALE), "[m]a\nb[/m] c");
}

TEST(SpeechesContentTest, OurFileHoldsEverySpeechTheFaultsAndTheBoothAskFor) {
  support::loadGamePack();
  GameState::instance = std::make_shared<GameState>();
  std::set<std::string> needed = {"default", "ask-detain", "detain", "ask-search"};
  // Every spoken id of the faults file (templates filled in with their topics).
  const std::string errors = Art::getText("assets/data/Errors.txt");
  Regex topics("\\$(?:wrong|wrongprints|hidden) \\S+ (\\S+)", "g");
  topics.map(errors, [&](Regex& r) {
    needed.insert("ask-" + *r.matched(1));
    needed.insert("answer-" + *r.matched(1));
    return std::string();
  });
  Regex said("\"\\s+((?:ask|answer)-[a-z-]+)\\s*$", "gm");
  said.map(errors, [&](Regex& r) {
    needed.insert(*r.matched(1));
    return std::string();
  });
  EXPECT_GT(needed.size(), 20u);
  SpeechEnv env;
  env.facts = std::make_shared<booth::FactSet>();
  env.dayFacts = std::make_shared<booth::FactSet>();
  env.testExpression = [](const std::string&) { return true; };
  for (const std::string& id : needed) {
    EXPECT_TRUE(Speeches::hasSpeech(id)) << id;
    for (bool male : {true, false}) {
      env.travelerMale = male;
      for (int round = 0; round < 8; ++round) {
        const Speech s = Speeches::getSpeech(env, id);
        EXPECT_FALSE(s.text.empty()) << id;
        EXPECT_EQ(s.text.find('['), std::string::npos) << id << ": " << s.text;
        EXPECT_EQ(s.text.find('$'), std::string::npos) << id << ": " << s.text;
        EXPECT_EQ(s.text.find('@'), std::string::npos) << id << ": " << s.text;
        EXPECT_EQ(s.fromInspector, id.rfind("ask", 0) == 0) << id << ": " << s.text;
      }
    }
  }
}

// A damaged speech file is reported as every data file is: the file, the
// line, the offending line and the lines it stands under.
TEST(SpeechesErrors, NameTheFileTheLineAndItsText) {
  const struct {
    const char* fileName;
    const char* text;
    const char* error;
  } cases[] = {
      {"assets/data/Speeches.txt", "greeting\n\tHello.\n\t\t\tToo deep.\n",
       "assets/data/Speeches.txt:3: Invalid indent on line 3 (3)\n  3 |       Too deep.\n  2 |   Hello.\n"
       "  1 | greeting"},
      {"Mine.txt", "a\n\tx\nb\n\t\ty\n", "Mine.txt:4: Invalid indent on line 4 (2)\n  4 |     y\n  3 | b"},
  };
  for (const auto& c : cases) {
    try {
      Speeches::loadText(c.text, c.fileName);
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), c.error);
    }
  }
}

}  // namespace
}  // namespace data
