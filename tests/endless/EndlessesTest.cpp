// The endless styles file: its records, its errors and the run ids made
// from it, on small files of our own and on the game's content.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/XmlAccess.h"
#include "data/EndlessId.h"
#include "data/EndlessResult.h"
#include "data/Endlesses.h"
#include "kit/BitmapData.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "media/loc/Importer.h"
#include "support/ErrorOf.h"
#include "support/GamePack.h"

namespace {

using data::Endlesses;

// Two courses whose leaderboard fragments make "Shift Post" from two pairs
// would be ambiguous; ours are not.
const char* const kFile = R"(<endless>
	<style id="shift" name="Full Shift" desc="Ten minutes." icon="A.png" button="B.png" leaderboard="Shift"
		time="600" bulletin="FULL SHIFT">
		<process score="+100" delta="-50" />
		<mistake score="-250" end="yes" />
		<process score="+5" />
	</style>
	<style id="clean" name="Clean Record" desc="No clock." icon="C.png" button="B.png" leaderboard="Clean"
		reportscoremax="true" bulletin="CLEAN RECORD">
		<score scale0="1" scale1="4" time1="600" />
		<score scale0="9" />
		<mistake end="true" />
	</style>
	<style id="shift" name="Second Shift" desc="x" icon="x" button="x" leaderboard="x" bulletin="x" />
	<note />
	<course id="post" name="First Post" day="1" button="P.png" leaderboard="Post" />
	<course id="papers" name="Slips and Cards" day="0x2z" button="Q.png" leaderboard="Papers" />
	<course id="wanted" name="Wanted Notice" day="ten" button="R.png" leaderboard="Wanted" />
</endless>)";

// The lists are reached through static calls and so outlive a test. Loading kFile before each one
// starts it from three styles and three courses, whatever the test before left behind; the note
// element adds to neither list.
class EndlessesTest : public ::testing::Test {
 protected:
  void SetUp() override { Endlesses::loadText(kFile, "Endlesses.xml"); }
};

// Walks kFile attribute by attribute. Both entries with the id "shift" stay in the list, so an
// entry can be reached by index that a lookup by id does not return.
TEST_F(EndlessesTest, StylesAndCoursesAreReadInFileOrderWithTheirAttributes) {
  const auto& styles = Endlesses::getStyles();
  ASSERT_EQ(styles.size(), 3u);
  // Compares addresses: the call hands out the one list by reference, not a fresh copy each time.
  EXPECT_EQ(&styles, &Endlesses::getStyles());
  const auto shift = Endlesses::getStyle("shift");
  EXPECT_EQ(shift, styles[0]);  // the first of two with one id
  EXPECT_EQ(shift->name, "Full Shift");
  EXPECT_EQ(shift->description, "Ten minutes.");
  EXPECT_EQ(shift->iconAssetName, "A.png");
  EXPECT_EQ(shift->buttonAssetName, "B.png");
  EXPECT_EQ(shift->leaderboardIdFragment, "Shift");
  EXPECT_EQ(shift->bulletin, "FULL SHIFT");
  EXPECT_EQ(shift->timeLimit, 600);
  EXPECT_TRUE(shift->get_hasTimeLimit());
  EXPECT_FALSE(shift->reportScoreMax);
  // A later outcome of a name replaces the earlier one; "yes" is no "true".
  ASSERT_EQ(shift->actions.size(), 2u);
  // The later element replaces the earlier outcome whole instead of merging with it: +100 with
  // delta -50, then +5 alone, leaves 5 and a delta of 0, not -50.
  EXPECT_EQ(shift->getAction("process")->scoreDelta, 5);
  EXPECT_EQ(shift->getAction("process")->scoreDeltaDelta, 0);
  EXPECT_EQ(shift->getAction("mistake")->scoreDelta, -250);
  EXPECT_FALSE(shift->getAction("mistake")->endGame);
  EXPECT_EQ(shift->getAction("detain"), nullptr);
  // No "score": x1 at any time.
  EXPECT_EQ(shift->scoreScale.getScale(0), 1);
  EXPECT_EQ(shift->scoreScale.getScale(1e9), 1);

  const auto clean = Endlesses::getStyle("clean");
  EXPECT_FALSE(clean->get_hasTimeLimit());
  EXPECT_TRUE(clean->reportScoreMax);
  EXPECT_TRUE(clean->getAction("mistake")->endGame);
  // A score element sets the style's multiplier and is not an outcome, so it must not turn up
  // among the actions.
  EXPECT_EQ(clean->actions.count("score"), 0u);
  // The first "score" counts; time0 defaults to 0.
  EXPECT_EQ(clean->scoreScale.scale0, 1);
  EXPECT_EQ(clean->scoreScale.scale1, 4);
  EXPECT_EQ(clean->scoreScale.time0, 0);
  EXPECT_EQ(clean->scoreScale.time1, 600);

  const auto& courses = Endlesses::getCourses();
  ASSERT_EQ(courses.size(), 3u);
  EXPECT_EQ(courses[0]->name, "First Post");
  EXPECT_EQ(courses[0]->dayId, 1);
  EXPECT_EQ(courses[0]->buttonAssetName, "P.png");
  EXPECT_EQ(courses[0]->leaderboardIdFragment, "Post");
  EXPECT_EQ(courses[1]->dayId, 2);  // hexadecimal, read up to the "z"
  EXPECT_EQ(courses[2]->dayId, 0);  // no number
  EXPECT_EQ(Endlesses::getCourse("papers"), courses[1]);

  // Ids are matched with their case, and a failed lookup throws instead of returning null. The
  // message carries the id asked for, even when that is empty.
  EXPECT_EQ(errorOf([] { Endlesses::getStyle("Shift"); }), "Endless style not found: Shift");
  EXPECT_EQ(errorOf([] { Endlesses::getCourse(""); }), "Endless course not found: ");
}

