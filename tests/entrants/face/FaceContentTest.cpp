// The game's own faces, as built into the asset pack: every drawn face
// composes, looks like its drawing, has its entry in the faces file and a
// believable height; and build/faces-sheet.png shows forty composed faces as
// the booth window and the documents show them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/Random.h"
#include "data/Faces.h"
#include "entrants/face/Cycler.h"
#include "entrants/face/Face.h"
#include "entrants/face/Piece.h"
#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "media/Art.h"
#include "media/loc/Importer.h"
#include "support/GamePack.h"

namespace face {
namespace {

class FaceContentTest : public ::testing::Test {
 protected:
  void SetUp() override { support::loadGamePack(); }

  static std::shared_ptr<kit::BitmapData> cellOf(const std::string& path, int cell) {
    const auto sheet = Art::getBitmapData(path);
    auto out = kit::BitmapData::create(150, 120, true, 0);
    out->copyPixels(*sheet,
                    {static_cast<double>((cell % 2) * 150), static_cast<double>((cell / 2) * 120), 150, 120},
                    {0, 0});
    return out;
  }
};

TEST_F(FaceContentTest, EveryDrawnFaceComposesBackIntoItsDrawing) {
  for (const bool male : {true, false}) {
    for (int i = 0; i < 20; ++i) {
      SCOPED_TRACE(data::Faces::makeId(male, i));
      const std::string sheet = Piece::sheetPath(male, i / 4, "");
      const Face face(Spec(male, i, i, i, i, 0, 0), false);
      const auto drawn = cellOf(sheet, i % 4);
      int differences = 0;
      for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 150; ++x)
          if (face.get_bitmapData()->getPixel32(x, y) != drawn->getPixel32(x, y)) ++differences;
      EXPECT_EQ(differences, 0);

      // The document drawing uses only the two document colours.
      const auto doc = cellOf(Piece::sheetPath(male, i / 4, "d"), i % 4);
      for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 150; ++x) {
          const uint32_t c = doc->getPixel32(x, y);
          ASSERT_TRUE(c == 0 || c == Piece::kDocFaceColor0 || c == Piece::kDocFaceColor1) << x << ", " << y;
        }
    }
  }
}

TEST_F(FaceContentTest, EveryMarkerCellHasOnlyKeysAndSevenAnchorsInTheirPlaces) {
  const std::set<uint32_t> keys = {0,
                                   Piece::kShouldersKey,
                                   Piece::kHeadAndShouldersKey,
                                   Piece::kEyeKey0,
                                   Piece::kEyeKey1,
                                   Piece::kNoseMouthKey0,
                                   Piece::kNoseMouthKey1,
                                   Piece::kEyeNoseMouthKey,
                                   Piece::kMarkKey};
  for (const bool male : {true, false}) {
    for (int i = 0; i < 20; ++i) {
      SCOPED_TRACE(data::Faces::makeId(male, i));
      const auto markers = cellOf(Piece::sheetPath(male, i / 4, "p"), i % 4);
      const auto colors = cellOf(Piece::sheetPath(male, i / 4, ""), i % 4);
      std::vector<std::pair<int, int>> anchors;
      for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 150; ++x) {
          const uint32_t key = markers->getPixel32(x, y);
          ASSERT_EQ(keys.count(key), 1u) << x << ", " << y;
          if (key == Piece::kMarkKey) anchors.emplace_back(x, y);
        }
      ASSERT_EQ(anchors.size(), 7u);
      // Eyes, nose and mouth anchors lie in their regions, the chin on the
      // head's outline, the shoulders on the clothes' dark edge.
      const auto around = [&](int a) {
        std::set<uint32_t> out;
        for (const auto& [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}})
          out.insert(markers->getPixel32(anchors[a].first + dx, anchors[a].second + dy));
        return out;
      };
      for (const int a : {0, 1}) EXPECT_TRUE(around(a).count(Piece::kEyeKey1)) << "eye " << a;
      for (const int a : {2, 3}) EXPECT_TRUE(around(a).count(Piece::kNoseMouthKey1)) << "nose-mouth " << a;
      EXPECT_EQ(colors->getPixel32(anchors[4].first, anchors[4].second), Piece::kFaceColor0);
      for (const int a : {5, 6}) {
        EXPECT_EQ(colors->getPixel32(anchors[a].first, anchors[a].second), Piece::kClothesColor0) << a;
        EXPECT_TRUE(around(a).count(Piece::kShouldersKey)) << "shoulder " << a;
      }
      // Symmetric about the face's middle, as mirroring expects.
      EXPECT_EQ(anchors[0].first + anchors[1].first, 2 * anchors[4].first);
      EXPECT_EQ(anchors[2].first, anchors[4].first);
    }
  }
}

