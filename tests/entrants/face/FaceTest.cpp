#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/Random.h"
#include "data/Faces.h"
#include "entrants/face/Face.h"
#include "entrants/face/Piece.h"
#include "entrants/face/SyntheticFaces.h"
#include "kit/BitmapData.h"
#include "media/Art.h"
#include "support/ErrorOf.h"
#include "support/Golden.h"
#include "support/PixelRows.h"

namespace face {
namespace {

using testing::CellDraw;
using testing::kSheetH;
using testing::kSheetW;
using testing::SheetSet;

class FaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::loadFourFaces();
    data::Faces::loadText(testing::fourFacesXml(), "Faces.xml");
  }

  // A cell of the synthetic sheet, as a picture.
  static std::shared_ptr<kit::BitmapData> cellOf(const std::vector<uint32_t>& sheet, int cell) {
    auto bitmap = kit::BitmapData::create(150, 120, true, 0);
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 150; ++x)
        bitmap->setPixel32(x, y,
                           sheet[static_cast<size_t>((cell / 2) * 120 + y) * kSheetW + (cell % 2) * 150 + x]);
    return bitmap;
  }
};

// ---------------------------------------------------------------- pieces

// One pixel of every marker key, once drawn in skin and once in another
// colour, and eight anchors, in cell 0 of male sheet 0.
constexpr uint32_t kOther = 0xFF445566;
const uint32_t kKeys[] = {Piece::kShouldersKey,
                          Piece::kHeadAndShouldersKey,
                          Piece::kEyeKey0,
                          Piece::kEyeKey1,
                          Piece::kNoseMouthKey0,
                          Piece::kNoseMouthKey1,
                          Piece::kEyeNoseMouthKey,
                          0x00000000,
                          0xFF123456};
const int kAnchorXY[8][2] = {{10, 20}, {20, 20}, {15, 30}, {15, 40}, {15, 50}, {5, 60}, {25, 60}, {15, 70}};

void loadKeySheet() {
  SheetSet set;
  for (int cell = 0; cell < 4; ++cell) {
    const int ox = (cell % 2) * 150, oy = (cell / 2) * 120;
    for (const auto& a : kAnchorXY)
      set.marker[static_cast<size_t>(oy + a[1]) * kSheetW + ox + a[0]] = Piece::kMarkKey;
  }
  for (size_t k = 0; k < std::size(kKeys); ++k)
    for (int v = 0; v < 2; ++v) {
      const size_t i = static_cast<size_t>(5) * kSheetW + 2 * k + v;
      set.marker[i] = kKeys[k];
      set.color[i] = v == 0 ? Piece::kFaceColor1 : kOther;
      set.doc[i] = v == 0 ? Piece::kDocFaceColor1 : kOther;
    }
  for (const auto& a : kAnchorXY) {
    set.color[static_cast<size_t>(a[1]) * kSheetW + a[0]] = kOther;
    set.doc[static_cast<size_t>(a[1]) * kSheetW + a[0]] = kOther;
  }
  testing::Items items;
  testing::addSheet(items, 0, set);
  Art::loadBytes(Art::pack(items), "key pack");
  Face::reset();
}

TEST_F(FaceTest, EachPartKeepsPaintsOrClearsEveryKeyAsItsTableSays) {
  constexpr uint32_t S = Piece::kClothesColor0, F0 = Piece::kFaceColor0, F1 = Piece::kFaceColor1, X = kOther;
  // For each key, the skin pixel and the other pixel after each operation.
  struct Row {
    const char* part;
    uint32_t keys[9][2];
    // Eye anchors, nose, mouth, chin, both shoulders, the dropped eighth.
    uint32_t anchors[8];
  };
  const Row rows[] = {
      {"shoulders",
       {{F1, X}, {S, S}, {0, 0}, {0, 0}, {S, S}, {S, S}, {S, S}, {0, 0}, {0, 0}},
       {S, S, S, S, S, S, S, S}},
      {"head",
       {{0, 0}, {F1, X}, {F0, F0}, {F1, F1}, {F0, F0}, {F1, F1}, {F1, F1}, {F1, X}, {F1, X}},
       {F1, F1, F1, F1, X, 0, 0, X}},
      {"eyes",
       {{0, 0}, {0, 0}, {0, X}, {0, X}, {0, 0}, {0, 0}, {0, X}, {0, 0}, {0, 0}},
       {X, X, 0, 0, 0, 0, 0, 0}},
      {"nose-mouth",
       {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, X}, {0, X}, {0, X}, {0, 0}, {0, 0}},
       {0, 0, X, X, 0, 0, 0, 0}},
  };
  loadKeySheet();
  for (const Row& row : rows) {
    Piece piece(true, 0, false);
    const std::string part = row.part;
    if (part == "shoulders") piece.makeShoulders();
    if (part == "head") piece.makeHead();
    if (part == "eyes") piece.makeEyes();
    if (part == "nose-mouth") piece.makeNoseMouth();
    for (size_t k = 0; k < std::size(kKeys); ++k)
      for (int v = 0; v < 2; ++v)
        EXPECT_EQ(piece.colorVector[5 * 150 + 2 * k + v], row.keys[k][v])
            << part << " key " << k << (v == 0 ? " skin" : " other");
    for (int a = 0; a < 8; ++a)
      EXPECT_EQ(piece.colorVector[static_cast<size_t>(kAnchorXY[a][1]) * 150 + kAnchorXY[a][0]],
                row.anchors[a])
          << part << " anchor " << a;
    // Every part records all seven anchors in pixel order; the eighth is
    // dropped.
    EXPECT_EQ(piece.eyePos0, kit::Point(10, 20));
    EXPECT_EQ(piece.eyePos1, kit::Point(20, 20));
    EXPECT_EQ(piece.nosePos, kit::Point(15, 30));
    EXPECT_EQ(piece.mouthPos, kit::Point(15, 40));
    EXPECT_EQ(piece.chinPos, kit::Point(15, 50));
    EXPECT_EQ(piece.shoulderPos0, kit::Point(5, 60));
    EXPECT_EQ(piece.shoulderPos1, kit::Point(25, 60));
  }
}

