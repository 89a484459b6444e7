#include "night/Family.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "core/Num.h"
#include "core/Trace.h"
#include "data/Days.h"
#include "data/Ends.h"
#include "data/Nights.h"
#include "facts/FactSet.h"
#include "facts/GameState.h"
#include "media/Lang.h"
#include "night/FamilyFlag.h"
#include "steps/Helper.h"

namespace night {

namespace {

// The members in the order the family lists them, with the maxima of
// their counters. The niece is a member only once adopted.
struct MemberKind {
  const char* id;
  int32_t sickMax;
  int32_t hungryMax;
  int32_t coldMax;
  bool male;
};

constexpr MemberKind kMemberKinds[] = {
    {"wife", 5, 2, 3, false}, {"son", 4, 1, 3, true},    {"mil", 4, 2, 4, false},
    {"uncle", 3, 3, 3, true}, {"niece", 4, 2, 3, false},
};

std::shared_ptr<booth::FactSet> requireGameFacts() {
  if (!GameState::instance || !GameState::instance->facts)
    throw std::runtime_error("The night needs a game state");
  return GameState::instance->facts;
}

// The stored name of the day's attack result: the value's name, and for
// the three hits whether the tranquilliser or the rifle fired.
std::string attackResultText(const AttackResult& result) {
  std::string text(result.name());
  if (result.hasFlag()) text += result.isTranq() ? "_TRANQ" : "_RIFLE";
  return text;
}

// Which rifles hit an attacker today: "TRANQ", "RIFLE", "BOTH" or "NONE".
std::string attackerHitByText(const ::Summary& summary) {
  if (summary.attackerHitByTranq && summary.attackerHitByRifle) return "BOTH";
  if (summary.attackerHitByTranq) return "TRANQ";
  if (summary.attackerHitByRifle) return "RIFLE";
  return "NONE";
}

struct EasyModeState {
  std::function<bool()> source;
};

EasyModeState& easyModeState() {
  static EasyModeState state;
  return state;
}

}  // namespace

Family::Family(const ::Summary& summary)
    : numEscapePassports(requireGameFacts(), "Night/NumEscapePassports", 0),
      haveFamilyPassports(numEscapePassports.factSet, "Night/HaveFamilyPassports", 1),
      haveNiece(numEscapePassports.factSet, "Night/HaveNiece", 0),
      tokenIds(numEscapePassports.factSet, "Night/TokenIds", ";"),
      apartmentClass(numEscapePassports.factSet, "Night/Apartment", std::string("C8")),
      savings(numEscapePassports.factSet, "Night/Savings", 30),
      rent(numEscapePassports.factSet, "Night/Rent", -20),
      heat(numEscapePassports.factSet, "Night/Heat", -10),
      flags(numEscapePassports.factSet, "Night/Flags", 0),
      calendarAdaptor(numEscapePassports.factSet, "Night/Calendar", std::string()),
      daySummary(summary),
      facts_(numEscapePassports.factSet) {
  // The calendar as stored: an entry whose event the night events no
  // longer define (content changed since the save) is skipped.
  std::vector<std::string> skipped;
  calendar = Calendar::fromString(calendarAdaptor.get().value_or(std::string()), &skipped);
  for (const std::string& piece : skipped) repairs.push_back("Night/Calendar: skipped \"" + piece + "\"");

  makeMembers();
  for (const auto& member : members) {
    member->fromString(facts_->getValueText("Night/" + member->id).value_or(std::string()), &repairs);
  }
  storeAbsent();

  facts_->setValueText("Night/AttackResult", attackResultText(daySummary.attackResult));
  facts_->setValueText(kAttackPath, std::string(attackName(daySummary.attack)));
  facts_->setValueInt(kGuardsLostPath, daySummary.numGuardsLost);
  facts_->setValueText(kRunnerThroughPath, daySummary.runnerGotThrough ? "YES" : "NO");
  facts_->setValueText(kAttackerHitByPath, attackerHitByText(daySummary));
  facts_->setValueInt(kAttackersDownPath, daySummary.numAttackersDown);
  facts_->setValueText(kMarkedManThroughPath, daySummary.markedManGotThrough ? "YES" : "NO");
  facts_->setValueText(kPoisoningPath, daySummary.hadPoisoning ? "YES" : "NO");

  addBudgetLines();
  messages.clear();

  switch (daySummary.attackResult.kind()) {
    case AttackResult::Kind::FAILED_DIDNOTHING:
      applyEventWithId(data::Nights::kAttackDidNothing);
      break;
    case AttackResult::Kind::FAILED_FIREDGUN:
      applyEventWithId(data::Nights::kAttackFiredGun);
      break;
    case AttackResult::Kind::SOLVED:
      applyEventWithId(data::Nights::kAttackSolved);
      break;
    case AttackResult::Kind::NONE:
      if (daySummary.attack != Attack::NONE || daySummary.hadBomber)
        applyEventWithId(data::Nights::kAttackDidNothing);
      break;
    default:
      break;
  }
  if (daySummary.hadPoisoning) applyEventWithId(data::Nights::kPoisoning);

  Members died;
  for (const auto& member : members) {
    if (member->justDied) died.push_back(member);
  }

  // The day table names texts by id; Days::checkPlayable checks that each
  // has one.
  const LangTextProxy& texts = Lang::text;
  for (const std::string& id : data::Days::getNightMessages(daySummary.id)) messages.push_back(texts.get(id));

  if ((flags.get() & familyFlagBit(FamilyFlag::HAD_UNPAID_TRAVELERS)) == 0 &&
      daySummary.numProcessedTravelersUnpaid > 0) {
    applyEventWithId(data::Nights::kAfterSix);
  }

  // Text ids: family_died_1..family_died_5
  if (!died.empty()) messages.push_back(buildMessage("family_died_", died));
  tellSickness();

  // The inspector's own passport is the "+ 1"; the sum is taken wide, so
  // that no stored count can overflow it.
  const int64_t passports = int64_t{numEscapePassports.get()} + daySummary.numEscapePassports;
  numEscapePassports.set(static_cast<int32_t>(std::min<int64_t>(getNumMembersAlive() + 1, passports)));
  facts_->setValueInt("Night/Profit", budget.get_profit());

  for (const std::string& id : daySummary.nightEventIds) {
    // The day's events may come from a stored day: one that the night
    // events no longer define is skipped.
    if (!data::Nights::hasEvent(id)) {
      repaired("night event " + id + " of day " + Num::formatInt(daySummary.id) + " is not defined, skipped");
      continue;
    }
    applyEvent(*data::Nights::findEvent(id));
  }
  for (const EventPtr& event : calendar.getEvents(daySummary.id)) applyEvent(*event);
  const auto& easyMode = easyModeState().source;
  if (easyMode && easyMode()) applyEventWithId(data::Nights::kEasyMode);
}

void Family::makeMembers() {
  const bool withNiece = haveNiece.get() != 0;
  // Every night makes the members anew: their texts' ids are put together
  // in one buffer.
  std::string key;
  for (const MemberKind& kind : kMemberKinds) {
    const std::string_view id = kind.id;
    if (id == "niece" && !withNiece) continue;
    // Text ids: family_wife_status family_son_status family_mil_status
    // Text ids: family_uncle_status family_niece_status
    std::string status = Lang::text.get(key.assign("family_").append(id).append("_status"));
    // Text ids: family_wife_message family_son_message family_mil_message
    // Text ids: family_uncle_message family_niece_message
    std::string message = Lang::text.get(key.assign("family_").append(id).append("_message"));
    // Text ids: family_wife_budget family_son_budget family_mil_budget
    // Text ids: family_uncle_budget family_niece_budget
    std::string budget = Lang::text.get(key.assign("family_").append(id).append("_budget"));
    members.push_back(std::make_shared<FamilyMember>(std::string(id), kind.sickMax, kind.hungryMax,
                                                     kind.coldMax, std::move(status), std::move(message),
                                                     std::move(budget), kind.male));
  }
}

void Family::addBudgetLines() {
  // What the family carried over is never optional: debt from an earlier
  // night cannot be switched off.
  budget.addLine(Lang::text.get("budget_savings"), savings.get(), MustPay::YES);
  // The wage is paid for every visit at the window in time without a
  // citation, the commandant's and the guard's too: the line counts visits,
  // as a player counts them, not the entrants decided. Taken wide and held
  // to the Int range: a day restored from a damaged snapshot may hold any
  // count.
  const int32_t paid = daySummary.numProcessedTravelersPaid;
  // Text ids: budget_salary budget_salary_one
  const std::string wages =
      paid == 1 ? Lang::text.get("budget_salary_one") : Lang::repl.get("budget_salary").get(paid);
  budget.addLine(wages, Num::clampToInt(int64_t{5} * paid));
  if (daySummary.numPenalties != 0) {
    budget.addLine(Lang::repl.get("budget_penalties").get(daySummary.numPenalties),
                   Num::clampToInt(-int64_t{daySummary.penaltyCost}), MustPay::YES);
  }
  if (daySummary.bribeMoney != 0) budget.addLine(Lang::text.get("budget_bribes"), daySummary.bribeMoney);
  budget.addLine(Lang::text.get("budget_rent"), rent.get(), MustPay::YES);
  budget.addLine(Lang::text.get("budget_food"), -5 * getNumMembersAlive());
  budget.addLine(Lang::text.get("budget_heat"), heat.get());
  for (const auto& member : members) {
    if (member->get_isAlive() && member->sick.val >= 1) {
      budget.addLine(Lang::repl.get("budget_medicine").get(member->budgetName), -5);
    }
  }
}

void Family::storeAbsent() {
  std::vector<std::string> absent;
  for (const MemberKind& kind : kMemberKinds) {
    const std::shared_ptr<FamilyMember> member = getMember(std::string(kind.id));
    if (!member || !member->get_isAlive()) absent.emplace_back(kind.id);
  }
  facts_->setValueStringArray(kAbsentPath, absent);
}

void Family::tellSickness() {
  Members sick;
  Members verySick;
  for (const auto& member : members) {
    if (!member->get_isAlive()) continue;
    if (member->sick.val >= 1) sick.push_back(member);
    if (member->get_isVerySick()) verySick.push_back(member);
  }
  const auto aboutOne = [&](const std::string& id, const FamilyMember& member) {
    // Text ids: family_verysick_1 family_sick_1
    const std::string text = Lang::repl.get(id).get(member.messageName);
    messages.push_back(data::Speeches::applyGenderSwitches(text, getSpeechGender(member)));
  };
  if (verySick.size() == 1) {
    aboutOne("family_verysick_1", *verySick[0]);
  } else if (verySick.size() >= 2) {
    messages.push_back(Lang::text.get("family_verysick_many"));
  } else if (sick.size() == 1) {
    aboutOne("family_sick_1", *sick[0]);
  } else if (sick.size() >= 2) {
    messages.push_back(Lang::text.get("family_sick_many"));
  }
}

void Family::applyBudget() {
  if (applied_) return;
  applied_ = true;

  std::vector<std::string> tokens = tokenIds.get();
  for (const std::string& id : daySummary.tokenIds) {
    if (std::find(tokens.begin(), tokens.end(), id) == tokens.end()) tokens.push_back(id);
  }
  tokenIds.set(tokens);
  if (daySummary.numProcessedTravelersUnpaid > 0) {
    flags.set(flags.get() | familyFlagBit(FamilyFlag::HAD_UNPAID_TRAVELERS));
  }
  savings.set(budget.get_total());

  adjustAllStats("cold", budget.willPay(Lang::text.get("budget_heat")) ? -1 : 1);
  adjustAllStats("hungry", budget.willPay(Lang::text.get("budget_food")) ? -1 : 1);
  for (const auto& member : members) {
    if (budget.willPay(Lang::repl.get("budget_medicine").get(member->budgetName)))
      member->adjustStat("sick", -1);
  }
  // A choice may add lines of its own, which then run too.
  for (size_t i = 0; i < budget.lines.size(); ++i) {
    const std::shared_ptr<Line> line = budget.lines[i];
    if (!line->yesNoOp) continue;
    applyOps(booth::Helper::getRunOps(line->yesNoOp, std::string(line->enabled ? "YES" : "NO")));
  }
  for (const auto& member : members) member->updateSickness();

  calendarAdaptor.set(calendar.toString());
  facts_->setValueInt("Night/FamilyAlive", getNumMembersAlive());
  storeAbsent();
  for (const auto& member : members) facts_->setValueText("Night/" + member->id, member->toString());
  if (daySummary.id == data::Days::getNumDays()) applyEventWithId(data::Nights::kFinal);

  if (!wantEndId && budget.get_total() < 0) wantEndId = data::Ends::kInDebt;
  if (!wantEndId && getNumMembersAlive() == 0) wantEndId = data::Ends::kFamilyDead;
}

void Family::applyEventWithId(const std::string& id) { applyEvent(*data::Nights::findEvent(id)); }

void Family::applyEvent(const Event& event) {
  // An event that includes itself, directly or through others, would
  // apply for ever; the night-event reader reports it, and here the inner
  // application is skipped.
  if (std::find(including_.begin(), including_.end(), event.id) != including_.end()) {
    Trace::warn("Night event ", event.id, " includes itself; the inner Include is skipped");
    return;
  }
  including_.push_back(event.id);
  struct Pop {
    std::vector<std::string>& stack;
    ~Pop() { stack.pop_back(); }
  } pop{including_};
  applyOps(event.ops);
}

void Family::applyOps(const booth::OpListPtr& ops) {
  if (!ops) return;
  for (const booth::OpPtr& op : *ops) applyOp(op);
}

void Family::adjustAllStats(const std::string& statName, int32_t delta) {
  for (const auto& member : members) member->adjustStat(statName, delta);
}

std::optional<std::string> Family::expandExpressionLhs(const std::optional<std::string>& lhs) const {
  if (!lhs) return std::nullopt;
  if (std::optional<std::string> text = facts_->getValueText(*lhs)) return text;
  return defaultOf(*lhs);
}

std::optional<std::string> Family::defaultOf(const std::string& path) const {
  for (const booth::FactAdaptorInt* fact :
       {&numEscapePassports, &haveFamilyPassports, &haveNiece, &savings, &rent, &heat, &flags}) {
    if (fact->path == path) return Num::formatInt(fact->def);
  }
  if (path == apartmentClass.path) return apartmentClass.def;
  return std::nullopt;
}

std::shared_ptr<FamilyMember> Family::getMember(const std::optional<std::string>& id) const {
  if (!id) return nullptr;
  for (const auto& member : members) {
    if (member->id == *id) return member;
  }
  return nullptr;
}

int32_t Family::getNumMembersAlive() const {
  return static_cast<int32_t>(std::count_if(members.begin(), members.end(),
                                            [](const auto& member) { return member->get_isAlive(); }));
}

bool Family::getEveryoneIsDead() const { return getNumMembersAlive() == 0; }

std::string Family::toString() const {
  std::string out;
  for (const auto& member : members) out += member->getDescription() + "\n";
  return out;
}

Family::SaveSummary Family::getSummary(const booth::FactSet& facts) {
  SaveSummary summary;
  summary.numFamily = facts.getValueInt("Night/FamilyAlive", 4);
  summary.savings = facts.getValueInt("Night/Savings", 30);
  summary.numTokens = static_cast<int32_t>(facts.getValueStringArray("Night/TokenIds", ";").size());
  summary.apartment = facts.getValueText("Night/Apartment", std::string("C8")).value_or(std::string("C8"));
  return summary;
}

void Family::repaired(const std::string& note) {
  Trace::warn(note);
  repairs.push_back(note);
}

void Family::setEasyModeSource(std::function<bool()> source) { easyModeState().source = std::move(source); }

void Family::reset() { easyModeState() = EasyModeState(); }

}  // namespace night
