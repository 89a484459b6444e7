#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Twister;

namespace data {

// One pool of entrants' names, dealt like a shuffled deck: a seeded shuffle
// fixes the order, `index` counts the names already dealt, and the deck is
// shuffled again when it runs out. The seed and the index (the position
// text "seed:index") are enough to rebuild the deal from the same file.
class ShuffledNames {
 public:
  // Keeps the list (shared with the caller and shuffled in place), draws a
  // fresh seed, and takes seed and index from `position` when it splits at
  // ":" into exactly two parts (each read from its leading digits); then
  // shuffles once.
  explicit ShuffledNames(std::shared_ptr<std::vector<std::string>> names,
                         const std::optional<std::string>& position = std::nullopt);

  // A fresh seed: 0 ... 2^31 - 2, from the general random source.
  static int32_t makeSeed();

  // The next entry; a deck dealt to its end is shuffled again first and
  // dealt from position 0.
  std::string getNext();
  // "seed:index".
  std::string getPositionStr() const;
  // Three passes over the halves and the middle half, each from a fresh
  // Twister seeded with `seed`, so the same order and seed always give the
  // same result.
  void shuffle();
  // One pass over names[start .. start + count): for i from count - 1 down
  // to 2, exchanges entry i with entry j = floor((i + 1) * r). A range of
  // fewer than three entries stays as it is.
  static void shuffleRange(std::vector<std::string>& names, int32_t start, int32_t count, Twister& twister);

  std::shared_ptr<std::vector<std::string>> names;
  int32_t index = 0;
  int32_t seed = 0;
};

}  // namespace data