// Between the nose and the mouth nothing is drawn in the light skin beside
// the nose: a pale line there, along the fold to the mouth's corners,
// reads as a white moustache (on a woman most of all). The folds of age are
// shaded, never lit. Read off each drawn face between its nose and mouth
// anchors, away from the nose itself.
TEST_F(FaceContentTest, NoPaleLineRunsFromTheNoseToTheMouth) {
  int checked = 0;
  for (const bool male : {true, false}) {
    for (int i = 0; i < 20; ++i) {
      SCOPED_TRACE(data::Faces::makeId(male, i));
      const auto markers = cellOf(Piece::sheetPath(male, i / 4, "p"), i % 4);
      const auto colors = cellOf(Piece::sheetPath(male, i / 4, ""), i % 4);
      std::vector<std::pair<int, int>> anchors;
      for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 150; ++x)
          if (markers->getPixel32(x, y) == Piece::kMarkKey) anchors.emplace_back(x, y);
      ASSERT_EQ(anchors.size(), 7u);
      const auto [noseX, noseY] = anchors[2];
      const int mouthY = anchors[3].second;
      ASSERT_LT(noseY, mouthY);
      std::vector<std::string> pale;
      for (int y = noseY - 2; y < mouthY; ++y)
        for (int x = 0; x < 150; ++x) {
          const uint32_t key = markers->getPixel32(x, y);
          if (key != Piece::kNoseMouthKey0 && key != Piece::kNoseMouthKey1) continue;
          if (std::abs(x - noseX) < 4) continue;
          if (colors->getPixel32(x, y) == Piece::kFaceColor2)
            pale.push_back(std::to_string(x) + "," + std::to_string(y));
        }
      EXPECT_TRUE(pale.empty()) << "light skin beside the nose at " << ::testing::PrintToString(pale);
      ++checked;
    }
  }
  EXPECT_EQ(checked, 40);
}

TEST_F(FaceContentTest, DealtFacesFromKeptPartsMatchFreshlyMadeOnes) {
  // Dealt recipes use each part plain and mirrored, for faces and for
  // documents; composed from kept parts they are the same to the pixel as
  // composed from parts made afresh.
  Random::seed(151);
  Cycler cycler;
  std::vector<std::pair<Spec, bool>> recipes;
  for (int i = 0; i < 16; ++i) {
    Spec spec = cycler.getNextFaceSpec(i % 3 != 0);
    recipes.emplace_back(spec, i % 4 == 1);
    // The same parts with the other flips, then as the other kind of face.
    spec.flip ^= Spec::kFlipMax - 1;
    recipes.emplace_back(spec, i % 4 == 1);
    recipes.emplace_back(spec, i % 4 != 1);
  }
  // First every part of every drawn face, plain and mirrored, for faces and
  // documents: more parts than are kept, so some are forgotten and made
  // again below.
  for (const bool male : {true, false})
    for (int i = 0; i < 20; ++i)
      for (const int flip : {0, Spec::kFlipMax - 1})
        for (const bool forDoc : {false, true}) Face(Spec(male, i, i, i, i, 0, flip), forDoc);
  std::vector<std::shared_ptr<const Face>> kept;
  for (const auto& [spec, forDoc] : recipes) kept.push_back(std::make_shared<const Face>(spec, forDoc));
  for (size_t i = 0; i < recipes.size(); ++i) {
    const auto& [spec, forDoc] = recipes[i];
    SCOPED_TRACE(spec.toString() + (forDoc ? " document" : ""));
    Face::reset();
    const Face fresh(spec, forDoc);
    ASSERT_EQ(kept[i]->heightInPixels, fresh.heightInPixels);
    ASSERT_EQ(kept[i]->headOnlyChinPos, fresh.headOnlyChinPos);
    ASSERT_TRUE(std::equal(kept[i]->get_bitmapData()->pixels(),
                           kept[i]->get_bitmapData()->pixels() + 150 * 120,
                           fresh.get_bitmapData()->pixels()));
    ASSERT_TRUE(std::equal(kept[i]->get_headOnlyBitmapData()->pixels(),
                           kept[i]->get_headOnlyBitmapData()->pixels() + 150 * 120,
                           fresh.get_headOnlyBitmapData()->pixels()));
  }
}

