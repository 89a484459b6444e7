// The night meaning of the steps of a night event.
#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string_view>

#include "core/ExpressionTester.h"
#include "core/Num.h"
#include "core/StringUtil.h"
#include "data/Ends.h"
#include "endless/AlltimeStats.h"
#include "entrants/News.h"
#include "facts/FactSet.h"
#include "facts/FactValue.h"
#include "facts/GameState.h"
#include "facts/Upgrade.h"
#include "media/Lang.h"
#include "night/Family.h"

namespace night {

namespace {

int32_t addWrapping(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// The commands whose whole text is the command, and the prefix of the
// upgrade commands ("Upgrade-" and an Upgrade's name).
constexpr std::string_view kUpgradePrefix = "Upgrade-";

// The argument of a command that begins with `word`: the rest, trimmed.
std::optional<std::string> argumentOf(const std::string& text, std::string_view word) {
  if (!text.starts_with(word)) return std::nullopt;
  return StringUtil::trim(text.substr(word.size()));
}

}  // namespace

// By step kind:
//   SAY           appends its text to the report
//   ADDPAPER      "n EVENT": schedules EVENT for the night n days from
//                 today (n not a number: tonight's day)
//   SETFACT       sets a game fact; "++n" and "--n" add to and subtract from
//                 its integer (0 when absent)
//   RUNSTEPS      "? condition": the child steps apply when it holds; any
//                 other text is a budget item "name | cost | mode"
//   ENABLEBUTTON  a family command
//   the others    nothing
void Family::applyOp(const booth::OpPtr& op) {
  if (!op) return;
  switch (op->kind()) {
    case booth::Op::Kind::SAY:
      messages.push_back(op->key().value_or(std::string()));
      return;
    case booth::Op::Kind::ADDPAPER: {
      const std::vector<std::string> pieces = StringUtil::split(op->paperId().value_or(std::string()), " ");
      const int32_t days = pieces.empty() ? 0 : Num::parseInt(pieces[0]);
      if (pieces.size() < 2) throw std::runtime_error("Night event not found: null");
      calendar.addEvent(addWrapping(daySummary.id, days), pieces[1]);
      return;
    }
    case booth::Op::Kind::SETFACT: {
      if (!op->path()) return;
      const std::string& path = *op->path();
      const std::string value = op->value().value_or(std::string());
      // An absent night fact counts from the default the family reads it
      // with: a rent rise on a game whose rent never changed starts from
      // the rent the budget shows, not from 0.
      const int32_t current = booth::FactSet::parseValueInt(expandExpressionLhs(path).value_or("0"));
      if (value.starts_with("++")) {
        facts_->setValueInt(path, addWrapping(current, Num::parseInt(value.substr(2))));
      } else if (value.starts_with("--")) {
        const int32_t amount = Num::parseInt(value.substr(2));
        facts_->setValueInt(path,
                            addWrapping(current, static_cast<int32_t>(0u - static_cast<uint32_t>(amount))));
      } else {
        facts_->set(path, booth::FactValue::makeText(value));
      }
      return;
    }
    case booth::Op::Kind::RUNSTEPS: {
      const std::string text = op->text().value_or(std::string());
      if (!text.starts_with("?")) {
        addBudgetItem(op);
        return;
      }
      const bool holds = ExpressionTester::testWithGlue(
          StringUtil::splitQuoted(std::string_view(text).substr(1)), 0,
          [this](const std::string& lhs) { return expandExpressionLhs(lhs).value_or(std::string()); });
      if (holds) applyOps(op->ops());
      return;
    }
    case booth::Op::Kind::ENABLEBUTTON:
      command(op->word().value_or(std::string()));
      return;
    default:
      return;
  }
}

void Family::addBudgetItem(const booth::OpPtr& op) {
  const std::string text = op->text().value_or(std::string());
  const std::vector<std::string> pieces = StringUtil::splitAndTrim(text, "|");
  if (pieces.size() < 2) throw std::runtime_error("Invalid Night budget item: " + text);
  std::optional<MustPay> mustPay;
  if (pieces.size() >= 3) {
    if (pieces[2] == "MUSTPAY")
      mustPay = MustPay::YES;
    else if (pieces[2] == "NO")
      mustPay = MustPay::OPTIONAL_DEFAULTNO;
    else if (pieces[2] == "YES")
      mustPay = MustPay::OPTIONAL_DEFAULTYES;
  }
  const bool hasChoice = op->ops() && !op->ops()->empty();
  budget.addLine(pieces[0], Num::parseInt(pieces[1]), mustPay, hasChoice ? op : nullptr);
}

// The family commands: AdoptNiece, MakeSonHappy, MakeSonSad,
// RemoveSavings, TakeFamilyPassports and Upgrade-NAME match the whole
// text; GivePaper, News, TakePaper, End, Include, Achievement and Escape
// begin it and take the trimmed rest as their argument. Any other text (such as
// RenameSleepButton, which the budget reads) does nothing here.
void Family::command(const std::string& text) {
  if (text == "AdoptNiece") {
    haveNiece.set(1);
  } else if (text == "MakeSonHappy" || text == "MakeSonSad") {
    const std::shared_ptr<FamilyMember> son = getMember(std::string("son"));
    if (son && son->get_isAlive()) son->moodEmotion = text == "MakeSonHappy" ? Emotion::HAPPY : Emotion::SAD;
  } else if (text == "RemoveSavings") {
    savings.set(0);
    budget.updateLineCost(Lang::text.get("budget_savings"), 0);
  } else if (text == "TakeFamilyPassports") {
    haveFamilyPassports.set(0);
  } else if (const std::optional<Upgrade> upgrade =
                 text.starts_with(kUpgradePrefix)
                     ? upgradeFromName(std::string_view(text).substr(kUpgradePrefix.size()))
                     : std::nullopt) {
    GameState::instance->giveUpgrade(*upgrade);
  } else if (const auto paperId = argumentOf(text, "GivePaper")) {
    const std::string path = "Night/Ririru" + Num::formatInt(daySummary.id);
    std::vector<std::string> ids = facts_->getValueStringArray(path);
    if (std::find(ids.begin(), ids.end(), *paperId) == ids.end()) ids.push_back(*paperId);
    facts_->setValueStringArray(path, ids);
  } else if (const auto newsId = argumentOf(text, "News")) {
    // Tomorrow's paper prints it, as it prints the news of the day's
    // entrants.
    const std::string path = News::getStorageFactPath(daySummary.id);
    std::vector<std::string> ids = facts_->getValueStringArray(path);
    if (std::find(ids.begin(), ids.end(), *newsId) == ids.end()) ids.push_back(*newsId);
    facts_->setValueStringArray(path, ids);
  } else if (const auto takenId = argumentOf(text, "TakePaper")) {
    std::vector<std::string> ids = facts_->getValueStringArray("Game/StayingRerivi");
    const auto found = std::find(ids.begin(), ids.end(), *takenId);
    if (found != ids.end()) ids.erase(found);
    facts_->setValueStringArray("Game/StayingRerivi", ids);
  } else if (const auto endId = argumentOf(text, "End")) {
    if (!wantEndId) wantEndId = *endId;
  } else if (const auto eventId = argumentOf(text, "Include")) {
    applyEventWithId(*eventId);
  } else if (const auto achievementId = argumentOf(text, "Achievement")) {
    AlltimeStats::awardAchievement(*achievementId);
  } else if (const auto count = argumentOf(text, "Escape")) {
    escape(Num::parseInt(*count));
  }
}

// The family flees with `numPassports` passports, one of them the
// inspector's: the living members, son, wife, niece, uncle and
// mother-in-law first, take the others; whoever is left stays behind. The
// ending and its texts are stored for the ending screen.
void Family::escape(int32_t numPassports) {
  Members candidates;
  for (const char* id : {"son", "wife", "niece", "uncle", "mil"}) {
    const std::shared_ptr<FamilyMember> member = getMember(std::string(id));
    if (member && member->get_isAlive()) candidates.push_back(member);
  }
  // One passport is the inspector's; a count of 1 or less takes nobody
  // (and no count, however low, is taken down by one below its range).
  const size_t numFleeing =
      numPassports <= 1 ? 0 : std::min(candidates.size(), static_cast<size_t>(numPassports - 1));
  const Members fleeing(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(numFleeing));
  const Members staying(candidates.begin() + static_cast<std::ptrdiff_t>(numFleeing), candidates.end());

  // Text ids: family_escape_with_0..family_escape_with_5 family_escape_without_1..family_escape_without_5
  std::string intro = buildMessage("family_escape_with_", fleeing);
  if (!staying.empty()) intro += " " + buildMessage("family_escape_without_", staying);
  // Text ids: family_flee_final_0..family_flee_final_5
  const std::string epilogue = buildMessage("family_flee_final_", staying);
  wantEndId = staying.empty() ? data::Ends::kEscape : data::Ends::kFlee;

  const auto taken = static_cast<int32_t>(fleeing.size());
  facts_->setValueText("End/FamilyEscapeIntro", StringUtil::trim(intro));
  facts_->setValueText("End/FamilyEscapeFinal", epilogue);
  facts_->setValueText("End/FamilyPassportsImage", "Passport" + Num::formatInt(taken + 1) + ".png");
  facts_->setValueText("End/FamilyTakeCount", Num::formatInt(taken));
}

}  // namespace night
