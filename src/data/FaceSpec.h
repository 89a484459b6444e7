#pragma once

#include <cstdint>
#include <string>

namespace face {

// The recipe of a face: the sex, the drawn faces whose shoulders, head,
// eyes and nose-mouth are put together, the palette that recolours the
// result, and which of the four parts are mirrored. Its text form, for
// example "M-3-17-5-12-2-9", is what entrants, "Face" facts, the day
// table's criminals and saved games hold; the same text always gives the
// same picture, except that a "*" (or a missing field) is a random choice
// made each time the text is read.
//
// A part index i names face i % kNumFacesPerSheet on sheet i /
// kNumFacesPerSheet of the sex's set. Reading makes no range check: a part
// or palette beyond the drawn ones fails only when the face is composed,
// which problemOf tells beforehand.
class Spec {
 public:
  static constexpr int32_t kNumPalettes = 6;
  static constexpr int32_t kNumSheetsMale = 5;
  static constexpr int32_t kNumSheetsFemale = 5;
  static constexpr int32_t kNumFacesPerSheet = 4;
  static constexpr int32_t kPieceMaxMale = 20;
  static constexpr int32_t kPieceMaxFemale = 20;
  static constexpr int32_t kSizeInSheetX = 150;
  static constexpr int32_t kSizeInSheetY = 120;
  static constexpr int32_t kFlipShoulders = 1;
  static constexpr int32_t kFlipHead = 2;
  static constexpr int32_t kFlipEyes = 4;
  static constexpr int32_t kFlipNoseMouth = 8;
  static constexpr int32_t kFlipMax = 16;

  // A female face of face 0 in every part, palette 0, nothing mirrored.
  Spec() = default;
  Spec(bool male, int32_t shoulders, int32_t head, int32_t eyes, int32_t noseMouth, int32_t palette,
       int32_t flip);

  // Reads recipe text: the sex letter ("M" is male, every other text
  // female), then shoulders, head, eyes, nose-mouth, palette and flip, all
  // joined by "-". A number may be written in decimal or as "0x" and hex
  // digits; text without a number reads 0. A field that is "*" or missing
  // is drawn from Random, one draw per such field in field order; fields
  // after the seventh are ignored. Never fails.
  static Spec fromString(const std::string& text);
  // What keeps recipe text written in a data file from being drawn, read
  // without drawing the fields left to chance ("*" or missing): a part, the
  // palette or the mirroring that is not a whole number within the drawn
  // ones, as in "the shoulders \"20\" is not a number from 0 to 19". Empty
  // when every face it can give is drawn. The data files' checks at load
  // use it, so that no face fails only when it is composed.
  static std::string problemOf(const std::string& text);
  // All seven fields in decimal, never "*".
  std::string toString() const;
  Spec clone() const { return *this; }
  // A face that does not match this one: the same sex, palette and flip,
  // and each part index moved by 1 to n - 2 places (n faces of the sex,
  // wrapping round), so that no part is the same drawn part. Draws four
  // random numbers: nose-mouth, eyes, shoulders, head.
  Spec getInvalid() const;
  // "M" or "F" and the sheet number of a face index: "M3" for male face 13.
  static std::string getSheetId(bool male, int32_t faceIndex);

  bool operator==(const Spec& other) const = default;

  bool male = false;
  int32_t shoulders = 0;
  int32_t head = 0;
  int32_t eyes = 0;
  int32_t noseMouth = 0;
  int32_t palette = 0;
  int32_t flip = 0;
};

}  // namespace face
