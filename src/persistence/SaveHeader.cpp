/*
 * Builds save headers from the game's facts or from a stored line, and turns them back into text.
 * Both routes start from the constructor's defaults and overwrite fields. Dates from the clock and
 * from text pass through sanitizeDate before they are stored. fromString reads fields by position,
 * so its order and toString's must change together.
 */
#include "persistence/SaveHeader.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "core/Num.h"
#include "core/Random.h"
#include "core/StringUtil.h"
#include "facts/FactSet.h"
#include "kit/System.h"

namespace save {

// Whole milliseconds, as the header line writes them.
SaveHeader::SaveHeader() : date(sanitizeDate(std::floor(kit::System::getWallTime()))) {}

std::string SaveHeader::makeGuid() {
  std::string id(32, 'A');
  for (char& c : id) {
    // Random::next() is in [0, 1), so the index stays inside the alphabet.
    const auto index = static_cast<size_t>(Random::next() * static_cast<double>(kGuidAlphabet.size()));
    // With 36 characters, a draw of 0.5 gives index 18, "S".
    c = kGuidAlphabet[index < kGuidAlphabet.size() ? index : kGuidAlphabet.size() - 1];
  }
  return id;
}

SaveHeader SaveHeader::fromFacts(const booth::FactSet& facts) { return fromFacts(facts, makeGuid()); }

SaveHeader SaveHeader::fromFacts(const booth::FactSet& facts, std::string id) {
  // The constructor has already set the current time, and it is kept even when the id belongs to
  // an existing save.
  SaveHeader header;
  header.id = std::move(id);
  header.parentId = facts.getValueText("Save/ParentId", std::string(kNewId)).value_or(std::string(kNewId));
  header.day = facts.getValueInt("Game/Day", 0);
  header.money = facts.getValueInt("Night/Savings", 0);
  header.family = facts.getValueInt("Night/FamilyAlive", 0);
  return header;
}

double SaveHeader::sanitizeDate(double milliseconds) {
  if (!std::isfinite(milliseconds) || std::fabs(milliseconds) > kMaxDate) return 0;
  return milliseconds;
}

std::string SaveHeader::formatDate(double milliseconds) {
  char buffer[40] = {};
  // Below 1e15 the cast to an integer is exact. Larger dates take the other branch: 8.64e15 prints
  // as "8.64e+15".
  if (std::isfinite(milliseconds) && std::fabs(milliseconds) < 1e15 &&
      milliseconds == std::trunc(milliseconds)) {
    std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(milliseconds));
  } else {
    std::snprintf(buffer, sizeof buffer, "%.15g", milliseconds);
  }
  return buffer;
}

SaveHeader SaveHeader::fromString(std::string_view line) {
  SaveHeader header;
  // Only the bare word keeps the defaults, such as day 1 and the current time; "NEW;" is split
  // like any other line and gives day 0.
  if (line == kNewId) return header;
  const std::vector<std::string_view> pieces = StringUtil::splitViews(line, ';');
  auto piece = [&](size_t i) { return i < pieces.size() ? pieces[i] : std::string_view(); };
  header.id = std::string(piece(0));
  header.parentId = std::string(piece(1));
  header.date = sanitizeDate(Num::parseFloat(piece(2)));
  header.day = Num::parseInt(piece(3));
  header.money = Num::parseInt(piece(4));
  header.family = Num::parseInt(piece(5));
  return header;
}

std::string SaveHeader::toString() const {
  // Nothing is escaped, so the ids must not contain ";".
  return id + ";" + parentId + ";" + formatDate(date) + ";" + std::to_string(day) + ";" +
         std::to_string(money) + ";" + std::to_string(family);
}

}  // namespace save