TEST_F(FaceTest, DocumentPiecesPaintAndClearInTheDocumentColours) {
  loadKeySheet();
  Piece shoulders(true, 0, true);
  shoulders.makeShoulders();
  EXPECT_EQ(shoulders.colorVector[5 * 150 + 2], Piece::kDocFaceColor1);  // shared: paint S
  EXPECT_EQ(shoulders.clearColor, Piece::kDocFaceColor1);
  Piece eyes(true, 0, true);
  eyes.makeEyes();
  EXPECT_EQ(eyes.colorVector[5 * 150 + 6], 0u);  // document skin cleared
  EXPECT_EQ(eyes.colorVector[5 * 150 + 7], kOther);
  Piece head(true, 0, true);
  head.makeHead();
  EXPECT_EQ(head.colorVector[5 * 150 + 4], Piece::kDocFaceColor0);
  EXPECT_EQ(head.faceColor2, Piece::kDocFaceColor1);
  EXPECT_EQ(head.clothesColor0, Piece::kDocFaceColor0);
  EXPECT_EQ(head.clothesColor1, Piece::kDocFaceColor1);
}

TEST_F(FaceTest, AnchorsAreRecordedInOrderUntilAllSevenAreSet) {
  Piece piece(true, 0, false);
  const int32_t expected[] = {Piece::kMarkEye,  Piece::kMarkEye,      Piece::kMarkNose,     Piece::kMarkMouth,
                              Piece::kMarkChin, Piece::kMarkShoulder, Piece::kMarkShoulder, Piece::kMarkNone};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(piece.addMark(150 * (10 + i) + 3 * i), expected[i]) << i;
  EXPECT_EQ(piece.eyePos0, kit::Point(0, 10));
  EXPECT_EQ(piece.mouthPos, kit::Point(9, 13));
  EXPECT_EQ(piece.shoulderPos1, kit::Point(18, 16));
}

TEST_F(FaceTest, MirroringMovesColumnsAboutTheLineAndSwapsTheEyes) {
  Piece piece(true, 0, false);
  piece.makeEyes();
  std::vector<uint32_t> before = piece.colorVector;
  piece.flipOnX(60.7);  // the line x = 60: column c goes to 119 - c
  for (int y = 30; y < 50; ++y)
    for (int c = 0; c < 150; ++c) {
      const uint32_t expected = (c >= 120) ? 0u : before[static_cast<size_t>(y) * 150 + (119 - c)];
      ASSERT_EQ(piece.colorVector[static_cast<size_t>(y) * 150 + c], expected) << c << ", " << y;
    }
  // Anchors p become (120 - p.x, p.y); the eyes swap, the shoulders do not.
  EXPECT_EQ(piece.eyePos0, kit::Point(25, 40));
  EXPECT_EQ(piece.eyePos1, kit::Point(65, 40));
  EXPECT_EQ(piece.nosePos, kit::Point(45, 55));
  EXPECT_EQ(piece.shoulderPos0, kit::Point(85, 100));
  EXPECT_EQ(piece.shoulderPos1, kit::Point(5, 100));
  EXPECT_EQ(Piece::flipPointOnX(60, {10, 3}), kit::Point(110, 3));
}

