// The endings file and the pages of the picture stories: what a page and an
// ending read as, the errors of a bad file (with its line), the bit of an
// ending number, and our own Ends.xml and Intro.xml checked against the
// story: every ending the engine or our data can name exists, with its
// song, achievement and pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/StringUtil.h"
#include "data/Ends.h"
#include "data/Nights.h"
#include "data/StoryPages.h"
#include "kit/Files.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "media/loc/Importer.h"
#include "support/ErrorOf.h"
#include "support/GamePack.h"

namespace data {
namespace {

using Strings = std::vector<std::string>;

const char* const kEnds = R"(<endings>
  <end id="cold" music="Defeat" num="2" achieve="WarmHome">
    <page image="A.png" text="The stove is out." when="Night/Heat &lt; 0" color="0x00FF00" sound="stamp-down"/>
    <page image="$End/Picture" text="$End/Words"/>
  </end>
  <note id="ignored"/>
  <end id="thaw" music="Victory" num="x" gocredits="true" pages="cold"/>
  <end id="cold" music="Theme" num="33" gocredits="yes"/>
</endings>)";

TEST(EndsTest, EndingsAreReadInFileOrderWithTheirPages) {
  Ends::loadText(kEnds, "Ends.xml");
  // An id given twice counts twice; the lookup finds the first.
  EXPECT_EQ(Ends::getEndIds(), (Strings{"cold", "thaw", "cold"}));
  const auto cold = Ends::getEnd("cold");
  EXPECT_EQ(cold->music, "Defeat");
  EXPECT_EQ(cold->num, "2");
  EXPECT_EQ(cold->getNumber(), 2);
  EXPECT_FALSE(cold->goCredits);
  EXPECT_EQ(cold->achieve, "WarmHome");
  EXPECT_EQ(cold->pagesFrom, std::nullopt);
  EXPECT_EQ(cold->line, 2);
  ASSERT_EQ(cold->pages.size(), 2u);
  const StoryPage& first = cold->pages[0];
  EXPECT_EQ(first.image, "A.png");
  EXPECT_EQ(first.text, "The stove is out.");
  EXPECT_EQ(first.when, "Night/Heat < 0");
  EXPECT_EQ(first.whenTokens(), (Strings{"Night/Heat", "<", "0"}));
  EXPECT_EQ(first.textColor(), 0x00FF00);
  EXPECT_EQ(first.sound, "stamp-down");
  EXPECT_EQ(first.line, 3);
  EXPECT_EQ(cold->pages[1].text, "$End/Words");
  EXPECT_EQ(cold->pages[1].when, std::nullopt);

  // "pages" plays another ending's pages; the rest stays its own.
  const auto thaw = Ends::getEnd("thaw");
  EXPECT_TRUE(thaw->goCredits);
  EXPECT_EQ(thaw->getNumber(), 0);
  EXPECT_TRUE(thaw->pages.empty());
  ASSERT_EQ(Ends::getPages(*thaw).size(), 2u);
  EXPECT_EQ(Ends::getPages(*thaw)[0].image, "A.png");
  EXPECT_EQ(Ends::getPages(*cold).size(), 2u);

  // Exact ids only.
  EXPECT_EQ(errorOf([] { Ends::getEnd("Cold"); }), "Ends.xml: End not found: Cold");
  EXPECT_EQ(errorOf([] { Ends::getEnd(""); }), "Ends.xml: End not found: ");
  EXPECT_FALSE(Ends::hasEnd("ignored"));
  EXPECT_TRUE(Ends::hasEnd("thaw"));
}

TEST(EndsTest, AnEndingHandedOutOutlivesAReload) {
  Ends::loadText(kEnds, "Ends.xml");
  const auto cold = Ends::getEnd("cold");
  Ends::loadText("<endings/>", "Ends.xml");
  EXPECT_TRUE(Ends::getEndIds().empty());
  EXPECT_EQ(cold->pages.size(), 2u);
}

// A page's colour: white without one, the number when there is one
// (decimal or 0x), black for a text that is no number.
TEST(EndsTest, PageColours) {
  const struct {
    std::optional<std::string> color;
    int32_t expected;
  } cases[] = {
      {std::nullopt, 0xFFFFFF}, {"0x00FF00", 0x00FF00}, {"255", 255},
      {"green", 0x000000},      {"", 0x000000},         {"0XFF", 0xFF},
  };
  for (const auto& c : cases) {
    StoryPage page;
    page.color = c.color;
    EXPECT_EQ(page.textColor(), c.expected) << c.color.value_or("(none)");
  }
}

// Ending n is bit n - 1, round every 32; 0 and the negative numbers (a num
// that is no number reads 0) stay in the same round: never a negative
// shift.
TEST(EndsTest, TheBitOfAnEndingNumber) {
  const struct {
    int32_t number;
    int32_t index;
  } cases[] = {
      {1, 0}, {2, 1}, {11, 10}, {32, 31}, {33, 0}, {64, 31}, {0, 31}, {-1, 30}, {INT_MIN, 31}, {INT_MAX, 30},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EndDef::bitIndex(c.number), c.index) << c.number;
    EXPECT_EQ(EndDef::bit(c.number), 1u << c.index) << c.number;
  }
}

