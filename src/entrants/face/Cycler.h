#pragma once

#include <array>
#include <cstdint>

#include "data/FaceSpec.h"
#include "media/ShuffledSequence.h"

namespace face {

// Deals face recipes so that every drawn shoulders, head, eyes, nose-mouth
// and palette is used about equally often and none comes back within a
// short run: each part of each sex, and the palettes, has its own shuffled
// bag. The day keeps one for the whole run of the program; the bags are
// not saved, so a resumed game deals from fresh ones.
class Cycler {
 public:
  using Pieces = std::array<ShuffledSequence, 4>;

  // Fresh bags, shuffled with Random.
  Cycler();

  // Four bags (shoulders, head, eyes, nose-mouth), each over the face
  // indices of that many sheets.
  static Pieces makePieces(int32_t sheets);

  // The next recipe of that sex: one number from each of the sex's four
  // bags, the next palette, and flip bits drawn from Random (0 to 15).
  Spec getNextFaceSpec(bool male);

  Pieces piecesM;
  Pieces piecesF;
  ShuffledSequence palettes;
};

}  // namespace face
