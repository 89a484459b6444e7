#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "night/MustPay.h"
#include "steps/Op.h"

namespace night {

// One money line of the night budget: savings, salary, rent, food, a line a
// night event adds... The night screen shows it and, for an optional line,
// lets the player switch `enabled`; the budget and the screen's row share
// the same object.
class Line {
 public:
  // `enabled` starts true for YES and OPTIONAL_DEFAULTYES, false for
  // OPTIONAL_DEFAULTNO, whatever the sign of the cost.
  Line(std::string name, int32_t cost, MustPay mustPay, booth::OpPtr yesNoOp);

  // The text id of the sleep button's label while this line is paid: the
  // rest of the first "RenameSleepButton <id>" command of the choice's
  // "YES" block, trimmed (possibly empty). None without a choice, without
  // a "YES" block or without such a command.
  std::optional<std::string> get_renameSleepButton() const;

  // The label on the night screen; lines are also found by it (whole,
  // case-sensitive).
  std::string name;
  // Positive is income, negative an expense.
  int32_t cost = 0;
  // Paid: counted in the total.
  bool enabled = true;
  MustPay mustPay = MustPay::YES;
  // The line's choice: a block whose child blocks "YES" and "NO" hold the
  // steps run when the budget is applied with the line paid or not. Shared
  // with the night event it came from; null when the line has no choice.
  booth::OpPtr yesNoOp;
};

}  // namespace night
