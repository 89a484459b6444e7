/*
 * Runs whole nights of the family against the stored "Night/" facts. Building a Family from the
 * day's Summary reads those facts, stores how the attack went, fires the events due that night and
 * fills the messages and the budget lines; applyEvent can add more, and applyBudget then closes
 * the night, storing savings, members and calendar and choosing an ending. A test therefore sets
 * its facts first, builds the Family next and looks at what is stored last. State passes from one
 * night to the next only through the facts, so tables call freshGame() before each row that must
 * not see the last one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "facts/FactSet.h"
#include "media/Lang.h"
#include "night/Family.h"
#include "night/NightWorld.h"
#include "support/ErrorOf.h"

namespace night {
namespace {

using Facts = nighttest::Facts;
using Strings = std::vector<std::string>;

// Budget lines are compared by name and in order, since tests and choices also reach them by their
// index.
Strings namesOf(const Budget& budget) {
  Strings out;
  for (const auto& line : budget.lines) out.push_back(line->name);
  return out;
}

class FamilyNightTest : public nighttest::NightWorld {};

TEST_F(FamilyNightTest, TheAttackIsStoredAndToldAtHome) {
  struct Case {
    AttackResult result;
    Attack attack;
    bool bomber;
    bool poisoning;
    const char* stored;
    Strings messages;
  };
  const std::string nothing = "There was trouble at the gate today. At home nobody asks about it.";
  // The trouble message needs an attack or a bomber together with a result of NONE or
  // FAILED_DIDNOTHING. Each of the two signs is enough alone, a quiet day says nothing, and the
  // HIT results are stored but not spoken of at home. Poisoning brings its own message,
  // independent of any attack.
  const std::vector<Case> cases = {
      {AttackResult::NONE(), Attack::NONE, false, false, "NONE", {}},
      {AttackResult::NONE(), Attack::BIKE, false, false, "NONE", {nothing}},
      {AttackResult::NONE(), Attack::NONE, true, false, "NONE", {nothing}},
      {AttackResult::FAILED_DIDNOTHING(), Attack::TRUCK, false, false, "FAILED_DIDNOTHING", {nothing}},
      {AttackResult::FAILED_FIREDGUN(),
       Attack::TRUCK,
       false,
       false,
       "FAILED_FIREDGUN",
       {"You fired at the gate today. The whole block talks about the shot."}},
      {AttackResult::SOLVED(),
       Attack::TRUCK,
       false,
       false,
       "SOLVED",
       {"The Ministry commends the inspector of Kelmstad for stopping an attack."}},
      {AttackResult::HIT_TARGET(true), Attack::RUNNER, false, false, "HIT_TARGET_TRANQ", {}},
      {AttackResult::HIT_INNOCENT(false), Attack::RUNNER, false, false, "HIT_INNOCENT_RIFLE", {}},
      {AttackResult::HIT_GUARD(true), Attack::BIKERUNNER, true, false, "HIT_GUARD_TRANQ", {}},
      {AttackResult::NONE(),
       Attack::NONE,
       false,
       true,
       "NONE",
       {"Something in the booth made you ill. You come home pale and shaking."}},
  };
  for (const Case& c : cases) {
    // Building a Family writes facts, so every row needs a new game.
    freshGame();
    Summary summary = day(10, 0);
    summary.attackResult = c.result;
    summary.attack = c.attack;
    summary.hadBomber = c.bomber;
    summary.hadPoisoning = c.poisoning;
    // The attack facts are stored by the constructor already; applyBudget is not needed for them.
    Family family(summary);
    EXPECT_EQ(facts().getValueText("Night/AttackResult"), c.stored) << c.stored;
    EXPECT_EQ(facts().getValueText(Family::kAttackPath), std::string(attackName(c.attack))) << c.stored;
    EXPECT_EQ(facts().getValueText(Family::kPoisoningPath), c.poisoning ? "YES" : "NO") << c.stored;
    EXPECT_EQ(family.messages, c.messages) << c.stored;
  }
  // How the attack went is stored beside its result, for the conditions of
  // the night's events: the guards lost, and whether the runner got away.
  for (const bool lost : {false, true}) {
    freshGame();
    Summary summary = day(10, 0);
    summary.attack = Attack::BIKERUNNER;
    summary.numGuardsLost = lost ? 3 : 0;
    summary.runnerGotThrough = lost;
    const Family family(summary);
    EXPECT_EQ(facts().getValueText(Family::kGuardsLostPath), lost ? "3" : "0");
    EXPECT_EQ(facts().getValueText(Family::kRunnerThroughPath), lost ? "YES" : "NO");
  }
  // A solved attack brings the Ministry's commendation, after the evening's
  // own lines.
  freshGame();
  Summary summary = day(10, 0);
  summary.attackResult = AttackResult::SOLVED();
  Family family(summary);
  // The line is looked up as the last one, so anything added after the commendation would break
  // this check.
  EXPECT_EQ(family.budget.lines.back()->name, "Ministry commendation");
  EXPECT_EQ(family.budget.lines.back()->cost, 10);
}

TEST_F(FamilyNightTest, TheBudgetsLinesAndTheirOrder) {
  // The niece counts only with HaveNiece set. She makes the fifth mouth to feed and, being sick,
  // gets a medicine line after the wife's.
  setFacts({{"Night/HaveNiece", "1"},
            {"Night/niece", "sick=1"},
            {"Night/wife", "sick=2"},
            {"Night/Rent", "-25"},
            {"Night/Savings", "-3"}});
  Summary summary = day(10, 6);
  summary.numPenalties = 3;
  summary.penaltyCost = 15;
  summary.bribeMoney = -5;
  Family family(summary);
  // Names carry counts and members: six paid visits, three fines, and one medicine line for each
  // sick member.
  EXPECT_EQ(namesOf(family.budget), (Strings{"SAVINGS", "WAGES (6 UNCITED VISITS)", "FINES (3)", "ENVELOPES",
                                             "RENT", "FOOD", "HEAT", "MEDICINE (HANA)", "MEDICINE (KVĚTA)"}));
  const auto& lines = family.budget.lines;
  // Debt carried over must be paid; a bribe that cost money is optional.
  EXPECT_EQ(lines[0]->mustPay, MustPay::YES);
  EXPECT_EQ(lines[2]->cost, -15);
  EXPECT_EQ(lines[2]->mustPay, MustPay::YES);
  EXPECT_EQ(lines[3]->mustPay, MustPay::OPTIONAL_DEFAULTYES);
  EXPECT_EQ(lines[4]->cost, -25);
  EXPECT_EQ(lines[4]->mustPay, MustPay::YES);
  EXPECT_EQ(lines[5]->cost, -25);  // five fed
  // Profit: the debt, wages, fines and rent (the bribe is optional).
  EXPECT_EQ(facts().getValueText("Night/Profit"), "-13");
}

TEST_F(FamilyNightTest, EscapePassportsAreCappedByWhoCanUseThem) {
  struct Case {
    const char* dead;
    int32_t held;
    int32_t gained;
    int32_t stored;
  };
  // The cap is the number of members alive plus one for the inspector. With the grandmother dead 2
  // + 4 = 6 is cut to 4; with all four alive 2 + 1 = 3 fits, and 5 + 3 = 8 is cut to 5.
  const std::vector<Case> cases = {
      {"mil", 2, 4, 4},  // three alive and the inspector
      {"", 2, 1, 3},
      {"", 5, 3, 5},
  };
  for (const Case& c : cases) {
    freshGame();
    setFacts({{"Night/NumEscapePassports", std::to_string(c.held)}});
    // An empty id means nobody is dead. The 9 is beyond the grandmother's maximum of 4 and is read
    // as 4, which is death.
    if (*c.dead) setFacts({{std::string("Night/") + c.dead, "sick=9"}});
    Summary summary = day(10, 0);
    summary.numEscapePassports = c.gained;
    Family family(summary);
    EXPECT_EQ(family.numEscapePassports.get(), c.stored) << c.held << " " << c.gained;
  }
}

TEST_F(FamilyNightTest, TheAfterHoursWarningIsGivenOnce) {
  Summary summary = day(10, 0);
  summary.numProcessedTravelersUnpaid = 1;
  const std::string warning = "The commandant reminds you: entrants processed after six are not paid.";
  {
    Family family(summary);
    EXPECT_EQ(family.messages, Strings{warning});
    family.applyBudget();
  }
  EXPECT_EQ(facts().getValueInt("Night/Flags"), 1);
  // The same summary again has an unpaid traveler, so only the stored flag can keep the warning
  // from coming back.
  Family later(summary);
  EXPECT_TRUE(later.messages.empty());
}

TEST_F(FamilyNightTest, EasyModeAddsItsAllowance) {
  Family::setEasyModeSource([] { return true; });
  Family family(day(10, 0));
  EXPECT_EQ(family.budget.lines.back()->name, "Hardship allowance");
  // The source is static and outlives this test, so it has to be put back or later tests would
  // find the allowance in their budgets.
  Family::setEasyModeSource([] { return false; });
  EXPECT_EQ(Family(day(10, 0)).budget.lines.back()->name, "HEAT");
}

TEST_F(FamilyNightTest, TheNightsEnding) {
  struct Case {
    const char* what;
    Facts before;
    int32_t dayId;
    int32_t paid;
    std::string event;
    std::optional<std::string> end;
  };
  // An ending set by an event comes first, then debt, then the death of the whole family. Debt
  // starts at -1: savings of 19 less 20 for feeding four, with rent and heat at 0. A total of
  // exactly 0 is not debt, which lets the family-dead row through.
  const std::vector<Case> cases = {
      {"a total of -1",
       {{"Night/Savings", "19"}, {"Night/Rent", "0"}, {"Night/Heat", "0"}},
       10,
       0,
       "",
       "in-debt"},
      {"in debt comes before the dead",
       {{"Night/Savings", "-1"},
        {"Night/Rent", "0"},
        {"Night/wife", "sick=5"},
        {"Night/son", "sick=4"},
        {"Night/mil", "sick=4"},
        {"Night/uncle", "sick=3"}},
       10,
       0,
       "",
       "in-debt"},
      {"everybody dead at a total of 0",
       {{"Night/Savings", "20"},
        {"Night/Heat", "0"},
        {"Night/wife", "sick=5"},
        {"Night/son", "sick=4"},
        {"Night/mil", "sick=4"},
        {"Night/uncle", "sick=3"}},
       10,
       0,
       "",
       "family-dead"},
      {"an ending chosen by an event wins",
       {{"Night/Savings", "-50"}},
       10,
       0,
       "\t@ End arrested\n",
       "arrested"},
      {"solvent and alive on the last day", {}, 3, 10, "", std::nullopt},
      {"solvent and alive", {}, 10, 10, "", std::nullopt},
  };
  for (const Case& c : cases) {
    freshGame();
    setFacts(c.before);
    Family family(day(c.dayId, c.paid));
    // The event has to run before applyBudget, which settles the ending.
    if (!c.event.empty()) family.applyEvent(event(c.event));
    family.applyBudget();
    EXPECT_EQ(family.wantEndId, c.end) << c.what;
  }
}

// What the family carried over is a line that must be paid, whatever its
// sign, so balancing cannot switch a debt off; savings at the end of the Int
// range and a day's wages stay savings. The night screen balances after
// every toggle; the family stores the total.
TEST_F(FamilyNightTest, TheSavingsCarriedOverAreNeverSwitchedOffNorWrapped) {
  struct Case {
    const char* what;
    std::string savings;
    int32_t paid;
    std::string stored;
    std::optional<std::string> end;
  };
  // Ten visits earn 50 and food for four costs 20. A debt of 100 leaves -50 once the food is
  // switched off, while -40 + 60 - 20 comes to exactly 0 with the food paid. Savings at the top of
  // the range are held there instead of wrapping to a negative number, and the lowest debt plus 50
  // gives -2147483598.
  const std::vector<Case> cases = {
      {"a debt and a good day (the food goes unpaid)", "-100", 10, "-50", "in-debt"},
      {"a debt the wages pay", "-40", 12, "0", std::nullopt},
      {"savings at the top and wages", "2147483647", 10, "2147483647", std::nullopt},
      {"debts at the bottom", "-2147483648", 10, "-2147483598", "in-debt"},
  };
  for (const Case& c : cases) {
    freshGame();
    setFacts({{"Night/Savings", c.savings}, {"Night/Rent", "0"}, {"Night/Heat", "0"}});
    Family family(day(10, c.paid));
    // The checks below use index 0, so the row stops here if another line has taken that place.
    ASSERT_EQ(family.budget.lines[0]->name, "SAVINGS") << c.what;
    EXPECT_EQ(family.budget.lines[0]->mustPay, MustPay::YES) << c.what;
    // Balancing may switch off lines that can go unpaid, as it does with the food in the first
    // row. It is called here because the total that applyBudget stores depends on which lines are
    // enabled.
    family.budget.balance();
    EXPECT_TRUE(family.budget.lines[0]->enabled) << c.what;
    family.applyBudget();
    EXPECT_EQ(facts().getValueText("Night/Savings"), c.stored) << c.what;
    EXPECT_EQ(family.wantEndId, c.end) << c.what;
  }
}

// Savings are stored before the choices run, so a choice that takes them
// has the last word; a choice runs the YES or the NO block by the line.
TEST_F(FamilyNightTest, ChoicesRunAfterTheSavingsAreStored) {
  setFacts({{"Night/Savings", "60"}});
  Family family(day(10, 0));
  // The third field of a choice is its starting state: the loan begins at NO, while the gift has
  // none and begins switched on.
  family.applyEvent(
      event("\t> A loan for the neighbours | -10 | NO\n"
            "\t\t> YES\n\t\t\t@ RemoveSavings\n\t\t\t= Night/Lent 1\n"
            "\t\t> NO\n\t\t\t= Night/Refused ++1\n"
            "\t> A gift | 5\n\t\t> YES\n\t\t\t= Night/Gift yes\n"));
  family.budget.lines[5]->enabled = true;
  family.applyBudget();
  EXPECT_EQ(facts().getValueText("Night/Savings"), "0");
  EXPECT_EQ(facts().getValueText("Night/Lent"), "1");
  EXPECT_FALSE(facts().has("Night/Refused"));
  EXPECT_EQ(facts().getValueText("Night/Gift"), "yes");
  // A second sleep does nothing.
  facts().setValueInt("Night/Savings", 7);
  family.applyBudget();
  EXPECT_EQ(facts().getValueText("Night/Savings"), "7");
}

TEST_F(FamilyNightTest, TheCalendarFiresOnItsNight) {
  setFacts({{"Night/Calendar", "4:RENT_RISE;5:RENT_RISE;5:COLD_SNAP"}});
  Family family(day(5, 0));
  // Only entries whose day is 5 fire, in the order they are stored. The rise kept under day 4 is
  // passed over, so the rent goes up once and is announced once.
  EXPECT_EQ(family.messages, (Strings{"The landlord has raised the rent of C8.",
                                      "The first hard frost. Coal costs more from tomorrow."}));
  EXPECT_EQ(facts().getValueText("Night/Rent"), "-25");
  // The number is counted from the current night: 5 + 2 puts the event on day 7. Entries that have
  // fired stay in the calendar, and the new one goes to the end.
  family.applyEvent(event("\t+ 2 WEEK_END\n"));
  family.applyBudget();
  EXPECT_EQ(facts().getValueText("Night/Calendar"), "4:RENT_RISE;5:RENT_RISE;5:COLD_SNAP;7:WEEK_END");
}

// A save made before the content changed, or damaged by hand: the night
// goes on without what it cannot read, and writes back what it could.
TEST_F(FamilyNightTest, StoredDataNeverStopsTheNight) {
  setFacts({{"Night/Calendar", "2:GONE_EVENT;2:RENT_RISE;x:y:z"},
            {"Night/son", "hungry=1 moodEmotion=GLOOMY sick=2"},
            {"Night/uncle", "sick=-4 cold=12"}});
  Family family(day(2, 0, {"REMOVED_EVENT", "COLD_SNAP"}));
  // Repairs follow the order of reading: the calendar, then the members, then the day's events.
  // Within a member the order is fixed rather than taken from the text, so the uncle's cold is
  // reported before his sickness although it is stored after it.
  EXPECT_EQ(family.repairs,
            (Strings{"Night/Calendar: skipped \"2:GONE_EVENT\"", "Night/Calendar: skipped \"x:y:z\"",
                     "Night/son: the mood \"GLOOMY\" is no emotion, dropped",
                     "Night/uncle: cold 12 is outside 0..3, read as 3",
                     "Night/uncle: sick -4 is outside 0..3, read as 0",
                     "night event REMOVED_EVENT of day 2 is not defined, skipped"}));
  // Sickness is told first, then the events handed in with the day, then those from the calendar.
  // The event that is not defined leaves no message, only its repair.
  EXPECT_EQ(family.messages, (Strings{"Vojta is sick and stays in bed. He needs medicine.",
                                      "The first hard frost. Coal costs more from tomorrow.",
                                      "The landlord has raised the rent of C8."}));
  family.applyBudget();
  // The two unreadable entries are gone for good once the night is written back, while the rent
  // rise stays though it has fired.
  EXPECT_EQ(facts().getValueText("Night/Calendar"), "2:RENT_RISE");
  // Food takes his hunger from 1 to 0 and medicine his sickness from 2 to 1. The mood that could
  // not be read is not written back.
  EXPECT_EQ(facts().getValueText("Night/son"), "alive=true cold=0 hungry=0 justDied=false sick=1");
  // The uncle's cold, held to 3, went down with the heat paid.
  EXPECT_EQ(facts().getValueText("Night/uncle"), "alive=true cold=2 hungry=0 justDied=false sick=0");
}

TEST_F(FamilyNightTest, MessagesNameMembersAndSpeakOfTheirSex) {
  Family family(day(10, 0));
  const auto member = [&](const char* id) { return family.getMember(std::string(id)); };
  struct Case {
    std::string prefix;
    Family::Members members;
    std::string text;
  };
  // The family has only two men, so a third is built by hand to reach the text for three men. The
  // row for three women passes the wife twice instead.
  const auto man = std::make_shared<FamilyMember>("uncle", 3, 3, 3, "", "Radek", "", true);
  // The text is chosen by the prefix, the number of members and, for groups, who is a man or a
  // woman. In pairs the pronouns follow the order of the list, so son and grandmother give "he
  // first, she". An unknown prefix gives an empty text, as does a prefix with no text for zero
  // members.
  const std::vector<Case> cases = {
      {"family_died_",
       {member("wife")},
       "Hana died in the night. The neighbours helped carry her down the stairs."},
      {"family_died_",
       {member("uncle")},
       "Bořek died in the night. The neighbours helped carry him down the stairs."},
      {"family_died_",
       {member("wife"), member("son")},
       "Hana and Vojta died in the night, she first, he before dawn."},
      {"family_died_",
       {member("son"), member("mil")},
       "Vojta and Ludmila died in the night, he first, she before dawn."},
      {"family_died_",
       {member("wife"), member("son"), member("uncle")},
       "Hana, Vojta and Bořek died in the night. Block C helped carry all three down the stairs."},
      {"family_died_",
       {member("son"), member("uncle"), man},
       "Vojta, Bořek and Radek died in the night. Block C helped carry the three men down the stairs."},
      {"family_died_",
       {member("wife"), member("mil"), member("wife")},
       "Hana, Ludmila and Hana died in the night. Block C helped carry the three women down the stairs."},
      {"family_escape_with_", {}, "You go down to the river alone, one passport in your coat."},
      {"family_died_", {}, ""},  // no template for nobody
      {"no_such_template_", {member("son")}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Family::buildMessage(c.prefix, c.members), c.text) << c.text;

  // Tags of any case; a placeholder without a member stays as written.
  Lang::replHash["family_died_1"] =
      std::make_shared<Repl>("$0 and $1 died. [M0]Him[/M0][F0]Her[/F0][m]![/m]");
  EXPECT_EQ(Family::buildMessage("family_died_", {member("wife")}), "Hana and $1 died. Her");
  EXPECT_EQ(Family::buildMessage("family_died_", {member("son")}), "Vojta and $1 died. Him!");

  EXPECT_EQ(Family::getSpeechGender(*member("son")), data::Gender::MALE);
  EXPECT_EQ(Family::getSpeechGender(*member("mil")), data::Gender::FEMALE);
  // An empty group counts as male; a single woman among men is enough to make it mixed.
  EXPECT_EQ(Family::getGroupGender({}), data::Gender::MALE);
  EXPECT_EQ(Family::getGroupGender({member("son"), member("uncle")}), data::Gender::MALE);
  EXPECT_EQ(Family::getGroupGender({member("wife")}), data::Gender::FEMALE);
  EXPECT_EQ(Family::getGroupGender({member("uncle"), member("wife")}), data::Gender::MIXED);
}

TEST_F(FamilyNightTest, TheSicknessMessage) {
  struct Case {
    Facts members;
    Strings messages;
  };
  // One message speaks for the worst state: anybody very sick hides those who are merely sick, and
  // two or more share a general text. Very sick is one below the member's maximum, so 2 is enough
  // for the uncle but the wife needs 4. The dead are named in the family's order, not that of the
  // facts, hence Ludmila before Bořek.
  const std::vector<Case> cases = {
      {{}, {}},
      {{{"Night/mil", "sick=1"}}, {"Ludmila is sick and stays in bed. She needs medicine."}},
      {{{"Night/mil", "sick=1"}, {"Night/son", "sick=1"}},
       {"Sickness at home: several of the family are in bed."}},
      {{{"Night/uncle", "sick=2"}, {"Night/son", "sick=1"}},
       {"Bořek is very sick. Without medicine he will not see the week out."}},
      {{{"Night/uncle", "sick=2"}, {"Night/wife", "sick=4"}, {"Night/son", "sick=1"}},
       {"More than one of the family is very sick. Without medicine they will not see the week out."}},
      // The dead are told once, the night after they died.
      {{{"Night/uncle", "sick=3 justDied=true"}, {"Night/mil", "sick=4 justDied=true"}},
       {"Ludmila and Bořek died in the night, she first, he before dawn."}},
      {{{"Night/uncle", "sick=3 justDied=false"}}, {}},
  };
  for (const Case& c : cases) {
    freshGame();
    setFacts(c.members);
    EXPECT_EQ(Family(day(10, 0)).messages, c.messages);
  }
}

TEST_F(FamilyNightTest, TheSaveSummaryAndTheCounts) {
  booth::FactSet fresh;
  // The summary is read from the facts it is given, without building a Family. Facts that are
  // absent fall back to a new game's values: four members, savings of 30, no tokens and apartment
  // C8.
  const Family::SaveSummary none = Family::getSummary(fresh);
  EXPECT_EQ(none.numFamily, 4);
  EXPECT_EQ(none.savings, 30);
  EXPECT_EQ(none.numTokens, 0);
  EXPECT_EQ(none.apartment, "C8");

  booth::FactSet saved;
  saved.setValueText("Night/FamilyAlive", "3");
  saved.setValueText("Night/Savings", "-12");
  saved.setValueText("Night/TokenIds", "TokenVelmora;TokenQuenna");
  saved.setValueText("Night/Apartment", "C6");
  const Family::SaveSummary read = Family::getSummary(saved);
  EXPECT_EQ(read.numFamily, 3);
  EXPECT_EQ(read.savings, -12);
  // Tokens are counted by splitting the stored list at its semicolons.
  EXPECT_EQ(read.numTokens, 2);
  EXPECT_EQ(read.apartment, "C6");
  // Reading must not add facts to a save that is only being looked at.
  EXPECT_EQ(saved.size(), 4u);

  // Each value is that member's maximum sickness, so all four are dead on arrival.
  setFacts({{"Night/wife", "sick=5"},
            {"Night/son", "sick=4"},
            {"Night/mil", "sick=4"},
            {"Night/uncle", "sick=3"}});
  Family dead(day(10, 0));
  EXPECT_TRUE(dead.getEveryoneIsDead());
  EXPECT_EQ(dead.getNumMembersAlive(), 0);
  // An id that is not in the family and no id at all both give a null pointer, so callers have to
  // check before using the result. The dead can still be looked up, as the son is here.
  EXPECT_EQ(dead.getMember(std::string("niece")), nullptr);
  EXPECT_EQ(dead.getMember(std::nullopt), nullptr);
  EXPECT_EQ(dead.getMember(std::string("son"))->messageName, "Vojta");
  EXPECT_EQ(dead.debugGetSavings(), 30);

  // Without a game state there is no night.
  GameState::instance.reset();
  EXPECT_EQ(errorOf([] { Family family(day(10, 0)); }), "The night needs a game state");
}

}  // namespace
}  // namespace night