TEST_F(FaceContentTest, DocumentPartsNeverPushOutTheFacesPartsAndTheKeptPartsStopGrowing) {
  // Every part of every drawn face, plain and mirrored, for faces or for
  // documents.
  const auto everyPart = [](bool forDoc) {
    for (const bool male : {true, false})
      for (int i = 0; i < 20; ++i)
        for (const int flip : {0, Spec::kFlipMax - 1}) Face(Spec(male, i, i, i, i, 0, flip), forDoc);
  };
  everyPart(false);
  const uint64_t faceParts = Face::partsMade();
  const size_t facePartBytes = Face::partBytesKept();
  // The documents' parts do not all fit beside them: some are let go. The
  // first round makes as many parts as the faces', the second makes again
  // those let go.
  everyPart(true);
  EXPECT_GE(Face::partsMade(), 2 * faceParts);
  everyPart(true);
  EXPECT_GT(Face::partsMade(), 2 * faceParts);
  const size_t kept = Face::partBytesKept();
  EXPECT_GT(kept, facePartBytes);
  // None of the faces' parts was: they are not made again, and what is
  // kept has not grown.
  const uint64_t made = Face::partsMade();
  everyPart(false);
  EXPECT_EQ(Face::partsMade(), made);
  everyPart(true);
  EXPECT_EQ(Face::partBytesKept(), kept);
}

// The kept parts hold what the renderer builds to draw them (each row's
// runs) as well as their pixels, and the room counts both: after every
// face and every document photo was drawn, twice, the kept parts hold no
// more than the room, and the parts let go and made again draw the same
// photo.
TEST_F(FaceContentTest, TheKeptPartsCountWhatDrawingThemBuildsAndStayWithinTheirRoom) {
  Face::reset();
  const auto drawEvery = [](bool forDoc) {
    std::vector<std::vector<uint32_t>> drawn;
    for (const bool male : {true, false})
      for (int i = 0; i < 20; ++i)
        for (const int flip : {0, Spec::kFlipMax - 1}) {
          const Face face(Spec(male, i, (i + 3) % 20, (i + 7) % 20, (i + 11) % 20, 0, flip), forDoc);
          const kit::BitmapData& picture = *face.get_bitmapData();
          drawn.emplace_back(picture.pixels(), picture.pixels() + static_cast<size_t>(picture.get_width()) *
                                                                      picture.get_height());
        }
    return drawn;
  };
  const auto faces = drawEvery(false);
  const auto photos = drawEvery(true);
  EXPECT_LE(Face::partBytesKept(), Face::kPartBytesKept);
  const uint64_t made = Face::partsMade();
  EXPECT_EQ(drawEvery(false), faces);
  EXPECT_EQ(drawEvery(true), photos);
  // Some document parts were let go and made again.
  EXPECT_GT(Face::partsMade(), made);
  EXPECT_LE(Face::partBytesKept(), Face::kPartBytesKept);
}

TEST_F(FaceContentTest, AHeightIsMeasuredWithoutDrawingTheFaceAsItsPictureShowsIt) {
  // Dealt recipes of both sexes with every flip: a new face draws no
  // picture, yet its height is the one the composed picture gives (the
  // topmost row with the outline colour, less the hair), measured here on
  // the same recipe without a palette, which keeps the outline colour.
  Random::seed(65);
  Cycler cycler;
  for (int i = 0; i < 120; ++i) {
    Spec spec = cycler.getNextFaceSpec(i % 2 == 0);
    spec.flip = i % Spec::kFlipMax;
    SCOPED_TRACE(spec.toString());
    const Face face(spec, false);
    EXPECT_FALSE(face.get_isDrawn());
    spec.palette = 0;
    const Face plain(spec, false);
    const kit::BitmapData& picture = *plain.get_bitmapData();
    int32_t top = -1;
    for (int32_t y = 0; y < picture.get_height() && top < 0; ++y)
      for (int32_t x = 0; x < picture.get_width() && top < 0; ++x)
        if ((picture.getPixel32(x, y) & 0xFFFFFF) == Face::kHeadColor) top = y;
    ASSERT_GE(top, 0);
    ASSERT_TRUE(face.meta);
    EXPECT_EQ(face.heightInPixels, picture.get_height() - face.meta->hairHeightInPixels - top);
    EXPECT_FALSE(face.get_isDrawn());
  }
}

