#include "data/ShuffledNames.h"

#include <utility>

#include "core/Num.h"
#include "core/Random.h"
#include "core/StringUtil.h"
#include "core/Twister.h"

namespace data {

ShuffledNames::ShuffledNames(std::shared_ptr<std::vector<std::string>> names_,
                             const std::optional<std::string>& position)
    : names(names_ ? std::move(names_) : std::make_shared<std::vector<std::string>>()), seed(makeSeed()) {
  if (position) {
    const std::vector<std::string> parts = StringUtil::split(*position, ":");
    if (parts.size() == 2) {
      seed = Num::parseInt(parts[0]);
      index = Num::parseInt(parts[1]);
    }
  }
  shuffle();
}

int32_t ShuffledNames::makeSeed() { return Num::truncToInt(Random::next() * 2147483647.0); }

std::string ShuffledNames::getNext() {
  // A restored index may lie beyond the end (or below 0 from a hand-edited
  // entry): both start the deck again.
  if (index < 0 || index >= static_cast<int32_t>(names->size())) {
    shuffle();
    index = 0;
  }
  if (names->empty()) return std::string();
  return (*names)[static_cast<size_t>(index++)];
}

std::string ShuffledNames::getPositionStr() const {
  return Num::formatInt(seed) + ":" + Num::formatInt(index);
}

void ShuffledNames::shuffle() {
  const auto n = static_cast<int32_t>(names->size());
  // A range of fewer than three names draws nothing (see shuffleRange), and
  // none of a deck of fewer than three has more: the generator, 624 words
  // to seed, is not made for a deck that a shuffle leaves as it is.
  if (n < 3) return;
  Twister twister(seed);
  const int32_t half = Num::truncToInt(n * 0.5);
  shuffleRange(*names, 0, half, twister);
  shuffleRange(*names, half, n - half, twister);
  const int32_t q1 = Num::truncToInt(n * 0.25);
  const int32_t q3 = Num::truncToInt(3 * n * 0.25);
  shuffleRange(*names, q1, q3 - q1, twister);
}

void ShuffledNames::shuffleRange(std::vector<std::string>& names, int32_t start, int32_t count,
                                 Twister& twister) {
  for (int32_t i = count - 1; i >= 2; --i) {
    const int32_t j = Num::truncToInt((i + 1) * twister.getFloat());
    std::swap(names[static_cast<size_t>(start + i)], names[static_cast<size_t>(start + j)]);
  }
}

}  // namespace data