TEST_F(FaceTest, AMarkerSheetThatCannotBeComposedIsRefusedNamingSheetAndCell) {
  struct Case {
    const char* what;
    CellDraw draw;
    std::string error;
  };
  CellDraw sameEyes;
  sameEyes.eyeX1 = sameEyes.eyeX0;
  CellDraw noseOnMouth;
  noseOnMouth.mouthY = noseOnMouth.noseY;
  CellDraw sameShoulders;
  sameShoulders.shoulderX1 = sameShoulders.shoulderX0;
  const std::string sheet = "Face marker sheet assets/faces/SheetM0p.png cell 2: ";
  const std::vector<Case> cases = {
      {"eyes", sameEyes, sheet + "6 anchor pixels, 7 needed (eyes, nose, mouth, chin, shoulders)"},
      {"nose and mouth", noseOnMouth,
       sheet + "6 anchor pixels, 7 needed (eyes, nose, mouth, chin, shoulders)"},
      {"shoulders", sameShoulders, sheet + "6 anchor pixels, 7 needed (eyes, nose, mouth, chin, shoulders)"},
  };
  // Anchors drawn on one pixel are one anchor; so are the cases above. The
  // division by zero itself needs distinct anchor pixels on one line.
  for (const Case& c : cases) {
    SheetSet set;
    for (const int cell : {0, 1, 3}) testing::drawCell(set, cell, CellDraw());
    testing::drawCell(set, 2, c.draw);
    testing::Items items;
    testing::addSheet(items, 0, set);
    Art::loadBytes(Art::pack(items), "pack");
    Face::reset();
    EXPECT_EQ(errorOf([] { Face(Spec::fromString("M-0-0-0-0-0-0"), false); }), c.error) << c.what;
  }
  const auto refused = [](const std::vector<std::pair<int, int>>& anchors, int width = 300) {
    kit::BitmapData markers(width, 240, true, 0);
    for (int cell = 0; cell < 4; ++cell)
      for (const auto& [x, y] : anchors)
        markers.setPixel32((cell % 2) * 150 + x, (cell / 2) * 120 + y, Piece::kMarkKey);
    return errorOf([&] { Piece::checkMarkerSheet(markers, "Sheet.png"); });
  };
  // A sheet narrower than two cells: what lies past its edge holds no
  // anchor (here the right cells' second eye and shoulder).
  EXPECT_EQ(
      refused({{10, 20}, {20, 20}, {15, 30}, {15, 40}, {15, 50}, {5, 60}, {25, 60}}, 170),
      "Face marker sheet Sheet.png cell 1: 5 anchor pixels, 7 needed (eyes, nose, mouth, chin, shoulders)");
  EXPECT_EQ(refused({{10, 20}, {20, 20}, {15, 30}, {15, 40}, {15, 50}, {5, 60}, {25, 60}}), "");
  // Eyes one above the other, nose and mouth side by side, shoulders one
  // above the other.
  EXPECT_EQ(refused({{10, 20}, {10, 21}, {15, 30}, {15, 40}, {15, 50}, {5, 60}, {25, 60}}),
            "Face marker sheet Sheet.png cell 0: both eye anchors at x 10");
  EXPECT_EQ(refused({{10, 20}, {20, 20}, {15, 30}, {16, 30}, {15, 50}, {5, 60}, {25, 60}}),
            "Face marker sheet Sheet.png cell 0: nose and mouth anchors both at y 30");
  EXPECT_EQ(refused({{10, 20}, {20, 20}, {15, 30}, {15, 40}, {15, 50}, {5, 60}, {5, 61}}),
            "Face marker sheet Sheet.png cell 0: both shoulder anchors at x 5");
  EXPECT_EQ(refused({{10, 20}}),
            "Face marker sheet Sheet.png cell 0: 1 anchor pixels, 7 needed (eyes, nose, "
            "mouth, chin, shoulders)");
}

TEST_F(FaceTest, SheetsAreDecodedOnceUntilForgotten) {
  const Face before(Spec::fromString("M-0-0-0-0-0-0"), false);
  // Another pack whose face 0 is drawn elsewhere: the kept sheets still
  // give the first drawing, until they are forgotten.
  SheetSet moved;
  CellDraw lower;
  lower.headTop = 30;
  for (int cell = 0; cell < 4; ++cell) testing::drawCell(moved, cell, lower);
  testing::Items items;
  testing::addSheet(items, 0, moved);
  items.emplace_back("assets/FacePalette.png", testing::paletteImage());
  Art::loadBytes(Art::pack(items), "pack");
  EXPECT_EQ(Face(Spec::fromString("M-0-0-0-0-0-0"), false).heightInPixels, before.heightInPixels);
  Face::reset();
  EXPECT_EQ(Face(Spec::fromString("M-0-0-0-0-0-0"), false).heightInPixels, before.heightInPixels - 10);
}

TEST_F(FaceTest, PartsWithoutASheetOrAnEntryFailWithoutAFace) {
  EXPECT_EQ(errorOf([] { Face(Spec::fromString("M-0-4-0-0-0-0"), false); }),
            "Art item not found: assets/faces/SheetM1.png");
  EXPECT_EQ(errorOf([] { Face(Spec::fromString("M-0-0-20-0-0-0"), true); }),
            "Art item not found: assets/faces/SheetM5d.png");
  EXPECT_EQ(errorOf([] { Face(Spec(true, 0, -1, 0, 0, 0, 0), false); }), "Face index out of range: -1");
  data::Faces::loadText(R"(<faces><sheet id="M0"><face age="1" bmi="1" hairheight="1"/></sheet></faces>)");
  EXPECT_EQ(errorOf([] { Face(Spec::fromString("M-0-0-0-2-0-0"), false); }),
            "assets/data/Faces.xml: Face not found: M0:2");
  // Document faces do not ask the faces file.
  EXPECT_EQ(errorOf([] { Face(Spec::fromString("M-0-0-0-2-0-0"), true); }), "");
}

// ---------------------------------------------------------------- composition