TEST_F(FaceContentTest, EveryFaceHasItsEntryAndABelievableHeight) {
  for (const bool male : {true, false}) {
    double lowest = 9, highest = 0;
    for (int i = 0; i < 20; ++i) {
      SCOPED_TRACE(data::Faces::makeId(male, i));
      const Face face(Spec(male, i, i, i, i, 0, 0), false);
      ASSERT_TRUE(face.meta);
      EXPECT_GE(face.meta->age, 18);
      EXPECT_LE(face.meta->age, 80);
      EXPECT_GE(face.meta->bmi, 17);
      EXPECT_LE(face.meta->bmi, 35);
      lowest = std::min(lowest, face.get_heightInMeters());
      highest = std::max(highest, face.get_heightInMeters());
    }
    // The entrant is up to 10 cm shorter than the face.
    EXPECT_GE(lowest, male ? 1.65 : 1.60) << male;
    EXPECT_LE(highest, male ? 1.95 : 1.82) << male;
    EXPECT_GE(highest - lowest, 0.15) << male;
  }
}

TEST_F(FaceContentTest, FacesOfUncertainSexCanBeFoundForBothSexes) {
  // The entrant of a confusing-sex fault takes dealt recipes of the other
  // sex until one has all three parts marked; that must come soon.
  Random::seed(22);
  Cycler cycler;
  for (const bool male : {true, false}) {
    int found = 0;
    int draws = 0;
    while (found < 20 && draws < 5000) {
      ++draws;
      if (data::Faces::getMetadata(cycler.getNextFaceSpec(male)).isOkForConfusingGender()) ++found;
    }
    EXPECT_EQ(found, 20) << male;
    EXPECT_LT(draws, 1500) << male;
  }
}

TEST_F(FaceContentTest, ThePaletteStartsWithTheDrawnColours) {
  const auto palette = Art::getBitmapData(Face::kPalettePath);
  const uint32_t sources[] = {Piece::kFaceColor0,    Piece::kFaceColor1,    Piece::kFaceColor2,
                              Piece::kClothesColor0, Piece::kClothesColor1, Piece::kFaceColor3};
  ASSERT_EQ(palette->get_width(), 60);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(palette->getPixel32(10 * k, 0), sources[k]) << k;
  // Every face palette and both photo palettes change every source colour
  // and keep it opaque.
  for (const int p : {1, 2, 3, 4, 5, Face::kPalPhotoFront, Face::kPalPhotoBack})
    for (int k = 0; k < 6; ++k) {
      const uint32_t c = palette->getPixel32(10 * k, 10 * p);
      EXPECT_NE(c, sources[k]) << p << " " << k;
      EXPECT_EQ(c >> 24, 0xFFu) << p << " " << k;
    }
}

TEST_F(FaceContentTest, EverySkinTheFacesAreShownInReadsAsSkin) {
  // The drawn colours (palette 0) and the five other palettes a face is
  // dealt: outline, shaded skin, skin and light skin are warm (red above
  // green, green not below blue) and no yellower than 36 degrees of hue,
  // past which a muted skin reads as green against the booth's cold greys;
  // each is lighter than the one before.
  const auto palette = Art::getBitmapData(Face::kPalettePath);
  for (int p = 0; p < Spec::kNumPalettes; ++p) {
    int lastLuma = -1;
    for (const int k : {0, 5, 1, 2}) {
      SCOPED_TRACE("palette " + std::to_string(p) + " colour " + std::to_string(k));
      const uint32_t c = palette->getPixel32(10 * k, 10 * p);
      const int r = static_cast<int>((c >> 16) & 0xFF), g = static_cast<int>((c >> 8) & 0xFF),
                b = static_cast<int>(c & 0xFF);
      EXPECT_GT(r, g);
      EXPECT_GE(g, b);
      // Hue = 60 (g - b) / (r - b) degrees when red is the largest.
      EXPECT_LE(60.0 * (g - b) / std::max(1, r - b), 36.0);
      const int luma = 3 * r + 6 * g + b;
      EXPECT_GT(luma, lastLuma);
      lastLuma = luma;
    }
  }
}

