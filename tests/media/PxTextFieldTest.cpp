/*
 * Checks a bitmap-font text field by setting its properties and reading back the rows it lays out,
 * the size of its picture and single pixels. A setter that changes something lays out and draws at
 * once, so a test can read debugRows(), finalWidth, finalHeight or the bitmap straight after it.
 * Fields made with blockFont() have widths that can be worked out by hand, while fields made
 * without a font share one built-in font, kept in a store under "default". That store and the
 * hyphen source are shared by all fields, so tests that touch them must mind the state they find
 * and leave.
 */
#include <gtest/gtest.h>

#include <functional>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "kit/BitmapData.h"
#include "media/PxTextAlign.h"
#include "media/PxTextField.h"
#include "support/BlockFont.h"
#include "support/Fixtures.h"

using pxBitmapFont::PxBitmapFont;
using pxBitmapFont::PxTextAlign;
using pxBitmapFont::PxTextField;

namespace {

// Turns a bitmap into one string per pixel row, so a failed comparison shows the picture. Alpha is
// tested first: a pixel with alpha 0 is '.' whatever its colour bits. Only fully opaque red and
// blue get a letter; the rest is '#', which is how text in the default colour 0 reads.
std::vector<std::string> fieldRows(const kit::BitmapData& b) {
  std::vector<std::string> out;
  for (int y = 0; y < b.get_height(); ++y) {
    std::string r;
    for (int x = 0; x < b.get_width(); ++x) {
      const uint32_t p = b.getPixel32(x, y);
      r += (p >> 24) == 0 ? '.' : p == 0xFFFF0000u ? 'R' : p == 0xFF0000FFu ? 'B' : '#';
    }
    out.push_back(r);
  }
  return out;
}

class PxTextFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The source belongs to the class, not to one field, and reads the member when it is called. A
    // test can therefore assign hyphen between two fields without installing the source again.
    PxTextField::setHyphenSource([this] { return hyphen; });
  }
  // The lambda points at this fixture object, which is destroyed after the test, so the source has
  // to go first; a later layout would otherwise read a dead string.
  void TearDown() override { PxTextField::setHyphenSource(nullptr); }
  std::string hyphen = "-";
};

// Needs a store without "default" at the start, so a test running earlier in the same process must
// not leave the built-in font behind. The first create() stores the font and the second finds it
// there.
TEST_F(PxTextFieldTest, NewFieldsShareTheBuiltInFontAndHoldAPicture) {
  EXPECT_EQ(PxBitmapFont::fetch("default"), nullptr);
  auto a = PxTextField::create();
  auto stored = PxBitmapFont::fetch("default");
  ASSERT_NE(stored, nullptr);
  auto b = PxTextField::create();
  EXPECT_EQ(a->get_font(), stored);
  EXPECT_EQ(b->get_font(), stored);
  EXPECT_EQ(PxBitmapFont::fetch("default"), stored);  // built once
  // A field without text still has a picture, one pixel wide and one row of the built-in font
  // high.
  EXPECT_EQ(a->finalWidth, 1);
  EXPECT_EQ(a->finalHeight, 7);
  ASSERT_EQ(a->get_numChildren(), 1);
  // The child bitmap is what gets displayed. The check is repeated after set_text because a render
  // may replace the picture, and the child must then point to the new one.
  EXPECT_EQ(a->get_bitmap()->get_bitmapData(), a->get_bitmapData());
  a->set_text("Hi");
  EXPECT_EQ(a->get_bitmap()->get_bitmapData(), a->get_bitmapData());
  EXPECT_EQ(a->finalWidth, a->get_font()->getTextWidth("Hi"));
}