TEST_F(FaceTest, AFaceMadeOfOneDrawnFaceIsThatDrawing) {
  // Sheets of a few colours are kept as indices into their colours, and
  // sheets of more than 256 as they were decoded: both give the drawings.
  SheetSet many = testing::fourFaces();
  for (uint32_t i = 0; i < 300; ++i)
    many.color[static_cast<size_t>(120 + i / 150) * kSheetW + 150 + i % 150] = 0xFF000000u | (i * 40503u);
  for (const bool manyColours : {false, true}) {
    const SheetSet set = manyColours ? many : testing::fourFaces();
    testing::Items items;
    testing::addSheet(items, 0, set);
    items.emplace_back("assets/FacePalette.png", testing::paletteImage());
    Art::loadBytes(Art::pack(items), "pack");
    Face::reset();
    for (int i = 0; i < 4; ++i) {
      const Face face(Spec(true, i, i, i, i, 0, 0), false);
      EXPECT_EQ(pixelRows(*face.get_bitmapData()), pixelRows(*cellOf(set.color, i)))
          << i << " " << manyColours;
      // A document face stands on its opaque light background.
      const Face doc(Spec(true, i, i, i, i, 0, 0), true);
      auto expected = cellOf(set.doc, i);
      for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 150; ++x)
          if (expected->getPixel32(x, y) == 0) expected->setPixel32(x, y, Piece::kDocFaceColor1);
      EXPECT_EQ(pixelRows(*doc.get_bitmapData()), pixelRows(*expected)) << i << " " << manyColours;
    }
  }
}

TEST_F(FaceTest, ComposedFacesMatchTheirGoldenPictures) {
  struct Case {
    const char* recipe;
    bool forDoc;
    const char* golden;
  };
  const Case cases[] = {
      // Every part from another face: stretched eyes, nose-mouth, shoulders
      // and head.
      {"M-0-1-2-3-0-0", false, "faces/compose-mixed.png"},
      // All four parts mirrored.
      {"M-3-2-1-0-0-15", false, "faces/compose-mirrored.png"},
      // Recoloured by palette 4, the head and the eyes mirrored.
      {"M-2-0-3-1-4-6", false, "faces/compose-recoloured.png"},
      {"M-1-3-0-2-0-9", true, "faces/compose-document.png"},
  };
  for (const Case& c : cases) {
    const Face face(Spec::fromString(c.recipe), c.forDoc);
    EXPECT_EQ(compareWithGolden(*face.get_bitmapData(), c.golden), "") << c.recipe;
  }
}

TEST_F(FaceTest, ShouldersAndHeadEachGoHalfwayTowardsTheOthersWidth) {
  // Columns just outside and just inside the shoulders (in the bottom row)
  // and the head's outline (in row 30), left and right. Columns whose
  // centres fall on a source pixel's edge are left out.
  struct Case {
    const char* recipe;
    const char* what;
    int shoulders[4];  // out, in, in, out
    int head[4];
  };
  const Case cases[] = {
      // Shoulder anchors 60 apart on the head's face, 80 on the
      // shoulders': the shoulders narrow by 0.875 about their middle
      // (source columns 31 ... 119), the head widens by 1.05, not 1.1667,
      // about its chin (source columns 45 ... 104).
      {"M-0-1-0-0-0-0", "narrower shoulders", {35, 37, 113, 114}, {42, 44, 105, 107}},
      // The other way round: the shoulders (41 ... 109) widen by 7 / 6,
      // the head narrows by 0.875.
      {"M-1-0-0-0-0-0", "wider shoulders", {34, 35, 115, 116}, {48, 49, 100, 101}},
  };
  for (const Case& c : cases) {
    const Face face(Spec::fromString(c.recipe), false);
    const kit::BitmapData& b = *face.get_bitmapData();
    EXPECT_EQ(b.getPixel32(c.shoulders[0], 119), 0u) << c.what;
    EXPECT_NE(b.getPixel32(c.shoulders[1], 119), 0u) << c.what;
    EXPECT_NE(b.getPixel32(c.shoulders[2], 119), 0u) << c.what;
    EXPECT_EQ(b.getPixel32(c.shoulders[3], 119), 0u) << c.what;
    EXPECT_EQ(b.getPixel32(c.head[0], 30), 0u) << c.what;
    EXPECT_EQ(b.getPixel32(c.head[1], 30), Piece::kFaceColor0) << c.what;
    EXPECT_EQ(b.getPixel32(c.head[2], 30), Piece::kFaceColor0) << c.what;
    EXPECT_EQ(b.getPixel32(c.head[3], 30), 0u) << c.what;
    EXPECT_EQ(face.headOnlyChinPos, kit::Point(75, 80)) << c.what;
  }
}

TEST_F(FaceTest, HeightComesFromTheTopmostOutlinePixelLessTheHair) {
  // Face 2's head starts in row 30 and has 2 pixels of hair (its entry is
  // changed here): 120 - 2 - 30 = 88 pixels, 1.8 m.
  data::Faces::loadText(R"(<faces><sheet id="M0">
    <face age="30" bmi="20" hairheight="0"/><face age="50" bmi="25" hairheight="2"/>
    <face age="40" bmi="30" hairheight="2"/><face age="60" bmi="22" hairheight="1"/>
  </sheet></faces>)");
  const Face face(Spec::fromString("M-2-2-2-2-0-0"), false);
  EXPECT_EQ(face.heightInPixels, 88);
  EXPECT_NEAR(face.get_heightInMeters(), 1.8, 1e-12);
  // The height is measured before the palette changes the outline colour.
  const Face recoloured(Spec::fromString("M-2-2-2-2-3-0"), false);
  EXPECT_EQ(recoloured.heightInPixels, 88);
  // The head's own top, wherever the shoulders put it: face 0's head on
  // face 2's shoulders starts at row 26 (chin 80 on chin 86).
  const Face moved(Spec::fromString("M-2-0-2-2-0-0"), false);
  EXPECT_EQ(moved.heightInPixels, 120 - 0 - 26);
  ASSERT_TRUE(moved.meta);
  EXPECT_EQ(moved.meta->hairHeightInPixels, 0);
}

