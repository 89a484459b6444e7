// The document file: kinds, their flags and defaults, looks per nation,
// sound sets and inks, and the errors of a bad file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Facts.h"
#include "data/PaperDefs.h"
#include "media/Art.h"
#include "media/loc/Importer.h"
#include "papers/InkDef.h"
#include "papers/PaperDef.h"
#include "support/ErrorOf.h"
#include "support/Fixtures.h"

namespace data {
namespace {

using booth::FilerType;
using booth::Reveal;
using booth::Stay;

// Loads document files into the static tables of PaperDefs and checks what the queries then give
// back: looks by kind and nation, pages and marks, inks, sound sets, reveal rules and load errors.
// SetUp fills the facts and the document table from fixtures before each test, so a test starts
// from the same eight looks unless it loads or resets something itself. The tables are static and
// outlive a test, so state that SetUp does not set again, such as the portrait flag, has to be put
// back by the test that changes it.
class PaperDefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The document file alone is not enough: the stay of a kind such as the Yelvarian passport is
    // taken from the facts.
    Facts::loadText(fixtureText("data/Facts.xml"), "Facts.xml");
    PaperDefs::loadText(fixtureText("documents/Ririru.xml"), "Ririru.xml");
  }
};

TEST_F(PaperDefsTest, KindsReadTheirFlagsAndDefaults) {
  // An ASSERT follows the lookup because find returns null for an unknown kind, and the lines
  // below dereference the result.
  const auto yelvarian = PaperDefs::find("Passport", "Yelvaria");
  ASSERT_NE(yelvarian, nullptr);
  EXPECT_EQ(yelvarian->nation, "Yelvaria");
  EXPECT_EQ(yelvarian->outerImageName, "PassportYelvariaOuter.png");
  EXPECT_FALSE(yelvarian->fromTraveler);  // "True" is not "true"
  EXPECT_TRUE(yelvarian->stampable);
  EXPECT_TRUE(yelvarian->inspectable);
  EXPECT_TRUE(yelvarian->rotateOuter);
  EXPECT_FALSE(yelvarian->oddShape);
  EXPECT_FALSE(yelvarian->hasDockPoint);
  EXPECT_FALSE(yelvarian->get_isMountable());
  EXPECT_EQ(yelvarian->tradeForPaperId, std::nullopt);
  EXPECT_EQ(yelvarian->filerType, FilerType::CANFILER);
  EXPECT_EQ(yelvarian->reveal, Reveal::FROMSLOT());
  EXPECT_EQ(yelvarian->stay, Stay::GAME);  // from the facts file
  EXPECT_EQ(yelvarian->sounds->id, "book");
  EXPECT_EQ(yelvarian->sounds->dragStart, "book-dragstart");  // the later set of an id
  EXPECT_EQ(yelvarian->sounds->turnPage, "book-turnpage");
  ASSERT_EQ(yelvarian->pages.size(), 1u);
  EXPECT_EQ(yelvarian->pages[0]->id, "main");
  EXPECT_EQ(yelvarian->pages[0]->innerImageName, "PassportYelvariaInner.png");

  // No look is made for Ostrelund, so the search ends at the passport look whose nation is empty,
  // which fits every nation.
  const auto generic = PaperDefs::find("Passport", "Ostrelund");
  ASSERT_NE(generic, nullptr);
  EXPECT_EQ(generic->nation, "");
  EXPECT_TRUE(generic->fromTraveler);
  EXPECT_EQ(generic->filerType, FilerType::NONE);
  EXPECT_EQ(generic->sounds->id, "card");
  EXPECT_EQ(generic->sounds->drop, "card-drop");
  // A set may leave out single sounds; those stay without a value instead of becoming an empty
  // name.
  EXPECT_EQ(generic->sounds->dragStart, std::nullopt);

  // Docked: enters at its dock and stays the day, whatever the facts say.
  const auto rules = PaperDefs::find("Rules");
  ASSERT_NE(rules, nullptr);
  EXPECT_TRUE(rules->hasDockPoint);
  EXPECT_EQ(rules->reveal, Reveal::DOCKED());
  EXPECT_EQ(rules->stay, Stay::DAY);
  EXPECT_TRUE(rules->get_isMountable());
  EXPECT_EQ(rules->mountImageName, "RulesMount.png");
  EXPECT_EQ(rules->tradeForPaperId, "Money");

  const auto bulletin = PaperDefs::find("Bulletin");
  EXPECT_EQ(bulletin->reveal, Reveal::PRINTTOP());
  EXPECT_EQ(bulletin->stay, Stay::DAY);
  EXPECT_FALSE(bulletin->inspectable);
  EXPECT_FALSE(bulletin->rotateOuter);
  EXPECT_TRUE(bulletin->oddShape);
  EXPECT_EQ(bulletin->sounds->id, "paper");  // the default set

  const auto envelope = PaperDefs::find("FilerEnvelope");
  EXPECT_EQ(envelope->filerType, FilerType::ONLYFILER);
  EXPECT_EQ(envelope->reveal, Reveal::ONDESK(120, 80));
  EXPECT_EQ(envelope->stay, Stay::NONE);

  const auto slip = PaperDefs::find("EntrySlip");
  EXPECT_EQ(slip->reveal, Reveal::SPITFROMRIGHT());
  EXPECT_EQ(slip->stay, Stay::DAY);

  // The count is of looks, not kinds: the two passport looks count separately.
  EXPECT_EQ(PaperDefs::get_defs().size(), 8u);
  EXPECT_EQ(PaperDefs::get_defs()[2]->outerImageName, "G.png");
}

