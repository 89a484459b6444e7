/*
 * Checks one family member of the night: three counters with their own maxima, a mood that lasts
 * one night and a mark for having died the night before. Apart from the plain Stat test, each test
 * builds a new member with wife(), son(), mil() or uncle(), puts the counters where it needs them
 * and compares what comes out, mainly as a Counters triple. Whether a member is alive or very sick
 * follows from the sick counter alone, so no test sets it directly. The stored text is checked in
 * both directions, with damaged text as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "night/Emotion.h"
#include "night/FamilyMember.h"
#include "night/Stat.h"

namespace night {
namespace {

using Strings = std::vector<std::string>;

// The members as the family makes them (maxima sick, hungry, cold).
FamilyMember wife() { return FamilyMember("wife", 5, 2, 3, "Hana (wife)", "Hana", "HANA", false); }
// A true last argument makes the member be spoken of as a man, false as a woman.
FamilyMember son() { return FamilyMember("son", 4, 1, 3, "Vojta (son)", "Vojta", "VOJTA", true); }
FamilyMember mil() { return FamilyMember("mil", 4, 2, 4, "Ludmila (gran)", "Ludmila", "LUDMILA", false); }
FamilyMember uncle() { return FamilyMember("uncle", 3, 3, 3, "Bořek (uncle)", "Bořek", "BOŘEK", true); }

// The order here is hungry, cold, sick, while the FamilyMember constructor takes its maxima as
// sick, hungry, cold. Keep this in mind when reading a triple such as {1, 1, 5}: the 5 is the
// sickness.
struct Counters {
  int32_t hungry;
  int32_t cold;
  int32_t sick;
  bool operator==(const Counters&) const = default;
};

Counters countersOf(const FamilyMember& member) {
  return {member.hungry.val, member.cold.val, member.sick.val};
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Counters. Without it a failed comparison would print raw bytes instead of named counters.
void PrintTo(const Counters& c, std::ostream* os) {
  *os << "hungry " << c.hungry << " cold " << c.cold << " sick " << c.sick;
}

TEST(FamilyMemberTest, AStatMovesOneStepWithinItsRange) {
  // The argument is the maximum, and the value starts at 0: the dec() has nowhere to go, and the
  // third inc() stops at 2.
  Stat stat(2);
  stat.dec();
  EXPECT_EQ(stat.val, 0);
  stat.inc();
  stat.inc();
  stat.inc();
  EXPECT_EQ(stat.val, 2);
  EXPECT_EQ(stat.max, 2);
}

TEST(FamilyMemberTest, AdjustingMovesTheNamedCounterByOneStep) {
  struct Case {
    const char* what;
    Counters before;
    const char* stat;
    int32_t amount;
    Counters after;
  };
  // The rows lean on the wife's maxima, hungry 2, cold 3, sick 5. Only the sign of the amount
  // counts, with 0 on the down side, and a sickness of 5 means she is dead and refuses any change,
  // even one that would make her less sick.
  const std::vector<Case> cases = {
      {"up by one whatever the amount", {0, 0, 0}, "hungry", 5, {1, 0, 0}},
      {"0 counts as down", {0, 0, 2}, "sick", 0, {0, 0, 1}},
      {"down by one", {2, 3, 1}, "cold", -3, {2, 2, 1}},
      {"not below 0", {0, 0, 0}, "cold", -1, {0, 0, 0}},
      {"not above the maximum", {2, 3, 0}, "cold", 1, {2, 3, 0}},
      {"other names change nothing", {1, 1, 1}, "Cold", 1, {1, 1, 1}},
      {"a dead member stays as it is", {1, 1, 5}, "hungry", 1, {1, 1, 5}},
      {"a dead member stays as it is", {1, 1, 5}, "sick", -1, {1, 1, 5}},
  };
  for (const Case& c : cases) {
    // The counters are written directly because adjustStat moves one step at a time and could not
    // change a member who is already dead.
    FamilyMember member = wife();
    member.hungry.val = c.before.hungry;
    member.cold.val = c.before.cold;
    member.sick.val = c.before.sick;
    member.adjustStat(c.stat, c.amount);
    EXPECT_EQ(countersOf(member), c.after) << c.what;
  }
}

TEST(FamilyMemberTest, HungerAndColdAtTheirWorstMakeAMemberSicker) {
  // The son is hungry at 1: each night he is not fed he gets sicker.
  FamilyMember boy = son();
  boy.adjustStat("hungry", 1);
  boy.moodEmotion = Emotion::SAD;
  // Nothing feeds him between the two calls, so his hunger stays at its maximum of 1 and both
  // nights add one: 0, 1, 2. With a maximum of 4 he is still alive.
  boy.updateSickness();
  EXPECT_EQ(boy.sick.val, 1);
  EXPECT_FALSE(boy.moodEmotion);  // a mood lasts one night
  boy.updateSickness();
  EXPECT_EQ(boy.sick.val, 2);
  EXPECT_FALSE(boy.justDied);

  // Hunger and cold at their worst together add two and can kill.
  FamilyMember old = uncle();
  old.hungry.val = 3;
  old.cold.val = 3;
  old.sick.val = 1;
  // Sickness goes from 1 to 3, which is the uncle's maximum, and reaching the maximum is death.
  old.updateSickness();
  EXPECT_EQ(old.sick.val, 3);
  EXPECT_FALSE(old.get_isAlive());
  EXPECT_TRUE(old.justDied);
  // The night after, the dead member only forgets that it died last night.
  old.updateSickness();
  EXPECT_FALSE(old.justDied);
  // The counters of the dead are frozen: hunger and cold are still at their worst here, yet
  // sickness is not raised again.
  EXPECT_EQ(countersOf(old), (Counters{3, 3, 3}));

  // One at its worst, the other not: one step.
  FamilyMember gran = mil();
  gran.cold.val = 4;
  gran.hungry.val = 1;
  // Cold 4 is her maximum but hunger 1 is below her 2, so only the cold counts.
  gran.updateSickness();
  EXPECT_EQ(gran.sick.val, 1);
}

TEST(FamilyMemberTest, EmotionFlagsFollowTheCounters) {
  struct Case {
    const char* what;
    Counters counters;
    std::optional<Emotion> mood;
    int32_t flags;
    bool alive;
    bool verySick;
  };
  const int32_t HUNGRY = emotionFlag(Emotion::HUNGRY);
  const int32_t COLD = emotionFlag(Emotion::COLD);
  const int32_t SICK = emotionFlag(Emotion::SICK);
  const int32_t VERYSICK = emotionFlag(Emotion::VERYSICK);
  // Hunger and cold show from 1 upwards, not just at their maximum. VERYSICK replaces SICK at one
  // below the maximum, which is 4 for the wife, and death hides every other flag although
  // get_isVerySick stays true. A well member without a mood gives 2, not 0.
  const std::vector<Case> cases = {
      {"well", {0, 0, 0}, std::nullopt, 2, true, false},
      {"only happy", {0, 0, 0}, Emotion::HAPPY, 1, true, false},
      {"hungry and cold", {1, 2, 0}, std::nullopt, HUNGRY | COLD, true, false},
      {"sick", {0, 0, 3}, std::nullopt, SICK, true, false},
      {"very sick, one step from death", {0, 0, 4}, std::nullopt, VERYSICK, true, true},
      {"sad and hungry", {1, 0, 0}, Emotion::SAD, HUNGRY | emotionFlag(Emotion::SAD), true, false},
      {"a mood of a counter adds nothing new", {0, 1, 0}, Emotion::COLD, COLD, true, false},
      {"dead: nothing but DEAD", {2, 3, 5}, Emotion::HAPPY, 64, false, true},
  };
  for (const Case& c : cases) {
    FamilyMember member = wife();
    member.hungry.val = c.counters.hungry;
    member.cold.val = c.counters.cold;
    member.sick.val = c.counters.sick;
    member.moodEmotion = c.mood;
    EXPECT_EQ(member.get_emotionFlags(), c.flags) << c.what;
    EXPECT_EQ(member.get_isAlive(), c.alive) << c.what;
    EXPECT_EQ(member.get_isVerySick(), c.verySick) << c.what;
  }
  EXPECT_EQ(emotionName(Emotion::VERYSICK), "VERYSICK");
  EXPECT_EQ(emotionFromName("HUNGRY"), Emotion::HUNGRY);
  // Names are matched with their case, so a lower-case name gives no emotion.
  EXPECT_FALSE(emotionFromName("hungry"));
}

TEST(FamilyMemberTest, TheStoredTextReadsBack) {
  FamilyMember member = son();
  member.hungry.val = 1;
  member.sick.val = 2;
  // Keys are written in alphabetical order, and moodEmotion is left out while there is no mood.
  EXPECT_EQ(member.toString(), "alive=true cold=0 hungry=1 justDied=false sick=2");
  member.moodEmotion = Emotion::HAPPY;
  member.justDied = true;
  EXPECT_EQ(member.toString(), "alive=true cold=0 hungry=1 justDied=true moodEmotion=HAPPY sick=2");

  FamilyMember read = son();
  read.fromString(member.toString());
  EXPECT_EQ(countersOf(read), (Counters{1, 0, 2}));
  EXPECT_TRUE(read.justDied);
  EXPECT_EQ(read.moodEmotion, Emotion::HAPPY);
  EXPECT_EQ(read.toString(), member.toString());

  FamilyMember dead = uncle();
  dead.sick.val = 3;
  // The alive entry is worked out from the sickness when writing: 3 of 3 gives false. On reading
  // it is ignored, as the alive=false row of the next test shows.
  EXPECT_EQ(dead.toString(), "alive=false cold=0 hungry=0 justDied=false sick=3");
}

// What a save holds is read as well as it can be: stored data never stops
// the night.
TEST(FamilyMemberTest, ReadingAStoredTextKeepsValuesInRange) {
  struct Case {
    const char* text;
    Counters counters;
    bool justDied;
    std::optional<Emotion> mood;
    Strings repairs;
  };
  // A missing key leaves a counter or justDied as it was, but a missing mood clears the old one.
  // Text that is no number reads as 0 without a repair, 0x3 reads as 3, and just "true" counts as
  // true for justDied. Only values out of range and unknown moods are reported.
  const std::vector<Case> cases = {
      {"", {1, 1, 1}, true, std::nullopt, {}},  // nothing stored: as it was, without its mood
      {"hungry=2 alive=false", {2, 1, 1}, true, std::nullopt, {}},
      {"cold=x justDied=yes", {1, 0, 1}, false, std::nullopt, {}},
      {"moodEmotion=SAD sick=0x3", {1, 1, 3}, true, Emotion::SAD, {}},
      {"sick=9", {1, 1, 5}, true, std::nullopt, {"Night/wife: sick 9 is outside 0..5, read as 5"}},
      {"hungry=-2 cold=7",
       {0, 3, 1},
       true,
       std::nullopt,
       {"Night/wife: hungry -2 is outside 0..2, read as 0", "Night/wife: cold 7 is outside 0..3, read as 3"}},
      {"moodEmotion=GRUMPY hungry=2",
       {2, 1, 1},
       true,
       std::nullopt,
       {"Night/wife: the mood \"GRUMPY\" is no emotion, dropped"}},
      {"moodEmotion=happy",
       {1, 1, 1},
       true,
       std::nullopt,
       {"Night/wife: the mood \"happy\" is no emotion, dropped"}},
      // Pieces between single blanks, each split at its first "=": a later
      // key wins, a piece without "=" and an unknown key are skipped, and
      // a tab belongs to the value.
      {"hungry=2  hungry=0 cold sick", {0, 1, 1}, true, std::nullopt, {}},
      {"sick= justDied=true hungry=1\tcold=2", {1, 1, 0}, true, std::nullopt, {}},
      {"justDied=false Sick=4 mood=SAD =3", {1, 1, 1}, false, std::nullopt, {}},
      {"moodEmotion=SAD=1 ",
       {1, 1, 1},
       true,
       std::nullopt,
       {"Night/wife: the mood \"SAD=1\" is no emotion, dropped"}},
      {"moodEmotion=SAD moodEmotion=HAPPY justDied=true justDied=no", {1, 1, 1}, false, Emotion::HAPPY, {}},
  };
  for (const Case& c : cases) {
    // Every field starts away from its default, so a row can tell a value that was kept from one
    // that was reset.
    FamilyMember member = wife();
    member.hungry.val = 1;
    member.cold.val = 1;
    member.sick.val = 1;
    member.justDied = true;
    member.moodEmotion = Emotion::HAPPY;
    Strings repairs;
    member.fromString(c.text, &repairs);
    EXPECT_EQ(countersOf(member), c.counters) << c.text;
    EXPECT_EQ(member.justDied, c.justDied) << c.text;
    EXPECT_EQ(member.moodEmotion, c.mood) << c.text;
    EXPECT_EQ(repairs, c.repairs) << c.text;
  }
}

TEST(FamilyMemberTest, TheDescriptionNamesFlagsAndCounters) {
  FamilyMember boy = son();
  boy.sick.val = 3;
  boy.hungry.val = 1;
  // The id is padded to five characters, the flags come before the counters, and a blank ends the
  // text.
  EXPECT_EQ(boy.getDescription(), "son  : VERYSICK HUNGRY (sick = 3) (hungry = 1) (cold = 0) ");
  FamilyMember old = uncle();
  EXPECT_EQ(old.getDescription(), "uncle: OK (sick = 0) (hungry = 0) (cold = 0) ");
  FamilyMember gran = mil();
  gran.sick.val = 4;
  gran.moodEmotion = Emotion::SAD;
  // DEAD stands alone, so the sad mood does not appear.
  EXPECT_EQ(gran.getDescription(), "mil  : DEAD (sick = 4) (hungry = 0) (cold = 0) ");
}

}  // namespace
}  // namespace night