TEST_F(FaceTest, AFaceHasCombinedMetadataAndADocumentFaceNone) {
  const Face face(Spec::fromString("M-0-1-2-3-0-0"), false);
  ASSERT_TRUE(face.meta);
  EXPECT_DOUBLE_EQ(face.meta->age, 0.3 * 50 + 0.5 * 40 + 0.2 * 60);
  EXPECT_EQ(face.meta->bmi, static_cast<int32_t>(0.2 * 20 + 0.8 * 25));
  const Face doc(Spec::fromString("M-0-1-2-3-0-0"), true);
  EXPECT_FALSE(doc.meta);
  EXPECT_EQ(doc.heightInPixels, 0);
  std::set<uint32_t> colors;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 150; ++x) colors.insert(doc.get_bitmapData()->getPixel32(x, y));
  EXPECT_EQ(colors, (std::set<uint32_t>{Piece::kDocFaceColor0, Piece::kDocFaceColor1}));
}

// ---------------------------------------------------------------- pictures made from a face

TEST_F(FaceTest, DocumentPhotosAreCutFromTheBottomCentreAtTheirScale) {
  const Face doc(Spec::fromString("M-0-1-2-3-0-0"), true);
  const auto& face = *doc.get_bitmapData();
  // v = floor(3 + 3 r + 0.5): 3, 4, 5 or 6 pixels.
  const double draws[] = {0.0, 0.2, 0.5, 0.99};
  const int offsets[] = {3, 4, 5, 6};
  for (int i = 0; i < 4; ++i) {
    Random::setSource([&] { return draws[i]; });
    const auto photo = doc.getDocBitmapData(1.0, false, false);
    ASSERT_EQ(photo->get_width(), 80);
    ASSERT_EQ(photo->get_height(), 96);
    const int v = offsets[i];
    for (int y = 0; y < 96; ++y)
      for (int x = 0; x < 80; ++x) {
        const uint32_t expected = y + 24 - v < 120 ? face.getPixel32(x + 35, y + 24 - v) : 0xFF000000;
        ASSERT_EQ(photo->getPixel32(x, y), expected) << x << ", " << y << " v " << v;
      }
    // Mirrored: column x shows the face's column 114 - x.
    const auto mirrored = doc.getDocBitmapData(1.0, true, false);
    for (int y = 0; y < 96; ++y)
      for (int x = 0; x < 80; ++x)
        ASSERT_EQ(mirrored->getPixel32(x, y), photo->getPixel32(79 - x, y)) << x << ", " << y;
  }
  Random::setSource([] { return 0.5; });
  const std::pair<double, std::pair<int, int>> sizes[] = {
      {0.5, {40, 48}}, {0.25, {20, 24}}, {0.5001, {40, 48}}, {2.0, {160, 192}}};
  for (const auto& [scale, size] : sizes) {
    const auto photo = doc.getDocBitmapData(scale, false, false);
    EXPECT_EQ(photo->get_width(), size.first) << scale;
    EXPECT_EQ(photo->get_height(), size.second) << scale;
    // The document face's background covers the whole photo.
    for (int y = 0; y < photo->get_height(); ++y)
      for (int x = 0; x < photo->get_width(); ++x) ASSERT_NE(photo->getPixel32(x, y), 0xFF000000u) << scale;
  }
}

TEST_F(FaceTest, DocumentPhotosTakeTheDocumentsColours) {
  const Face doc(Spec::fromString("M-0-1-2-3-0-0"), true);
  Random::setSource([] { return 0.5; });
  const auto plain = doc.getDocBitmapData(0.5, false, false);
  const auto inked = doc.getDocBitmapData(0.5, false, true, 0x00112233, 0x80445566);
  const auto black = doc.getDocBitmapData(0.5, false, true);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 40; ++x) {
      const bool dark = plain->getPixel32(x, y) == Piece::kDocFaceColor0;
      ASSERT_EQ(inked->getPixel32(x, y), dark ? 0xFF112233u : 0xFF445566u);
      ASSERT_EQ(black->getPixel32(x, y), 0xFF000000u);
    }
}