// ---------------------------------------------------------------- the sheet

// Draws `picture` into `sheet` at (x, y), every pixel a 2 x 2 block, laid
// over what is there by alpha (the pictures are opaque or transparent).
void blit2x(kit::BitmapData& sheet, const kit::BitmapData& picture, int x, int y) {
  for (int py = 0; py < picture.get_height(); ++py)
    for (int px = 0; px < picture.get_width(); ++px) {
      const uint32_t c = picture.getPixel32(px, py);
      if ((c >> 24) == 0) continue;
      sheet.fillRect({static_cast<double>(x + 2 * px), static_cast<double>(y + 2 * py), 2, 2}, c);
    }
}

TEST_F(FaceContentTest, TheFacesSheetShowsFortyComposedFaces) {
  // Forty dealt faces, twenty of each sex, so every drawn part of every
  // sheet shows at least once. Each tile: the booth window with the
  // entrant, the passport photo (drawn colours, full size), a permit's
  // photo (mirrored, recoloured, half size), the newspaper's (half size)
  // and the scanner's head photos, front and back.
  Random::seed(1982);
  Cycler cycler;
  constexpr int kTileW = 2 * (150 + 6 + 80 + 6 + 40 + 6 + 50) + 12;
  constexpr int kTileH = 2 * 120 + 12;
  constexpr int kCols = 4;
  auto sheet = kit::BitmapData::create(kCols * kTileW, 10 * kTileH, false, 0xFF1E2029);
  std::set<std::string> used;
  for (int n = 0; n < 40; ++n) {
    const bool male = n % 2 == 0;
    const Spec spec = cycler.getNextFaceSpec(male);
    for (const int part : {spec.shoulders, spec.head, spec.eyes, spec.noseMouth})
      used.insert(Spec::getSheetId(male, part));
    const Face face(spec, false);
    const Face doc(spec, true);
    const int x0 = (n % kCols) * kTileW + 6;
    const int y0 = (n / kCols) * kTileH + 6;

    // The booth window: a cold grey wall behind the glass, a frame round it.
    kit::BitmapData window(150, 120, false, 0xFF5A5C63);
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 150; ++x) {
        if (y < 60 && ((x + y) % 11 == 0)) window.setPixel32(x, y, 0xFF74757A);
        if (x < 2 || y < 2 || x > 147 || y > 117) window.setPixel32(x, y, 0xFF141519);
      }
    window.draw(*face.get_bitmapData());
    blit2x(*sheet, window, x0, y0);

    // The passport photo: the drawn document colours, at full size.
    Random::seed(static_cast<uint64_t>(n));
    blit2x(*sheet, *doc.getDocBitmapData(1.0, false, false), x0 + 2 * 156, y0);
    // A permit: mirrored and in its own ink and paper, at half size.
    blit2x(*sheet, *doc.getDocBitmapData(0.5, true, true, 0xFF2B3D50, 0xFFE0E9C7), x0 + 2 * 242, y0);
    // The newspaper: half size in print colours.
    blit2x(*sheet, *doc.getDocBitmapData(0.5001, false, true, 0xFF141519, 0xFFF2EEE4), x0 + 2 * 242,
           y0 + 2 * 54);
    // The scanner's head photos, front and back.
    kit::BitmapData scanner(50, 50, false, 0xFF85A4B1);
    scanner.draw(*face.getPhotoHeadBitmapData(true));
    blit2x(*sheet, scanner, x0 + 2 * 288, y0);
    kit::BitmapData back(50, 50, false, 0xFF85A4B1);
    back.draw(*face.getPhotoHeadBitmapData(false));
    blit2x(*sheet, back, x0 + 2 * 288, y0 + 2 * 54);
  }
  EXPECT_EQ(used.size(), 10u);
  const std::string path = std::string(CHECKPOINT_BUILD_DIR) + "/faces-sheet.png";
  kit::Files::writeBytes(path, sheet->encodePng());
  EXPECT_TRUE(kit::Files::exists(path));
}

}  // namespace
}  // namespace face
