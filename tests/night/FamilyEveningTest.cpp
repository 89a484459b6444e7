/*
 * Plays evenings at home from the ledger to the morning after and compares them with exact
 * results: budget rows, messages, flags and stored facts. A Summary of the day goes into a Family,
 * whose constructor draws up the ledger and applies the night's events. The test may then switch
 * lines on or off, and applyBudget settles what is paid and moves hunger, cold and sickness on.
 * The outcome is kept in the game's facts, from which the next Family starts, so facts have to be
 * set before a Family is built and the evenings of a test depend on their order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "endless/AlltimeStats.h"
#include "night/Family.h"
#include "night/NightWorld.h"

namespace night {
namespace {

using Facts = nighttest::Facts;
using Strings = std::vector<std::string>;

// Gives each line as its name, its signed cost and a mark, " *" for a line that is switched on and
// " -" for one that is off, as in "FOOD -20 -". Comparing the whole list also fixes the order of
// the lines and catches an extra one.
Strings rowsOf(const Budget& budget) {
  Strings out;
  for (const auto& line : budget.lines) {
    out.push_back(line->name + " " + std::to_string(line->cost) + (line->enabled ? " *" : " -"));
  }
  return out;
}

// Flags come in the order of the members: wife, son, mil, uncle. The niece has no entry in these
// tests because Night/HaveNiece is never set, hence four values.
std::vector<int32_t> flagsOf(const Family& family) {
  std::vector<int32_t> flags;
  for (const auto& member : family.members) flags.push_back(member->get_emotionFlags());
  return flags;
}

// The player's choices on the night screen: each named line paid or not,
// the budget balanced after each, as the screen does after every toggle.
void choose(Family& family, const std::vector<std::pair<std::string, bool>>& choices) {
  // Balancing comes before the first choice too, so that choices are made on a ledger already cut
  // to what the family can afford. On the poor day this first call takes the total from -30 to 0
  // by dropping heat and food.
  family.budget.balance();
  for (const auto& [name, paid] : choices) {
    // A name that matches no line changes nothing and raises no failure here; a misspelt choice
    // shows up only in the rows checked afterwards.
    for (const auto& line : family.budget.lines) {
      if (line->name == name) line->enabled = paid;
    }
    // A choice the family cannot afford is undone here, before the next one is made.
    family.budget.balance();
  }
}

// The stored text of a living member with every counter at zero. It is compared as a string, so
// the order of the keys counts.
const char* const kWell = "alive=true cold=0 hungry=0 justDied=false sick=0";

class FamilyEveningTest : public nighttest::NightWorld {};

// A good first day: eight entrants in time and a token; everything is paid.
TEST_F(FamilyEveningTest, AGoodFirstDay) {
  Summary summary = day(1, 8, {"FIRST_NIGHT"});
  summary.tokenIds = {"TokenVelmora"};
  Family family(summary);

  // Wages are 5 a visit, 8 * 5 = 40, and food is 5 for each of the four at home. The total checked
  // below is 30 + 40 - 20 - 20 - 10 = 20.
  EXPECT_EQ(rowsOf(family.budget), (Strings{"SAVINGS 30 *", "WAGES (8 UNCITED VISITS) 40 *", "RENT -20 *",
                                            "FOOD -20 *", "HEAT -10 *"}));
  EXPECT_EQ(family.messages,
            (Strings{"The commandant says your first day will do. He did not say for what.",
                     "Your wife kept the last of the sausage for your first day at the gate."}));
  // 2 is the value of a member who is neither hungry, cold nor sick.
  EXPECT_EQ(flagsOf(family), (std::vector<int32_t>{2, 2, 2, 2}));
  EXPECT_EQ(family.members[2]->statusName, "Ludmila (gran)");
  EXPECT_EQ(family.budget.get_total(), 20);
  // Checked before applyBudget: building the Family is enough to earn the achievement.
  EXPECT_EQ(AlltimeStats::getHash()->at(AlltimeStats::kAchievementsKey), "FirstShift");

  family.applyBudget();
  EXPECT_EQ(family.wantEndId, std::nullopt);
  // The whole map is compared, so a fact that is added, lost or renamed under Night/ fails here.
  // Savings is the 20 left after everything is paid, while Profit is 50: savings, wages and rent
  // (30 + 40 - 20) before food and heat.
  EXPECT_EQ(factsUnder(), (Facts{{"Night/Absent", "niece"},
                                 {"Night/Attack", "NONE"},
                                 {"Night/AttackerHitBy", "NONE"},
                                 {"Night/AttackersDown", "0"},
                                 {"Night/AttackResult", "NONE"},
                                 {"Night/Calendar", ""},
                                 {"Night/FamilyAlive", "4"},
                                 {"Night/GuardsLost", "0"},
                                 {"Night/MarkedManThrough", "NO"},
                                 {"Night/NumEscapePassports", "0"},
                                 {"Night/Poisoning", "NO"},
                                 {"Night/Profit", "50"},
                                 {"Night/RunnerThrough", "NO"},
                                 {"Night/Savings", "20"},
                                 {"Night/TokenIds", "TokenVelmora"},
                                 {"Night/mil", kWell},
                                 {"Night/son", kWell},
                                 {"Night/uncle", kWell},
                                 {"Night/wife", kWell}}));
}

// A poor second day: one entrant in time, two after the shift, a fine. The
// budget cannot pay food or heat, nor the son's costume.
TEST_F(FamilyEveningTest, APoorDay) {
  // The state the good first day left behind. Night/Flags is not in it, so the family has not yet
  // been warned about unpaid entrants.
  setFacts({{"Night/AttackResult", "NONE"},
            {"Night/Calendar", ""},
            {"Night/FamilyAlive", "4"},
            {"Night/NumEscapePassports", "0"},
            {"Night/Profit", "50"},
            {"Night/Savings", "20"},
            {"Night/TokenIds", "TokenVelmora"},
            {"Night/mil", kWell},
            {"Night/son", kWell},
            {"Night/uncle", kWell},
            {"Night/wife", kWell}});
  // Only the one entrant in time earns wages. The two after the shift add no money, but bring the
  // commandant's warning and set Night/Flags to 1, the bit of HAD_UNPAID_TRAVELERS.
  Summary summary = day(2, 1, {"LANDLORD_NOTICE", "SCHOOL_PLAY"});
  summary.numProcessedTravelersUnpaid = 2;
  summary.numPenalties = 1;
  summary.penaltyCost = 5;
  Family family(summary);

  // The costume starts switched off, unlike the household's lines, and so is not in the total: 20
  // + 5 - 5 - 20 - 20 - 10 = -30.
  EXPECT_EQ(rowsOf(family.budget),
            (Strings{"SAVINGS 20 *", "WAGES (1 UNCITED VISIT) 5 *", "FINES (1) -5 *", "RENT -20 *",
                     "FOOD -20 *", "HEAT -10 *", "Costume for the school play -5 -"}));
  EXPECT_EQ(family.messages,
            (Strings{"The commandant reminds you: entrants processed after six are not paid.",
                     "A notice on the stairs of block C: the rent goes up at the end of the week.",
                     "Your son has a part in the school play, The Snow Miller. He needs a costume."}));
  EXPECT_EQ(family.budget.get_total(), -30);

  // The screen balances the budget: heat and food go. Paying the costume
  // would put the family in debt, so balancing takes it back at once.
  choose(family, {{"Costume for the school play", true}});
  // With food and heat off the total is exactly 0, which balancing accepts; the costume would make
  // it -5.
  EXPECT_EQ(rowsOf(family.budget),
            (Strings{"SAVINGS 20 *", "WAGES (1 UNCITED VISIT) 5 *", "FINES (1) -5 *", "RENT -20 *",
                     "FOOD -20 -", "HEAT -10 -", "Costume for the school play -5 -"}));
  EXPECT_EQ(family.budget.getRenameSleepButton(), std::nullopt);

  family.applyBudget();
  EXPECT_EQ(family.wantEndId, std::nullopt);
  const char* const coldAndHungry = "alive=true cold=1 hungry=1 justDied=false sick=0";
  // RENT_RISE now waits on the calendar for day 5, put there by tonight's events, and the rent
  // itself is still 20. Profit is 20 + 5 - 5 - 20 = 0.
  EXPECT_EQ(factsUnder(), (Facts{{"Night/Absent", "niece"},
                                 {"Night/Attack", "NONE"},
                                 {"Night/AttackerHitBy", "NONE"},
                                 {"Night/AttackersDown", "0"},
                                 {"Night/AttackResult", "NONE"},
                                 {"Night/Calendar", "5:RENT_RISE"},
                                 {"Night/FamilyAlive", "4"},
                                 {"Night/Flags", "1"},
                                 {"Night/GuardsLost", "0"},
                                 {"Night/MarkedManThrough", "NO"},
                                 {"Night/NumEscapePassports", "0"},
                                 {"Night/Poisoning", "NO"},
                                 {"Night/Profit", "0"},
                                 {"Night/RunnerThrough", "NO"},
                                 {"Night/Savings", "0"},
                                 {"Night/TokenIds", "TokenVelmora"},
                                 {"Night/mil", coldAndHungry},
                                 // The son's hunger is at its worst at 1.
                                 {"Night/son", "alive=true cold=1 hungry=1 justDied=false sick=1"},
                                 {"Night/uncle", coldAndHungry},
                                 {"Night/wife", coldAndHungry}}));
}

// The last day of the table: a runner at the gate, a hard frost, and the
// uncle, very sick, dies although his medicine is paid. The next evening
// tells of it.
TEST_F(FamilyEveningTest, ADayWithADeath) {
  const char* const coldAndHungry = "alive=true cold=1 hungry=1 justDied=false sick=0";
  // Night/Flags is already 1 here, which keeps the warning about unpaid entrants out of the
  // messages below although one came after the shift.
  setFacts({{"Night/AttackResult", "NONE"},
            {"Night/Calendar", "5:RENT_RISE"},
            {"Night/FamilyAlive", "4"},
            {"Night/Flags", "1"},
            {"Night/NumEscapePassports", "0"},
            {"Night/Profit", "0"},
            {"Night/Savings", "10"},
            {"Night/TokenIds", "TokenVelmora"},
            {"Night/mil", coldAndHungry},
            {"Night/son", "alive=true cold=1 hungry=1 justDied=false sick=1"},
            {"Night/uncle", "alive=true cold=2 hungry=2 justDied=false sick=2"},
            {"Night/wife", coldAndHungry}});
  Summary summary = day(3, 3, {"COLD_SNAP"});
  summary.attack = Attack::RUNNERSHOT;
  summary.numProcessedTravelersUnpaid = 1;  // warned once already
  Family family(summary);

  // Only the son and the uncle have a sickness above 0, so only they get a medicine line. Heat
  // still costs 10: the frost stores -15 in Night/Heat, and that reaches the ledger on the next
  // evening.
  EXPECT_EQ(rowsOf(family.budget),
            (Strings{"SAVINGS 10 *", "WAGES (3 UNCITED VISITS) 15 *", "RENT -20 *", "FOOD -20 *",
                     "HEAT -10 *", "MEDICINE (VOJTA) -5 *", "MEDICINE (BOŘEK) -5 *"}));
  EXPECT_EQ(family.messages,
            (Strings{"There was trouble at the gate today. At home nobody asks about it.",
                     "They say the man at the gate came from Dastrevia. Nobody says his name.",
                     "Bořek is very sick. Without medicine he will not see the week out.",
                     "The first hard frost. Coal costs more from tomorrow."}));
  // Hungry and cold; the son sick, the uncle very sick.
  EXPECT_EQ(flagsOf(family), (std::vector<int32_t>{136, 152, 136, 168}));

  // Balancing leaves only the mandatory lines; the player pays the uncle's
  // medicine, which the total still allows.
  choose(family, {{"MEDICINE (BOŘEK)", true}});
  // Without food, heat and medicine the total is 10 + 15 - 20 = 5, just enough for one medicine.
  // The uncle's brings it to 0, so the last balancing lets it stand.
  EXPECT_EQ(rowsOf(family.budget),
            (Strings{"SAVINGS 10 *", "WAGES (3 UNCITED VISITS) 15 *", "RENT -20 *", "FOOD -20 -",
                     "HEAT -10 -", "MEDICINE (VOJTA) -5 -", "MEDICINE (BOŘEK) -5 *"}));
  family.applyBudget();
  EXPECT_EQ(family.wantEndId, std::nullopt);
  // This line was not among the messages checked above; it has been added since.
  EXPECT_EQ(family.messages.back(), "Snow falls on Kelmstad. Whatever comes next, it comes tomorrow.");
  // The uncle died tonight: he is away from tomorrow's conditions on.
  EXPECT_EQ(factsUnder(), (Facts{{"Night/Absent", "uncle;niece"},
                                 {"Night/Attack", "RUNNERSHOT"},
                                 {"Night/AttackerHitBy", "NONE"},
                                 {"Night/AttackersDown", "0"},
                                 {"Night/AttackResult", "NONE"},
                                 {"Night/Calendar", "5:RENT_RISE"},
                                 {"Night/FamilyAlive", "3"},
                                 {"Night/Flags", "1"},
                                 {"Night/GuardsLost", "0"},
                                 {"Night/Heat", "-15"},
                                 {"Night/MarkedManThrough", "NO"},
                                 {"Night/NumEscapePassports", "0"},
                                 {"Night/Poisoning", "NO"},
                                 {"Night/Profit", "5"},
                                 {"Night/RunnerThrough", "NO"},
                                 {"Night/Savings", "0"},
                                 {"Night/TokenIds", "TokenVelmora"},
                                 {"Night/mil", "alive=true cold=2 hungry=2 justDied=false sick=1"},
                                 {"Night/son", "alive=true cold=2 hungry=1 justDied=false sick=2"},
                                 {"Night/uncle", "alive=false cold=3 hungry=3 justDied=true sick=3"},
                                 {"Night/wife", "alive=true cold=2 hungry=2 justDied=false sick=1"}}));

  // The next evening: the death is told, three are sick, the food is for
  // three, and the dead uncle needs no medicine.
  Family next(day(4, 3));
  // The dead uncle's stored sickness of 3 counts for nothing here: the sick are the wife, the son
  // and the mother-in-law.
  EXPECT_EQ(next.messages,
            (Strings{"Bořek died in the night. The neighbours helped carry him down the stairs.",
                     "Sickness at home: several of the family are in bed."}));
  EXPECT_EQ(rowsOf(next.budget),
            (Strings{"SAVINGS 0 *", "WAGES (3 UNCITED VISITS) 15 *", "RENT -20 *", "FOOD -15 *", "HEAT -15 *",
                     "MEDICINE (HANA) -5 *", "MEDICINE (VOJTA) -5 *", "MEDICINE (LUDMILA) -5 *"}));
  // The evening before he had 168, which is the 136 of the hungry and cold plus 32 for very sick.
  // Death replaces all of that with 64, though his stored hunger and cold are still 3.
  EXPECT_EQ(next.members[3]->get_emotionFlags(), 64);
  EXPECT_EQ(next.members[3]->statusName, "Bořek (uncle)");
  // The dead stay in the members list, so the uncle is still at index 3; only the count of the
  // living drops.
  EXPECT_EQ(next.getNumMembersAlive(), 3);
}

// Seven nights of one plan: heat and food paid or not, medicine only where
// named. Hunger and cold at their worst make members sicker, until two die
// in the sixth night.
TEST_F(FamilyEveningTest, TheMembersOverSeveralNights) {
  // One night's plan and the family's text once it is over. Medicine holds full names of budget
  // lines, and a medicine line not named is switched off.
  struct Night {
    bool heat;
    bool food;
    Strings medicine;
    std::string members;
  };
  // Each night starts from the one before, so changing one row shifts all later ones. A heated
  // night takes one off the cold, and a paid meal brings hunger from 1 back to 0. In the fourth
  // night the cold of wife, son and uncle is at its worst, 3: the wife and uncle get sicker by
  // one, while the son's medicine holds him at 3. VERYSICK shows one step short of death, at 3 of
  // 4 for the son and 2 of 3 for the uncle.
  const std::vector<Night> nights = {
      {false,
       false,
       {},
       "wife : COLD HUNGRY (sick = 0) (hungry = 1) (cold = 1) \n"
       "son  : COLD SICK HUNGRY (sick = 1) (hungry = 1) (cold = 1) \n"
       "mil  : COLD HUNGRY (sick = 0) (hungry = 1) (cold = 1) \n"
       "uncle: COLD HUNGRY (sick = 0) (hungry = 1) (cold = 1) \n"},
      {false,
       true,
       {},
       "wife : COLD (sick = 0) (hungry = 0) (cold = 2) \n"
       "son  : COLD SICK (sick = 1) (hungry = 0) (cold = 2) \n"
       "mil  : COLD (sick = 0) (hungry = 0) (cold = 2) \n"
       "uncle: COLD (sick = 0) (hungry = 0) (cold = 2) \n"},
      {false,
       false,
       {},
       "wife : COLD SICK HUNGRY (sick = 1) (hungry = 1) (cold = 3) \n"
       "son  : COLD VERYSICK HUNGRY (sick = 3) (hungry = 1) (cold = 3) \n"
       "mil  : COLD HUNGRY (sick = 0) (hungry = 1) (cold = 3) \n"
       "uncle: COLD SICK HUNGRY (sick = 1) (hungry = 1) (cold = 3) \n"},
      {false,
       true,
       {"MEDICINE (VOJTA)"},
       "wife : COLD SICK (sick = 2) (hungry = 0) (cold = 3) \n"
       "son  : COLD VERYSICK (sick = 3) (hungry = 0) (cold = 3) \n"
       "mil  : COLD SICK (sick = 1) (hungry = 0) (cold = 4) \n"
       "uncle: COLD VERYSICK (sick = 2) (hungry = 0) (cold = 3) \n"},
      {true,
       true,
       {},
       "wife : COLD SICK (sick = 2) (hungry = 0) (cold = 2) \n"
       "son  : COLD VERYSICK (sick = 3) (hungry = 0) (cold = 2) \n"
       "mil  : COLD SICK (sick = 1) (hungry = 0) (cold = 3) \n"
       "uncle: COLD VERYSICK (sick = 2) (hungry = 0) (cold = 2) \n"},
      {false,
       false,
       {},
       "wife : COLD SICK HUNGRY (sick = 3) (hungry = 1) (cold = 3) \n"
       "son  : DEAD (sick = 4) (hungry = 1) (cold = 3) \n"
       "mil  : COLD SICK HUNGRY (sick = 2) (hungry = 1) (cold = 4) \n"
       "uncle: DEAD (sick = 3) (hungry = 1) (cold = 3) \n"},
      {true,
       true,
       {},
       "wife : COLD SICK (sick = 3) (hungry = 0) (cold = 2) \n"
       "son  : DEAD (sick = 4) (hungry = 1) (cold = 3) \n"
       "mil  : COLD SICK (sick = 2) (hungry = 0) (cold = 3) \n"
       "uncle: DEAD (sick = 3) (hungry = 1) (cold = 3) \n"},
  };
  // Set once, before the first night. With wages of 50 a night on top, every plan can be paid, so
  // only the plan decides how the members fare.
  setFacts({{"Night/Savings", "500"}});
  for (size_t n = 0; n < nights.size(); ++n) {
    const Night& night = nights[n];
    Family family(day(10 + static_cast<int32_t>(n), 10));
    // The seventh evening is the first after the two deaths. They are told in one message, and the
    // wife and the mother-in-law make up the sick.
    if (n == 6) {
      EXPECT_EQ(family.messages, (Strings{"Vojta and Bořek died in the night, he first, he before dawn.",
                                          "Sickness at home: several of the family are in bed."}));
    }
    // The switches are set directly, without balancing. Rent, wages and savings keep the state
    // they were built with, and the dead have no medicine line to switch.
    for (const auto& line : family.budget.lines) {
      if (line->name == "HEAT") line->enabled = night.heat;
      if (line->name == "FOOD") line->enabled = night.food;
      if (line->name.starts_with("MEDICINE")) {
        line->enabled =
            std::find(night.medicine.begin(), night.medicine.end(), line->name) != night.medicine.end();
      }
    }
    family.applyBudget();
    // Read after applyBudget, so it shows the result of the night and not its start. A dead
    // member's numbers no longer move: the son has the same ones in the sixth and seventh nights.
    EXPECT_EQ(family.toString(), night.members) << "night " << n + 1;
    // Even with two of the four dead, no ending is asked for.
    EXPECT_EQ(family.wantEndId, std::nullopt) << "night " << n + 1;
  }
}

}  // namespace
}  // namespace night