TEST_F(PxTextFieldTest, SettersReRenderOnlyOnChange) {
  auto f = PxTextField::create(blockFont());
  f->set_text("AB");
  // Asks the field for its picture on each call, since a render may have put another bitmap in
  // place.
  auto version = [&] { return f->get_bitmapData()->get_version(); };
  struct Step {
    const char* what;
    std::function<void()> act;
    bool renders;
  };
  // The steps run in order on one field, and each starts from what the last one left: the tint has
  // to be off before setting the same colour can turn it on. Negative numbers count by their size,
  // so -2 is stored as 2 and the 2 after it changes nothing. A tab of 0 spaces is ignored; had it
  // been stored, setting 4 afterwards would render.
  const std::vector<Step> steps = {
      {"same text", [&] { f->set_text("AB"); }, false},
      {"new text", [&] { f->set_text("BA"); }, true},
      {"same colour", [&] { f->set_color(0); }, false},
      {"tint off", [&] { f->set_useColor(false); }, true},
      {"same colour turns tint on", [&] { f->set_color(0); }, true},
      {"setWidth(1) at width 1", [&] { f->setWidth(1); }, false},
      {"alpha, even unchanged", [&] { f->setAlpha(1.0); }, true},
      {"tab of 0 spaces", [&] { f->set_numSpacesInTab(0); }, false},
      {"same tab size", [&] { f->set_numSpacesInTab(4); }, false},
      {"letter spacing -2", [&] { f->set_letterSpacing(-2); }, true},
      {"letter spacing 2", [&] { f->set_letterSpacing(2); }, false},
      {"scale -1", [&] { f->set_fontScale(-1.0); }, false},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    const uint64_t before = version();
    s.act();
    EXPECT_EQ(version() != before, s.renders);
  }
  EXPECT_EQ(f->get_letterSpacing(), 2);
  EXPECT_EQ(f->get_fontScale(), 1.0);

  // Width 0 means no fixed width and is stored as 1.
  f->setWidth(0);
  EXPECT_EQ(f->get_fieldWidth(), 1);
  EXPECT_FALSE(f->get_fixedWidth());
  f->setWidth(30);
  EXPECT_TRUE(f->get_fixedWidth());

  // Outline and shadow exclude each other; turning the outline off also
  // turns the shadow off.
  f->set_shadow(true);
  f->set_outline(true);
  EXPECT_FALSE(f->get_shadow());
  f->set_shadow(true);
  EXPECT_FALSE(f->get_outline());
  f->set_outline(true);
  f->set_outline(false);
  EXPECT_FALSE(f->get_shadow());
  // The colour setter is a switch as well: a colour other than 0 turns the background on, 0 turns
  // it off.
  f->set_backgroundColor(0x102030);
  EXPECT_TRUE(f->get_background());
  f->set_backgroundColor(0);
  EXPECT_FALSE(f->get_background());
}

