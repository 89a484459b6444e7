/*
 * Sets up a budget line, paid from the start unless its mode is OPTIONAL_DEFAULTNO, and looks up
 * the sleep button label its choice asks for.
 */
#include "night/Line.h"

#include <string_view>
#include <utility>

#include "core/StringUtil.h"
#include "steps/Helper.h"

namespace night {

namespace {

constexpr std::string_view kRenameSleepButton = "RenameSleepButton";

}  // namespace

Line::Line(std::string name, int32_t cost, MustPay mustPay, booth::OpPtr yesNoOp)
    : name(std::move(name)),
      cost(cost),
      enabled(mustPay != MustPay::OPTIONAL_DEFAULTNO),
      mustPay(mustPay),
      yesNoOp(std::move(yesNoOp)) {}

std::optional<std::string> Line::get_renameSleepButton() const {
  if (!yesNoOp) return std::nullopt;
  const booth::OpListPtr yes = booth::Helper::getRunOps(yesNoOp, std::string("YES"));
  if (!yes) return std::nullopt;
  for (const booth::OpPtr& op : *yes) {
    if (op->kind() != booth::Op::Kind::ENABLEBUTTON) continue;
    const std::string& word = op->word().value_or(std::string());
    // The first match ends the search, even with nothing after the command: the result is then an
    // empty string, not none.
    if (word.starts_with(kRenameSleepButton)) return StringUtil::trim(word.substr(kRenameSleepButton.size()));
  }
  return std::nullopt;
}

}  // namespace night