// Each case goes through loadText on its own. Faults of an element are reported before the counts
// are looked at: the first case holds just one style, yet its missing icon is what is named. Only
// a file whose elements all read well gets as far as the minimum of two styles and two courses,
// and there styles come first, as the empty root shows.
TEST_F(EndlessesTest, BadFilesFailTheLoadNamingFileAndLineAndKeepTheLists) {
  // Kept from the good load, to tell whether the list still holds the same entry after each
  // failure, not merely one with equal contents.
  const auto before = Endlesses::getStyles()[0];
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"<e>\n<style id=\"a\" name=\"A\" desc=\"\" button=\"\" leaderboard=\"\" bulletin=\"\"/>\n</e>",
       "bad.xml:2: style is missing attribute icon"},
      {"<e>\n<course id=\"a\" name=\"A\" button=\"\" leaderboard=\"\"/>\n</e>",
       "bad.xml:2: course is missing attribute day"},
      {"<e>\n<style id=\"a\" name=\"A\" desc=\"\" icon=\"\" button=\"\" leaderboard=\"\" bulletin=\"\" "
       "time=\"soon\"/>\n</e>",
       "bad.xml:2: style: time \"soon\" is not a number"},
      {"<e>\n<style id=\"a\" name=\"A\" desc=\"\" icon=\"\" button=\"\" leaderboard=\"\" bulletin=\"\" "
       "time=\"-5\"/>\n</e>",
       "bad.xml:2: style a: time -5 is below 0"},
      {"<e>\n<style id=\"a\" name=\"A\" desc=\"\" icon=\"\" button=\"\" leaderboard=\"\" bulletin=\"\">\n"
       "<score time1=\"x\"/></style>\n</e>",
       "bad.xml:3: score: time1 \"x\" is not a number"},
      {"<e>\n<style id=\"a\" name=\"A\" desc=\"\" icon=\"\" button=\"\" leaderboard=\"\" bulletin=\"\"/>\n"
       "<style id=\"b\" name=\"B\" desc=\"\" icon=\"\" button=\"\" leaderboard=\"\" bulletin=\"\"/>\n"
       "<course id=\"c\" name=\"C\" day=\"1\" button=\"\" leaderboard=\"\"/>\n</e>",
       "bad.xml: 1 course; endless mode needs at least 2"},
      {"<e/>", "bad.xml: 0 styles; endless mode needs at least 2"},
      {"<e><style", "bad.xml:1: not well-formed XML (Error parsing start element tag)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The first line names file, line and fault; the line's text follows.
    const std::string error = errorOf([&] { Endlesses::loadText(c.text, "bad.xml"); });
    // Messages about counts name no line and may have no second line. Then find gives npos, and
    // substr returns the whole message, so one comparison serves both kinds.
    EXPECT_EQ(error.substr(0, error.find('\n')), c.error);
    // Some cases hold good entries ahead of the fault, or fail just on the final count. The list
    // must still be the old one, so nothing may be published before the whole file has passed.
    EXPECT_EQ(Endlesses::getStyles()[0], before);
  }
}