TEST_F(PaperDefsTest, TheFirstLookThatFitsTheNationIsFound) {
  struct Case {
    const char* id;
    std::optional<std::string> nation;
    const char* outer;  // nullptr: none
  };
  // A look fits when its nation is empty or equals the one asked for. Asking with "" or with no
  // nation takes the first look of the kind, so both give the Yelvarian passport although a look
  // with an empty nation exists. Ids are compared with their case, so "passport" finds nothing.
  const std::vector<Case> cases = {
      {"Passport", "Yelvaria", "PassportYelvariaOuter.png"},
      {"Passport", "Velmora", "PassportOuter.png"},
      {"Passport", "", "PassportYelvariaOuter.png"},
      {"Passport", std::nullopt, "PassportYelvariaOuter.png"},
      // The look for every nation comes first, so it wins for Velmora too.
      {"Generic", "Velmora", "G.png"},
      {"Generic", "Quenna", "G.png"},
      {"Nothing", std::nullopt, nullptr},
      {"passport", "Yelvaria", nullptr},
  };
  for (const Case& c : cases) {
    const auto def = PaperDefs::find(c.id, c.nation);
    // The cases share the same check lines, so the trace tells which id and nation failed.
    SCOPED_TRACE(std::string(c.id) + " " + c.nation.value_or("(none)"));
    if (!c.outer) {
      EXPECT_EQ(def, nullptr);
    } else {
      ASSERT_NE(def, nullptr);
      EXPECT_EQ(def->outerImageName, c.outer);
    }
  }
}

TEST_F(PaperDefsTest, PagesAndMarksAreFoundByIdAndText) {
  const auto rules = PaperDefs::find("Rules");
  ASSERT_EQ(rules->pages.size(), 2u);  // the note is not a page
  EXPECT_EQ(rules->findPageIndex("Regions"), 1);
  EXPECT_EQ(rules->findPageIndex("Basics"), 0);
  EXPECT_EQ(rules->findPageIndex("none"), -1);
  // The same unknown id gives 0 here and -1 for Rules, so a caller cannot count on -1 for a page
  // that does not exist.
  EXPECT_EQ(PaperDefs::find("Bulletin")->findPageIndex("none"), 0);
  // Pointers are compared: the search hands out the very mark the page holds, not an equal copy.
  // The next line shows that it goes on to later pages.
  EXPECT_EQ(rules->findMarkWithText("First"), rules->pages[0]->marks[0]);
  EXPECT_EQ(rules->findMarkWithText("Second"), rules->pages[1]->marks[0]);
  EXPECT_EQ(rules->findMarkWithText("Third"), nullptr);
  // A picture named like a text is no text.
  EXPECT_EQ(rules->pages[1]->marks.size(), 3u);
}

TEST_F(PaperDefsTest, InksAndSoundSets) {
  const auto approved = PaperDefs::getInkDef("approved");
  ASSERT_NE(approved, nullptr);
  EXPECT_EQ(approved->dateFont, "digits");  // the later ink of an id
  EXPECT_EQ(approved->datePos, kit::Point(4, 17));
  EXPECT_EQ(approved->dateColor, 0x3E9A4A);
  const auto denied = PaperDefs::getInkDef("denied");
  // A position needs both numbers; with one, the whole point falls back to the origin instead of
  // keeping the number as x.
  EXPECT_EQ(denied->datePos, kit::Point(0, 0));  // one number
  EXPECT_EQ(denied->dateColor, 0);               // no digits
  EXPECT_EQ(PaperDefs::getInkDef("reason"), nullptr);
  // An id defined twice is listed once, as "approved" here and "book" below show, because the
  // later definition takes the place of the earlier.
  EXPECT_EQ(PaperDefs::getInkIds(), (std::vector<std::string>{"approved", "denied"}));
  EXPECT_EQ(PaperDefs::getSoundsIds(), (std::vector<std::string>{"book", "card", "paper"}));
}

