/*
 * Builds papers from small XML kinds and checks what the open look shows, which pages can be
 * reached and how a document starts out on the desk. A test sets its facts first and then builds
 * the paper, whose marks become children of the open look named MARK#n after their place in the
 * page. Page turns are checked by index, by history stack and by sound: heard() hands over the
 * sounds since its last call and empties the list, so a bare call throws away what came before the
 * step under test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "booth/paper/Paper.h"
#include "booth/paper/PaperFixture.h"
#include "facts/FactSet.h"
#include "facts/GameState.h"
#include "kit/Graphics.h"
#include "media/PxTextField.h"

namespace booth {
namespace {

using Strings = std::vector<std::string>;
using Ints = std::vector<int32_t>;

// A slip of one page: facts flowing down from a marker, a centred caption,
// an inverted "@" text, a fixed text on two lines, a wrapped fact and a
// fact cut to 3 rows.
const char* const kSlip = R"(
<paper id="Slip" outer="T-Outer.png" fromtraveler="true" stampable="true" rotate="false" textcolor="0x141519">
  <page id="p0" image="T-Page.png">
    <mark text="$Name"/>
    <mark text="$Issued" flow="down" flowpad="2" pos="10 0"/>
    <mark text="$Missing" flow="down" flowpad="2" pos="10 0"/>
    <mark text="$Nation" flow="down" flowpad="1" pos="40 0"/>
    <mark text="VISA" align="center" side="1"/>
    <mark text="@NO" align="right" pos="95 30" textcolor="0xCC2E2E" backcolor="0xE2DFD8"/>
    <mark text="ONE\nTWO" pos="5 40"/>
    <mark text="$Long" wrap="32" pos="60 45"/>
    <mark text="$Cut" clipheight="3" pos="5 60"/>
  </page>
</paper>)";

// A book of four pages with links between them.
const char* const kBook = R"(
<paper id="Book" outer="T-Outer.png" textcolor="0x2B3D50" backcolor="0xF2EEE4">
  <page id="p0" image="T-Plain.png">
    <mark text="NEXT" link="#next" pos="80 60"/>
    <mark text="TEN" link="p10" pos="40 60"/>
    <mark text="BOTH" link="p9,p2" pos="40 40"/>
  </page>
  <page id="p1" image="T-Plain.png">
    <mark text="PREV" link="#prev" pos="2 60"/>
    <mark text="NEXT" link="#next" pos="80 60"/>
  </page>
  <page id="p2" image="T-Plain.png">
    <mark text="PREV" link="#prev" pos="2 60"/>
    <mark text="NEXT" link="#next" pos="80 60"/>
    <mark text="HOME" link="#home" pos="2 10"/>
    <mark text="BACK" link="#back" pos="30 10"/>
  </page>
  <page id="p10" image="T-Plain.png">
    <mark text="PREV" link="#prev" pos="2 60"/>
    <mark text="HOME" link="#home" pos="2 10"/>
    <mark text="BACK" link="#back" pos="30 10"/>
    <mark text="WAVE" link="#custom-wave" pos="2 30"/>
  </page>
</paper>)";

// Looks at a paper through the named children of its open look, which follow the page shown: after
// a page turn the same MARK#n can stand for another mark.
class PaperDrawTest : public PaperTest {
 protected:
  // Null both when no child has that name and when the child is no text field, so a test asserts
  // on it before reading a field it isn't sure of.
  std::shared_ptr<pxBitmapFont::PxTextField> field(const Paper& p, const std::string& name) {
    return std::dynamic_pointer_cast<pxBitmapFont::PxTextField>(p.deskItem->openLook().getChildByName(name));
  }
  // Names in child order, leaving out children without one. A mark that is not drawn shows as a
  // gap in the numbers, since the rest are not renumbered.
  Strings drawnNames(const Paper& p) {
    Strings names;
    for (const auto& child : p.deskItem->openLook().children()) {
      if (!child->get_name().empty()) names.push_back(child->get_name());
    }
    return names;
  }
};

// "Issued" has no fact of its own: the day's rule sends it to "Renewed". "Missing" gets none at
// all, so MARK#2 is skipped and MARK#3 flows on from MARK#1: top 15, plus 5 high, plus its flowpad
// of 1, gives 21.
TEST_F(PaperDrawTest, APageIsDrawnAsATableOfMarks) {
  setFact("Slip/Name", "ILSE VARNAK");
  setFact("Slip/Renewed", "1982.11.23");
  day->rules["Issued"] = "Renewed";
  setFact("Slip/Nation", "Velmora");
  setFact("Slip/Long", "ONE TWO SIX");
  setFact("Slip/Cut", "KV4R7");
  Paper& slip = paper(kind(kSlip));
  EXPECT_EQ(drawnNames(slip),
            (Strings{"MARK#0", "MARK#1", "MARK#3", "MARK#4", "MARK#5", "MARK#6", "MARK#7", "MARK#8"}))
      << "the missing fact is not drawn and the names keep the marks' indices";
  struct Row {
    const char* name;
    std::string text;
    double x, y;
    int32_t width, height;
    int32_t colour;
  };
  // The block font: 4 pixels a letter, 2 for "." and "-", 5 high with its
  // baseline 5 below the top; a text's marker is its baseline's left end.
  const Row rows[] = {
      {"MARK#0", "ILSE VARNAK", 10, 8, 44, 5, 0x141519},
      {"MARK#1", "1982.11.23", 10, 15, 36, 5, 0x141519},    // remapped by the day, 2 below
      {"MARK#3", "Velmora", 40, 21, 28, 5, 0x141519},       // 1 below the one before it drawn
      {"MARK#4", "VISA", 42, 4, 16, 5, 0x141519},           // centred on its red marker (50, 8)
      {"MARK#5", "NO", 85, 26, 10, 5, 0xE2DFD8},            // "@": colours swapped, right end at 95
      {"MARK#6", "ONE\nTWO", 5, 36, 12, 10, 0x141519},      // two lines
      {"MARK#7", "ONE TWO SIX", 60, 41, 32, 10, 0x141519},  // wrapped at 32, as wide
  };
  // A position names the bottom row of the first line's letters, so a text at y 30 has its top at
  // 26. Widths follow from the font: the date is 8 digits of 4 and 2 points of 2, 36 in all.
  for (const Row& row : rows) {
    const auto f = field(slip, row.name);
    ASSERT_NE(f, nullptr) << row.name;
    EXPECT_EQ(f->get_text(), row.text) << row.name;
    EXPECT_EQ(f->get_x(), row.x) << row.name;
    EXPECT_EQ(f->get_y(), row.y) << row.name;
    EXPECT_EQ(f->finalWidth, row.width) << row.name;
    EXPECT_EQ(f->finalHeight, row.height) << row.name;
    EXPECT_EQ(f->get_color(), row.colour) << row.name;
  }
  const auto no = field(slip, "MARK#5");
  EXPECT_TRUE(no->get_background());
  EXPECT_EQ(no->get_backgroundColor(), 0xCC2E2E);
  // Wrapped, its last word keeps company ("ONE TWO / SIX" otherwise).
  EXPECT_EQ(field(slip, "MARK#7")->debugRows(), (Strings{"ONE", "TWO SIX"}));
  const auto cut = field(slip, "MARK#8");
  ASSERT_TRUE(cut->get_scrollRect().has_value());
  // Only the height is cut, to the mark's clipheight; the width stays that of the five letters, 5
  // x 4 = 20.
  EXPECT_EQ(cut->get_scrollRect()->height, 3);
  EXPECT_EQ(cut->get_scrollRect()->width, 20);
  // The page's markers are gone from its picture, which the document
  // holds only while it lies open.
  EXPECT_EQ(slip.deskItem->openPage().get_bitmapData(), nullptr) << "closed on the counter";
  // Opening the slip brings its picture in, so the check for none has to come before this.
  slip.deskItem->set_placement(Placement::INNER);
  ASSERT_NE(slip.deskItem->openPage().get_bitmapData(), nullptr);
  // (10, 12) is the marker "$Name" was placed by, (50, 8) the one "VISA" was centred on; both now
  // show the chalk colour.
  EXPECT_EQ(slip.deskItem->openPage().get_bitmapData()->getPixel32(10, 12), kChalk);
  EXPECT_EQ(slip.deskItem->openPage().get_bitmapData()->getPixel32(50, 8), kChalk);
}

// A link swaps the paper's two colours without needing an "@", and its box is a pixel larger than
// its letters on each side, hence the + 2 both ways.
TEST_F(PaperDrawTest, LinksAreInvertedWithOpenCornersAndLargerTouchTargetsPadFacts) {
  Paper& book = paper(kind(kBook));
  const auto next = field(book, "MARK#0");
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(next->get_background());
  EXPECT_EQ(next->get_backgroundColor(), 0x2B3D50);
  EXPECT_EQ(next->get_color(), 0xF2EEE4);
  EXPECT_EQ(next->finalWidth, 16 + 2);
  EXPECT_EQ(next->finalHeight, 5 + 2);
  EXPECT_TRUE(next->get_buttonMode());
  // Two bars of 1 x 5 beside the box, from its second row.
  const auto& fills = next->get_graphics().fills();
  ASSERT_FALSE(fills.empty());
  kit::Rectangle bars;
  ASSERT_TRUE(next->get_graphics().bounds(bars, false));
  // The box is 18 x 7, so bars at x -1 and x 18 span 20 together. Being 5 high from row 1, they
  // leave the top and bottom rows a pixel shorter at each end, which opens the corners.
  EXPECT_EQ(bars, kit::Rectangle(-1, 1, 20, 5));

  // Touch is switched on before the slip is built, so that its texts are laid out for it.
  ScreenSettings::setTouch(true, true);
  setFact("Slip/Name", "ILSE VARNAK");
  setFact("Slip/Cut", "KV4R7");
  Paper& slip = paper(kind(kSlip));
  // 44 wide, 11 short of 55: three spaces of 4 after it.
  EXPECT_EQ(field(slip, "MARK#0")->get_text(), "ILSE VARNAK   ");
  EXPECT_EQ(field(slip, "MARK#0")->finalWidth, 56);
  // At 16 wide it is well short of 55 too, so it is being a fixed text that spares it, not its
  // width.
  EXPECT_EQ(field(slip, "MARK#4")->get_text(), "VISA") << "a fixed text is never padded";
}

// Pages are counted by index here but masked and linked by id: index 3 of the book is "p10", and
// there is no page "p3".
TEST_F(PaperDrawTest, PagesTurnWithHistoryAndAMaskMatchesWholePageIds) {
  Paper& book = paper(kind(kBook));
  EXPECT_EQ(book.pageStack, Ints{0});
  book.setPage(2);
  book.setPage(3);
  EXPECT_EQ(book.pageStack, (Ints{0, 2, 3}));
  heard();
  // The third step back finds only the first page left in the stack: it stays there and keeps that
  // entry, yet still makes the sound, so three sounds are heard for two turns.
  for (const auto& [expectPage, expectStack] :
       {std::pair{2, Ints{0, 2}}, std::pair{0, Ints{0}}, std::pair{0, Ints{0}}}) {
    book.followLink("#back", kit::Rectangle());
    EXPECT_EQ(book.get_page(), expectPage);
    EXPECT_EQ(book.pageStack, expectStack);
  }
  EXPECT_EQ(heard(), (Strings{"paper-turnpage", "paper-turnpage", "paper-turnpage"}));

  // The mask lists p0 and p10: p1 is absent although "p1" is part of "p10".
  setFact("Book/PageMask", "p0-p10-");
  EXPECT_TRUE(book.hasPage(0));
  EXPECT_FALSE(book.hasPage(1));
  EXPECT_FALSE(book.hasPage(2));
  EXPECT_TRUE(book.hasPage(3));
  EXPECT_FALSE(book.hasPageFromId("p1"));
  // Asked from page 0, with 1 and 2 masked out.
  EXPECT_EQ(book.getNextPageIndex(), 3);
  book.setPage(1);
  EXPECT_EQ(book.get_page(), 3) << "absent pages are skipped forwards";
  EXPECT_EQ(book.getPrevPageIndex(), 0);
  // Its home and back links stay; its page link "p10" too.
  EXPECT_EQ(drawnNames(book), (Strings{"MARK#0", "MARK#1", "MARK#2", "MARK#3"}));
  // Page 0 loses its third mark under the mask: "p9" does not exist and "p2" is masked, so neither
  // alternative can be reached and the link is not drawn.
  book.followLink("#home", kit::Rectangle());
  EXPECT_EQ(book.get_page(), 0);
  EXPECT_EQ(drawnNames(book), (Strings{"MARK#0", "MARK#1"})) << "\"p9,p2\" has no page under the mask";
  heard();
  book.followLink("p10", kit::Rectangle());
  EXPECT_EQ(book.get_page(), 3);
  EXPECT_EQ(heard(), (Strings{"paper-turnpage"}));
  // Unlike setPage(1) above, which moves on to the next page present, a link to an absent page
  // does nothing.
  book.followLink("p1", kit::Rectangle());
  EXPECT_EQ(book.get_page(), 3);
  EXPECT_TRUE(heard().empty()) << "a page link the mask refuses is ignored silently";

  // The book's own example: four pages and the mask p1-p3-.
  const auto four = kind(R"(<paper id="Four" outer="T-Outer.png">
      <page id="p0" image="T-Plain.png"/><page id="p1" image="T-Plain.png"/>
      <page id="p2" image="T-Plain.png"/><page id="p3" image="T-Plain.png"/></paper>)");
  setFact("Four/PageMask", "p1-p3-");
  Paper& f = paper(four);
  // A number outside the book ends at the nearest page present: 9 at the last, 3, and -4 at the
  // first the mask allows, 1.
  for (const auto& [asked, shown] : {std::pair{0, 1}, std::pair{2, 3}, std::pair{9, 3}, std::pair{-4, 1}}) {
    f.setPage(asked);
    EXPECT_EQ(f.get_page(), shown) << asked;
  }
}

TEST_F(PaperDrawTest, LinksTurnPagesOrGoToTheBooth) {
  Paper& book = paper(kind(kBook), 0, 0);
  std::vector<std::string> unhandled;
  kit::Rectangle unhandledRect;
  // Receives the links the paper does not follow itself, along with the rectangle given to
  // followLink, unchanged.
  book.whenUnhandledLinkClicked = [&](Paper& p, const std::string& link, const kit::Rectangle& rect) {
    unhandled.push_back(p.idWithIndex + " " + link);
    unhandledRect = rect;
  };
  heard();
  // A click on the drawn "NEXT" follows it.
  book.onClick(stageOf(book, 82, 58));
  EXPECT_EQ(book.get_page(), 1);
  EXPECT_EQ(heard(), (Strings{"paper-turnpage"}));
  book.flipPageIfPossible(true);
  EXPECT_EQ(book.get_page(), 2);
  book.flipPageIfPossible(true);
  EXPECT_EQ(book.get_page(), 3);
  heard();
  // Flipping looks for the "#next" mark first and so stays silent here, whereas following "#next"
  // directly sounds before finding that no page comes after.
  book.flipPageIfPossible(true);
  EXPECT_EQ(book.get_page(), 3) << "no \"#next\" mark on the last page";
  EXPECT_TRUE(heard().empty());
  book.followLink("#next", kit::Rectangle());
  EXPECT_EQ(book.get_page(), 3);
  EXPECT_EQ(heard(), (Strings{"paper-turnpage"})) << "the sound comes before it is known";
  book.followLink("#custom-wave", kit::Rectangle(1, 2, 3, 4));
  EXPECT_EQ(unhandled, (Strings{"Book #custom-wave"}));
  EXPECT_EQ(unhandledRect, kit::Rectangle(1, 2, 3, 4));
  EXPECT_TRUE(heard().empty());
  // Going back this way turns the page without a sound, unlike a followed link.
  book.goPrevPageIfPossible();
  EXPECT_EQ(book.get_page(), 2);
  EXPECT_TRUE(heard().empty());
  // Alternatives: the first one without a mask.
  book.setPage(0);
  book.followLink("p9,p2", kit::Rectangle());
  EXPECT_EQ(book.get_page(), 0) << "p9 is no page of the book";
  // The same two ids the other way round: without a mask only the first is tried, so the order
  // decides whether the link leads anywhere.
  book.followLink("p2,p9", kit::Rectangle());
  EXPECT_EQ(book.get_page(), 2);
  EXPECT_TRUE(book.testHasLink(Hittable(*book.deskItem->openLook().getChildByName("MARK#2"), *deskLayer)));
  // Marks are looked up on the page shown, now index 2; on "p10" the same name would be the
  // "#custom-wave" link. A number past the page's marks, or a name of another form, gives null.
  EXPECT_EQ(book.getMarkFromName("MARK#3")->link, "#back");
  EXPECT_EQ(book.getMarkFromName("MARK#9"), nullptr);
  EXPECT_EQ(book.getMarkFromName("inner"), nullptr);
}

// The fact path carries the paper's index: the first copy reads "Book/OpenToPage", the copy with
// index 1 "Book_1/OpenToPage".
TEST_F(PaperDrawTest, ADocumentOpensAtItsPageOrItsSlotAndTakesStampsOnlyFromTheEntrant) {
  setFact("Book/OpenToPage", "p2");
  Paper& open = paper(kind(kBook));
  EXPECT_EQ(open.get_page(), 2);
  EXPECT_EQ(open.deskItem->get_reveal(), Reveal::ONDESK(6, 47));
  // An id the book lacks leaves it at its first page, but the fact being there still gives the
  // reveal of a document opened to a page.
  setFact("Book_1/OpenToPage", "p7");
  Paper& missing = paper(kind(kBook), 1);
  EXPECT_EQ(missing.idWithIndex, "Book_1");
  EXPECT_EQ(missing.deskItem->get_name(), "Book_1");
  EXPECT_EQ(missing.get_page(), 0);
  EXPECT_EQ(missing.deskItem->get_reveal(), Reveal::ONDESK(6, 47));
  // This copy has no OpenToPage fact, so its slot decides where it lies and how it is revealed.
  Paper& slotted = paper(kind(kBook), 2, 2);
  EXPECT_EQ(slotted.deskItem->get_reveal(), Reveal::ONDESK(4, 24));
  EXPECT_EQ(slotted.deskItem->get_x(), 182);
  EXPECT_EQ(slotted.deskItem->get_y(), 24);
  const auto ink = kit::BitmapData::create(6, 4, true, 0xFFCC2E2E);
  // The book's kind sets neither "fromtraveler" nor "stampable", while the slip's sets both; a
  // refusal is reported as false.
  EXPECT_FALSE(slotted.applyStampInk(ink, stageOf(slotted, 10, 10), "approved"))
      << "the book takes no stamps";
  Paper& slip = paper(kind(kSlip), 0, 3);
  EXPECT_TRUE(slip.applyStampInk(ink, stageOf(slip, 10, 10), "approved"));
  // The ink goes into the page's own picture, not into a child laid over it. This pixel is inside
  // the 6 x 4 ink whether the stamped point is taken as its corner or its middle.
  EXPECT_EQ(slip.deskItem->openPage().get_bitmapData()->getPixel32(11, 11), 0xFFCC2E2E);
  // The closed look is the closed picture at half size over its shadow:
  // 15 x 10 gives 16 x 12.
  EXPECT_EQ(slip.deskItem->closedSize().x, 16);
  EXPECT_EQ(slip.deskItem->closedSize().y, 12);
}

}  // namespace
}  // namespace booth