// The multiplier runs in a straight line from scale0 at time0 to scale1 at time1, is held at the
// ends and then cut to a whole number. For rising that is 1 + 3 * t / 600: 199 s gives 1.995, cut
// to 1; 200 s gives 2; 300 s gives 2.5, cut to 2.
TEST(EndlessScoreScale, MultipliesInWholeStepsAndNeverDividesByZero) {
  endless::ScoreScale rising;
  rising.scale0 = 1;
  rising.scale1 = 4;
  rising.time0 = 0;
  rising.time1 = 600;
  endless::ScoreScale flat;  // no length: a step at time0
  flat.scale0 = 2;
  flat.scale1 = 5;
  // Equal times leave a span of 0, which must not become a divisor. Below 60 the scale is scale0,
  // and from 60 on it is scale1.
  flat.time0 = flat.time1 = 60;
  endless::ScoreScale huge;
  // Beyond the 32-bit range on purpose. The multiplier is held at 2147483647 first, and the
  // product with 3 or -3 is then held again at the upper or lower end.
  huge.scale0 = huge.scale1 = 1e12;
  endless::ScoreScale fraction;
  // Shows the order of cutting and multiplying: 2.9 becomes 2 and -100 gives -200. Multiplying
  // first would give -290.
  fraction.scale0 = fraction.scale1 = 2.9;
  const struct {
    const char* name;
    // A reference, so the scales above have to be declared before the table and live as long as it
    // does.
    const endless::ScoreScale& scale;
    double time;
    int32_t value;
    int32_t multiplier;
    int32_t transformed;
  } cases[] = {
      {"before time0", rising, -50, 10, 1, 10},
      {"at 199 s", rising, 199, 10, 1, 10},
      {"at 200 s", rising, 200, 10, 2, 20},
      {"2.5 at 300 s is 2", rising, 300, 10, 2, 20},
      {"at 400 s", rising, 400, -100, 3, -300},
      {"after time1", rising, 5000, 7, 4, 28},
      {"step before", flat, 59.9, 1, 2, 2},
      {"step at", flat, 60, 1, 5, 5},
      {"fraction cut before multiplying", fraction, 0, -100, 2, -200},
      {"held at the Int range", huge, 0, 3, 2147483647, 2147483647},
      {"held below", huge, 0, -3, 2147483647, -2147483647 - 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.scale.getScale(c.time), c.multiplier);
    EXPECT_EQ(c.scale.transform(c.value, c.time), c.transformed);
  }
}

// One leading sign is taken off and the rest is read as a number that may bring its own sign. So
// "--5" is minus (-5), which is 5, and "+-3" is -3. Text without a number counts as 0 and is no
// error, and reading stops at the first character that does not fit, as in "12ab".
TEST(EndlessAction, SignedNumbers) {
  const struct {
    const char* text;
    int32_t value;
  } cases[] = {{"+5", 5},     {"-5", -5},
               {"5", 5},      {"--5", 5},
               {"+", 0},      {"-", 0},
               {"", 0},       {"abc", 0},
               {"+0x10", 16}, {"-2147483648", -2147483647},
               {"12ab", 12},  {"+-3", -3},
               {"- 4", -4},   {"-2147483649", -2147483647}};
  // The rest is read within the Int range, then negated.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(endless::Action::parseSigned(c.text), c.value);
  }
}

// The defaults are the second entries of the lists, here "clean" and "papers". Each half falls
// back by itself: "Shift:wanted" loses its unknown style but keeps its course.
TEST_F(EndlessesTest, RunIdsFallBackToTheSecondEntryAndSurviveTheirTextForms) {
  const struct {
    std::optional<std::string> text;
    const char* style;
    const char* course;
  } cases[] = {
      {std::nullopt, "clean", "papers"},
      {"shift", "shift", "papers"},              // no ":": the default course
      {"shift:wanted:post", "shift", "wanted"},  // further pieces ignored
      {"Shift:wanted", "clean", "wanted"},       // names no style
      {"clean:", "clean", "papers"},
      {"", "clean", "papers"},
      {":post", "clean", "post"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.value_or("(none)"));
    const endless::Id id = endless::Id::fromString(c.text);
    EXPECT_EQ(id.styleId, c.style);
    EXPECT_EQ(id.courseId, c.course);
    // What is written back is the id after any fallback, so reading it again needs no default and
    // must give the same pair.
    EXPECT_TRUE(endless::Id::fromString(id.toString()).isEqual(id));
    // The leaderboard form joins the two fragments with a space, so "clean" with "papers" becomes
    // "Clean Papers". Reading it back has to find the ids from the fragments, not from the ids'
    // own text.
    const std::optional<endless::Id> back = endless::Id::fromLeaderboardId(id.toLeaderboardId());
    // An assertion that ends the test, because the next line would otherwise dereference an empty
    // optional.
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(back->isEqual(id));
  }
  EXPECT_EQ(endless::Id("shift", "wanted").toLeaderboardId(), "Shift Wanted");
  EXPECT_EQ(endless::Id("shift", "wanted").getCourse()->name, "Wanted Notice");
  // Unlike fromString, this reading has no defaults: if either half matches no fragment there is
  // no id at all. "Night" belongs to no style, though "Post" is a course.
  EXPECT_FALSE(endless::Id::fromLeaderboardId("Night Post").has_value());
  EXPECT_FALSE(endless::Id::fromLeaderboardId("Shift Nowhere").has_value());
  EXPECT_FALSE(endless::Id::fromLeaderboardId("").has_value());
  // Both halves count, so a shared style does not make two ids equal.
  EXPECT_FALSE(endless::Id("shift", "post").isEqual(endless::Id("shift", "papers")));
}

