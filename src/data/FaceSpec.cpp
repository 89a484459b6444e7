/*
 * Converts faces to and from recipe text and derives a face that differs from a given one.
 * problemOf and fromString split the text alike, but problemOf just inspects it and uses up no
 * random number, while fromString fills the open fields by drawing. The draws follow a fixed
 * order, sex first, so rearranging them changes which face a given random sequence yields.
 */
#include "data/FaceSpec.h"

#include <optional>
#include <vector>

#include "core/Num.h"
#include "core/Random.h"
#include "core/StringUtil.h"

namespace face {

namespace {

// The integer part of a draw times n.
int32_t drawBelow(double n) { return Num::truncToInt(Random::next() * n); }

}  // namespace

std::string Spec::problemOf(const std::string& text) {
  const std::vector<std::string> fields = StringUtil::split(text, "-");
  const bool isMale = !fields.empty() && fields[0] == "M";
  // Any sex but "M", "*" included, is measured by the female count. Both counts are 20, so the
  // limit holds whichever sex is drawn later.
  const int32_t parts = isMale ? kPieceMaxMale : kPieceMaxFemale;
  const int32_t limits[] = {parts, parts, parts, parts, kNumPalettes, kFlipMax};
  const char* const names[] = {"shoulders", "head", "eyes", "nose-mouth", "palette", "mirroring"};
  // Field i pairs with limits[i - 1] and names[i - 1], as field 0 is the sex. In
  // "M-3-17-5-12-2-16" the last field fails against 16 and is reported as a mirroring outside 0 to
  // 15.
  for (size_t i = 1; i < fields.size() && i <= 6; ++i) {
    if (fields[i] == "*") continue;
    const std::optional<int32_t> value = Num::tryParseInt(fields[i]);
    if (!value || *value < 0 || *value >= limits[i - 1]) {
      return std::string("the ") + names[i - 1] + " \"" + fields[i] + "\" is not a number from 0 to " +
             Num::formatInt(limits[i - 1] - 1);
    }
  }
  return "";
}

Spec::Spec(bool pMale, int32_t pShoulders, int32_t pHead, int32_t pEyes, int32_t pNoseMouth, int32_t pPalette,
           int32_t pFlip)
    : male(pMale),
      shoulders(pShoulders),
      head(pHead),
      eyes(pEyes),
      noseMouth(pNoseMouth),
      palette(pPalette),
      flip(pFlip) {}

Spec Spec::fromString(const std::string& text) {
  const std::vector<std::string> fields = StringUtil::split(text, "-");
  Spec spec;
  spec.male = fields[0] == "*" ? Random::next() > 0.5 : fields[0] == "M";
  // The sex must be settled before this, as it sets the bound for drawing the four parts.
  const double n = spec.male ? kPieceMaxMale : kPieceMaxFemale;
  // Each field with the bound of its random draw, in field order.
  int32_t* const values[] = {&spec.shoulders, &spec.head,    &spec.eyes,
                             &spec.noseMouth, &spec.palette, &spec.flip};
  const double bounds[] = {n, n, n, n, kNumPalettes, 16777215.0};
  for (size_t i = 0; i < 6; ++i) {
    const size_t field = i + 1;
    if (field < fields.size() && fields[field] != "*") {
      *values[i] = Num::parseInt(fields[field]);
    } else {
      *values[i] = drawBelow(bounds[i]);
    }
  }
  return spec;
}

std::string Spec::toString() const {
  std::string out = male ? "M" : "F";
  for (const int32_t value : {shoulders, head, eyes, noseMouth, palette, flip}) {
    out += "-" + Num::formatInt(value);
  }
  return out;
}

Spec Spec::getInvalid() const {
  Spec other = clone();
  const int32_t n = male ? kPieceMaxMale : kPieceMaxFemale;
  // Each part moves by 1 to n - 2 places, wrapping round. The sum is taken
  // in 64 bits so that a huge index read from text cannot overflow.
  const auto move = [n](int32_t value) {
    // With n = 20 and a draw of 0.5 the offset is 10, so head 17 becomes 27 % 20 = 7. An offset of
    // 0 or n would bring the same part back.
    const int64_t offset = Num::truncToInt(1 + (n - 2) * Random::next());
    return static_cast<int32_t>((static_cast<int64_t>(value) + offset) % n);
  };
  other.noseMouth = move(noseMouth);
  other.eyes = move(eyes);
  other.shoulders = move(shoulders);
  other.head = move(head);
  return other;
}

std::string Spec::getSheetId(bool male, int32_t faceIndex) {
  return (male ? "M" : "F") + Num::formatInt(faceIndex / kNumFacesPerSheet);
}

}  // namespace face
