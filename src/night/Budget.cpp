#include "night/Budget.h"

#include <vector>

#include "core/Num.h"
#include "core/StringUtil.h"
#include "media/Lang.h"

namespace night {

namespace {

// The text cut to `width` characters (not bytes) and padded with blanks on
// the right.
std::string nameColumn(const std::string& text, size_t width) {
  std::vector<int32_t> codes = StringUtil::utf8ToUtf32(text);
  if (codes.size() > width) codes.resize(width);
  return StringUtil::utf32ToUtf8(codes) + std::string(width - codes.size(), ' ');
}

// The number padded with blanks on the left to `width`; a longer number is
// not cut.
std::string numberColumn(int32_t value, size_t width) {
  const std::string text = Num::formatInt(value);
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

}  // namespace

void Budget::addLine(const std::string& name, int32_t cost, std::optional<MustPay> mustPay,
                     booth::OpPtr yesNoOp) {
  const MustPay mode = mustPay.value_or(cost < 0 ? MustPay::OPTIONAL_DEFAULTYES : MustPay::YES);
  lines.push_back(std::make_shared<Line>(name, cost, mode, std::move(yesNoOp)));
}

// Sums are taken in 64 bits (no budget has anywhere near 2^32 lines) and
// held to the Int range: savings near its end never wrap into debt.
int32_t Budget::get_total() const {
  int64_t total = 0;
  for (const auto& line : lines) {
    if (line->enabled) total += line->cost;
  }
  return Num::clampToInt(total);
}

int32_t Budget::get_profit() const {
  int64_t profit = 0;
  for (const auto& line : lines) {
    if (line->cost > 0 || line->mustPay == MustPay::YES) profit += line->cost;
  }
  return Num::clampToInt(profit);
}

void Budget::balance() {
  for (size_t i = lines.size(); i-- > 0;) {
    if (get_total() >= 0) return;
    Line& line = *lines[i];
    if (line.mustPay != MustPay::YES && line.cost <= 0) line.enabled = false;
  }
}

bool Budget::willPay(const std::string& name) const {
  for (const auto& line : lines) {
    if (line->name == name) return line->enabled;
  }
  return false;
}

void Budget::updateLineCost(const std::string& name, int32_t cost) {
  for (const auto& line : lines) {
    if (line->name == name) line->cost = cost;
  }
}

std::optional<std::string> Budget::getRenameSleepButton() const {
  for (const auto& line : lines) {
    if (!line->enabled) continue;
    if (std::optional<std::string> id = line->get_renameSleepButton()) {
      // The ids come from the night events, not from the code; the story's
      // content test checks that each one has a text.
      const LangTextProxy& texts = Lang::text;
      return texts.get(*id);
    }
  }
  return std::nullopt;
}

std::string Budget::toString() const {
  std::string out;
  for (const auto& line : lines) {
    out += nameColumn(line->name, 15) + " " + numberColumn(line->cost, 5) + " " +
           (line->enabled ? "*" : "-") + "\n";
  }
  out += nameColumn("TOTAL", 15) + " " + numberColumn(get_total(), 5);
  return out;
}

}  // namespace night