// A bad endings file fails whole, naming the file, the line and the place.
TEST(EndsTest, ABadFileNamesItsLine) {
  const struct {
    const char* name;
    const char* text;
    const char* error;
  } cases[] = {
      {"an ending without id", "<ends>\n<end music=\"Theme\" num=\"1\"/>\n</ends>",
       "Ends.xml:2: end is missing attribute id\n  2 | <end music=\"Theme\" num=\"1\"/>"},
      {"without music", "<ends>\n\n<end id=\"a\" num=\"1\"/>\n</ends>",
       "Ends.xml:3: end is missing attribute music\n  3 | <end id=\"a\" num=\"1\"/>"},
      {"without a number", "<ends><end id=\"a\" music=\"Theme\"/></ends>",
       "Ends.xml:1: end is missing attribute num\n  1 | <ends><end id=\"a\" music=\"Theme\"/></ends>"},
      {"a page without text",
       "<ends>\n<end id=\"a\" music=\"Theme\" num=\"1\">\n  <page image=\"A.png\"/>\n</end>\n</ends>",
       "Ends.xml:3: page is missing attribute text\n  3 |   <page image=\"A.png\"/>"},
      {"a page without picture",
       "<ends>\n<end id=\"a\" music=\"Theme\" num=\"1\">\n  <page text=\"Hm.\"/>\n</end>\n</ends>",
       "Ends.xml:3: page is missing attribute image\n  3 |   <page text=\"Hm.\"/>"},
      {"a condition that cannot be read",
       "<ends>\n<end id=\"a\" music=\"Theme\" num=\"1\">\n  <page text=\"x\" image=\"A.png\" when=\"Game/Day "
       "&gt; 2 &amp;&amp; Night\"/>\n</end>\n</ends>",
       "Ends.xml:3: page condition: Invalid conditional: Game/Day > 2 && Night\n"
       "  3 |   <page text=\"x\" image=\"A.png\" when=\"Game/Day &gt; 2 &amp;&amp; Night\"/>"},
      {"pages of no ending",
       "<ends>\n<end id=\"a\" music=\"Theme\" num=\"1\"/>\n<end id=\"b\" music=\"Theme\" num=\"2\" "
       "pages=\"A\"/>\n</ends>",
       "Ends.xml:3: end b takes its pages from A, which is no ending\n"
       "  3 | <end id=\"b\" music=\"Theme\" num=\"2\" pages=\"A\"/>"},
      {"not XML", "<ends>\n<end id=\"a\">\n</ends>",
       "Ends.xml:3: not well-formed XML (Start-end tags mismatch)\n  3 | </ends>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Ends::loadText(kEnds, "Ends.xml");
    EXPECT_EQ(errorOf([&] { Ends::loadText(c.text, "Ends.xml"); }), c.error);
    // The table stays as it was.
    EXPECT_EQ(Ends::getEndIds().size(), 3u);
  }
}

TEST(EndsTest, IntroPagesAreTheRootsPages) {
  const std::vector<StoryPage> pages = StoryPages::introFromText(
      "<intro><page image=\"A.png\" text=\"One &quot;two&quot;\"/><other/>"
      "<page image=\"B.png\" text=\"Three\" color=\"blue\"/></intro>",
      "Intro.xml");
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].text, "One \"two\"");
  EXPECT_EQ(pages[1].image, "B.png");
  EXPECT_EQ(pages[1].textColor(), 0);
  EXPECT_TRUE(StoryPages::introFromText("<intro/>", "Intro.xml").empty());
  EXPECT_EQ(errorOf([] { StoryPages::introFromText("<intro><page text=\"a\"/></intro>", "Intro.xml"); }),
            "Intro.xml:1: page is missing attribute image\n  1 | <intro><page text=\"a\"/></intro>");
}

