/*
 * Runs the steps of night events against a family and checks what they leave behind. A test sets
 * the game's facts, builds a Family from them, turns a short text of steps into an event and
 * applies it. Results are then read in two places: on the Family itself (messages, budget,
 * calendar, chosen ending, members) and in the facts of the game. Two tables carry the bulk of the
 * cases, and both start a fresh game for each row, because facts outlive the Family that wrote
 * them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "endless/AlltimeStats.h"
#include "night/Family.h"
#include "night/NightWorld.h"
#include "support/ErrorOf.h"

namespace night {
namespace {

using Facts = nighttest::Facts;
using Strings = std::vector<std::string>;

// One line per budget line: name, cost, mode, "*" when paid, "?" when the
// line carries a choice.
Strings addedLinesOf(const Budget& budget, size_t from) {
  // A start at or past the last line gives an empty list, which is what a row that adds no budget
  // line expects.
  Strings out;
  for (size_t i = from; i < budget.lines.size(); ++i) {
    const Line& line = *budget.lines[i];
    // An unpaid line ends in " -", so the paid state shows either way. An unpaid costume with a
    // choice reads "Costume -5 OPTIONAL_DEFAULTNO - ?".
    out.push_back(line.name + " " + std::to_string(line.cost) + " " + std::string(mustPayName(line.mustPay)) +
                  (line.enabled ? " *" : " -") + (line.yesNoOp ? " ?" : ""));
  }
  return out;
}

class FamilyStepsTest : public nighttest::NightWorld {
 protected:
  // The family of the night of day 10 (a day the table does not have, so
  // the evening adds no messages), with the facts given.
  std::unique_ptr<Family> familyWith(const Facts& before) {
    // The facts must be in place before the Family is built, since it takes its budget and members
    // from them: with Night/Savings at 45 its savings line already costs 45 before any event is
    // applied.
    setFacts(before);
    auto family = std::make_unique<Family>(day(10, 0));
    // These five fixed lines take indexes 0 to 4, so index 5 is the first line an event can add;
    // EachStepHasItsNightMeaning reads the budget from there. EXPECT is used because gtest's
    // ASSERT macros cannot stand in a function that returns a value.
    EXPECT_EQ(family->budget.lines.size(), 5u);  // savings, wages, rent, food, heat
    // Starting without messages lets a test compare the whole list with what its own event says.
    EXPECT_TRUE(family->messages.empty());
    return family;
  }
};

// Every kind of step, applied on the night of day 10: what it says, the
// facts it leaves, the budget lines it adds, what it schedules, the ending it
// chooses, or the error that stops the night.
TEST_F(FamilyStepsTest, EachStepHasItsNightMeaning) {
  // Rows are filled by position, so a new field belongs at the end or every row shifts. Fields
  // left out keep their defaults; a row that needs a later field writes {} for those before it.
  struct Case {
    const char* what;
    Facts before;
    std::string lines;
    Strings messages = {};
    // Only the facts listed here are compared. A row that lists none says nothing about the facts,
    // even if the steps changed some.
    Facts after = {};
    Strings budgetLines = {};
    // The day and the event joined by a colon, entries parted by semicolons. The day is tonight's
    // plus the offset: on day 10, "+ 3" gives 13 and "+ -2" gives 8.
    std::string calendar = {};
    // No value means that no ending may be chosen; an unexpected one fails the row too.
    std::optional<std::string> end = {};
    std::string error = {};
  };
  // Tabs give the depth: a step one tab deeper belongs to the condition or budget line above it.
  // Sums start from the fact or, if absent, from the family's default: rent -20 with --5 gives
  // -25, heat -10 with ++2 gives -8. A budget line without a known mode goes by its cost: -5
  // becomes OPTIONAL_DEFAULTYES, while 25, or the 0 read from "x", becomes YES.
  const std::vector<Case> cases = {
      {"a report line",
       {},
       "\t\" Your wife counts the coins twice.\n",
       {"Your wife counts the coins twice."}},
      {"a scheduled event", {}, "\t+ 3 RENT_RISE\n", {}, {}, {}, "13:RENT_RISE"},
      {"an offset that is no number is tonight", {}, "\t+ x RENT_RISE\n", {}, {}, {}, "10:RENT_RISE"},
      {"several, in order", {}, "\t+ -2 WEEK_END\n\t+ 1 COLD_SNAP\n", {}, {}, {}, "8:WEEK_END;11:COLD_SNAP"},
      {"scheduling no event", {}, "\t+ 3\n", {}, {}, {}, "", std::nullopt, "Night event not found: null"},
      {"scheduling an undefined event",
       {},
       "\t+ 2 PARTY\n",
       {},
       {},
       {},
       "",
       std::nullopt,
       "Nights.txt: Night event not found: PARTY"},
      {"adding to an absent fact", {}, "\t= Night/Bonus ++5\n", {}, {{"Night/Bonus", "5"}}},
      {"subtracting", {{"Night/Rent", "-20"}}, "\t= Night/Rent --3\n", {}, {{"Night/Rent", "-23"}}},
      {"adding what is no number adds 0",
       {{"Night/Rent", "-20"}},
       "\t= Night/Rent ++x\n",
       {},
       {{"Night/Rent", "-20"}}},
      {"an absent night fact counts from the family's default",
       {},
       "\t= Night/Rent --5\n\t= Night/Heat ++2\n",
       {},
       {{"Night/Rent", "-25"}, {"Night/Heat", "-8"}}},
      {"one plus is a text", {}, "\t= Night/Note +5\n", {}, {{"Night/Note", "+5"}}},
      {"any fact of the game", {}, "\t= Game/HelpedCorvane YES\n", {}, {{"Game/HelpedCorvane", "YES"}}},
      {"a condition that holds",
       {{"Night/Savings", "5"}},
       "\t? Night/Savings < 10\n\t\t\" Your wife counts the coins twice.\n\t\t= Night/Worried 1\n",
       {"Your wife counts the coins twice."},
       {{"Night/Worried", "1"}}},
      {"a condition that does not",
       {{"Night/Savings", "30"}},
       "\t? Night/Savings < 10\n\t\t\" Your wife counts the coins twice.\n",
       {}},
      {"conditions nest, and an absent fact is empty",
       {{"Night/Savings", "5"}},
       "\t? Night/Savings < 10\n\t\t? Game/HelpedCorvane == YES\n\t\t\t\" helped\n\t\t? Game/HelpedCorvane "
       "== "
       "\"\"\n\t\t\t\" none\n",
       {"none"}},
      {"an absent night fact reads as the family's default",
       {},
       "\t? Night/Savings == 30 && Night/HaveNiece == 0 && Night/Apartment == C8\n\t\t\" as new\n",
       {"as new"}},
      {"a condition too short",
       {},
       "\t? Night/Savings <\n",
       {},
       {},
       {},
       "",
       std::nullopt,
       "Invalid conditional: Night/Savings <"},
      {"an optional line that starts unpaid",
       {},
       "\t> Costume for the school play | -5 | NO\n",
       {},
       {},
       {"Costume for the school play -5 OPTIONAL_DEFAULTNO -"}},
      {"blanks trimmed, no mode: income is mandatory",
       {},
       "\t>   A gift   |  25  \n",
       {},
       {},
       {"A gift 25 YES *"}},
      {"modes",
       {},
       "\t> Fine | -5 | MUSTPAY\n\t> Coal | -5 | YES\n\t> Cake | -5 | MAYBE\n\t> Pie | x\n",
       {},
       {},
       {"Fine -5 YES *", "Coal -5 OPTIONAL_DEFAULTYES *", "Cake -5 OPTIONAL_DEFAULTYES *", "Pie 0 YES *"}},
      {"an empty piece moves the next one up",
       {},
       "\t> Coal |  | -5\n",
       {},
       {},
       {"Coal -5 OPTIONAL_DEFAULTYES *"}},
      {"a line with a choice",
       {},
       "\t> Costume | -5 | NO\n\t\t> YES\n\t\t\t@ MakeSonHappy\n",
       {},
       {},
       {"Costume -5 OPTIONAL_DEFAULTNO - ?"}},
      {"a line without a cost",
       {},
       "\t> Costume\n",
       {},
       {},
       {},
       "",
       std::nullopt,
       "Invalid Night budget item: Costume"},
      {"the niece joins", {}, "\t@ AdoptNiece\n", {}, {{"Night/HaveNiece", "1"}}},
      {"the savings are gone",
       {{"Night/Savings", "45"}},
       "\t@ RemoveSavings\n",
       {},
       {{"Night/Savings", "0"}}},
      {"the family's passports are taken",
       {},
       "\t@ TakeFamilyPassports\n",
       {},
       {{"Night/HaveFamilyPassports", "0"}}},
      {"an upgrade",
       {},
       "\t@ Upgrade-RULEBOOK_TABS\n\t@ Upgrade-RULEBOOK_TABS\n\t@ Upgrade-JETPACK\n",
       {},
       {{"Game/Upgrades", "RULEBOOK_TABS"}}},
      {"a document for tomorrow, once",
       {},
       "\t@ GivePaper CorvaneNote\n\t@ GivePaper  CorvaneNote \n",
       {},
       {{"Night/Ririru10", "CorvaneNote"}}},
      {"news for tomorrow's paper, after the day's own, once",
       {{"Game/Day10TravelerNews", "SOREL_THROUGH"}},
       "\t@ News GATE_GRENADE\n\t@ News  GATE_GRENADE \n\t@ News GATE_DART\n",
       {},
       {{"Game/Day10TravelerNews", "SOREL_THROUGH;GATE_GRENADE;GATE_DART"}}},
      {"a staying document taken",
       {{"Game/StayingRerivi", "FamilyPhoto;Rules;FamilyPhoto"}},
       "\t@ TakePaper FamilyPhoto\n\t@ TakePaper Map\n",
       {},
       {{"Game/StayingRerivi", "Rules;FamilyPhoto"}}},
      {"the first ending stays", {}, "\t@ End arrested\n\t@ End in-debt\n", {}, {}, {}, "", "arrested"},
      {"another event",
       {{"Night/Rent", "-20"}},
       "\t@ Include RENT_RISE\n",
       {"The landlord has raised the rent of C8."},
       {{"Night/Rent", "-25"}}},
      {"an event that includes itself through another applies once",
       {},
       "\t@ Include LOOP_A\n",
       {"A knock at the door."}},
      {"including an undefined event",
       {},
       "\t@ Include PARTY\n",
       {},
       {},
       {},
       "",
       std::nullopt,
       "Nights.txt: Night event not found: PARTY"},
      {"the budget's own command and unknown ones do nothing",
       {},
       "\t@ RenameSleepButton budget_sleep\n\t@ Dance\n"},
      {"steps without a night meaning", {}, "\t- Passport\n\t^ Passport/Name\n\t\\ Passport\n", {}},
  };
  for (const Case& c : cases) {
    // Without this the facts of one row would reach the next: the niece adopted in one would still
    // be in the family afterwards.
    freshGame();
    std::unique_ptr<Family> family = familyWith(c.before);
    // The error is caught here so that the checks below still run, and a row that stops the night
    // also shows that no message, budget line or calendar entry was left behind.
    const std::string error = errorOf([&] { family->applyEvent(event(c.lines)); });
    EXPECT_EQ(error, c.error) << c.what;
    EXPECT_EQ(family->messages, c.messages) << c.what;
    const Facts facts = factsUnder();
    for (const auto& [path, text] : c.after) {
      // The stand-by text keeps at() from being called for a missing path and makes the failure
      // say that the fact was never written.
      EXPECT_EQ(facts.count(path) ? facts.at(path) : "(absent)", text) << c.what << ": " << path;
    }
    EXPECT_EQ(addedLinesOf(family->budget, 5), c.budgetLines) << c.what;
    EXPECT_EQ(family->calendar.toString(), c.calendar) << c.what;
    EXPECT_EQ(family->wantEndId, c.end) << c.what;
  }
}

// One family lives through all the events up to the second freshGame, so their order counts. These
// effects are read from the members, the budget and the statistics, where the table above looks
// mainly at facts.
TEST_F(FamilyStepsTest, CommandsOnTheFamilyItself) {
  std::unique_ptr<Family> family = familyWith({{"Night/Savings", "45"}});
  family->applyEvent(event("\t@ MakeSonSad\n"));
  EXPECT_EQ(family->getMember(std::string("son"))->moodEmotion, Emotion::SAD);
  family->applyEvent(event("\t@ MakeSonHappy\n"));
  EXPECT_EQ(family->getMember(std::string("son"))->moodEmotion, Emotion::HAPPY);
  // Removing the savings also empties their line on tonight's budget.
  EXPECT_EQ(family->budget.lines[0]->name, "SAVINGS");
  // Checked before the command, so that the 0 below is known to come from RemoveSavings and not
  // from a line that was empty all along.
  EXPECT_EQ(family->budget.lines[0]->cost, 45);
  family->applyEvent(event("\t@ RemoveSavings\n"));
  EXPECT_EQ(family->budget.lines[0]->cost, 0);
  EXPECT_EQ(family->debugGetSavings(), 0);
  // An achievement goes to the all-time statistics.
  family->applyEvent(event("\t@ Achievement FirstShift\n"));
  // The whole text is compared, so any other achievement already recorded would fail this too.
  EXPECT_EQ(AlltimeStats::getHash()->at(AlltimeStats::kAchievementsKey), "FirstShift");
  // The niece is a member from the next night on.
  family->applyEvent(event("\t@ AdoptNiece\n"));
  // The command writes the fact Night/HaveNiece but leaves tonight's members as they were. The
  // Family built for day 11 reads that fact and has her.
  EXPECT_EQ(family->getMember(std::string("niece")), nullptr);
  EXPECT_NE(Family(day(11, 0)).getMember(std::string("niece")), nullptr);

  // A dead son has no mood.
  freshGame();
  // sick=4 is enough for the son to be dead. The new game comes first, so the savings and the
  // niece from above are gone when this family is built.
  family = familyWith({{"Night/son", "sick=4"}});
  family->applyEvent(event("\t@ MakeSonHappy\n"));
  EXPECT_FALSE(family->getMember(std::string("son"))->moodEmotion);
}

// The family flees with the passports it has: the son first, then the wife,
// the niece, the uncle and the mother-in-law, as long as there are
// passports; the others stay behind.
TEST_F(FamilyStepsTest, EscapeTakesWhomThePassportsAllow) {
  // As in the first table, only the listed facts are compared, so a row can check the sentences
  // alone or the image and the count alone.
  struct Case {
    const char* what;
    Facts before;
    std::string lines;
    // A plain string, since each row must end the night: a wantEndId without a value equals no
    // string and fails.
    std::string end;
    Facts after;
  };
  // One passport is the inspector's own, so Escape 3 takes two relatives, Vojta and Hana. The
  // number taken stops at those alive: Escape 9 with five relatives takes 5 and shows
  // Passport6.png. The dead are named neither among those who go nor among those who stay, as with
  // the son at sick=4 and the uncle at sick=3. The ending is "escape" if nobody living stays
  // behind, otherwise "flee"; it replaces an earlier ending, and a later End does not replace it.
  const std::vector<Case> cases = {
      {"three passports, the mother-in-law dead",
       {{"Night/mil", "sick=4"}},
       "\t@ Escape 3\n",
       "flee",
       {{"End/FamilyEscapeIntro",
         "You go down to the river with Vojta and Hana. Bořek stays behind: there was no passport for him."},
        {"End/FamilyEscapeFinal", "Of Bořek you hear nothing more. Letters to C8 come back unopened."},
        {"End/FamilyPassportsImage", "Passport3.png"},
        {"End/FamilyTakeCount", "2"}}},
      {"only the inspector's own",
       {},
       "\t@ Escape 1\n",
       "flee",
       {{"End/FamilyEscapeIntro",
         "You go down to the river alone, one passport in your coat. Vojta, Hana, Bořek and Ludmila stay "
         "behind: there were no passports for them."},
        {"End/FamilyEscapeFinal",
         "Of Vojta, Hana, Bořek and Ludmila you hear nothing more. Letters to C8 come back unopened."},
        {"End/FamilyPassportsImage", "Passport1.png"},
        {"End/FamilyTakeCount", "0"}}},
      {"a count that is no number is none",
       {},
       "\t@ Escape many\n",
       "flee",
       {{"End/FamilyPassportsImage", "Passport1.png"}, {"End/FamilyTakeCount", "0"}}},
      // (The night events' check refuses it; a count at the bottom of the
      // range takes nobody, it does not wrap round to everybody.)
      {"the lowest count there is",
       {},
       "\t@ Escape -2147483648\n",
       "flee",
       {{"End/FamilyPassportsImage", "Passport1.png"}, {"End/FamilyTakeCount", "0"}}},
      {"enough for all, niece included; an earlier ending gives way",
       {{"Night/HaveNiece", "1"}},
       "\t@ End arrested\n\t@ Escape 9\n\t@ End in-debt\n",
       "escape",
       {{"End/FamilyEscapeIntro", "You go down to the river with Vojta, Hana, Květa, Bořek and Ludmila."},
        {"End/FamilyEscapeFinal", "Nobody was left behind in Velmora."},
        {"End/FamilyPassportsImage", "Passport6.png"},
        {"End/FamilyTakeCount", "5"}}},
      {"a woman left behind",
       {{"Night/son", "sick=4"}, {"Night/uncle", "sick=3"}},
       "\t@ Escape 2\n",
       "flee",
       {{"End/FamilyEscapeIntro",
         "You go down to the river with Hana. Ludmila stays behind: there was no passport for her."}}},
  };
  for (const Case& c : cases) {
    freshGame();
    std::unique_ptr<Family> family = familyWith(c.before);
    // No error is expected in this table, so none is caught: an exception here ends the whole
    // test, including the rows still to come.
    family->applyEvent(event(c.lines));
    EXPECT_EQ(family->wantEndId, c.end) << c.what;
    // The escape writes its texts, image and count under End/, so that prefix is asked for by
    // name.
    const Facts facts = factsUnder({"End/"});
    for (const auto& [path, text] : c.after) {
      EXPECT_EQ(facts.count(path) ? facts.at(path) : "(absent)", text) << c.what << ": " << path;
    }
  }
}

// Covers how the left side of a condition gets its value: first the fact, then the family's
// default, then nothing.
TEST_F(FamilyStepsTest, ConditionsReadTheGameFacts) {
  std::unique_ptr<Family> family =
      familyWith({{"Night/Apartment", "C6"}, {"Night/Empty", ""}, {"Night/Savings", "30"}});
  EXPECT_EQ(family->expandExpressionLhs(std::string("Night/Apartment")), "C6");
  // A fact that is present but empty stays apart from one that does not exist, which has no value
  // at all on the next line.
  EXPECT_EQ(family->expandExpressionLhs(std::string("Night/Empty")), "");
  EXPECT_EQ(family->expandExpressionLhs(std::string("Night/Nothing")), std::nullopt);
  // No such fact was set here, so the -20 is the family's own default; the passports' 1 below
  // comes about the same way.
  EXPECT_EQ(family->expandExpressionLhs(std::string("Night/Rent")), "-20");
  EXPECT_EQ(family->expandExpressionLhs(std::string("Night/HaveFamilyPassports")), "1");
  EXPECT_EQ(family->expandExpressionLhs(std::nullopt), std::nullopt);
  // Texts compare without regard to case, so c6 matches C6, and >= holds at exactly 30. Amounts
  // compare as numbers: in the first table 5 < 10 holds, which it would not as text.
  family->applyEvent(event("\t? Night/Apartment == c6 && Night/Savings >= 30\n\t\t\" A bigger flat.\n"));
  EXPECT_EQ(family->messages, Strings{"A bigger flat."});
}

}  // namespace
}  // namespace night