TEST_F(FaceTest, TheHeadPhotoIsTheHeadAtHalfSizeWithTheChinAt25And42) {
  const Face face(Spec::fromString("M-3-2-1-0-0-0"), false);
  for (const bool front : {true, false}) {
    // From behind, the head as seen from behind.
    const auto back = Face::backOfHead(*face.get_headOnlyBitmapData(), face.headOnlyNoseY);
    const auto& head = front ? *face.get_headOnlyBitmapData() : *back;
    const auto photo = face.getPhotoHeadBitmapData(front);
    ASSERT_EQ(photo->get_width(), 50);
    ASSERT_EQ(photo->get_height(), 50);
    // Each photo pixel is the head pixel under its centre, the chin going
    // to (25, 42), mirrored for the back; then recoloured.
    const double sx = front ? 0.5001 : -0.5001;
    const double chinX = (face.headOnlyChinPos.x - 75) * sx + 25;
    const double chinY = (face.headOnlyChinPos.y - 60) * 0.5001 + 25;
    auto expected = kit::BitmapData::create(50, 50, true, 0);
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < 50; ++x) {
        const double u = (x + 0.5 - 25 + chinX - 25) / sx + 75;
        const double v = (y + 0.5 - 42 + chinY - 25) / 0.5001 + 60;
        expected->setPixel32(
            x, y, head.getPixel32(static_cast<int>(std::floor(u)), static_cast<int>(std::floor(v))));
      }
    Face::replaceColors(*expected, front ? Face::kPalPhotoFront : Face::kPalPhotoBack);
    EXPECT_EQ(pixelRows(*photo), pixelRows(*expected)) << front;
    // The chin's outline pixel is at (25, 42), in the palette's outline colour.
    EXPECT_EQ(photo->getPixel32(25, 42), front ? 0xFF700000u : 0xFF800000u);
  }
}

TEST_F(FaceTest, TheBackOfTheHeadIsHairAboveTheNapeAndShowsNoFace) {
  // A head in the face colours: o outline, s skin, h and H hair, e eye, m
  // mouth; b a bald head with a band of hair round the back.
  const std::map<char, uint32_t> colors = {
      {'.', 0},          {'o', Piece::kFaceColor0}, {'s', Piece::kFaceColor1}, {'h', 0xFF3F3029},
      {'H', 0xFF574338}, {'e', 0xFF141519},         {'m', 0xFF74343A}};
  const auto picture = [&](const std::vector<std::string>& rows) {
    auto out =
        kit::BitmapData::create(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), true, 0);
    for (size_t y = 0; y < rows.size(); ++y)
      for (size_t x = 0; x < rows[y].size(); ++x)
        out->setPixel32(static_cast<int>(x), static_cast<int>(y), colors.at(rows[y][x]));
    return out;
  };
  const auto haired = picture({"....oooo....",  //
                               "..oHHHHHHo..",  //
                               ".ohhhhhhhho.",  //
                               ".ohhsssshho.",  //
                               ".oseessees..",  //
                               ".osssssssso.",  //
                               ".ossmmmmsso.",  //
                               "..osssssso..",  //
                               "...oooooo..."});
  const auto back = Face::backOfHead(*haired, 5);
  const std::set<uint32_t> hair = {0xFF3F3029, 0xFF574338};
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 12; ++x) {
      SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
      const uint32_t c = back->getPixel32(x, y);
      // The same outline, and no eye or mouth left.
      EXPECT_EQ(c >> 24, haired->getPixel32(x, y) >> 24);
      EXPECT_NE(c, 0xFF141519u);
      EXPECT_NE(c, 0xFF74343Au);
      // Down to the nose, inside the side hair, all hair.
      if (y >= 3 && y <= 5 && x >= 2 && x <= 9) {
        EXPECT_EQ(hair.count(c), 1u);
      }
      // Below, skin (in the hair's shadow first).
      if (y == 6 && x >= 4 && x <= 7) {
        EXPECT_TRUE(c == Piece::kFaceColor1 || c == Piece::kFaceColor3) << std::hex << c;
      }
    }
  // A bald head keeps its bare top; only the band of hair round the back
  // crosses it.
  const auto bald = picture({"....oooo....",  //
                             "..ossssssso.",  //
                             ".osssssssso.",  //
                             ".hhseesehho.",  //
                             "hhhssssshhh.",  //
                             ".osssmmssso.",  //
                             "...oooooo..."});
  const auto baldBack = Face::backOfHead(*bald, 4);
  EXPECT_EQ(baldBack->getPixel32(5, 1), Piece::kFaceColor1);
  EXPECT_EQ(baldBack->getPixel32(5, 2), Piece::kFaceColor1);
  for (int x = 3; x <= 7; ++x) {
    EXPECT_EQ(hair.count(baldBack->getPixel32(x, 3)), 1u) << x;
    EXPECT_EQ(hair.count(baldBack->getPixel32(x, 4)), 1u) << x;
  }
  EXPECT_NE(baldBack->getPixel32(5, 5), 0xFF74343Au);
}

// ---------------------------------------------------------------- palettes

