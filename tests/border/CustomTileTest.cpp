/*
 * Checks how tile animation finds and plays its frames. A tileset pairs frame names with atlas
 * rectangles, the position of a name being its frame id, and a prefix picks out the ids that make
 * up a sequence. A tile built on that tileset turns elapsed seconds into a fractional position in
 * the sequence, and that position into the id to draw. The tileset cases fix lookup and atlas
 * loading; the tile cases then cover looping, stopping, centring and the empty sequence.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "border/BorderFixture.h"
#include "border/CustomTile.h"
#include "border/CustomTileset.h"
#include "support/ErrorOf.h"

using border::CustomTile;
using border::CustomTileset;

namespace {

std::vector<int32_t> sequenceIds(const CustomTileset::Sequence& s) {
  return std::vector<int32_t>(s.begin(), s.end());
}

TEST(CustomTilesetTest, ASequenceIsEveryFrameStartingWithThePrefixInAtlasOrder) {
  auto set = bordertest::makeTileset(
      {"Man0-Walk0", "Man0-Walk1", "Man0-WalkV0", "Guard0-Idle1", "Man0-Walk3", "Guard0-Idle0"});
  // Matching is by plain prefix, so Man0-WalkV0 (id 2) falls into the shorter Man0-Walk sequence
  // too; a caller wanting only the plain walk cannot get it with this prefix.
  EXPECT_EQ(sequenceIds(*set->getSequence("Man0-Walk")), (std::vector<int32_t>{0, 1, 2, 4}));
  EXPECT_EQ(sequenceIds(*set->getSequence("Man0-WalkV")), (std::vector<int32_t>{2}));
  // Frames out of numeric order play in atlas order.
  EXPECT_EQ(sequenceIds(*set->getSequence("Guard0-Idle")), (std::vector<int32_t>{3, 5}));
  EXPECT_EQ(sequenceIds(*set->getSequence("")).size(), 6u);
  // An unmatched prefix yields an empty sequence rather than a null pointer, so the result can be
  // dereferenced without a check.
  EXPECT_TRUE(set->getSequence("Truck")->empty());
  // The same array for every request of a prefix.
  EXPECT_EQ(set->getSequence("Man0-Walk").get(), set->getSequence("Man0-Walk").get());
  EXPECT_EQ(set->names.at(3), "Guard0-Idle1");
  EXPECT_EQ(set->getSize(3), kit::Rectangle(0, 0, 4, 6));
  // An id beyond the last frame gives a default rectangle instead of throwing.
  EXPECT_EQ(set->getSize(99), kit::Rectangle());
}

TEST(CustomTilesetTest, TheAtlasIsReadWholeOrNotAtAll) {
  auto set = bordertest::makeTileset({"A0"});
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"<a>\n<SubTexture name='B' x='1' y='2' width='3'/>\n</a>",
       "atlas.xml:2: SubTexture is missing attribute height"},
      {"<a>\n<SubTexture x='1' y='2' width='3' height='4'/>\n</a>",
       "atlas.xml:2: SubTexture is missing attribute name"},
      {"<a>\n<SubTexture name='C' x='1' y='2' width='3' height='4'/>\n<SubTexture name='D' x='one' y='2' "
       "width='3' height='4'/>\n</a>",
       "atlas.xml:3: SubTexture D: x is not a number: \"one\""},
  };
  // The last row puts a valid C before the faulty D, so the unchanged counts show that rectangles
  // read before an error are not kept.
  for (const auto& [xml, error] : rows) {
    SCOPED_TRACE(error);
    // The init-capture is needed because C++17 does not let a lambda capture a structured binding
    // directly.
    const std::string got = errorOf([&, &xml = xml] { set->loadRectsFromSparrow(xml, "atlas.xml"); });
    // Only the first line of the message is compared; with no newline, find returns npos and
    // substr keeps the whole text.
    EXPECT_EQ(got.substr(0, got.find('\n')), error);
    EXPECT_EQ(set->names.size(), 1u);
    EXPECT_EQ(set->get_numRects(), 1);
  }
  // Trimming attributes and other elements are ignored; a trimmed frame is
  // drawn from its own rectangle.
  set->loadRectsFromSparrow(
      "<a><SubTexture name='E' x='8' y='1' width='5' height='7' frameX='-2' frameY='-1' frameWidth='9' "
      "frameHeight='9'/><Other name='F'/></a>",
      "atlas.xml");
  // A successful load appends, so A0 keeps id 0 and E becomes id 1.
  EXPECT_EQ(set->names, (std::vector<std::string>{"A0", "E"}));
  EXPECT_EQ(set->getRect(1), kit::Rectangle(8, 1, 5, 7));
}

class CustomTileTest : public ::testing::Test {
 protected:
  // Big0 differs in size from the Run frames, so a change of sequence shows up in the origin.
  std::shared_ptr<CustomTileset> set = bordertest::makeTileset({"Run0", "Run1", "Run2", "Run3", "Big0"},
                                                               {{4, 6}, {4, 6}, {4, 6}, {4, 6}, {9, 3}});
};

TEST_F(CustomTileTest, ALoopingSequenceWrapsAndReportsEachLap) {
  CustomTile tile(set, "Run", 10);
  int32_t completions = 0;
  tile.onComplete = [&](CustomTile&) { ++completions; };
  // Nine steps of 0.05 s at 10 frames a second advance 4.5 frames; the four-frame lap is taken
  // off, leaving 0.5 and one completion.
  for (int i = 0; i < 9; ++i) tile.stepAnim(0.05);
  EXPECT_NEAR(tile.frame, 0.5, 1e-9);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(tile.get_currentFrame(), 0);
  EXPECT_EQ(tile.get_id(), 0);
  EXPECT_TRUE(tile.animated);
}

TEST_F(CustomTileTest, AOnceOnlySequenceStopsOnItsLastFrame) {
  CustomTile tile(set, "Run", 10);
  tile.loop = false;
  int32_t completions = 0;
  tile.onComplete = [&](CustomTile&) { ++completions; };
  // Seven half-frame steps reach 3.5, still within the last frame, so nothing is reported yet.
  for (int i = 0; i < 7; ++i) tile.stepAnim(0.05);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(tile.get_id(), 3);
  tile.stepAnim(0.05);  // reaches 4.0
  EXPECT_FALSE(tile.animated);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(tile.get_currentFrame(), 3);
  // Stepped on regardless, it stays and reports every second step.
  for (int i = 0; i < 4; ++i) tile.stepAnim(0.05);
  EXPECT_EQ(completions, 3);
  EXPECT_EQ(tile.get_id(), 3);
  tile.restartAnim();
  EXPECT_TRUE(tile.animated);
  EXPECT_EQ(tile.frame, 0);
}

TEST_F(CustomTileTest, FramesAreCentredAndMirroredAboutThePosition) {
  CustomTile tile(set, "Big", 18);
  EXPECT_EQ(tile.size, kit::Rectangle(0, 0, 9, 3));
  EXPECT_EQ(tile.get_originX(), 4.5);
  EXPECT_EQ(tile.get_originY(), 1.5);
  tile.set_mirror(true);
  EXPECT_TRUE(tile.get_mirror());
  EXPECT_EQ(tile.get_scaleX(), -1);
  tile.prefix = "Run";
  // After the prefix changes, init() brings the origin in line with the new frames: half of 4 by 6
  // is 2 and 3.
  tile.init();
  EXPECT_EQ(tile.get_originX(), 2);
  EXPECT_EQ(tile.get_originY(), 3);
  // Setting a frame takes it modulo the length.
  tile.set_currentFrame(5);
  EXPECT_EQ(tile.get_currentFrame(), 1);
  EXPECT_EQ(tile.get_id(), 1);
}

// A prefix without frames draws nothing and cannot be stepped out of shape.
TEST_F(CustomTileTest, APrefixWithoutFramesDrawsNothing) {
  CustomTile tile(set, "Boom", 10);
  int32_t completions = 0;
  tile.onComplete = [&](CustomTile&) { ++completions; };
  EXPECT_EQ(tile.get_id(), -1);
  EXPECT_FALSE(set->hasRect(tile.get_id()));
  EXPECT_EQ(tile.get_currentFrame(), 0);
  tile.set_currentFrame(3);
  // One second would be ten frames, but with a sequence length of zero the position stays at 0 and
  // no lap is reported.
  tile.stepAnim(1.0);
  EXPECT_EQ(tile.frame, 0);
  EXPECT_TRUE(tile.animated);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(tile.get_id(), -1);
}

}  // namespace