TEST_F(PxTextFieldTest, LaysOutRowsWithWrappingAndHyphenation) {
  struct Case {
    const char* name;
    std::string text;
    int32_t width;  // 0: no fixed width
    bool wordWrap, multiLine;
    std::string hyphenText;
    // Rows as debugRows() gives them. Blanks at a break are dropped. A tab shows as four spaces
    // without a fixed width, but as four spaces, the tab itself and one more space inside a
    // wrapped row.
    std::vector<std::string> rows;
    // Tells that something had to be broken, not that a hyphen shows: it is true with the mark
    // "NONE", and for a single line whose first word is too wide and leaves no rows.
    bool hyphenated;
  };
  // A letter or a space takes 4 pixels and the hyphen 2. "AB CD" takes 20, so it fits at 20 and
  // breaks at 19. At 5 a letter fits but "A-", at 6, does not, so letters go down without a mark.
  // At 22 the mark "null" is drawn as letters: "Anull" takes 20 and "ABnull" 24, so one letter
  // goes per row until "CDEFG", 20, fits whole. The cut without wrapping wants less than the
  // width: "ABC DE" is 24, so "ABC D" stays.
  const std::vector<Case> cases = {
      {"fits exactly", "AB CD", 20, true, true, "-", {"AB CD"}, false},
      {"breaks between words", "AB CD", 19, true, true, "-", {"AB", "CD"}, false},
      {"splits a long word", "ABCDEFG", 14, true, true, "-", {"AB-", "CD-", "EFG"}, true},
      {"no hyphen mark", "ABCDEFG", 14, true, true, "NONE", {"ABC", "DEF", "G"}, true},
      {"narrower than a character", "ABC", 3, true, true, "-", {"A", "B", "C"}, true},
      {"narrower than a character and hyphen", "ABC D", 5, true, true, "-", {"A", "B", "C", "D"}, true},
      {"single line drops the rest", "AB CD EF", 19, true, false, "-", {"AB"}, false},
      {"single line, first word too wide", "ABCDEFG", 14, true, false, "-", {}, true},
      {"cut without wrapping", "ABC DEFGH", 24, false, true, "-", {"ABC D"}, false},
      {"line breaks", "AB\nCD", 0, true, true, "-", {"AB", "CD"}, false},
      {"line breaks, single line", "AB\nCD", 0, true, false, "-", {"AB"}, false},
      {"tab without fixed width", "A\tB", 0, true, false, "-", {"A    B"}, false},
      {"tab in a wrapped field", "A\tB", 100, true, false, "-", {"A    \t B"}, false},
      {"tab word at a break is dropped", "AAAAA\tB", 20, true, true, "-", {"AAAAA", "B"}, false},
      {"missing hyphen text", "ABCDEFG", 22, true, true, "null", {"Anull", "Bnull", "CDEFG"}, true},
      // A tab wider than the field goes to a row of its own, once, whether
      // a word or an empty word (a line that starts with it) comes first;
      // a blank wider than the field leaves an empty row, as it does
      // anywhere.
      {"a tab too wide after a word", "A\tB", 3, true, true, "-", {"A", "\t", "B"}, true},
      {"a tab too wide starting the line", "\tB", 3, true, true, "-", {"\t", "B"}, true},
      {"a tab too wide after a blank", " \tB", 3, true, true, "-", {"", "\t", "B"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    hyphen = c.hyphenText;
    auto f = PxTextField::create(blockFont());
    f->set_multiLine(c.multiLine);
    f->set_wordWrap(c.wordWrap);
    f->setWidth(c.width);
    f->set_text(c.text);
    EXPECT_EQ(f->debugRows(), c.rows);
    EXPECT_EQ(f->hyphenated, c.hyphenated);
  }
}

// With keepLastWordsTogether a wrapped line does not end with a word alone:
// the word before comes down to it where the two fit a row. Block font: a
// word of n letters is 4n - 1 pixels, a space 4.
TEST_F(PxTextFieldTest, KeepsTheLastWordsOfALineTogether) {
  struct Case {
    const char* name;
    std::string text;
    int32_t width;
    bool keep;
    std::vector<std::string> rows;
  };
  // At 20 pixels "AB CD EF" first breaks into "AB CD" and "EF"; "CD EF" takes 20 as well, so "CD"
  // can come down. "CDE FGHI" would take 32 in a field of 24, so "FGHI" stays alone. The rule
  // works on each line of the text, not just on the end of the field.
  const std::vector<Case> cases = {
      {"off: the word stays alone", "AB CD EF", 20, false, {"AB CD", "EF"}},
      {"the word before comes down", "AB CD EF", 20, true, {"AB", "CD EF"}},
      {"each line of several", "AB CD EF\nGH IJ KL", 20, true, {"AB", "CD EF", "GH", "IJ KL"}},
      {"two words already on the last row", "AB CD EF GH", 20, true, {"AB CD", "EF GH"}},
      {"one row", "AB CD", 20, true, {"AB CD"}},
      {"the two would not fit a row", "AB CDE FGHI", 24, true, {"AB CDE", "FGHI"}},
      {"a word alone above", "ABCD EFGH", 20, true, {"ABCD", "EFGH"}},
      {"the end of a word cut in two", "AB ABCDEFG", 14, true, {"AB", "AB-", "CD-", "EFG"}},
      // Broken again, the words move down a row each: the word before
      // alone would leave "CC" alone under the first row.
      {"a word down each row", "AAA BB CC DDD E", 24, true, {"AAA", "BB CC", "DDD E"}},
      {"a word down each row, two rows", "AB CD EF GH I", 20, true, {"AB", "CD EF", "GH I"}},
      // No other way in three rows: a word alone in the middle costs less
      // than one alone at the end.
      {"alone in the middle rather than at the end", "ABCD EF GH IJ", 20, true, {"ABCD", "EF", "GH IJ"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto f = PxTextField::create(blockFont());
    f->set_multiLine(true);
    f->set_wordWrap(true);
    f->setWidth(c.width);
    f->set_keepLastWordsTogether(c.keep);
    f->set_text(c.text);
    EXPECT_EQ(f->debugRows(), c.rows);
  }
}

// Lines far longer than a row, where the layout takes many rows off the
// front of one line: every row comes out as a short line would give it.
// The rows expected follow from the block font's widths: at 14 pixels a
// row holds three letters, or two and the hyphen ("AB-" is 10, "ABC-" 14,
// which is not less than 14); at 3 pixels not even one, so each letter
// is a row of its own; at 10 pixels one two-letter word.
TEST_F(PxTextFieldTest, LongLinesAreCutRowByRowAsShortOnesAre) {
  // The letters run through the alphabet, so neighbouring rows differ and a row lost or taken
  // twice would show.
  std::string word;
  for (int i = 0; i < 301; ++i) word += static_cast<char>('A' + i % 26);
  std::vector<std::string> hyphenRows;
  std::string rest = word;
  // Follows the layout by hand: with more than three letters left, a row takes two and the hyphen;
  // the last three fit without one. Of 301 letters, 149 rows take 298, and "MNO" makes row 150.
  while (rest.size() > 3) {
    hyphenRows.push_back(rest.substr(0, 2) + "-");
    rest = rest.substr(2);
  }
  hyphenRows.push_back(rest);
  std::vector<std::string> letterRows;
  for (const char c : word) letterRows.emplace_back(1, c);
  std::string manyWords;
  std::vector<std::string> wordRows;
  // A two-letter word takes 8 pixels and fits in 10, while two words and their blank take 20, so
  // each word gets a row. The blank goes before each word but the first, which keeps a trailing
  // blank out of the text.
  for (int i = 0; i < 400; ++i) {
    const std::string w = {static_cast<char>('A' + i % 26), static_cast<char>('Z' - i % 26)};
    manyWords += (i > 0 ? " " : "") + w;
    wordRows.push_back(w);
  }
  struct Case {
    const char* name;
    std::string text;
    int32_t width;
    std::vector<std::string> rows;
  };
  const std::vector<Case> cases = {
      {"a long word, hyphenated", word, 14, hyphenRows},
      {"a long word, a letter a row", word, 3, letterRows},
      {"many short words, a word a row", manyWords, 10, wordRows},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto f = PxTextField::create(blockFont());
    f->set_multiLine(true);
    f->set_wordWrap(true);
    f->setWidth(c.width);
    f->set_text(c.text);
    EXPECT_EQ(f->debugRows(), c.rows);
  }
}

// Texts of the game in the built-in font, laid out as the layout laid them
// out before its cut words kept their character starts in one list and
// their rest in their own room: wrapped between words, words hyphenated in
// a narrow field and cut one character a row in a field narrower than a
// character and the hyphen, a line cut without wrapping, and a tab.
TEST_F(PxTextFieldTest, LaysOutTheGamesTextsAsItDid) {
  struct Case {
    std::string text;
    int32_t width;
    bool wordWrap;
    std::vector<std::string> rows;
    bool hyphenated;
    int32_t finalWidth, finalHeight;
  };
  // A row of the built-in font is 7 pixels high and empty rows count, so finalHeight is 7 times
  // the number of rows: 16 rows give 112, 34 give 238. finalWidth can exceed the field's width: 9
  // gives 11 and 45 gives 48.
  const std::vector<Case> cases = {
      {"More than one of the family is very sick. Without medicine they will not see the week out.",
       60,
       true,
       {"More than", "one of the", "family is very", "sick. Without", "medicine they", "will not see",
        "the week out."},
       false,
       60,
       49},
      {"Of $0, $1, $2 and $3 you hear nothing more. Letters to C8 come back unopened.",
       25,
       true,
       {"Of $0,", "$1, $2", "and", "$3", "you", "hear", "noth-", "ing", "more.", "Lett-", "ers", "to C8",
        "come", "back", "unop-", "ened."},
       true,
       25,
       112},
      {"The checkpoint is closed. Come back tomorrow.",
       9,
       true,
       {"T-", "h-", "e",  "c-", "h-", "e-", "c-", "k-", "p-", "o-", "i-", "nt", "is", "c-", "l-", "o-", "s-",
        "e-", "d.", "C-", "o-", "m",  "e",  "b-", "a-", "ck", "t-", "o-", "m",  "o-", "r-", "r-", "o-", "w."},
       true,
       11,
       238},
      {"A save was missing from the list of saves. It is listed again.",
       40,
       false,
       {"A save "},
       false,
       40,
       7},
      {"Sickness at home:\n\tseveral of the family are in bed.",
       45,
       true,
       {"Sickness", "at home:", "", "several of", "the family", "are in bed."},
       false,
       48,
       42},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto f = PxTextField::create();
    f->set_multiLine(true);
    f->set_wordWrap(c.wordWrap);
    f->setWidth(c.width);
    f->set_text(c.text);
    EXPECT_EQ(f->debugRows(), c.rows);
    EXPECT_EQ(f->hyphenated, c.hyphenated);
    EXPECT_EQ(f->finalWidth, c.finalWidth);
    EXPECT_EQ(f->finalHeight, c.finalHeight);
  }
}

TEST_F(PxTextFieldTest, PictureSizes) {
  struct Case {
    const char* name;
    std::function<void(PxTextField&)> setup;
    int32_t width, height;
  };
  // "AB" is 8 by 5. The outline adds a pixel on each side; padding counts on both sides, 8 + 6 by
  // 5 + 4. Line spacing lies between rows only: 5 + 2 + 5 = 12. Scaled sizes are cut to whole
  // pixels, 7.5 to 7. Empty text keeps the height of one row, but a field with no rows has height
  // 1 plus its padding. Three rows at spacing -9 come to 15 - 18 = -3, which is raised to 1.
  const std::vector<Case> cases = {
      {"one row", [](PxTextField& f) { f.set_text("AB"); }, 8, 5},
      {"outline", [](PxTextField& f) { f.set_text("AB"), f.set_outline(true); }, 10, 7},
      {"shadow adds a row only", [](PxTextField& f) { f.set_text("AB"), f.set_shadow(true); }, 8, 6},
      {"padding", [](PxTextField& f) { f.set_text("AB"), f.set_paddingX(3), f.set_paddingY(2); }, 14, 9},
      {"two rows and spacing",
       [](PxTextField& f) { f.set_multiLine(true), f.set_lineSpacing(2), f.set_text("A\nBB"); }, 8, 12},
      {"scale", [](PxTextField& f) { f.set_fontScale(1.5), f.set_text("AB"); }, 12, 7},
      {"empty text", [](PxTextField& f) { f.setWidth(9), f.set_paddingX(1), f.set_paddingY(1); }, 11, 7},
      {"no rows", [](PxTextField& f) { f.setWidth(6), f.set_paddingY(2), f.set_text("ABC"); }, 6, 5},
      // Spacing that pulls rows together beyond the picture keeps one pixel.
      {"negative spacing",
       [](PxTextField& f) { f.set_multiLine(true), f.set_lineSpacing(-9), f.set_text("A\nB\nC"); }, 4, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto f = PxTextField::create(blockFont());
    c.setup(*f);
    EXPECT_EQ(f->finalWidth, c.width);
    EXPECT_EQ(f->finalHeight, c.height);
    // The size the field reports and the size of its bitmap are set apart from each other here so
    // that they cannot drift.
    EXPECT_EQ(f->get_bitmapData()->get_width(), c.width);
    EXPECT_EQ(f->get_bitmapData()->get_height(), c.height);
  }
}

TEST_F(PxTextFieldTest, DrawsDecorationsToThePixel) {
  struct Case {
    const char* name;
    std::function<void(PxTextField&)> setup;
    std::vector<std::string> rows;
  };
  // The "." is one pixel at the top left of a box 2 wide and 5 high, so a shift can be read off
  // directly. The outline moves it to (1, 1) and rings it in blue; the shadow leaves it in place
  // and adds a blue copy one pixel right and down. Aligned right, "-." is 4 wide and "." is 2, so
  // the lone dot starts in column 2.
  const std::vector<Case> cases = {
      {"plain", [](PxTextField&) {}, {"R.", "..", "..", "..", ".."}},
      {"outline",
       [](PxTextField& f) { f.set_outline(true); },
       {"BBB.", "BRB.", "BBB.", "....", "....", "....", "...."}},
      {"shadow", [](PxTextField& f) { f.set_shadow(true); }, {"R.", ".B", "..", "..", "..", ".."}},
      {"padding",
       [](PxTextField& f) { f.set_paddingX(1), f.set_paddingY(1); },
       {"....", ".R..", "....", "....", "....", "....", "...."}},
      {"alignment right, no fixed width",
       [](PxTextField& f) {
         f.set_multiLine(true), f.set_alignment(PxTextAlign::RIGHT), f.set_text("-.\n.");
       },
       {"RRR.", "RR..", "RR..", "RR..", "RR..", "..R.", "....", "....", "....", "...."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto f = PxTextField::create(blockFont());
    f->set_color(0xFF0000);
    f->set_outlineColor(0x0000FF);
    f->set_shadowColor(0x0000FF);
    // The text comes before setup, so the setter under test has to redraw it by itself.
    f->set_text(".");
    c.setup(*f);
    EXPECT_EQ(fieldRows(*f->get_bitmapData()), c.rows);
  }
}

TEST_F(PxTextFieldTest, AlignmentAndPlacement) {
  auto f = PxTextField::create(blockFont());
  f->setWidth(25);
  f->set_paddingX(1);
  f->set_alignment(PxTextAlign::CENTER);
  f->set_text(".AB");  // 10 wide: starts at floor(7.5) + 1
  // Used only until the next setter, which may replace the bitmap; the later checks ask the field
  // again.
  const auto& picture = *f->get_bitmapData();
  EXPECT_EQ(picture.getPixel32(8, 0) >> 24, 0xFFu);
  EXPECT_EQ(picture.getPixel32(7, 0) >> 24, 0u);
  f->set_alignment(PxTextAlign::RIGHT);  // the row ends at the field width plus padding
  // The row starts at 25 - 10 + 1 = 16. The last coloured column of "B" is 24, and column 25 is
  // the blank that belongs to the letter.
  EXPECT_EQ(f->get_bitmapData()->getPixel32(16, 0) >> 24, 0xFFu);
  EXPECT_EQ(f->get_bitmapData()->getPixel32(24, 0) >> 24, 0xFFu);
  EXPECT_EQ(f->get_bitmapData()->getPixel32(25, 0) >> 24, 0u);
  f->set_alignment(7);  // unknown values align left
  EXPECT_EQ(f->get_bitmapData()->getPixel32(1, 0) >> 24, 0xFFu);

  // A row wider than its field, centred, loses its left part to the clip.
  auto wide = PxTextField::create(blockFont());
  // "A" is 4 wide in a field of 3, so it starts at floor(-0.5) = -1. Its first column falls
  // outside, leaving two coloured columns and the letter's blank.
  wide->set_alignment(PxTextAlign::CENTER);
  wide->setWidth(3);
  wide->set_text("A");
  EXPECT_EQ(wide->debugRows(), std::vector<std::string>{"A"});
  EXPECT_EQ(fieldRows(*wide->get_bitmapData())[0], "##.");

  // Cap, baseline and bottom are other ways to state y: the cap is y itself, the baseline lies 5
  // pixels lower in the block font, and the bottom lies finalHeight lower. Their setters work back
  // to y, so a baseline of 40 gives 35.
  f->set_y(10);
  EXPECT_EQ(f->get_capY(), 10);
  EXPECT_EQ(f->get_baselineY(), 15);
  EXPECT_EQ(f->get_bottomY(), 10 + f->finalHeight);
  f->set_baselineY(40);
  EXPECT_EQ(f->get_y(), 35);
  f->set_bottomY(40);
  EXPECT_EQ(f->get_y(), 40 - f->finalHeight);
  f->set_capY(3);
  EXPECT_EQ(f->get_y(), 3);
}

TEST_F(PxTextFieldTest, BackgroundOpacityIsDecidedWhenThePictureIsMade) {
  auto f = PxTextField::create(blockFont());
  f->set_text(".");
  f->set_background(true);
  // With the background on but no colour chosen yet, the picture stays transparent and its empty
  // pixels are white with alpha 0.
  EXPECT_TRUE(f->get_bitmapData()->get_transparent());
  EXPECT_EQ(f->get_bitmapData()->getPixel32(1, 1), 0x00FFFFFFu);
  f->set_backgroundColor(0x204060);
  // Padding changes the size, so the bitmap checked next is made with the colour already set. It
  // also moves the dot to column 1, which leaves (0, 0) as plain background.
  f->set_paddingX(1);
  EXPECT_FALSE(f->get_bitmapData()->get_transparent());
  EXPECT_EQ(f->get_bitmapData()->getPixel32(0, 0), 0xFF204060u);
  f->setAlpha(0.5);
  // White at half alpha over 0x204060 gives (255 + 32) / 2 = 143.5 for red, cut to 0x8F; green and
  // blue come to 0x9F and 0xAF in the same way.
  f->set_color(0xFFFFFF);
  // Half white over the opaque background.
  EXPECT_EQ(f->get_bitmapData()->getPixel32(1, 0), 0xFF8F9FAFu);
}

TEST_F(PxTextFieldTest, RendersTheFixtureFontExactly) {
  pugi::xml_document doc;
  // pugixml copies the string given to load_string, so the temporary may go while doc is still in
  // use.
  ASSERT_TRUE(doc.load_string(fixtureText("fonts/tiny.fnt").c_str()));
  auto font = std::make_shared<PxBitmapFont>();
  font->loadAngelCode(kit::BitmapData::fromBytes(fixtureBytes("fonts/tiny.png")), doc);
  auto f = PxTextField::create(font);
  f->set_color(0xFF0000);
  f->set_text("A0g");
  // The glyphs start at different heights: "0" in the top row, "A" one row lower, and "g" in the
  // fourth row, reaching down to the eighth. A wrong vertical offset in the font loader or the
  // drawing would shift one against the others.
  EXPECT_EQ(fieldRows(*f->get_bitmapData()), (std::vector<std::string>{
                                                 "....RRR....",
                                                 ".R..R.R....",
                                                 "R.R.R.R....",
                                                 "RRR.RRR.RR.",
                                                 "R.R......R.",
                                                 "........RR.",
                                                 ".........R.",
                                                 "........RR.",
                                             }));
}

TEST_F(PxTextFieldTest, DrawTextAndDestroy) {
  auto f = PxTextField::create(blockFont());
  f->set_text("AB");
  kit::Sprite target;
  // Draws into the graphics of another sprite at an offset; the bounds must then have that offset
  // and the 8 by 5 size of "AB".
  f->drawText(target.get_graphics(), 3, 4);
  kit::Rectangle bounds;
  ASSERT_TRUE(target.get_graphics().bounds(bounds, false));
  EXPECT_EQ(bounds, kit::Rectangle(3, 4, 8, 5));

  // The child bitmap and the font go, but the object still holds its properties, so a late setter
  // call has to cope without a font to measure with.
  f->destroy();
  EXPECT_EQ(f->get_numChildren(), 0);
  EXPECT_EQ(f->get_font(), nullptr);
  f->set_text("still safe");  // no font: nothing is drawn, nothing breaks
  EXPECT_EQ(f->get_text(), "still safe");
}

}  // namespace

namespace {

// Access by name must act like the direct calls, side effects included: a colour turns the tint
// on, and a new y shows in baselineY. This test does not use the fixture, so it installs no hyphen
// source.
TEST(PxTextFieldPropsTest, PropertiesByNameGoThroughGettersAndSetters) {
  auto f = PxTextField::create();
  f->setProp("text", PropValue("Hi"));
  EXPECT_EQ(f->get_text(), "Hi");
  f->set_useColor(false);
  f->setProp("color", PropValue(0x00FF00));  // through the setter: tint comes back on
  EXPECT_TRUE(f->get_useColor());
  EXPECT_EQ(f->getProp("color"), PropValue(0x00FF00));
  f->setProp("y", PropValue(12.0));
  EXPECT_EQ(f->getProp("baselineY"), PropValue(12.0 + f->get_font()->ascent));
  // Catches a name that is listed but that getProp cannot look up.
  for (const auto& name : PxTextField::propNames()) EXPECT_NO_THROW(f->getProp(name)) << name;
  // Written as try and catch because the message is checked too; ADD_FAILURE is reached only when
  // nothing is thrown.
  try {
    f->setProp("colour", PropValue(1));
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "PxTextField has no property colour");
  }
  // Takes out the built-in font that create() stored, so a later test can start with an empty
  // store.
  pxBitmapFont::PxBitmapFont::clearStore();
}

}  // namespace

namespace {

TEST(PxTextFieldLimitsTest, ATextTooWideForAPictureFailsAndKeepsTheLastPicture) {
  auto f = PxTextField::create();
  f->set_text("Fits");
  // Holding the bitmap allows the comparison below but does not show that its pixels are still
  // there, hence the separate isDisposed() check.
  auto before = f->get_bitmapData();
  // No width is set, so nothing wraps and the 4000 letters ask for one very wide picture. The
  // error has to come before the old picture is given up.
  EXPECT_THROW(f->set_text(std::string(4000, 'W')), std::runtime_error);
  EXPECT_EQ(f->get_bitmapData(), before);
  EXPECT_FALSE(before->isDisposed());
  f->set_text("Fits again");
  EXPECT_EQ(f->debugRows(), std::vector<std::string>{"Fits again"});
  pxBitmapFont::PxBitmapFont::clearStore();
}

TEST_F(PxTextFieldTest, APictureLetGoIsDrawnAgainTheSamePixels) {
  struct Case {
    const char* name;
    std::function<void(PxTextField&)> setup;
  };
  const std::vector<Case> cases = {
      {"plain", [](PxTextField& f) { f.set_text("ab."); }},
      {"outlined and shadowed",
       [](PxTextField& f) { f.set_outline(true), f.set_shadow(true), f.set_text("a-b"); }},
      {"on a background, padded",
       [](PxTextField& f) {
         f.set_background(true), f.set_backgroundColor(0x00FF00), f.set_paddingX(1), f.set_text(".a");
       }},
      {"wrapped and centred in a fixed width",
       [](PxTextField& f) {
         f.set_multiLine(true), f.set_alignment(PxTextAlign::CENTER), f.setWidth(9), f.set_text("aa bb-cc d");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto f = PxTextField::create(blockFont());
    f->set_color(0xFF0000);
    f->set_outlineColor(0x0000FF);
    f->set_shadowColor(0x0000FF);
    c.setup(*f);
    // Pixels and rows are copied out as strings first, because the field lets go of its bitmap
    // next.
    const std::vector<std::string> drawn = fieldRows(*f->get_bitmapData());
    const std::vector<std::string> rows = f->debugRows();
    f->dropPicture();
    EXPECT_FALSE(f->holdsPicture());
    EXPECT_EQ(f->get_bitmapData(), nullptr);
    EXPECT_EQ(f->get_bitmap()->get_bitmapData(), nullptr) << "nothing left to draw";
    f->dropPicture();  // twice is once
    f->holdPicture();
    ASSERT_TRUE(f->holdsPicture());
    EXPECT_EQ(f->get_bitmap()->get_bitmapData(), f->get_bitmapData());
    EXPECT_EQ(fieldRows(*f->get_bitmapData()), drawn);
    EXPECT_EQ(f->debugRows(), rows);
    const auto held = f->get_bitmapData();
    f->holdPicture();  // held already: not drawn again
    EXPECT_EQ(f->get_bitmapData(), held);
  }
  // A property changed while the picture is let go draws it at once.
  auto f = PxTextField::create(blockFont());
  f->set_color(0xFF0000);
  f->set_text(".");
  f->dropPicture();
  f->set_text("..");
  ASSERT_TRUE(f->holdsPicture());
  // Read through the child bitmap, which shows that the new picture is also the one displayed.
  // Each dot takes 2 pixels, so the rows are 4 wide.
  EXPECT_EQ(fieldRows(*f->get_bitmap()->get_bitmapData()),
            (std::vector<std::string>{"R.R.", "....", "....", "....", "...."}));
}

}  // namespace