// A kind whose sound set is missing plays nothing instead of handing the
// desk a null set.
TEST_F(PaperDefsTest, AMissingSoundSetPlaysNothing) {
  const auto rules = PaperDefs::find("Rules");
  ASSERT_NE(rules->sounds, nullptr);
  EXPECT_FALSE(rules->hasSoundsDef);
  EXPECT_EQ(rules->sounds->id, "missing");
  for (const auto& sound : {rules->sounds->dragStart, rules->sounds->dragStop, rules->sounds->drop,
                            rules->sounds->toTop, rules->sounds->turnPage}) {
    EXPECT_EQ(sound, std::nullopt);
  }
  // Nothing is asked of the speaker, which has no sounds here.
  rules->sounds->playDragStart();
  rules->sounds->playDragStop();
  rules->sounds->playDrop();
  rules->sounds->playToTop();
  rules->sounds->playTurnPage();
  EXPECT_TRUE(PaperDefs::find("Passport")->hasSoundsDef);
}

TEST_F(PaperDefsTest, RevealRules) {
  // Rules are matched with their case, and an unknown one falls back to FROMSLOT. For "ondesk" the
  // start of the rule decides, and the point is read from two unsigned numbers after a colon:
  // "ondeskONDESK:7,8" still gives (7,8), while "-120,80" and "7," give (0,0). "docked" is not a
  // rule word; a document is docked through its dock point.
  const std::vector<std::pair<std::string, Reveal>> cases = {
      {"printbottom", Reveal::PRINTBOTTOM()},
      {"spitfromright", Reveal::SPITFROMRIGHT()},
      {"infiler", Reveal::INFILER()},
      {"printtop", Reveal::PRINTTOP()},
      {"Printtop", Reveal::FROMSLOT()},
      {"ondesk", Reveal::ONDESK(0, 0)},
      {"ondesk:120,80", Reveal::ONDESK(120, 80)},
      {"ondesk:-120,80", Reveal::ONDESK(0, 0)},
      {"ondeskONDESK:7,8", Reveal::ONDESK(7, 8)},
      {"ondesk:7,", Reveal::ONDESK(0, 0)},
      {"docked", Reveal::FROMSLOT()},
      {"", Reveal::FROMSLOT()},
  };
  for (const auto& [rule, want] : cases) {
    EXPECT_EQ(booth::PaperDef::getReveal(rule), want) << rule;
  }
  EXPECT_EQ(Reveal::ONDESK(120, 80).toString(), "ONDESK(120,80)");
  EXPECT_EQ(Reveal::ONWALL().toString(), "ONWALL");
  // Pins the position of PRINTTOP among the reveal values, so adding or moving a value before it
  // fails here.
  EXPECT_EQ(Reveal::PRINTTOP().index(), 6);
}