TEST_F(FaceTest, PalettesReplaceTheFiveSourceColoursOnce) {
  auto picture = kit::BitmapData::create(8, 1, true, 0);
  const uint32_t row[] = {Piece::kFaceColor0,
                          Piece::kFaceColor1,
                          Piece::kFaceColor2,
                          Piece::kClothesColor0,
                          Piece::kClothesColor1,
                          0x00000000,
                          Piece::kFaceColor0 & 0x00FFFFFF,
                          0xFF010203};
  const auto fill = [&] {
    for (int x = 0; x < 8; ++x) picture->setPixel32(x, 0, row[x]);
  };
  const auto pixels = [&] {
    std::vector<uint32_t> out;
    for (int x = 0; x < 8; ++x) out.push_back(picture->getPixel32(x, 0));
    return out;
  };
  fill();
  Face::replaceColors(*picture, 0);
  EXPECT_EQ(pixels(), std::vector<uint32_t>(std::begin(row), std::end(row)));
  fill();
  Face::replaceColors(*picture, 4);
  EXPECT_EQ(pixels(), (std::vector<uint32_t>{0xFF400000, 0xFF401010, 0xFF402020, 0xFF403030, 0xFF404040, 0,
                                             (Piece::kFaceColor0 & 0x00FFFFFF), 0xFF010203}));
  // A row outside the palette image turns the sources transparent.
  fill();
  Face::replaceColors(*picture, 9);
  EXPECT_EQ(pixels(),
            (std::vector<uint32_t>{0, 0, 0, 0, 0, 0, (Piece::kFaceColor0 & 0x00FFFFFF), 0xFF010203}));
  fill();
  Face::replaceColors(*picture, -1);
  EXPECT_EQ(pixels()[0], 0u);
}

TEST_F(FaceTest, TheShadedSkinIsASixthSourceWhereThePaletteHasItsColumn) {
  auto picture = kit::BitmapData::create(2, 1, true, 0);
  const auto fill = [&] {
    picture->setPixel32(0, 0, Piece::kFaceColor3);
    picture->setPixel32(1, 0, Piece::kFaceColor1);
  };
  // The test pack's palette has five columns: the shade stays as drawn.
  fill();
  Face::replaceColors(*picture, 4);
  EXPECT_EQ(picture->getPixel32(0, 0), Piece::kFaceColor3);
  EXPECT_EQ(picture->getPixel32(1, 0), 0xFF401010u);
  // Six columns: the sixth is the shade's.
  auto palette = kit::BitmapData::create(60, 20, true, 0);
  const uint32_t sources[] = {Piece::kFaceColor0,    Piece::kFaceColor1,    Piece::kFaceColor2,
                              Piece::kClothesColor0, Piece::kClothesColor1, Piece::kFaceColor3};
  for (int k = 0; k < 6; ++k) {
    palette->fillRect({10.0 * k, 0, 10, 10}, sources[k]);
    palette->fillRect({10.0 * k, 10, 10, 10}, 0xFF100000u | static_cast<uint32_t>(k));
  }
  Art::loadBytes(Art::pack({{"assets/FacePalette.png", palette->encodePng()}}), "pack");
  Face::reset();
  fill();
  Face::replaceColors(*picture, 1);
  EXPECT_EQ(picture->getPixel32(0, 0), 0xFF100005u);
  EXPECT_EQ(picture->getPixel32(1, 0), 0xFF100001u);
}

TEST_F(FaceTest, APixelIsRecolouredOnceAndThePaletteIsDecodedOnce) {
  // Palette 1 turns source 0 into source 1 and source 1 into white: a
  // pixel of source 0 stops at source 1.
  auto palette = kit::BitmapData::create(50, 20, true, 0);
  const uint32_t sources[] = {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004, 0xFF000005};
  for (int k = 0; k < 5; ++k) {
    palette->setPixel32(10 * k, 0, sources[k]);
    palette->setPixel32(10 * k, 10, k == 0 ? sources[1] : 0xFFFFFFFF);
  }
  Art::loadBytes(Art::pack({{"assets/FacePalette.png", palette->encodePng()}}), "pack");
  Face::reset();
  auto picture = kit::BitmapData::create(2, 1, true, 0);
  picture->setPixel32(0, 0, sources[0]);
  picture->setPixel32(1, 0, sources[1]);
  Face::replaceColors(*picture, 1);
  EXPECT_EQ(picture->getPixel32(0, 0), sources[1]);
  EXPECT_EQ(picture->getPixel32(1, 0), 0xFFFFFFFFu);

  // The decoded palette is kept: another pack's palette is not read until
  // the face palette is forgotten.
  testing::loadFourFaces();
  picture->setPixel32(0, 0, sources[0]);
  Face::replaceColors(*picture, 1);
  EXPECT_EQ(picture->getPixel32(0, 0), sources[1]);
  Face::reset();
  picture->setPixel32(0, 0, Piece::kFaceColor0);
  Face::replaceColors(*picture, 1);
  EXPECT_EQ(picture->getPixel32(0, 0), 0xFF100000u);
}

