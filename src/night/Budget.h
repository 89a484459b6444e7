#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "night/Line.h"

namespace night {

// The family's budget for one night: money lines in the order they were
// added (the night screen shows them in this order). The total of the paid
// lines becomes the next day's savings. Knows nothing of the family, the
// screen or the facts; never saved.
class Budget {
 public:
  // Appends a line. Without a mode, a negative cost is OPTIONAL_DEFAULTYES
  // and any other (0 included) YES.
  void addLine(const std::string& name, int32_t cost, std::optional<MustPay> mustPay = std::nullopt,
               booth::OpPtr yesNoOp = nullptr);

  // The sum of the paid lines' costs (0 for an empty budget), held to the
  // Int range: a sum beyond it gives its nearest end, never a wrapped one.
  int32_t get_total() const;
  // The sum of the costs of the lines that are income or mandatory, paid
  // or not: what the day brought in less what had to go out. Held to the
  // Int range as the total is.
  int32_t get_profit() const;

  // While the total is negative, switches optional expenses off, walking
  // from the last line towards the first and looking at each line once. It
  // never switches a line on, never touches a mandatory line, and never
  // switches off an income line (cost above 0), which would only lower the
  // total further. The total stays negative when the mandatory lines and
  // the income alone make it so. The night screen calls it after every
  // toggle.
  void balance();

  // `enabled` of the first line of that name; false when none has it.
  bool willPay(const std::string& name) const;
  // Sets the cost of every line of that name.
  void updateLineCost(const std::string& name, int32_t cost);

  // The text (Lang) of the sleep button label of the first paid line that
  // names one (see Line::get_renameSleepButton); an id without a text
  // gives "null". None when no paid line names one: the button keeps its
  // own label.
  std::optional<std::string> getRenameSleepButton() const;

  // For the logs: per line the name cut or padded to 15 characters, the
  // cost right-aligned in 5, and "*" (paid) or "-", each row ending in a
  // line feed; then "TOTAL" and the total in the same columns.
  std::string toString() const;

  // Shared with the night screen's rows, which toggle `enabled`.
  std::vector<std::shared_ptr<Line>> lines;
};

}  // namespace night