// Every error names the file and the line of the element at fault, and a
// failed load keeps the tables as they were.
TEST_F(PaperDefsTest, ABadFileIsRefusedWithItsLine) {
  struct Case {
    const char* body;
    const char* error;
  };
  const std::vector<Case> cases = {
      {R"(<paper outer="a.png"><page image="a.png"/></paper>)",
       "x.xml:2: paper is missing attribute id\n  2 | <paper outer=\"a.png\"><page "
       "image=\"a.png\"/></paper>"},
      {R"(<paper id="A"><page image="a.png"/></paper>)",
       "x.xml:2: paper is missing attribute outer\n  2 | <paper id=\"A\"><page image=\"a.png\"/></paper>"},
      {R"(<paper id="A" outer="a.png">
  <page id="p"/></paper>)",
       "x.xml:3: page is missing attribute image\n  3 |   <page id=\"p\"/></paper>"},
      {R"(<paper id="Empty" outer="a.png">
</paper>)",
       "x.xml:2: paper Empty has no page\n  2 | <paper id=\"Empty\" outer=\"a.png\">"},
      {R"(<paper id="Entry_Slip" outer="a.png"><page image="a.png"/></paper>)",
       "x.xml:2: paper Entry_Slip has \"_\" in its id, which separates a kind from a copy's index\n  2 | "
       "<paper "
       "id=\"Entry_Slip\" outer=\"a.png\"><page image=\"a.png\"/></paper>"},
      {R"(<sounds dragstart="x"/>)",
       "x.xml:2: sounds is missing attribute id\n  2 | <sounds dragstart=\"x\"/>"},
      {R"(<ink id="a" datefont="f" datepos="1 1"/>)",
       "x.xml:2: ink is missing attribute datecolor\n  2 | <ink id=\"a\" datefont=\"f\" datepos=\"1 1\"/>"},
      {R"(<ink id="a" datefont="f" datecolor="1"/>)",
       "x.xml:2: ink is missing attribute datepos\n  2 | <ink id=\"a\" datefont=\"f\" datecolor=\"1\"/>"},
      {R"(<ink id="a" datefont="f" datepos="x y" datecolor="1"/>)",
       "x.xml:2: ink has a bad number in datepos: \"x y\"\n  2 | <ink id=\"a\" datefont=\"f\" datepos=\"x "
       "y\" datecolor=\"1\"/>"},
      {R"(<paper id="A" outer="a.png"><page image="a.png">

  <mark text="a" pos="1 nan"/></page></paper>)",
       "x.xml:4: mark has a bad number in pos: \"1 nan\"\n  4 |   <mark text=\"a\" pos=\"1 "
       "nan\"/></page></paper>"},
      {R"(<paper id="A" outer="a.png" scale="x"><page image="a.png"/></paper>)",
       "x.xml:2: paper has a bad number in scale: \"x\"\n  2 | <paper id=\"A\" outer=\"a.png\" "
       "scale=\"x\"><page image=\"a.png\"/></paper>"},
      {R"(<paper id="A" outer="a.png"><page image="a.png" side="3"/></paper>)",
       "x.xml:2: page has side 3; a marker side is 0 (black) or 1 (red)\n  2 | <paper id=\"A\" "
       "outer=\"a.png\"><page image=\"a.png\" side=\"3\"/></paper>"},
      {R"(<paper id="A" outer="a.png"><page image="a.png"></paper>)",
       "x.xml:2: not well-formed XML (Start-end tags mismatch)\n  2 | <paper id=\"A\" outer=\"a.png\"><page "
       "image=\"a.png\"></paper>"},
  };
  for (const Case& c : cases) {
    // The body gets a line of its own between the root tags, which is what fixes the line numbers
    // expected above.
    const std::string text = std::string("<documents>\n") + c.body + "\n</documents>\n";
    // The whole message is compared, including the quoted source line, so a change of wording or
    // spacing in the errors has to be repeated in the table.
    EXPECT_EQ(errorOf([&] { PaperDefs::loadText(text, "x.xml"); }), c.error) << c.body;
  }
  // The fixture's tables still answer after the whole run of failed loads: neither emptied nor
  // partly replaced.
  EXPECT_NE(PaperDefs::find("Passport", "Yelvaria"), nullptr);
  EXPECT_EQ(PaperDefs::get_defs().size(), 8u);
}

// The game reads the file from the asset pack through the language path,
// which reads it again after a change of language.
TEST_F(PaperDefsTest, TheFileComesFromThePackOnFirstUse) {
  // Drops what SetUp loaded; otherwise the queries below would be answered from the fixture text
  // and not reach the pack.
  PaperDefs::reset();
  const std::string file = fixtureText("documents/Ririru.xml");
  Art::loadBytes(Art::pack({{"assets/data/Ririru.xml", std::vector<uint8_t>(file.begin(), file.end())}}),
                 "pack");
  // No load is called before this query, so the ink can only come from a load that the query
  // itself starts.
  EXPECT_EQ(PaperDefs::getInkDef("approved")->dateFont, "digits");
  EXPECT_EQ(loc::Importer::countLoadFuncs(), 1u);
  // Loading again must not register a second load function, or a change of language would read the
  // file twice.
  PaperDefs::loadAll();
  EXPECT_EQ(loc::Importer::countLoadFuncs(), 1u);
  // A missing file is the asset pack's error, on the first query.
  PaperDefs::reset();
  // Both the document tables and the pack are cleared: a table still filled would answer the
  // query, and the old pack would still hold the file.
  Art::reset();
  // A valid pack without items makes the error that of the missing item rather than that of a
  // missing pack.
  Art::loadBytes(Art::pack({}), "empty");
  EXPECT_EQ(errorOf([] { PaperDefs::find("Passport"); }), "Art item not found: assets/data/Ririru.xml");
}

TEST_F(PaperDefsTest, PortraitLayoutsChooseThePortraitPictures) {
  // The page carries both pictures, so the flag alone decides which one ends up as its inner
  // picture.
  const std::string text = R"(<d><paper id="A" outer="a.png">
      <page image="wide.png" image_portrait="tall.png"/></paper></d>)";
  PaperDefs::loadText(text);
  EXPECT_EQ(PaperDefs::find("A")->pages[0]->innerImageName, "wide.png");
  PaperDefs::setPortrait(true);
  // The text is loaded again after the flag is set, since the picture name is stored in the page
  // when the file is read.
  PaperDefs::loadText(text);
  EXPECT_EQ(PaperDefs::find("A")->pages[0]->innerImageName, "tall.png");
  // Reset also clears the portrait flag, which would otherwise carry over into the tests that
  // follow.
  PaperDefs::reset();
  EXPECT_FALSE(PaperDefs::getPortrait());
}

}  // namespace
}  // namespace data
