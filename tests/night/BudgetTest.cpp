/*
 * Checks how the night budget adds up, pays and prints its lines, by calling Budget directly with
 * no row on a stage. Most tests build a budget from a short table of name, cost and mode, then
 * compare the total, the profit or the paid flags. The paid flag held by each Line is the shared
 * state: balancing clears it, tests set it to stand for the player's choice, and the total and the
 * sleep button's label follow it. Line order matters too, since balancing works from the end while
 * lookups take the first match.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/TabParser.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "night/Budget.h"
#include "night/Line.h"
#include "night/MustPay.h"
#include "steps/Helper.h"
#include "support/GamePack.h"

namespace night {
namespace {

using Flags = std::vector<bool>;

struct LineSpec {
  const char* name;
  int32_t cost;
  // Left empty, it passes no mode, so addLine picks one from the cost.
  std::optional<MustPay> mustPay;
};

// Keeps the order of the specs, which decides what balancing gives up first.
Budget budgetOf(const std::vector<LineSpec>& specs) {
  Budget budget;
  for (const LineSpec& spec : specs) budget.addLine(spec.name, spec.cost, spec.mustPay);
  return budget;
}

// One flag per line in budget order, so a whole budget can be compared in a single check.
Flags paidOf(const Budget& budget) {
  Flags paid;
  for (const auto& line : budget.lines) paid.push_back(line->enabled);
  return paid;
}

// A budget item of a night event with its choice blocks, as the family adds
// it: the line's choice is the item's own step.
booth::OpPtr choiceOf(const std::string& text) {
  // The text must hold at least one top-level item, as at(0) throws on an empty list; only the
  // first item is turned into a step.
  TabParser parser(text);
  return booth::Helper::makeOp(*parser.root->nodes.at(0));
}

// The default turns on the sign of the cost: below 0 the line is optional and starts paid, while 0
// and above is mandatory. A mode given explicitly wins over that, so -5 with YES stays mandatory.
TEST(BudgetTest, ALineWithoutAModeIsMandatoryUnlessItCostsMoney) {
  struct Case {
    int32_t cost;
    std::optional<MustPay> mustPay;
    MustPay mode;
    bool paid;
  };
  const std::vector<Case> cases = {
      {0, std::nullopt, MustPay::YES, true},
      {40, std::nullopt, MustPay::YES, true},
      {-5, std::nullopt, MustPay::OPTIONAL_DEFAULTYES, true},
      {-5, MustPay::YES, MustPay::YES, true},
      {-5, MustPay::OPTIONAL_DEFAULTNO, MustPay::OPTIONAL_DEFAULTNO, false},
      // The mode alone decides whether a new line is paid, not the sign.
      {25, MustPay::OPTIONAL_DEFAULTNO, MustPay::OPTIONAL_DEFAULTNO, false},
      {-25, MustPay::OPTIONAL_DEFAULTYES, MustPay::OPTIONAL_DEFAULTYES, true},
  };
  for (const Case& c : cases) {
    Budget budget;
    budget.addLine("FOOD", c.cost, c.mustPay);
    ASSERT_EQ(budget.lines.size(), 1u);
    EXPECT_EQ(budget.lines[0]->mustPay, c.mode) << c.cost;
    EXPECT_EQ(budget.lines[0]->enabled, c.paid) << c.cost;
    EXPECT_EQ(budget.lines[0]->yesNoOp, nullptr);
  }
  EXPECT_EQ(mustPayName(MustPay::OPTIONAL_DEFAULTNO), "OPTIONAL_DEFAULTNO");
  EXPECT_EQ(mustPayFromName("OPTIONAL_DEFAULTYES"), MustPay::OPTIONAL_DEFAULTYES);
  // Names match the enumerator's exact spelling; an unknown one gives an empty result, not a
  // default mode.
  EXPECT_FALSE(mustPayFromName("yes"));
}

// Balancing walks from the last line up while the total is negative and
// switches off what may be switched off: optional expenses. Mandatory lines
// stay, and so does income, whose loss would only deepen the debt.
TEST(BudgetTest, BalancingSwitchesOptionalExpensesOffFromTheLast) {
  struct Case {
    const char* what;
    std::vector<LineSpec> lines;
    int32_t totalBefore;
    int32_t totalAfter;
    Flags paidAfter;
  };
  const auto YES = MustPay::YES;
  const auto DEFAULTYES = MustPay::OPTIONAL_DEFAULTYES;
  const auto DEFAULTNO = MustPay::OPTIONAL_DEFAULTNO;
  // In the first case 30 - 20 - 15 - 10 = -15; dropping heat leaves -5, still a debt, so food goes
  // too and the total ends at 10. In the envelopes case -35 becomes -25 without heat, the income
  // of 5 is passed over, and dropping food gives -15.
  const std::vector<Case> cases = {
      {"heat, then food, until the total is 0 or more",
       {{"SAVINGS", 30, YES}, {"RENT", -20, YES}, {"FOOD", -15, DEFAULTYES}, {"HEAT", -10, DEFAULTYES}},
       -15,
       10,
       {true, true, false, false}},
      {"one line is enough",
       {{"SAVINGS", 30, YES}, {"RENT", -20, YES}, {"FOOD", -5, DEFAULTYES}, {"HEAT", -10, DEFAULTYES}},
       -5,
       5,
       {true, true, true, false}},
      {"mandatory lines alone in debt: every optional line goes and the debt stays",
       {{"SAVINGS", 8, YES}, {"RENT", -20, YES}, {"FOOD", -15, DEFAULTYES}, {"HEAT", -10, DEFAULTYES}},
       -37,
       -12,
       {true, true, false, false}},
      {"an optional income reached while still in debt stays paid",
       {{"RENT", -20, YES},
        {"FOOD", -10, DEFAULTYES},
        {"ENVELOPES", 5, DEFAULTYES},
        {"HEAT", -10, DEFAULTYES}},
       -35,
       -15,
       {true, false, true, false}},
      {"an optional zero line is switched off like an expense",
       {{"RENT", -20, YES}, {"SAVINGS", 10, YES}, {"Costume", 0, DEFAULTYES}},
       -10,
       -10,
       {true, true, false}},
      {"a line already off stays off and counts nothing",
       {{"SAVINGS", 10, YES}, {"RENT", -20, YES}, {"FOOD", -5, DEFAULTNO}, {"HEAT", -10, DEFAULTYES}},
       -20,
       -10,
       {true, true, false, false}},
      {"a total of 0 is no debt",
       {{"SAVINGS", 20, YES}, {"RENT", -20, YES}, {"HEAT", 0, DEFAULTYES}},
       0,
       0,
       {true, true, true}},
      {"an empty budget", {}, 0, 0, {}},
  };
  for (const Case& c : cases) {
    Budget budget = budgetOf(c.lines);
    // The total has to be read before balancing, which changes the lines in place.
    EXPECT_EQ(budget.get_total(), c.totalBefore) << c.what;
    budget.balance();
    EXPECT_EQ(budget.get_total(), c.totalAfter) << c.what;
    EXPECT_EQ(paidOf(budget), c.paidAfter) << c.what;
  }
  // Balancing never switches a line on.
  Budget budget = budgetOf({{"SAVINGS", 50, YES}, {"FOOD", -5, DEFAULTNO}});
  // The total is 50, so the walk has nothing to do, and the spare money does not buy the unpaid
  // food.
  budget.balance();
  EXPECT_EQ(paidOf(budget), (Flags{true, false}));
}

// Food and heat cost money without a mode, so they are optional expenses and stay out of the
// profit, which is 45. The total goes by the paid flags instead: it drops the refused envelopes,
// counts food and heat, and comes to -5.
TEST(BudgetTest, ProfitCountsIncomeAndMandatoryLinesWhateverIsPaid) {
  Budget budget = budgetOf({{"SAVINGS", 30, std::nullopt},
                            {"WAGES (6 PROCESSED)", 30, std::nullopt},
                            {"FINES (3)", -15, MustPay::YES},
                            {"ENVELOPES", 20, MustPay::OPTIONAL_DEFAULTYES},
                            {"RENT", -20, MustPay::YES},
                            {"FOOD", -20, std::nullopt},
                            {"HEAT", -10, std::nullopt}});
  budget.lines[3]->enabled = false;  // the player refuses the envelopes
  EXPECT_EQ(budget.get_profit(), 30 + 30 - 15 + 20 - 20);
  EXPECT_EQ(budget.get_total(), 30 + 30 - 15 - 20 - 20 - 10);
  EXPECT_EQ(Budget().get_profit(), 0);
}

// Savings near the end of the Int range and a day's wages, or debts past
// its other end: the sums are held at the nearest end, never wrapped into
// the other sign, and balancing still sees a debt as a debt.
TEST(BudgetTest, SumsBeyondTheIntRangeAreHeldAtItsEnds) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  struct Case {
    const char* what;
    std::vector<LineSpec> lines;
    int32_t total;
    int32_t profit;
  };
  const std::vector<Case> cases = {
      {"savings at the top and wages",
       {{"SAVINGS", kMax, MustPay::YES}, {"WAGES (1 PROCESSED)", 5, {}}},
       kMax,
       kMax},
      {"two incomes past the top, then rent",
       {{"SAVINGS", kMax, MustPay::YES}, {"ENVELOPES", kMax, {}}, {"RENT", -20, MustPay::YES}},
       kMax,
       kMax},
      {"debts past the bottom", {{"SAVINGS", kMin, MustPay::YES}, {"RENT", -20, MustPay::YES}}, kMin, kMin},
      {"a wide sum that comes back in range",
       {{"SAVINGS", kMax, MustPay::YES}, {"ENVELOPES", 10, {}}, {"RENT", -30, MustPay::YES}},
       kMax - 20,
       kMax - 20},
  };
  // The last case shows that only the finished sum is held at the limits: the top plus 10 minus 30
  // is the top minus 20. Clamping after each addition would lose the 10 and give the top minus 30.
  for (const Case& c : cases) {
    Budget budget = budgetOf(c.lines);
    EXPECT_EQ(budget.get_total(), c.total) << c.what;
    EXPECT_EQ(budget.get_profit(), c.profit) << c.what;
  }
  // A debt at the bottom stays a debt after balancing: the food goes, the
  // mandatory lines stay.
  Budget debt = budgetOf({{"SAVINGS", kMin, MustPay::YES}, {"FOOD", -20, {}}});
  debt.balance();
  EXPECT_EQ(paidOf(debt), (Flags{true, false}));
  // With the food gone the sum is exactly the lowest value, so this figure no longer depends on
  // clamping.
  EXPECT_EQ(debt.get_total(), kMin);
}

TEST(BudgetTest, LinesAreFoundByTheirWholeName) {
  // Two lines share a name but not a state: the first starts unpaid by its mode, the second paid
  // by default.
  Budget budget = budgetOf({{"MEDICINE (HANA)", -5, MustPay::OPTIONAL_DEFAULTNO},
                            {"MEDICINE (HANA)", -5, std::nullopt},
                            {"HEAT", -10, std::nullopt}});
  EXPECT_FALSE(budget.willPay("MEDICINE (HANA)"));  // the first one answers
  EXPECT_TRUE(budget.willPay("HEAT"));
  // Case counts and a prefix is not enough; a name that matches no line reads as not paid.
  EXPECT_FALSE(budget.willPay("heat"));
  EXPECT_FALSE(budget.willPay("MEDICINE"));
  // Unlike willPay, which stops at the first match, a cost update reaches both lines of that name.
  budget.updateLineCost("MEDICINE (HANA)", -8);
  EXPECT_EQ(budget.lines[0]->cost, -8);
  EXPECT_EQ(budget.lines[1]->cost, -8);
  EXPECT_EQ(budget.lines[2]->cost, -10);
  budget.updateLineCost("RENT", 0);  // no such line: nothing happens
  // The first medicine is unpaid and adds nothing: -8 - 10 = -18.
  EXPECT_EQ(budget.get_total(), -18);
}

TEST(BudgetTest, APaidLinesChoiceCanRelabelTheSleepButton) {
  // The labels are looked up by id in the loaded texts, so these must be in place before "Sleep"
  // can be expected below.
  support::loadGamePack();
  Lang::load();
  // The NO block comes first and names another id, so taking the first rename in the whole item
  // would give the wrong label.
  const booth::OpPtr costume = choiceOf(
      "> Costume for the school play | -5 | NO\n"
      "\t> NO\n\t\t@ RenameSleepButton budget_rent\n"
      "\t> YES\n\t\t@ MakeSonHappy\n\t\t@ RenameSleepButton  budget_sleep \n\t\t@ RenameSleepButton "
      "budget_rent\n");
  const booth::OpPtr blank = choiceOf("> A gift | -5\n\t> YES\n\t\t@ RenameSleepButton\n");
  const booth::OpPtr none = choiceOf("> Coal | -5\n\t> YES\n\t\t@ MakeSonHappy\n");
  const booth::OpPtr onlyNo = choiceOf("> Coal | -5\n\t> NO\n\t\t@ RenameSleepButton budget_rent\n");

  Budget budget;
  budget.addLine("HEAT", -10);
  budget.addLine("Nothing to say", -5, std::nullopt, none);
  budget.addLine("Costume for the school play", -5, MustPay::OPTIONAL_DEFAULTNO, costume);
  budget.addLine("Envelope", -5, std::nullopt, onlyNo);
  budget.addLine("A gift", -5, std::nullopt, blank);
  // No choice step, a YES block without a rename and a rename under NO alone all give no label; a
  // rename without an id gives an empty one, which still counts as a label.
  EXPECT_EQ(budget.lines[0]->get_renameSleepButton(), std::nullopt);
  EXPECT_EQ(budget.lines[1]->get_renameSleepButton(), std::nullopt);
  // The first rename of the YES block, trimmed.
  EXPECT_EQ(budget.lines[2]->get_renameSleepButton(), "budget_sleep");
  EXPECT_EQ(budget.lines[3]->get_renameSleepButton(), std::nullopt);
  EXPECT_EQ(budget.lines[4]->get_renameSleepButton(), "");

  // The first paid line with a label decides: the gift's empty id has no
  // text until the costume is paid.
  EXPECT_EQ(budget.getRenameSleepButton(), "null");
  budget.lines[2]->enabled = true;
  // The costume stands before the gift, so once paid it answers first.
  EXPECT_EQ(budget.getRenameSleepButton(), "Sleep");
  budget.lines[2]->enabled = false;
  budget.lines[4]->enabled = false;
  // Paid lines remain, but none has a label, and the result is empty instead of the text "null".
  EXPECT_EQ(budget.getRenameSleepButton(), std::nullopt);
}

TEST(BudgetTest, TheTextFormListsLinesAndTotal) {
  Budget budget = budgetOf({{"SAVINGS", 30, std::nullopt},
                            {"Costume for the school play", -5, MustPay::OPTIONAL_DEFAULTNO},
                            {"KVĚTA", 123456, std::nullopt},
                            {"HEAT", -10, std::nullopt}});
  // Names fill a column of 16 characters and longer ones are cut; amounts are right-aligned in 5,
  // and a wider one such as 123456 pushes its mark along instead of losing digits. Padding counts
  // characters, not bytes, as Ě takes two bytes in UTF-8. The star marks a paid line and the dash
  // an unpaid one, which the total leaves out: 30 + 123456 - 10 = 123476.
  EXPECT_EQ(budget.toString(),
            "SAVINGS            30 *\n"
            "Costume for the    -5 -\n"
            "KVĚTA           123456 *\n"
            "HEAT              -10 *\n"
            "TOTAL           123476");
  EXPECT_EQ(Budget().toString(), "TOTAL               0");
}

}  // namespace
}  // namespace night