TEST_F(EndlessesTest, AResultDescribesTheRun) {
  support::loadGamePack();
  loc::Importer::init();
  Lang::load();
  // Put in after Lang::load, so that the test's own template is the one used and the expected
  // texts do not depend on the wording of the game's language files.
  Lang::replHash["endless_complete"] = std::make_shared<const Repl>("$style / $course / $time / $score");
  // Seconds are cut, not rounded: 75.9 s shows as 01:15. A negative score keeps its minus sign.
  const endless::Result late(Endlesses::getStyle("clean"), Endlesses::getCourse("post"), -40, 75.9);
  EXPECT_EQ(late.getDescription(), "Clean Record / First Post / 01:15 / -40");
  // From this length an hours part appears: 3725 s is 1 hour, 2 minutes and 5 seconds.
  const endless::Result long_(Endlesses::getStyle("shift"), Endlesses::getCourse("wanted"), 1250, 3725.5);
  EXPECT_EQ(long_.getDescription(), "Full Shift / Wanted Notice / 01:02:05 / 1250");
}

// --- our own styles and courses ----------------------------------------------

TEST(EndlessesContentTest, OurFileLoadsWithItsPicturesDaysAndTexts) {
  // This test does not use the fixture, so kFile is not loaded over the game's content. The texts
  // are loaded as well because getDescription at the end needs them.
  support::loadGamePack();
  loc::Importer::init();
  Lang::load();
  const auto& styles = Endlesses::getStyles();
  const auto& courses = Endlesses::getCourses();
  EXPECT_GE(styles.size(), 2u);
  EXPECT_GE(courses.size(), 2u);
  for (const auto& style : styles) {
    SCOPED_TRACE(style->id);
    EXPECT_TRUE(Art::has("assets/" + style->iconAssetName));
    EXPECT_TRUE(Art::has("assets/" + style->buttonAssetName));
    EXPECT_FALSE(style->name.empty());
    EXPECT_FALSE(style->bulletin.empty());
    // Every style scores what the booth reports.
    for (const char* action : {"process", "detain", "mistake"}) EXPECT_NE(style->getAction(action), nullptr);
  }
  for (const auto& course : courses) {
    SCOPED_TRACE(course->id);
    EXPECT_TRUE(Art::has("assets/" + course->buttonAssetName));
    // A day that is no number is read as 0 without an error, as "ten" is in kFile. This check is
    // what catches such a slip in the content.
    EXPECT_GT(course->dayId, 0);
  }
  // Every pair has a leaderboard of its own.
  for (const auto& style : styles) {
    for (const auto& course : courses) {
      // Distinct fragments are not enough, since they are joined by a space: styles "A" and "A B"
      // with courses "B C" and "C" would both give "A B C". Trying every pair there and back finds
      // such clashes.
      const endless::Id id(style->id, course->id);
      const auto back = endless::Id::fromLeaderboardId(id.toLeaderboardId());
      ASSERT_TRUE(back.has_value());
      EXPECT_TRUE(back->isEqual(id)) << id.toString();
    }
  }
  const endless::Result result(styles[0], courses[0], 1250, 300);
  // Only the score and the time (300 s is 05:00) are looked for, as the wording around them
  // belongs to the content.
  EXPECT_NE(result.getDescription().find("1250"), std::string::npos);
  EXPECT_NE(result.getDescription().find("05:00"), std::string::npos);
}

// A course's picture lies over its button's plate, whose rim runs along
// the picture's edges: what the picture draws (its sign, its name, its
// papers) keeps three columns clear of the right rim and two rows of the
// top and bottom ones.
TEST(EndlessesContentTest, ACoursePictureKeepsClearOfItsButtonsRim) {
  support::loadGamePack();
  for (const auto& course : Endlesses::getCourses()) {
    SCOPED_TRACE(course->id);
    const auto picture = Art::getBitmapData("assets/" + course->buttonAssetName);
    const int32_t w = picture->get_width();
    const int32_t h = picture->get_height();
    for (int32_t y = 0; y < h; ++y) {
      for (int32_t x = 0; x < w; ++x) {
        // Covers the last three columns and the first and last two rows: in a picture 100 wide, x
        // from 97 to 99. The left edge is not held to any margin.
        const bool nearRim = x >= w - 3 || y < 2 || y >= h - 2;
        if (nearRim) {
          // The top byte of the pixel is its alpha. It must be exactly 0, so even a faint shadow
          // or a soft edge fails, whatever its colour.
          EXPECT_EQ(picture->getPixel32(x, y) >> 24, 0u) << x << "," << y;
        }
      }
    }
  }
}

}  // namespace
