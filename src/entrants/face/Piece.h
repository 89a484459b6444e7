#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/Point.h"

namespace kit {
class BitmapData;
}

namespace face {

// One part of a face cut from the face sheets: the shoulders, the head,
// the eyes or the nose and mouth of one drawn face. A sheet holds four
// 150 x 120 cells in a 2 x 2 grid; the colour sheet (or the document
// colour sheet, in the two document colours) holds the drawings, and the
// marker sheet of the same layout says for every pixel which part it
// belongs to and marks seven anchors per cell.
//
// Sheets of sex letter X and sheet number s: "assets/faces/SheetXs.png",
// "assets/faces/SheetXsd.png" (document colours) and
// "assets/faces/SheetXsp.png" (markers).
class Piece {
 public:
  // Marker keys, compared as whole ARGB words. Any other value, transparent
  // included, marks the head alone (face, hair).
  static constexpr uint32_t kShouldersKey = 0xFF000000;
  static constexpr uint32_t kHeadAndShouldersKey = 0xFFFF0000;
  static constexpr uint32_t kEyeKey0 = 0xFF008000;
  static constexpr uint32_t kEyeKey1 = 0xFF00FF00;
  static constexpr uint32_t kNoseMouthKey0 = 0xFF000080;
  static constexpr uint32_t kNoseMouthKey1 = 0xFF0000FF;
  static constexpr uint32_t kEyeNoseMouthKey = 0xFF00FFFF;
  // One anchor pixel. In pixel order (rows from the top, each left to
  // right) the anchors of a cell are: first eye, second eye, nose, mouth,
  // chin, first shoulder, second shoulder.
  static constexpr uint32_t kMarkKey = 0xFFFFFFFF;

  static constexpr int32_t kMarkNone = 0;
  static constexpr int32_t kMarkEye = 1;
  static constexpr int32_t kMarkNose = 2;
  static constexpr int32_t kMarkMouth = 3;
  static constexpr int32_t kMarkChin = 4;
  static constexpr int32_t kMarkShoulder = 5;

  // The drawn face colours, the clothes colours and the two document
  // colours. kFaceColor0 is the head's outline, kFaceColor1 its skin,
  // kFaceColor2 its light skin and kFaceColor3 its shaded skin (between
  // the outline and the skin). They are the keys the palettes replace and
  // also the colours of palette 0, which keeps them: a pale human skin (a
  // face dealt palette 0 is shown in them, so they must read as skin).
  // The shaded skin is the palette image's sixth column; an image of five
  // columns leaves it as drawn.
  static constexpr uint32_t kFaceColor0 = 0xFF5A4440;
  static constexpr uint32_t kFaceColor1 = 0xFFD0B4A0;
  static constexpr uint32_t kFaceColor2 = 0xFFEEDCCC;
  static constexpr uint32_t kFaceColor3 = 0xFFAC8C7E;
  static constexpr uint32_t kClothesColor0 = 0xFF551B18;
  static constexpr uint32_t kClothesColor1 = 0xFF892C27;
  static constexpr uint32_t kDocFaceColor0 = 0xFF574848;
  static constexpr uint32_t kDocFaceColor1 = 0xFFA29490;

  // Cuts the cell of the face index (cell i % 4 of sheet i / 4) from the
  // colour sheet, or the document colour sheet when forDoc, and from the
  // marker sheet. Throws "Art item not found: <path>" for a sheet that
  // does not exist, and refuses a marker sheet any of whose four cells
  // cannot be composed (fewer than seven anchors, or two anchors that
  // composing divides by at the same place), naming the sheet and cell.
  // Sheets are decoded (and checked) once and kept.
  Piece(bool male, int32_t faceIndex, bool forDoc);

  // Turn the cut cell into one part and return the piece. Exactly one of
  // them is called on a piece; each records all seven anchors.
  Piece& makeShoulders();
  Piece& makeHead();
  Piece& makeEyes();
  Piece& makeNoseMouth();

  // Records an anchor at that pixel in the first of eyePos0, eyePos1,
  // nosePos, mouthPos, chinPos, shoulderPos0, shoulderPos1 that is still
  // absent and returns its kind; kMarkNone (and nothing recorded) once all
  // seven are set.
  int32_t addMark(int32_t pixelIndex);
  // Mirrors the picture about the vertical line at floor(x): column c goes
  // to column 2 floor(x) - 1 - c; what leaves the cell is lost. Every
  // anchor p becomes (2 floor(x) - p.x, p.y), and the two eyes swap.
  void flipOnX(double x);
  static kit::Point flipPointOnX(double x, const kit::Point& point);
  // A new transparent width x height picture of colorVector.
  std::shared_ptr<kit::BitmapData> getBitmapData() const;

  std::optional<kit::Point> nosePos;
  std::optional<kit::Point> mouthPos;
  std::optional<kit::Point> eyePos0;
  std::optional<kit::Point> eyePos1;
  std::optional<kit::Point> chinPos;
  std::optional<kit::Point> shoulderPos0;
  std::optional<kit::Point> shoulderPos1;
  std::vector<uint32_t> colorVector;
  std::vector<uint32_t> pieceVector;
  int32_t width = 0;
  int32_t height = 0;
  bool forDoc = false;
  uint32_t clearColor = 0;
  uint32_t faceColor0 = 0;
  uint32_t faceColor1 = 0;
  uint32_t faceColor2 = 0;
  uint32_t clothesColor0 = 0;
  uint32_t clothesColor1 = 0;

  // The asset path of a sheet: `suffix` "" for the colour sheet, "d" for
  // the document colours, "p" for the markers.
  static std::string sheetPath(bool male, int32_t sheet, const std::string& suffix);
  // Throws, naming the sheet and the cell, when a cell of a marker sheet
  // has fewer than seven anchors, both eyes at one x, the nose and the
  // mouth at one y, or both shoulders at one x.
  static void checkMarkerSheet(const kit::BitmapData& markers, const std::string& path);
  // Forgets the decoded sheets (they are kept once read, until the
  // language changes).
  static void reset();

 private:
  // What a make operation does to one pixel.
  enum class Action { kClear, kKeep, kKeepSkinCleared, kPaintS, kPaintFace0, kPaintFace1 };
  // One row of the table of make operations: the action for each key.
  struct Rule {
    Action shouldersKey, headAndShouldersKey, eyeKey0, eyeKey1, noseMouthKey0, noseMouthKey1, eyeNoseMouthKey,
        markEye, markNoseOrMouth, markChinOrNone, markShoulder, other;
  };
  Piece& make(const Rule& rule);
};

}  // namespace face
