/*
 * Deals face specs by taking the next number from shuffled sequences: four per sex for the parts,
 * and one for the palettes that both sexes share.
 */
#include "entrants/face/Cycler.h"

#include "core/Num.h"
#include "core/Random.h"

namespace face {

Cycler::Cycler()
    : piecesM(makePieces(Spec::kNumSheetsMale)),
      piecesF(makePieces(Spec::kNumSheetsFemale)),
      palettes(Spec::kNumPalettes) {}

Cycler::Pieces Cycler::makePieces(int32_t sheets) {
  const int32_t n = Spec::kNumFacesPerSheet * sheets;
  return {ShuffledSequence(n), ShuffledSequence(n), ShuffledSequence(n), ShuffledSequence(n)};
}

Spec Cycler::getNextFaceSpec(bool male) {
  Pieces& bags = male ? piecesM : piecesF;
  Spec spec;
  spec.male = male;
  // The index fixes which part a bag serves, so this order must stay as makePieces' callers
  // expect.
  spec.shoulders = bags[0].getNext();
  spec.head = bags[1].getNext();
  spec.eyes = bags[2].getNext();
  spec.noseMouth = bags[3].getNext();
  spec.palette = palettes.getNext();
  spec.flip = Num::truncToInt(Random::next() * Spec::kFlipMax);
  return spec;
}

}  // namespace face