// --- our own endings --------------------------------------------------------------

class EndsContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::loadGamePack();
    loc::Importer::init();
    Lang::load();
  }
};

std::set<std::string> songIds() {
  std::set<std::string> ids;
  const std::regex song(R"(^song (\S+))");
  for (const std::string& line :
       StringUtil::split(kit::Files::readText(CHECKPOINT_SOURCE_DIR "/content/sound/songs.txt"), "\n")) {
    std::smatch m;
    if (std::regex_search(line, m, song)) ids.insert(m[1]);
  }
  return ids;
}

// The ids in the first cells of the table under "## Endings" in STORY.md.
std::vector<std::string> storyEndingIds() {
  std::vector<std::string> ids;
  bool inside = false;
  const std::regex firstCell(R"(^\| `([^`]+)` \|)");
  for (const std::string& line :
       StringUtil::split(kit::Files::readText(CHECKPOINT_SOURCE_DIR "/content/STORY.md"), "\n")) {
    if (line.starts_with("#")) inside = line == "## Endings";
    std::smatch m;
    if (inside && std::regex_search(line, m, firstCell)) ids.push_back(m[1]);
  }
  return ids;
}

TEST_F(EndsContentTest, EveryEndingOfTheStoryIsThereWithItsSongPicturesAndNumber) {
  const Strings ids = Ends::getEndIds();
  EXPECT_GE(ids.size(), 8u);
  EXPECT_LE(ids.size(), 32u);
  // What the night, the border and our night events can end a game with.
  Strings named = {"in-debt",         "family-dead",   "escape",       "flee",           "tranqed-innocent",
                   "killed-innocent", "tranqed-guard", "killed-guard", "tranqed-target", "killed-target"};
  for (const std::string& id : Nights::getCommandArguments("End")) named.push_back(id);
  for (const std::string& id : named) EXPECT_TRUE(Ends::hasEnd(id)) << id;
  // STORY.md lists exactly these, in this order.
  EXPECT_EQ(storyEndingIds(), ids);

  const std::set<std::string> songs = songIds();
  std::set<int32_t> numbers;
  for (size_t i = 0; i < ids.size(); ++i) {
    SCOPED_TRACE(ids[i]);
    const auto end = Ends::getEnd(ids[i]);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), ids[i]), 1);
    // Numbered 1, 2, 3 ... in file order, so each has its own square.
    EXPECT_EQ(end->getNumber(), static_cast<int32_t>(i) + 1);
    numbers.insert(end->getNumber());
    EXPECT_TRUE(songs.count(end->music)) << end->music;
    if (end->achieve) {
      EXPECT_TRUE(Art::has("assets/achievements/" + *end->achieve + ".png")) << *end->achieve;
    }
    const std::vector<StoryPage> pages = Ends::getPages(*end);
    EXPECT_FALSE(pages.empty());
    // A page that takes its picture from a fact follows one with a picture
    // of its own, so there is always something to show.
    EXPECT_FALSE(pages.front().image.starts_with("$"));
    for (const StoryPage& page : pages) {
      if (!page.image.starts_with("$")) {
        EXPECT_TRUE(Art::has("assets/intro/" + page.image)) << page.image;
      }
      if (page.sound) {
        EXPECT_TRUE(kit::Files::exists(CHECKPOINT_GAME_DIR "/assets/sound/" + *page.sound + ".wav"));
      }
    }
  }
  // The escape names its picture of passports "Passport" + (1 to 6).
  for (int n = 1; n <= 6; ++n)
    EXPECT_TRUE(Art::has("assets/intro/Passport" + std::to_string(n) + ".png")) << n;

  for (const StoryPage& page : StoryPages::loadIntro()) {
    EXPECT_TRUE(Art::has("assets/intro/" + page.image)) << page.image;
    if (page.sound) {
      EXPECT_TRUE(kit::Files::exists(CHECKPOINT_GAME_DIR "/assets/sound/" + *page.sound + ".wav"));
    }
  }
  EXPECT_GE(StoryPages::loadIntro().size(), 3u);
}

}  // namespace
}  // namespace data
