/*
 * Checks how path and animation definitions are read from XML and found again by id through the
 * static calls of Paths. The tables live in Paths itself, not in a test object, so the fixture
 * loads the same XML before each of its tests and none depends on what another left behind. Most
 * tests then only query the tables, while the fault test loads small documents of its own over
 * them and expects a failed load to change nothing. The last test stands outside the fixture and
 * goes through an asset pack instead of handing over the text.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "data/Paths.h"
#include "media/Art.h"
#include "support/ErrorOf.h"
#include "support/Fixtures.h"

using data::Paths;

namespace {

class PathsTest : public ::testing::Test {
 protected:
  // The second argument is the name that messages begin with; UnknownIdsFailWithTheKindAndTheId
  // expects it as its prefix.
  void SetUp() override { Paths::loadText(fixtureText("border/Paths.xml"), "Paths.xml"); }
};

// Gives an absent value a text of its own, so one string comparison covers both cases and a
// failure prints readably instead of dereferencing an empty optional.
std::string pathsOptText(const std::optional<std::string>& s) { return s ? *s : "(none)"; }

TEST_F(PathsTest, APathReadsEveryAttributeAndItsPoints) {
  const auto full = Paths::getPath("full");
  EXPECT_EQ(full->id, "full");
  EXPECT_EQ(pathsOptText(full->next), "right");
  // Exact comparison of doubles works here because 25.5 and 1.5 have exact binary forms; a fixture
  // value such as 0.1 would need more care.
  EXPECT_EQ(full->speed, 25.5);
  EXPECT_EQ(pathsOptText(full->startEvent), "hello");
  EXPECT_EQ(pathsOptText(full->endEvent), "bye");
  EXPECT_EQ(pathsOptText(full->dieEvent), "oh-no");
  EXPECT_EQ(full->animId, "run");
  // A path carries the animation itself beside its id, so a caller needs no second lookup.
  EXPECT_EQ(full->anim->id, "run");
  EXPECT_FALSE(full->snap);
  EXPECT_TRUE(full->warp);
  EXPECT_EQ(full->delay, 1.5);
  EXPECT_EQ(full->hold, 3);
  EXPECT_EQ(pathsOptText(full->sound), "whistle");
  EXPECT_EQ(pathsOptText(full->face), "left");
  // Only the `p` children are points; the third moves at random.
  ASSERT_EQ(full->points.size(), 3u);
  // The size is asserted above, not merely expected, so a short list ends the test before these
  // indexes run past its end.
  EXPECT_EQ(full->points[1].xy, kit::Point(10, 60));
  EXPECT_FALSE(full->points[1].randomized);
  EXPECT_TRUE(full->points[2].randomized);
  EXPECT_EQ(full->points[2].randomize, kit::Point(6, 4));
  // Lines count from 1, so adding or removing a line above this element in the fixture changes the
  // number.
  EXPECT_EQ(full->line, 16);
}

TEST_F(PathsTest, AbsentAttributesTakeTheirDefaults) {
  const auto right = Paths::getPath("right");
  EXPECT_EQ(right->next, std::nullopt);
  EXPECT_EQ(right->speed, 10);
  // Because "walk" is the default, a file whose path names no animation must define an anim of
  // that id, or the load fails.
  EXPECT_EQ(right->animId, "walk");
  EXPECT_EQ(right->delay, 0);
  EXPECT_EQ(right->hold, 0);
  EXPECT_FALSE(right->snap);
  EXPECT_FALSE(right->warp);
  EXPECT_EQ(right->startEvent, std::nullopt);
  EXPECT_EQ(right->face, std::nullopt);
  // A point text that is not two numbers separated by one space is (0, 0).
  const auto bad = Paths::getPath("bad-point");
  ASSERT_EQ(bad->points.size(), 2u);
  // Only the wrong shape is forgiven like this. Two words that are not numbers, such as "one 1",
  // fail the load, as the fault table below shows.
  EXPECT_EQ(bad->points[0].xy, kit::Point(0, 0));
  EXPECT_EQ(bad->points[1].xy, kit::Point(0, 0));
}

TEST_F(PathsTest, AnAnimationReadsItsAttributes) {
  struct Row {
    const char* id;
    const char* suffixH;
    const char* suffixV;
    bool loop;
    double fpsH;
    double fpsV;
    // Compared through pathsOptText, so "(none)" here means that the animation has no sound.
    const char* sound;
    bool death;
    kit::Point offset;
  };
  const std::vector<Row> rows = {
      {"walk", "-WalkH", "-WalkV", true, 4, 4, "(none)", false, {0, 0}},
      {"idle", "-Idle", "-Idle", true, 0, 0, "(none)", false, {0, 0}},
      {"run", "-RunH", "-RunV", true, 8, 6, "run-step", false, {0, 0}},
      {"collapse", "-Down", "-Down", false, 10, 10, "(none)", true, {0, 4}},
      // Any loop text but exactly "true" stops the animation at its end.
      {"wave", "-Wave", "-Wave", false, 10, 10, "(none)", false, {0, 0}},
  };
  for (const Row& row : rows) {
    // The rows share the same checks, so the trace is what tells which animation failed.
    SCOPED_TRACE(row.id);
    const auto anim = Paths::getAnim(row.id);
    EXPECT_EQ(anim->suffixH, row.suffixH);
    EXPECT_EQ(anim->suffixV, row.suffixV);
    EXPECT_EQ(anim->loop, row.loop);
    EXPECT_EQ(anim->fpsH, row.fpsH);
    EXPECT_EQ(anim->fpsV, row.fpsV);
    EXPECT_EQ(pathsOptText(anim->sound), row.sound);
    EXPECT_EQ(anim->death, row.death);
    EXPECT_EQ(anim->offset, row.offset);
  }
}

TEST_F(PathsTest, PathsWithoutIdAreNumberedAndALaterIdReplaces) {
  // The path with an id between them takes no number; "auto-1" is given
  // again by a later element, which wins.
  EXPECT_EQ(Paths::getPath("auto-0")->points.at(0).xy, kit::Point(5, 5));
  EXPECT_EQ(Paths::getPath("auto-1")->speed, 5);
  EXPECT_EQ(Paths::getPath("auto-2")->animId, "idle");
  // Numbers start at 0 and three paths lack an id, giving auto-0 to auto-2. Had "named-between"
  // used up a number, the last of them would be auto-3.
  EXPECT_FALSE(Paths::hasPath("auto-3"));
  EXPECT_TRUE(Paths::hasPath("named-between"));
  // Elements below other elements are not read.
  EXPECT_FALSE(Paths::hasPath("nested"));
  EXPECT_FALSE(Paths::hasAnim("nested"));
  // This counts the whole fixture, so adding a path with a new id to border/Paths.xml changes it.
  EXPECT_EQ(Paths::getPathIds().size(), 15u);
}

// The word NEXT is replaced while loading: the path then holds the id of the following element, as
// if it had been written out.
TEST_F(PathsTest, NextNamesTheElementThatFollows) {
  EXPECT_EQ(pathsOptText(Paths::getPath("chain-a")->next), "chain-b");
  // Whatever element follows: here one that is no path but shares an id.
  EXPECT_EQ(pathsOptText(Paths::getPath("last")->next), "right");
}

TEST_F(PathsTest, UnknownIdsFailWithTheKindAndTheId) {
  // A failed lookup names no line, unlike a fault found while loading, since no element belongs to
  // the id.
  EXPECT_EQ(errorOf([] { Paths::getPath("nowhere"); }), "Paths.xml: Path not found: nowhere");
  EXPECT_EQ(errorOf([] { Paths::getAnim("shuffle"); }), "Paths.xml: Anim not found: shuffle");
}

// The whole file is checked when it loads: each fault names the file and
// the line of the element, and the tables stay as they were.
TEST_F(PathsTest, FaultsFailTheLoadWithFileAndLine) {
  const std::string walk = "<anim id='walk' suffix='-W' fps='4'/>\n";
  struct Row {
    const char* what;
    std::string xml;
    // Empty for the row that is not XML, where only the beginning of the message is checked.
    std::string error;
  };
  const std::vector<Row> rows = {
      {"NEXT on the last element",
       "<paths>\n" + walk + "<path id='a'/>\n<path id='b' next='NEXT'/>\n</paths>",
       "Paths.xml:4: path b: next is NEXT, but no element follows it"},
      {"unknown follow-on path", "<paths>\n" + walk + "<path id='a' next='b'/>\n</paths>",
       "Paths.xml:3: path a: next path not found: b"},
      {"NEXT onto an element that is no path",
       "<paths>\n" + walk + "<path id='a' next='NEXT'/>\n<note id='n'/>\n</paths>",
       "Paths.xml:3: path a: next path not found: n"},
      {"unknown animation", "<paths>\n" + walk + "\n<path id='a' anim='hop'/>\n</paths>",
       "Paths.xml:4: Anim not found for path: hop"},
      {"no walk animation", "<paths>\n<path id='a'/>\n</paths>",
       "Paths.xml:2: Anim not found for path: walk"},
      {"snap without points", "<paths>\n" + walk + "<path id='a' snap='true'/>\n</paths>",
       "Paths.xml:3: Path has snap without points: a"},
      {"point without xy", "<paths>\n" + walk + "<path id='a'>\n<p xy='1 1'/>\n<p/>\n</path>\n</paths>",
       "Paths.xml:5: p is missing attribute xy"},
      {"point that is no number", "<paths>\n" + walk + "<path id='a'>\n<p xy='one 1'/>\n</path>\n</paths>",
       "Paths.xml:4: path a: xy is not two numbers: \"one 1\""},
      {"randomize that is no number",
       "<paths>\n" + walk + "<path id='a'>\n<p xy='1 1' randomize='x y'/>\n</path>\n</paths>",
       "Paths.xml:4: path a: randomize is not two numbers: \"x y\""},
      {"speed that is no number", "<paths>\n" + walk + "<path id='a' speed='fast'/>\n</paths>",
       "Paths.xml:3: path a: speed is not a number: \"fast\""},
      {"hold that is no number", "<paths>\n" + walk + "<path id='a' hold=''/>\n</paths>",
       "Paths.xml:3: path a: hold is not a number: \"\""},
      {"speed backwards", "<paths>\n" + walk + "<path id='a' speed='-4'/>\n</paths>",
       "Paths.xml:3: path a: speed is out of range: \"-4\""},
      {"a point far off the art", "<paths>\n" + walk + "<path id='a'>\n<p xy='1e300 1'/>\n</path>\n</paths>",
       "Paths.xml:4: path a: xy is out of range: \"1e300 1\""},
      {"anim without id", "<paths>\n<anim suffix='-W' fps='1'/>\n</paths>",
       "Paths.xml:2: anim is missing attribute id"},
      {"anim without suffix", "<paths>\n<anim id='w' fps='1'/>\n</paths>",
       "Paths.xml:2: anim is missing attribute suffix"},
      {"anim without fps", "<paths>\n<anim id='w' suffix='-W'/>\n</paths>",
       "Paths.xml:2: anim is missing attribute fps"},
      {"fps that is no number", "<paths>\n<anim id='w' suffix='-W' fps='quick'/>\n</paths>",
       "Paths.xml:2: anim w: fps is not a number: \"quick\""},
      {"offset that is no number", "<paths>\n<anim id='w' suffix='-W' fps='1' offset='a b'/>\n</paths>",
       "Paths.xml:2: anim w: offset is not two numbers: \"a b\""},
      {"tell naming no path", "<paths>\n" + walk + "<path id='a' end='tell guard0 guard0-hop'/>\n</paths>",
       "Paths.xml:3: path a: event \"tell guard0 guard0-hop\" names a path not found: guard0-hop"},
      {"not XML", "<paths>\n<path id='a'>\n</paths>", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // errorOf gives the message of the failure, or an empty string when nothing fails, which the
    // last check of this test relies on.
    const std::string error = errorOf([&] { Paths::loadText(row.xml, "Paths.xml"); });
    if (row.error.empty()) {
      // Searching backwards from position 0 can match only at the start, so this is a prefix test.
      // What follows the prefix is left open and printed on failure.
      EXPECT_EQ(error.rfind("Paths.xml:3: not well-formed XML", 0), 0u) << error;
    } else {
      // The message line first, then the offending line of the file.
      EXPECT_EQ(error.substr(0, error.find('\n')), row.error);
    }
    // The fixture's tables are still there.
    EXPECT_TRUE(Paths::hasPath("full"));
  }
  // A tell with a path it knows, or with fewer than three words, is fine.
  EXPECT_EQ(
      errorOf([&] {
        // The start event names the very path it stands on, so a path's own id must count as known
        // when events are checked. The end event has only two words and so names no path to look
        // up.
        Paths::loadText("<paths>" + walk + "<path id='a' start='tell guard0 a' end='tell guard0'/></paths>");
      }),
      "");
}

TEST(PathsLoadTest, TheFirstQueryReadsTheFileFromTheAssetPack) {
  // The pack must be in place before the first query, because this test never calls loadText. The
  // entry is stored under Paths::kPath, the name by which the file is looked for.
  Art::loadBytes(Art::pack({{Paths::kPath, fixtureBytes("border/Paths.xml")}}), "Art.dat");
  EXPECT_TRUE(Paths::hasPath("right"));
  EXPECT_EQ(Paths::getPath("chain-b")->points.size(), 2u);
}

}  // namespace
