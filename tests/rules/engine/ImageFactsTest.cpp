// The pictures of image facts: which picture each fact gives, pixel for
// pixel against the drawing it stands for (small pictures of our own for the
// files a fact names), and build/image-facts-sheet.png with every kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/BitmapDataUtil.h"
#include "core/Random.h"
#include "data/EmblemIndex.h"
#include "data/Emblems.h"
#include "entrants/FingerprintCode.h"
#include "entrants/Traveler.h"
#include "entrants/face/Face.h"
#include "facts/FactSet.h"
#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "rules/engine/ImageFacts.h"
#include "support/EntrantDraws.h"
#include "support/ErrorOf.h"
#include "support/GamePack.h"

namespace booth {
namespace {

using Picture = std::shared_ptr<kit::BitmapData>;

// Every pixel, or the first that differs.
::testing::AssertionResult samePixels(const Picture& a, const Picture& b) {
  // Two missing pictures fail too, so this helper can't be used to check that a fact gives
  // nothing; the tests compare with nullptr for that.
  if (!a || !b) return ::testing::AssertionFailure() << "a picture is missing";
  // Sizes must agree before the loops, which run over a's width and height and read b at the same
  // places.
  if (a->get_width() != b->get_width() || a->get_height() != b->get_height()) {
    return ::testing::AssertionFailure() << a->get_width() << "x" << a->get_height() << " against "
                                         << b->get_width() << "x" << b->get_height();
  }
  for (int32_t y = 0; y < a->get_height(); ++y) {
    for (int32_t x = 0; x < a->get_width(); ++x) {
      // The whole 32-bit value is compared, alpha included, so a picture with the right colours
      // but another transparency fails.
      if (a->getPixel32(x, y) != b->getPixel32(x, y)) {
        return ::testing::AssertionFailure() << "pixel " << x << "," << y << ": " << std::hex
                                             << a->getPixel32(x, y) << " against " << b->getPixel32(x, y);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// A 2 x 2 picture: red, green / blue, half-transparent white.
Picture tinyPicture() {
  // Made with an alpha channel, so the 0x80 of the last pixel is kept. The four values all differ,
  // so a flipped or turned copy would not match.
  auto p = kit::BitmapData::create(2, 2, true, 0);
  p->setPixel32(0, 0, 0xFFFF0000);
  p->setPixel32(1, 0, 0xFF00FF00);
  p->setPixel32(0, 1, 0xFF0000FF);
  p->setPixel32(1, 1, 0x80FFFFFF);
  return p;
}

// Shared ground for the tests below. Each one writes facts by path, sets the entrant or a callback
// on the source where the fact needs it, and compares what get() returns with a drawing made
// directly. The source holds plain pointers, so whatever it points at must outlive the calls to
// get().
class ImageFactsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::loadGamePack();
    Lang::load();
    Random::seed(117);
    // Built only now, after the pack, the texts and the seed are in place, which is why the member
    // is an optional and not made with the fixture.
    entrants.emplace();
    // Our small pictures stand in for the two files a fact may name.
    Art::setLanguagePackHook([](const std::string& name) -> Picture {
      // Each call returns a fresh picture, so a test that changed one would not touch the next.
      // Names other than these two go on to the ordinary lookup.
      if (name == ImageFacts::kBlankCriminalPath || name == "assets/rerivi/Tiny.png") return tinyPicture();
      return Art::getBitmapData(name, false);
    });
    source.facts = &facts;
  }

  std::unique_ptr<Traveler> makeTraveler(std::map<std::string, std::string> vars) {
    return entrants->make(std::move(vars));
  }

  // The default colours are repeated as literals in the expected drawings of the tests, so
  // changing them here means changing them there as well.
  Picture get(const std::string& paperId, const std::string& factId, double scale = 1.0,
              uint32_t text = 0x203040, uint32_t back = 0xD0C8B0) {
    return ImageFacts::getImageBitmapData(source, paperId, factId, scale, text, back);
  }

  std::optional<EntrantDraws> entrants;
  FactSet facts;
  ImageFacts::Source source;
};

TEST_F(ImageFactsTest, TheFaceOnThePassportIsPlainAndMirroredInInkElsewhere) {
  auto traveler = makeTraveler({{"gender", "M"}});
  source.traveler = traveler.get();
  // The text VALID selects the entrant's own document face; the same text on two papers still
  // gives two different drawings, told apart by the paper.
  facts.setValueText("Passport/Face", "VALID");
  facts.setValueText("EntrySlip/Face", "VALID");
  // The photo sits a random few pixels low: the same draw on both sides.
  Random::seed(5);
  const Picture passport = get("Passport", "Face", 1.0);
  Random::seed(5);
  EXPECT_TRUE(
      samePixels(passport, traveler->get_docFace()->getDocBitmapData(1.0, false, false, 0x203040, 0xD0C8B0)));
  Random::seed(6);
  const Picture slip = get("EntrySlip", "Face", 0.5);
  Random::seed(6);
  EXPECT_TRUE(
      samePixels(slip, traveler->get_docFace()->getDocBitmapData(0.5, true, true, 0x203040, 0xD0C8B0)));

  // Any other text is a recipe: the face it describes.
  facts.setValueText("Passport/Face", "F-2-3-4-5-1-0");
  Random::seed(7);
  const Picture other = get("Passport", "Face", 1.0);
  Random::seed(7);
  // The entrant is still set on the source here, so a match shows that the recipe in the fact wins
  // over the entrant's face.
  const face::Face described(face::Spec::fromString("F-2-3-4-5-1-0"), true);
  EXPECT_TRUE(samePixels(other, described.getDocBitmapData(1.0, false, false, 0x203040, 0xD0C8B0)));
  // No fact: no face.
  EXPECT_EQ(get("WorkCard", "Face"), nullptr);
}

TEST_F(ImageFactsTest, SearchPhotosReadTheEntrantAndShowContrabandOnlyWhileWrong) {
  // The first seeded entrant that hides something on its back.
  std::unique_ptr<Traveler> traveler;
  // Contraband is drawn at random, so up to 60 entrants are tried, even tries F and odd tries M,
  // stopping at the first with something on the back.
  for (int i = 0; i < 60 && !traveler; ++i) {
    auto t = makeTraveler({{"gender", i % 2 ? "M" : "F"}});
    if (t->getContrabands().count("back")) traveler = std::move(t);
  }
  ASSERT_TRUE(traveler);
  source.traveler = traveler.get();
  std::optional<std::string> wrongPath;
  // The callback reads wrongPath by reference, so assigning it later changes the answer without a
  // new callback. While it is empty no path equals it, and every fact counts as right.
  source.findInvalidFactPath = [&](const std::string& path) {
    return path == wrongPath ? wrongPath : std::nullopt;
  };
  // No "Photo" facts at all: the photos still come from the entrant.
  EXPECT_TRUE(samePixels(get("Photo", "HeadFront", 3.0), traveler->face->getPhotoHeadBitmapData(true)));
  EXPECT_TRUE(samePixels(get("Photo", "HeadBack"), traveler->face->getPhotoHeadBitmapData(false)));
  // These compare the pointers, not the pixels: the very picture the entrant holds must come back,
  // not a copy.
  EXPECT_EQ(get("Photo", "BodyFront"), traveler->get_bodyFrontBitmapData());
  EXPECT_EQ(get("Photo", "BodyBack"), traveler->get_bodyBackBitmapData());
  EXPECT_EQ(get("Photo", "ContrabandBack"), nullptr);
  wrongPath = "Photo/ContrabandBack";
  EXPECT_EQ(get("Photo", "ContrabandBack"), traveler->getContrabandBitmapData("back"));
  // Only the back is marked wrong at this point, so the left leg stays without a picture.
  EXPECT_EQ(get("Photo", "ContrabandBackLegL"), nullptr);  // right, whatever it hides
  EXPECT_EQ(get("Photo", "Other"), nullptr);
  // Without an entrant the photo document has no pictures of its own.
  source.traveler = nullptr;
  EXPECT_EQ(get("Photo", "HeadFront"), nullptr);
}

TEST_F(ImageFactsTest, PicturesNamedByTheFactAreScaledWithoutSmoothing) {
  // The fact holds just the file name; the folder assets/rerivi/ is put before it, which is how it
  // reaches the name the hook answers to.
  facts.setValueText("Bulletin/Picture", "Tiny.png");
  EXPECT_TRUE(samePixels(get("Bulletin", "Picture"), tinyPicture()));
  // Twice the size, every pixel doubled; the half-transparent one is
  // cleared by the unsmoothed scaling, as on every scaled picture.
  const Picture big = get("Bulletin", "Picture", 2.0);
  ASSERT_TRUE(big);
  ASSERT_EQ(big->get_width(), 4);
  ASSERT_EQ(big->get_height(), 4);
  // Indexed row first, want[y][x]. Pixel (3,1) of the result comes from (1,0) of the source, so it
  // is green.
  const uint32_t want[4][4] = {{0xFFFF0000, 0xFFFF0000, 0xFF00FF00, 0xFF00FF00},
                               {0xFFFF0000, 0xFFFF0000, 0xFF00FF00, 0xFF00FF00},
                               {0xFF0000FF, 0xFF0000FF, 0, 0},
                               {0xFF0000FF, 0xFF0000FF, 0, 0}};
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(big->getPixel32(x, y), want[y][x]) << x << "," << y;
  }
  // An empty text and an absent fact give nothing; a missing file says so.
  facts.setValueText("Bulletin/Empty", "");
  EXPECT_EQ(get("Bulletin", "Empty"), nullptr);
  EXPECT_EQ(get("Bulletin", "Absent"), nullptr);
  // The hook does not know this name, so the ordinary lookup runs and its error comes through with
  // the full path.
  facts.setValueText("Bulletin/Missing", "Missing.png");
  EXPECT_EQ(errorOf([&] { get("Bulletin", "Missing"); }), "Art item not found: assets/rerivi/Missing.png");
}

TEST_F(ImageFactsTest, CriminalsTheBlankAndTheDaysFaces) {
  const face::Face wanted(face::Spec::fromString("M-1-2-3-4-0-0"), true);
  auto wantedPtr = std::make_shared<face::Face>(wanted);
  // Only index 1 has a face; every other index gets a null pointer, which the last check relies
  // on.
  source.criminalFace = [&](int32_t index) { return index == 1 ? wantedPtr : nullptr; };
  // Unlike an empty picture name, which gives nothing, an empty criminal text gives the blank
  // picture.
  facts.setValueText("Bulletin/Criminal0", "");
  const Picture blank = get("Bulletin", "Criminal0", 2.0);
  ASSERT_TRUE(blank);
  EXPECT_EQ(blank->get_width(), 4);
  // The 2-pixel-wide blank is doubled to 4, so column 3 comes from source column 1, the green one.
  EXPECT_EQ(blank->getPixel32(3, 0), 0xFF00FF00u);
  facts.setValueText("Bulletin/Criminal1", "1");
  Random::seed(9);
  const Picture face = get("Bulletin", "Criminal1");
  Random::seed(9);
  EXPECT_TRUE(samePixels(face, wantedPtr->getDocBitmapData(1.0, false, true, 0x203040, 0xD0C8B0)));
  // An index the day does not have shows the blank.
  facts.setValueText("Bulletin/Criminal2", "7");
  EXPECT_TRUE(samePixels(get("Bulletin", "Criminal2"), tinyPicture()));
}

TEST_F(ImageFactsTest, FingerprintsSealsAndTheHalfTransparentEmblem) {
  facts.setValueText("Fingerprints/Fingerprints", "38051");
  // Drawing prints uses random numbers, so the same seed is set before each of the two drawings;
  // without it they could differ.
  Random::seed(3);
  const Picture prints = get("Fingerprints", "Fingerprints");
  Random::seed(3);
  EXPECT_TRUE(samePixels(prints, FingerprintCode::fromString("38051").getBitmapData(0x203040, true, 32)));
  facts.setValueText("RefugeDecree/Thumbprint", "38051");
  Random::seed(4);
  const Picture thumb = get("RefugeDecree", "Thumbprint");
  Random::seed(4);
  EXPECT_TRUE(samePixels(thumb, FingerprintCode::fromString("38051").getBitmapData(0x203040, false)));

  facts.setValueText("Rules/SealsOoe", "VALID");
  facts.setValueText("Rules/SealsOow", "VALID");
  EXPECT_TRUE(
      samePixels(get("Rules", "SealsOoe"), data::Emblems::getValidBitmapData("OfficeOfEntry", 0xD0C8B0)));
  EXPECT_TRUE(
      samePixels(get("Rules", "SealsOow"), data::Emblems::getValidBitmapData("OfficeOfWork", 0xD0C8B0)));

  facts.setValueText("Bulletin/Emblem", "BulletinEmblem");
  const Picture emblem = get("Bulletin", "Emblem");
  // The expected emblem at full strength; the fact's picture must have the same colours with half
  // its alpha.
  auto want =
      data::Emblems::getEmblemBitmapData("OfficeOfEntry", std::nullopt, data::EmblemIndex::AT_INDEX(0));
  ASSERT_TRUE(emblem);
  ASSERT_EQ(emblem->get_width(), want->get_width());
  int half = 0;
  for (int32_t y = 0; y < want->get_height(); ++y) {
    for (int32_t x = 0; x < want->get_width(); ++x) {
      const uint32_t w = want->getPixel32(x, y), e = emblem->getPixel32(x, y);
      EXPECT_EQ(e & 0xFFFFFF, w & 0xFFFFFF);
      // The tolerance of 1 allows for rounding: an alpha of 255 halves to 127.5, so both 127 and
      // 128 pass.
      EXPECT_NEAR(static_cast<int>(e >> 24), static_cast<int>(w >> 24) / 2.0, 1.0);
      // Counts fully opaque pixels, since an emblem that was transparent throughout would pass the
      // loop without proving the halving.
      if ((w >> 24) == 0xFF) ++half;
    }
  }
  EXPECT_GT(half, 0);
}

TEST_F(ImageFactsTest, SheetOfEveryKind) {
  auto traveler = makeTraveler({{"gender", "F"}});
  source.traveler = traveler.get();
  facts.setValueText("Passport/Face", "VALID");
  facts.setValueText("EntrySlip/Face", "VALID");
  facts.setValueText("IdentityRecord/Fingerprints", traveler->fingerprintCode.toString());
  facts.setValueText("RefugeDecree/Thumbprint", traveler->fingerprintCode.toString());
  facts.setValueText("Rules/SealsOoe", "VALID");
  facts.setValueText("Rules/SealsOow", "VALID");
  facts.setValueText("Bulletin/Emblem", "BulletinEmblem");
  facts.setValueText("Bulletin/Criminal0", "");
  // The Photo entries need no facts, as they are read from the entrant set above.
  const std::pair<const char*, const char*> kinds[] = {
      {"Passport", "Face"},           {"EntrySlip", "Face"},  {"IdentityRecord", "Fingerprints"},
      {"RefugeDecree", "Thumbprint"}, {"Rules", "SealsOoe"},  {"Rules", "SealsOow"},
      {"Bulletin", "Emblem"},         {"Photo", "HeadFront"}, {"Photo", "HeadBack"},
      {"Photo", "BodyFront"},         {"Photo", "BodyBack"}};
  // Laid out left to right in rows 440 pixels wide, 6 pixels apart.
  auto sheet = kit::BitmapData::create(440, 380, false, 0xFFD0C8B0);
  Art::setLanguagePackHook(nullptr);
  double x = 4, y = 4, rowHeight = 0;
  const auto place = [&](const Picture& p) {
    // Starts a new row when the picture would pass the right margin, 440 less 4. With pictures 100
    // wide, x runs 4, 110, 216, 322; at 428 the fifth would end at 528 and so wraps.
    if (x + p->get_width() > 436) {
      x = 4;
      y += rowHeight + 6;
      rowHeight = 0;
    }
    sheet->copyPixels(*p, p->get_rect(), {x, y}, nullptr, nullptr, true);
    x += p->get_width() + 6;
    // The tallest picture so far sets how far down the next row begins.
    rowHeight = std::max(rowHeight, static_cast<double>(p->get_height()));
  };
  for (const auto& [paper, fact] : kinds) {
    const Picture p = get(paper, fact, 1.0);
    // Must stop the test here, because place() reads the picture's size without checking for null.
    ASSERT_TRUE(p) << paper << "/" << fact;
    place(p);
  }
  place(get("Bulletin", "Criminal0", 1.0));
  place(get("Bulletin", "Emblem", 1.0));
  // The sheet is for looking at: no test compares it, and it is written only when every picture in
  // the table was made.
  kit::Files::writeBytes(std::string(CHECKPOINT_BUILD_DIR) + "/image-facts-sheet.png", sheet->encodePng());
}

}  // namespace
}  // namespace booth