TEST_F(FaceTest, APaletteThatRecoloursClearPixelsRecoloursTheWholeFace) {
  // Source 4 of this palette is the clear pixel: the background around the
  // head and shoulders is recoloured too, as far as the picture goes.
  auto palette = kit::BitmapData::create(50, 20, true, 0);
  const uint32_t sources[] = {Piece::kFaceColor0, Piece::kFaceColor1, Piece::kFaceColor2,
                              Piece::kClothesColor0, 0};
  for (int k = 0; k < 5; ++k) {
    palette->setPixel32(10 * k, 0, sources[k]);
    palette->setPixel32(10 * k, 10, 0xFF102030u + static_cast<uint32_t>(k));
  }
  testing::Items items;
  testing::addSheet(items, 0, testing::fourFaces());
  items.emplace_back("assets/FacePalette.png", palette->encodePng());
  Art::loadBytes(Art::pack(items), "pack");
  Face::reset();
  const Face plain(Spec::fromString("M-0-1-2-3-0-0"), false);
  const Face recoloured(Spec::fromString("M-0-1-2-3-1-0"), false);
  auto expected = plain.get_bitmapData()->clone();
  Face::replaceColors(*expected, 1);
  EXPECT_EQ(expected->getPixel32(0, 0), 0xFF102034u);
  EXPECT_EQ(expected->getPixel32(149, 119), 0xFF102034u);
  EXPECT_EQ(pixelRows(*recoloured.get_bitmapData()), pixelRows(*expected));
}

TEST_F(FaceTest, AFacesPaletteRecoloursOnlyTheFaceNotItsHeadPicture) {
  const Face plain(Spec::fromString("M-0-1-2-3-0-0"), false);
  const Face recoloured(Spec::fromString("M-0-1-2-3-2-0"), false);
  auto expected = plain.get_bitmapData()->clone();
  Face::replaceColors(*expected, 2);
  EXPECT_EQ(pixelRows(*recoloured.get_bitmapData()), pixelRows(*expected));
  EXPECT_EQ(pixelRows(*recoloured.get_headOnlyBitmapData()), pixelRows(*plain.get_headOnlyBitmapData()));
}

// ---------------------------------------------------------------- kept parts

// Everything a composed face shows, to compare faces made at different times.
struct FacePictures {
  PixelRows face;
  PixelRows headOnly;
  int32_t height;
  bool operator==(const FacePictures& o) const {
    return face == o.face && headOnly == o.headOnly && height == o.height;
  }
};

FacePictures picturesOf(const Face& face) {
  return {pixelRows(*face.get_bitmapData()), pixelRows(*face.get_headOnlyBitmapData()), face.heightInPixels};
}

TEST_F(FaceTest, KeptPartsComposeTheSameFacesAsPartsMadeAfresh) {
  // The same parts plain and mirrored, in turn, for faces and documents:
  // a mirrored part never reaches a face that asked for it plain, nor the
  // other way round, nor a face's part a document's.
  const char* recipes[] = {"M-0-1-2-3-0-0", "M-0-1-2-3-0-15", "M-0-1-2-3-0-0",  "M-0-1-2-3-0-6",
                           "M-0-1-2-3-4-9", "M-3-2-1-0-0-15", "M-0-1-2-3-0-15", "M-1-1-1-1-0-2"};
  std::vector<FacePictures> fresh;
  for (const bool forDoc : {false, true}) {
    for (const char* recipe : recipes) {
      Face::reset();
      fresh.push_back(picturesOf(Face(Spec::fromString(recipe), forDoc)));
    }
  }
  Face::reset();
  size_t k = 0;
  for (const bool forDoc : {false, true}) {
    for (const char* recipe : recipes) {
      const Face kept(Spec::fromString(recipe), forDoc);
      EXPECT_TRUE(picturesOf(kept) == fresh[k]) << recipe << (forDoc ? " document" : "");
      ++k;
    }
  }
  // Recipes that differ in one part or one flip bit give different faces.
  EXPECT_FALSE(fresh[0] == fresh[1]);
  EXPECT_FALSE(fresh[0] == fresh[3]);
  EXPECT_FALSE(fresh[1] == fresh[3]);
  EXPECT_FALSE(fresh[0] == fresh[8]);
}

TEST_F(FaceTest, WhatIsDoneToAFacesPicturesLeavesTheKeptPartsAlone) {
  const Spec spec = Spec::fromString("M-2-0-3-1-0-0");
  const FacePictures before = picturesOf(Face(spec, false));
  {
    // Each face has pictures of its own: painting over one, cutting photos
    // in the documents' inks and mirrored, and recolouring leave the next
    // face of the same recipe as it was.
    const Face first(spec, false);
    const Face doc(spec, true);
    const Face second(spec, false);
    EXPECT_NE(first.get_bitmapData(), second.get_bitmapData());
    EXPECT_NE(first.get_headOnlyBitmapData(), second.get_headOnlyBitmapData());
    first.get_bitmapData()->fillRect({0, 0, 150, 120}, 0xFF00FF00);
    first.get_headOnlyBitmapData()->fillRect({0, 0, 150, 120}, 0xFF00FF00);
    Face::replaceColors(*second.get_bitmapData(), 3);
    doc.getDocBitmapData(1, true, true, 0xFF112233, 0xFF445566);
    doc.getDocBitmapData(2, false, false);
    doc.get_bitmapData()->fillRect({0, 0, 150, 120}, 0xFF0000FF);
    first.getPhotoHeadBitmapData(true);
    first.getPhotoHeadBitmapData(false);
  }
  // The same parts mirrored in between.
  const Face mirrored(Spec::fromString("M-2-0-3-1-0-15"), false);
  EXPECT_TRUE(picturesOf(Face(spec, false)) == before);
  EXPECT_TRUE(picturesOf(Face(Spec::fromString("M-2-0-3-1-0-15"), false)) == picturesOf(mirrored));
}

}  // namespace
}  // namespace face
