// The picture generator: every command of the source language drawn into
// small pictures and compared pixel by pixel, the faults it reports with
// file and line, sheets and their atlases, and the build that redraws only
// what changed.
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <string>
#include <vector>

#include "artgen/Build.h"
#include "artgen/Painter.h"
#include "artgen/Sources.h"
#include "core/XmlUtil.h"
#include "kit/Files.h"
#include "support/ErrorOf.h"
#include "support/TempFolder.h"

using artgen::Kind;
using artgen::Painter;
using artgen::Sources;

namespace {

// The fonts come from the build's own output, not from the sources, so the tests that draw text
// need the generated assets to be there before they run.
const std::string kFontDir = std::string(CHECKPOINT_BUILD_DIR) + "/generated-assets/fonts";

// A palette of a few plain colours; tests draw with its letters.
const std::string kPalette =
    "palette game\n"
    "\tk ink 0xFF000011\n"
    "\tw white 0xFFFFFFFF\n"
    "\tr red 0xFFFF0000\n"
    "\tb blue 0xFF0000FF\n"
    "\tg green 0xFF00FF00\n";

// The picture as rows of palette letters: "." for a fully transparent
// pixel, "?" for a colour the palette does not hold.
std::vector<std::string> letters(const kit::BitmapData& bd, const Sources& sources) {
  // Letters are looked up in the palette named "game", so the sources passed in must contain
  // kPalette or define a palette of that name themselves.
  const artgen::Palette& palette = sources.palette("game", "", 0);
  std::vector<std::string> rows;
  for (int32_t y = 0; y < bd.get_height(); ++y) {
    std::string row;
    for (int32_t x = 0; x < bd.get_width(); ++x) {
      const uint32_t p = bd.getPixel32(x, y);
      // The letter is settled in two steps: alpha alone gives "." or "?", then an entry equal in
      // all 32 bits replaces it. Half-transparent red, 0x80FF0000, differs from the entry
      // 0xFFFF0000 and so stays "?", which makes a wrong alpha show up in a comparison as clearly
      // as a wrong colour.
      char c = (p >> 24) == 0 ? '.' : '?';
      for (const auto& e : palette.entries)
        if (e.argb == p) c = e.letter;
      row += c;
    }
    rows.push_back(row);
  }
  return rows;
}

// Keeps the sources next to the picture drawn from them, because letters() needs their palette to
// turn the pixels back into letters.
struct Drawn {
  Sources sources;
  std::shared_ptr<kit::BitmapData> bitmap;
};

// Draws the picture "out.png" of `body` (lines below its header, already
// indented by one TAB) on a canvas of the given size.
std::unique_ptr<Drawn> draw(const std::string& extra, int32_t w, int32_t h, const std::string& body) {
  auto d = std::make_unique<Drawn>();
  // The pieces are joined as they are, so `extra` must end with a line break or the picture's
  // header would run on from its last line. A 3 x 2 case with the body "\tfill red\n" ends in
  // "picture out.png 3 2\n\tfill red\n".
  d->sources.add("test.art", kPalette + extra + "picture out.png " + std::to_string(w) + " " +
                                 std::to_string(h) + "\n" + body);
  artgen::FontFolder fonts(kFontDir);
  Painter painter(d->sources, fonts);
  // find() can be dereferenced at once since the text added above defines out.png. The painter and
  // the fonts end with this function; the picture lives on through the shared pointer.
  d->bitmap = painter.build(*d->sources.find("out.png")).bitmap;
  return d;
}

// Draws and reads back in one step, for cases whose colours are all in the palette. A test that
// needs exact colour values calls draw() and reads the pixels itself.
std::vector<std::string> drawLetters(const std::string& extra, int32_t w, int32_t h,
                                     const std::string& body) {
  auto d = draw(extra, w, h, body);
  return letters(*d->bitmap, d->sources);
}

// A part "p" of 3 x 2 that several cases place: "rw." over "bkg".
const std::string kPart = "part p 3 2\n\tgrid\n\t\trw.\n\t\tbkg\n";

}  // namespace

TEST(ArtgenTest, EveryCommandDrawsExactlyItsPixels) {
  struct Case {
    const char* name;
    std::string extra;  // definitions before the picture
    int32_t w, h;
    std::string body;
    // Expected letters from the top row down. They cover the whole bitmap, not one frame: the case
    // "frames are stacked" asks for 2 x 2 and lists four rows, because the size in a header is
    // that of one frame.
    std::vector<std::string> rows;
  };
  // The expected rows can be worked out by hand. For the polygon 0,0 4,0 0,4 the centre of pixel
  // (x, y) lies at x + 0.5, y + 0.5, inside when x + y < 3, which gives rows of 3, 2, 1 and 0
  // pixels. For the quarter turn, the 3 x 2 part becomes 2 x 3 and its left column, read from the
  // bottom up, becomes the top row "br".
  const std::vector<Case> cases = {
      {"fill", "", 3, 2, "\tfill red\n", {"rrr", "rrr"}},
      {"rect with a colour", "", 5, 4, "\trect 1 1 3 2 red\n", {".....", ".rrr.", ".rrr.", "....."}},
      {"rect cut by the canvas", "", 3, 3, "\trect -1 1 9 9 red\n", {"...", "rrr", "rrr"}},
      {"rect with fill and line",
       "",
       4,
       4,
       "\trect 0 0 4 4\n\t\tfill white\n\t\tline ink\n",
       {"kkkk", "kwwk", "kwwk", "kkkk"}},
      {"round radius 1 cuts one pixel per corner",
       "",
       5,
       4,
       "\tround 0 0 5 4 1 red\n",
       {".rrr.", "rrrrr", "rrrrr", ".rrr."}},
      {"round radius 2 with a line",
       "",
       6,
       5,
       "\tround 0 0 6 5 2\n\t\tfill white\n\t\tline ink\n",
       {"..kk..", ".kwwk.", "kwwwwk", ".kwwk.", "..kk.."}},
      {"circle", "", 5, 5, "\tcircle 2 2 2 red\n", {".rrr.", "rrrrr", "rrrrr", "rrrrr", ".rrr."}},
      {"ellipse", "", 6, 4, "\tellipse 0 0 6 4 red\n", {".rrrr.", "rrrrrr", "rrrrrr", ".rrrr."}},
      {"poly: pixels whose centres lie inside",
       "",
       5,
       4,
       "\tpoly 0 0 4 0 0 4 red\n",
       {"rrr..", "rr...", "r....", "....."}},
      {"line", "", 5, 3, "\tline 0 0 4 2 red\n", {"r....", ".rr..", "...rr"}},
      {"polyline", "", 4, 3, "\tline 0 0 3 0 3 2 blue\n", {"bbbb", "...b", "...b"}},
      {"pixel", "", 3, 2, "\tpixel 2 1 green\n", {"...", "..g"}},
      {"dither level 8 is a chequer",
       "",
       4,
       2,
       "\trect 0 0 4 2\n\t\tfill dither red blue 8\n",
       {"brbr", "rbrb"}},
      {"dither level 16 is the second colour", "", 2, 1, "\tfill dither red blue 16\n", {"bb"}},
      {"vertical dither runs from the first colour to the second",
       "",
       4,
       4,
       "\trect 0 0 4 4\n\t\tfill vdither red blue\n",
       {"rrrr", "rbrr", "brbb", "bbbb"}},
      {"noise of 0 and 100 percent",
       "",
       4,
       1,
       "\trect 0 0 2 1\n\t\tfill noise red blue 0 7\n\trect 2 0 2 1\n\t\tfill noise red blue 100 7\n",
       {"rrbb"}},
      {"bevel",
       "",
       4,
       4,
       "\trect 0 0 4 4\n\t\tfill white\n\t\tbevel green blue\n",
       {"gggg", "gwwb", "gwwb", "gbbb"}},
      {"shape shadow", "", 3, 3, "\trect 0 0 2 2 red\n\t\tshadow ink\n", {"rr.", "rrk", ".kk"}},
      {"grid leaves its dots alone",
       "",
       3,
       2,
       "\tfill white\n\tgrid 0 0\n\t\tr.b\n\t\t.k.\n",
       {"rwb", "wkw"}},
      {"grid at an offset with a key", "", 3, 2, "\tgrid 1 0\n\t\tkey Q green\n\t\tQr\n", {".gr", "..."}},
      {"place", kPart, 4, 3, "\tplace p 1 1\n", {"....", ".rw.", ".bkg"}},
      {"place mirrored", kPart, 3, 2, "\tplace p 0 0 mirror\n", {".wr", "gkb"}},
      {"place flipped", kPart, 3, 2, "\tplace p 0 0 flip\n", {"bkg", "rw."}},
      {"place turned a quarter clockwise", kPart, 2, 3, "\tplace p 0 0 turn 1\n", {"br", "kw", "g."}},
      {"place scaled", kPart, 6, 4, "\tplace p 0 0 scale 2\n", {"rrww..", "rrww..", "bbkkgg", "bbkkgg"}},
      {"place with a colour swapped", kPart, 3, 2, "\tplace p 0 0 swap red green\n", {"gw.", "bkg"}},
      {"place a frame",
       "part f 2 1\n\tframe\n\t\tpixel 0 0 red\n\tframe\n\t\tpixel 1 0 blue\n",
       2,
       1,
       "\tplace f 0 0 frame 1\n",
       {".b"}},
      {"frames are stacked",
       "",
       2,
       2,
       "\tframe\n\t\tpixel 0 0 red\n\tframe\n\t\tpixel 1 0 blue\n",
       {"r.", "..", ".b", ".."}},
      {"frames across", "", 0, 0, "", {}},  // replaced below
      {"tile", kPart, 7, 2, "\ttile p 0 0 7 2\n", {"rw.rw.r", "bkgbkgb"}},
      {"outline", "", 4, 3, "\tpixel 1 1 red\n\toutline ink\n", {".k..", "krk.", ".k.."}},
      {"outline with the diagonals",
       "",
       3,
       3,
       "\tpixel 1 1 red\n\toutline ink diagonal\n",
       {"kkk", "krk", "kkk"}},
      {"shadow", "", 3, 3, "\trect 0 0 2 2 red\n\tshadow blue 1 1\n", {"rr.", "rrb", ".bb"}},
      {"a layer keeps its outline to itself",
       "",
       5,
       3,
       "\tpixel 0 1 green\n\tlayer\n\t\tpixel 3 1 red\n\t\toutline ink\n",
       {"...k.", "g.krk", "...k."}},
      {"swap", "", 2, 1, "\tpixel 0 0 red\n\tpixel 1 0 blue\n\tswap red white\n", {"wb"}},
      {"a clear fill erases", "", 3, 1, "\tfill red\n\trect 1 0 1 1 clear\n", {"r.r"}},
      {"text: Y is the top of the capitals",
       "",
       9,
       7,
       "\ttext 1 1 small_tight red \"II\"\n",
       {".........", ".rrr.rrr.", "..r...r..", "..r...r..", "..r...r..", ".rrr.rrr.", "........."}},
      {"text centred on its ink and scaled",
       "",
       9,
       6,
       "\ttext 4 0 small_tight blue \"-\" centre scale 2\n",
       {".........", ".........", ".........", ".........", ".bbbbbb..", ".bbbbbb.."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // This case is recognised by its name, so a new name in the table must be changed here as
    // well. Its two frames, "r." and ".b", lie side by side in a 4 x 1 strip, and placing the part
    // without a frame number draws the whole strip, "r..b". The `continue` keeps the table's empty
    // 0 x 0 entry from being drawn.
    if (std::string(c.name) == "frames across") {
      EXPECT_EQ(drawLetters("part f 2 1 across\n\tframe\n\t\tpixel 0 0 red\n\tframe\n\t\tpixel 1 0 blue\n", 4,
                            1, "\tplace f 0 0\n"),
                (std::vector<std::string>{"r..b"}));
      continue;
    }
    // Comparing whole rows checks the size of the picture along with its pixels. Tiling the 3 wide
    // part over 7 columns gives two full copies and the first column of a third: "rw.", "rw.",
    // "r".
    EXPECT_EQ(drawLetters(c.extra, c.w, c.h, c.body), c.rows);
  }
}

TEST(ArtgenTest, ColoursAreWrittenExactly) {
  // Four ways to write a colour: a raw value with partial alpha, a palette name with its alpha
  // replaced, the word clear, and a raw value whose alpha is zero but whose colour bits are not.
  // letters() could not tell these apart, so the pixels are read directly.
  auto d = draw("", 4, 1,
                "\tpixel 0 0 0x12345678\n\tpixel 1 0 red@128\n\tpixel 2 0 clear\n\tpixel 3 0 0x00ABCDEF\n");
  EXPECT_EQ(d->bitmap->getPixel32(0, 0), 0x12345678u);
  // The number after @ replaces the alpha of the palette's colour and leaves the rest: 128 is
  // 0x80, so 0xFFFF0000 becomes 0x80FF0000.
  EXPECT_EQ(d->bitmap->getPixel32(1, 0), 0x80FF0000u);
  EXPECT_EQ(d->bitmap->getPixel32(2, 0), 0x00000000u);
  // A key colour with no alpha keeps its colour bits through the PNG.
  const auto back = kit::BitmapData::fromBytes(d->bitmap->encodePng());
  // Checks that partial alpha survives encoding and decoding bit for bit. Storing colours
  // multiplied by their alpha would fail here: at alpha 0x12 a channel has just 19 levels left,
  // too few to give back 0x34, 0x56 and 0x78 exactly.
  EXPECT_EQ(back->getPixel32(0, 0), 0x12345678u);
  EXPECT_EQ(back->getPixel32(3, 0), 0x00ABCDEFu);
}

TEST(ArtgenTest, NoiseIsRepeatableAndNearItsPercentage) {
  const std::string body = "\trect 0 0 40 40\n\t\tfill noise red blue 25 3\n";
  auto a = draw("", 40, 40, body);
  // Drawn from new sources by a new painter, so equal pictures show that the noise follows from
  // the source text and not from a random state carried from one drawing to the next.
  auto b = draw("", 40, 40, body);
  const auto rowsA = letters(*a->bitmap, a->sources);
  EXPECT_EQ(rowsA, letters(*b->bitmap, b->sources));
  int32_t blue = 0;
  for (const auto& row : rowsA) blue += static_cast<int32_t>(std::count(row.begin(), row.end(), 'b'));
  // 40 x 40 is 1600 pixels, of which 25 percent is 400. The bounds leave 100 on either side, more
  // than five standard deviations (about 17) of a random choice, so they test the share without
  // fixing the exact pattern.
  EXPECT_GT(blue, 300);
  EXPECT_LT(blue, 500);
  // The last number of the noise line selects the pattern: 4 in place of 3 must move the pixels at
  // the same percentage. The temporary picture may go after this statement because letters() has
  // copied it into strings, and the palette in a->sources is the same one.
  EXPECT_NE(rowsA, letters(*draw("", 40, 40, "\trect 0 0 40 40\n\t\tfill noise red blue 25 4\n")->bitmap,
                           a->sources));
}

TEST(ArtgenTest, FaultsNameTheFileAndLine) {
  struct Case {
    std::string source;
    std::string message;
  };
  // Reading and painting both run inside the callable, so a fault is caught whichever of the two
  // steps reports it, and its text is what the cases compare.
  auto errorOfSource = [](const std::string& source) {
    return errorOf([&] {
      Sources sources;
      sources.add("test.art", kPalette + source);
      artgen::FontFolder fonts(kFontDir);
      Painter painter(sources, fonts);
      // Parts are not built by themselves, just as in a real build; they are drawn where a picture
      // or sheet places them. A case about drawing a part therefore also needs a picture that
      // places it, as the one with "q" does.
      for (const auto& def : sources.definitions())
        if (def.kind != Kind::Part) painter.build(def);
    });
  };
  // The palette takes lines 1 to 6, so the first line of a case is line 7.
  const std::vector<Case> cases = {
      {"picture a.png 2 2\n\trect 0 0 1 1 stel\n",
       "test.art:8: unknown colour \"stel\" in the palette \"game\""},
      {"picture a.png 3 2\n\tgrid\n\t\trrr\n\t\trr\n",
       "test.art:10: the grid row is 2 wide, the first row 3"},
      {"picture a.png 3 1\n\tgrid\n\t\trqr\n",
       "test.art:9: unknown colour letter \"q\" in the palette \"game\""},
      {"part m 4 4\n\tpixel 0 0 red\nsheet s.png 8 8 atlas s.xml\n\tframe a 4 4\n\t\tplace m 0 0\n"
       "\tframe b 4 4 at 6 0\n",
       "test.art:12: the frame \"b\" (6, 0, 4 x 4) lies outside the sheet (8 x 8)"},
      {"sheet s.png 9 4 atlas s.xml\n\tframe a 4 4\n\tframe b 4 4\n\tframe c 4 4\n",
       "test.art:10: the frame \"c\" (0, 5, 4 x 4) lies outside the sheet (9 x 4)"},
      {"sheet s.png 8 8 atlas s.xml gap 0\n\tframe a 4 4\n\tframe b 4 4 at 2 2\n",
       "test.art:9: the frame \"b\" overlaps the frame \"a\""},
      {"picture a.png 2 2\n\tblot 1 1\n", "test.art:8: unknown command \"blot\""},
      {"picture a.png 2 2\n\tplace nothing 0 0\n", "test.art:8: unknown part or picture \"nothing\""},
      {"part q 2 2\n\tplace q 0 0\npicture a.png 2 2\n\tplace q 0 0\n",
       "test.art:8: \"q\" is placed inside itself"},
      {"picture a.png 2 2\n\trect 0 0 x 1 red\n", "test.art:8: expected a whole number, found \"x\""},
      {"picture a.png 2 2\npicture a.png 2 2\n",
       "test.art:8: \"a.png\" is defined twice (first in test.art)"},
      {"picture ../a.png 2 2\n",
       "test.art:7: \"../a.png\" is not a path below assets/ ending in .png (letters, digits, _ - . and / "
       "only)"},
      {"picture a.png 2 2\n\tslice 0 0 3 1\n",
       "test.art:8: the slice must have a positive size and lie inside the 2 x 2 picture"},
      {"part f 1 1\n\tframe\n\tframe\npicture a.png 2 2\n\tplace f 0 0 frame 2\n",
       "test.art:11: \"f\" has 2 frames; there is no frame 2"},
      {"picture a.png 2 2\n\ttext 0 0 nofont red \"A\"\n", "test.art:8: unknown font \"nofont\""},
      {"picture a.png 2 2\n\ttext 0 0 small_tight red \"A\"\n\t\tgerman \"B\"\n",
       "test.art:9: expected a language line \"CODE \\\"TEXT\\\" [at X Y] [font FONT] [left|centre|right] "
       "[spacing N] [scale N]\" below \"text\""},
      {"picture a.png 2 2\n\ttext 0 0 small_tight red \"A\"\n\t\tde\n",
       "test.art:9: expected a language line \"CODE \\\"TEXT\\\" [at X Y] [font FONT] [left|centre|right] "
       "[spacing N] [scale N]\" below \"text\""},
      {"picture a.png 2 2\n\ttext 0 0 small_tight red \"A\"\n\t\tde \"B\" bold\n",
       "test.art:9: unknown option \"bold\" (at, font, left, centre, right, spacing or scale)"},
      // A language line's faults are found whatever language is drawn.
      {"picture a.png 2 2\n\ttext 0 0 small_tight red \"A\"\n\t\tde \"B\" font nofont\n",
       "test.art:9: unknown font \"nofont\""},
      {"picture a.png 2 2\n\ttext 0 0 small_tight red \"A\"\n\t\tde \"B\" at 1\n",
       "test.art:9: \"de\" needs more values"},
      {"picture a.png 2 2\n\ttext 0 0 small_tight red \"A\" left\n",
       "test.art:8: unknown option \"left\" (centre, right, spacing or scale)"},
      {"part f 1 1\npicture a.png 2 2\n\tplace f 0 0 frame -1\n", "test.art:9: frames are counted from 0"},
      {"picture a.png 2 2\n\tline 0 0 999999999 0 red\n",
       "test.art:8: \"999999999\" lies too far out (at most 100000)"},
      {"picture a.png 2 2\n\trect 0 0 1 1\n",
       "test.art:8: \"rect\" needs a colour or an indented fill, line, bevel or shadow"},
      {"picture a.png 2 2\n\trect 0 0 1 1\n\t\tfill dither red blue 17\n",
       "test.art:9: a dither level lies between 0 and 16"},
      {"picture a.png 2 2 palette other\n", "test.art:7: unknown palette \"other\""},
      {"palette more\n\tr red 0xFFFF00\n", "test.art:8: \"0xFFFF00\" is not a colour 0xAARRGGBB"},
      {"palette more from game\n\tq red 0xFF00FF00\n",
       "test.art:8: the letter \"q\" or the name \"red\" is already used by r red"},
      {"thing x\n", "test.art:7: unknown definition \"thing\" (palette, use, part, picture or sheet)"},
      {"part big 1100 20\n\tpixel 0 0 red\npicture a.png 2 2\n\tplace big 0 0 scale 16\n",
       "test.art:10: Invalid bitmap size: 17600 x 320 (from 1 x 1 up to 16384 x 16384 and 16777216 pixels)"},
      {"picture a.png 2 2\n\trect 0 0 1 1 red@300\n",
       "test.art:8: \"red@300\": the alpha after @ is a whole number from 0 to 255"},
  };
  // The numbers in the messages follow from the sources. On the 9 x 4 sheet, frame a takes x 0 to
  // 3 and b, after a gap of 1, x 5 to 8; c would start at 10, so it moves to a new row at y 4 + 1
  // = 5, below the sheet's edge, hence "(0, 5, 4 x 4)". The part 1100 wide at scale 16 gives
  // 17600, over the limit of 16384.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    // The whole text is compared, so rewording a message, or adding a line to kPalette, which
    // shifts the line numbers, means changing these cases too.
    EXPECT_EQ(errorOfSource(c.source), c.message);
  }
}

// A text's lines for a language: the painter of that language draws them
// in place of the English line (each with the English line's place, font,
// alignment, spacing and scale unless it says otherwise); the English
// painter, and one of a language the text has no line for, draw the English
// line. A picture has words in a language when it, or a part it places,
// has such a line.
TEST(ArtgenTest, ALanguagesTextLinesReplaceTheEnglishLine) {
  // The two pictures with German lines differ in kind. labelled.png has its words through a part
  // it places. two.png has two German lines under one English text, so a single "AB" becomes "C"
  // at 2,2 and "D" at 19,9; the second line changes place, font and alignment but still takes the
  // blue and the spacing of 1 from the English line.
  const std::string source = kPalette +
                             "part label 12 8\n"
                             "\ttext 6 1 small_tight red \"A\" centre\n"
                             "\t\tde \"B\"\n"
                             "picture labelled.png 12 8\n"
                             "\tplace label 0 0\n"
                             "picture plain.png 12 8\n"
                             "\ttext 6 1 small_tight red \"A\" centre\n"
                             "picture two.png 20 18\n"
                             "\ttext 1 1 small_tight blue \"AB\" spacing 1\n"
                             "\t\tde \"C\" at 2 2\n"
                             "\t\tde \"D\" at 19 9 font regular right scale 1\n";
  // The same pictures written without language lines.
  const std::string expected = kPalette +
                               "picture a.png 12 8\n\ttext 6 1 small_tight red \"A\" centre\n"
                               "picture b.png 12 8\n\ttext 6 1 small_tight red \"B\" centre\n"
                               "picture ab.png 20 18\n\ttext 1 1 small_tight blue \"AB\" spacing 1\n"
                               "picture cd.png 20 18\n\ttext 2 2 small_tight blue \"C\" spacing 1\n"
                               "\ttext 19 9 regular blue \"D\" right spacing 1\n";
  Sources sources, plain;
  sources.add("test.art", source);
  plain.add("plain.art", expected);
  artgen::FontFolder fonts(kFontDir);
  // Makes a new painter for each drawing, so that no language or drawn part is left over from the
  // call before.
  auto drawn = [&](const Sources& from, const std::string& path, const std::string& language) {
    Painter painter(from, fonts);
    painter.setLanguage(language);
    return letters(*painter.build(*from.find(path)).bitmap, from);
  };
  EXPECT_EQ(drawn(sources, "labelled.png", ""), drawn(plain, "a.png", ""));
  EXPECT_EQ(drawn(sources, "labelled.png", "de"), drawn(plain, "b.png", ""));
  EXPECT_EQ(drawn(sources, "labelled.png", "fr"), drawn(plain, "a.png", ""));
  EXPECT_EQ(drawn(sources, "two.png", ""), drawn(plain, "ab.png", ""));
  EXPECT_EQ(drawn(sources, "two.png", "de"), drawn(plain, "cd.png", ""));
  // Gives the comparisons above their meaning: if "A" and "B" came out as the same pixels, drawing
  // the wrong language would pass unnoticed.
  EXPECT_NE(drawn(plain, "a.png", ""), drawn(plain, "b.png", ""));

  Painter painter(sources, fonts);
  // labelled.png has no language line of its own, so this holds only if the search goes on into
  // the part it places.
  EXPECT_TRUE(painter.hasWordsIn(*sources.find("labelled.png"), "de"));
  EXPECT_TRUE(painter.hasWordsIn(*sources.find("two.png"), "de"));
  EXPECT_FALSE(painter.hasWordsIn(*sources.find("plain.png"), "de"));
  EXPECT_FALSE(painter.hasWordsIn(*sources.find("labelled.png"), "fr"));
  // A painter that changes language draws its parts again.
  painter.setLanguage("de");
  EXPECT_EQ(letters(*painter.build(*sources.find("labelled.png")).bitmap, sources),
            drawn(plain, "b.png", ""));
  painter.setLanguage("");
  // By now this painter has drawn the part label in German. Getting the "A" back shows that it
  // does not reuse a part drawn under the language set before.
  EXPECT_EQ(letters(*painter.build(*sources.find("labelled.png")).bitmap, sources),
            drawn(plain, "a.png", ""));
}

// The build of a language writes only the pictures with words in it, drawn
// in it; the English build of the same sources writes every picture in
// English. A picture that loses its language lines loses its file.
TEST(ArtgenTest, TheBuildOfALanguageWritesOnlyItsPictures) {
  TempFolder temp;
  artgen::FontFolder fonts(kFontDir);
  const std::string part = "part label 12 8\n\ttext 0 1 small_tight red \"A\"\n\t\tde \"B\"\n";
  const std::string labelled = "picture labelled.png 12 8\n\tplace label 0 0\n";
  const std::string plain = "picture plain.png 12 8\n\tfill blue\n";
  // Reads the text into new sources for each call, as a separate run of the build would. What one
  // call knows of an earlier one comes through the output folder and the state file, which is
  // named after the folder: "de" goes with de.txt and "en" with en.txt.
  auto build = [&](const std::string& text, const std::string& out, const std::string& language) {
    Sources sources;
    sources.add("b.art", kPalette + text);
    return artgen::buildAll(sources, fonts, temp / out, temp / (out + ".txt"), "", language);
  };
  auto r = build(part + labelled + plain, "de", "de");
  // plain.png has no German words, so it is not counted at all, neither as drawn nor as kept.
  EXPECT_EQ(r.items, 1);
  EXPECT_EQ(r.drawn, 1);
  EXPECT_FALSE(kit::Files::exists(temp / "de/plain.png"));
  r = build(part + labelled + plain, "en", "");
  EXPECT_EQ(r.items, 2);
  const auto german = kit::BitmapData::fromBytes(kit::Files::readBytes(temp / "de/labelled.png"));
  const auto english = kit::BitmapData::fromBytes(kit::Files::readBytes(temp / "en/labelled.png"));
  EXPECT_NE(german->getVector(german->get_rect()), english->getVector(english->get_rect()));

  r = build(part + labelled + plain, "de", "de");
  // The English build in between used its own folder and state file, so the German picture still
  // counts as up to date.
  EXPECT_EQ(r.kept, 1);
  r = build("part label 12 8\n\ttext 0 1 small_tight red \"A\"\n" + labelled + plain, "de", "de");
  // Without the part's German line no picture has words in the language. The file written by the
  // earlier German build now belongs to nothing and is removed.
  EXPECT_EQ(r.items, 0);
  EXPECT_EQ(r.removed, 1);
  EXPECT_FALSE(kit::Files::exists(temp / "de/labelled.png"));
}

TEST(ArtgenTest, DerivedPalettesInheritAndMayRecolour) {
  Sources sources;
  // "r red" repeats both the letter and the name of an inherited entry, which recolours it, while
  // "q grey" adds a new one. Reusing just one of the two, as "q red" would, is a fault that
  // FaultsNameTheFileAndLine covers.
  sources.add("p.art", kPalette + "palette night from game\n\tr red 0xFF800000\n\tq grey 0xFF808080\n");
  const auto& night = sources.palette("night", "", 0);
  EXPECT_EQ(night.byName("red")->argb, 0xFF800000u);
  EXPECT_EQ(night.byLetter('q')->argb, 0xFF808080u);
  EXPECT_EQ(night.byName("blue")->argb, 0xFF0000FFu);
  // The palette that was derived from must keep its own red: recolouring in "night" works on a
  // copy of the entries.
  EXPECT_EQ(sources.palette("game", "", 0).byName("red")->argb, 0xFFFF0000u);
}

TEST(ArtgenTest, SheetsPackTheirFramesAndTheAtlasReadsBack) {
  Sources sources;
  // "frames" adds an entry for each frame of the part and appends the frame's number to the name,
  // so Man0-Walk gives Man0-Walk0 and Man0-Walk1; "frame" takes its name as written.
  sources.add("s.art", kPalette +
                           "part walk 2 3\n"
                           "\tframe\n\t\trect 0 0 2 3 red\n"
                           "\tframe\n\t\trect 0 0 2 3 blue\n"
                           "sheet border/Anim.png 10 8 atlas data/Anim.xml\n"
                           "\tframe Boom0 3 2\n\t\tfill green\n"
                           "\tframes Man0-Walk walk\n"
                           "\tframes Man0-WalkM walk mirror\n"
                           "\tframe Flag 2 2 at 8 6\n\t\tfill ink\n");
  artgen::FontFolder fonts(kFontDir);
  Painter painter(sources, fonts);
  const auto result = painter.build(*sources.find("border/Anim.png"));
  EXPECT_EQ(result.atlasPath, "data/Anim.xml");

  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(result.atlasXml().c_str()));
  auto root = doc.first_child();
  EXPECT_STREQ(root.name(), "TextureAtlas");
  // The atlas names the picture by its file name alone, without the folder border/ of the sheet's
  // path.
  EXPECT_STREQ(root.attribute("imagePath").value(), "Anim.png");
  struct Want {
    const char* name;
    int32_t x, y, w, h;
    char letter;
  };
  // Packed left to right with a gap of 1, a new row when the next frame
  // does not fit; "at" places a frame where it says.
  const std::vector<Want> want = {{"Boom0", 0, 0, 3, 2, 'g'},       {"Man0-Walk0", 4, 0, 2, 3, 'r'},
                                  {"Man0-Walk1", 7, 0, 2, 3, 'b'},  {"Man0-WalkM0", 0, 4, 2, 3, 'r'},
                                  {"Man0-WalkM1", 3, 4, 2, 3, 'b'}, {"Flag", 8, 6, 2, 2, 'k'}};
  // Traced on the 10 wide sheet: Boom0 fills x 0 to 2, the next frames start at 3 + 1 = 4 and 6 +
  // 1 = 7, and another would start at 10, past the edge. The new row begins at y 4, the tallest
  // frame's 3 plus the gap. Flag at 8,6 ends exactly in the sheet's corner.
  size_t i = 0;
  for (auto e = XmlUtil::getFirstChild(root, "SubTexture"); e; e = e.next_sibling("SubTexture"), ++i) {
    // Stops before want[i] is read out of range when the atlas holds more entries than expected.
    ASSERT_LT(i, want.size());
    SCOPED_TRACE(want[i].name);
    EXPECT_STREQ(e.attribute("name").value(), want[i].name);
    const int32_t x = e.attribute("x").as_int(), y = e.attribute("y").as_int();
    EXPECT_EQ(x, want[i].x);
    EXPECT_EQ(y, want[i].y);
    EXPECT_EQ(e.attribute("width").as_int(), want[i].w);
    EXPECT_EQ(e.attribute("height").as_int(), want[i].h);
    // The frame's pixels are where the atlas says.
    const auto rows = letters(*result.bitmap, sources);
    // The frames are filled with one colour, so two opposite corners are enough to show that the
    // rectangle lies on its own frame. For Flag these are (8, 6) and (9, 7).
    EXPECT_EQ(rows[y][x], want[i].letter);
    EXPECT_EQ(rows[y + want[i].h - 1][x + want[i].w - 1], want[i].letter);
  }
  // An atlas with too few entries would end the loop early without a failure, so the number of
  // entries seen is checked as well.
  EXPECT_EQ(i, want.size());
}

TEST(ArtgenTest, TheBuildRedrawsOnlyWhatChanged) {
  TempFolder temp;
  const std::string out = temp / "out";
  const std::string state = temp / "state.txt";
  artgen::FontFolder fonts(kFontDir);
  // All calls share one output folder and one state file, so the builds below form a sequence:
  // what each one draws, keeps or removes depends on the one before it, and they cannot be
  // reordered.
  auto build = [&](const std::string& text) {
    Sources sources;
    sources.add("b.art", kPalette + text);
    return artgen::buildAll(sources, fonts, out, state);
  };
  const std::string part = "part dot 1 1\n\tpixel 0 0 red\n";
  const std::string a = "picture a.png 2 2\n\tplace dot 0 0\n";
  const std::string b = "picture sub/b.png 2 2\n\tfill blue\n";
  const std::string s = "sheet s.png 4 4 atlas data/s.xml\n\tframe one 2 2\n\t\tfill green\n";

  auto r = build(part + a + b + s);
  // Two pictures and one sheet make three items. The part is not counted, and the atlas belongs to
  // its sheet although it is a file of its own.
  EXPECT_EQ(r.items, 3);
  EXPECT_EQ(r.drawn, 3);
  EXPECT_TRUE(kit::Files::exists(out + "/sub/b.png"));
  EXPECT_TRUE(kit::Files::exists(out + "/data/s.xml"));
  const auto bBytes = kit::Files::readBytes(out + "/sub/b.png");
  EXPECT_EQ(kit::BitmapData::fromBytes(bBytes)->getPixel32(1, 1), 0xFF0000FFu);

  r = build(part + a + b + s);
  EXPECT_EQ(r.drawn, 0);
  EXPECT_EQ(r.kept, 3);

  // A change to a placed part redraws the picture that places it, and only it.
  r = build("part dot 1 1\n\tpixel 0 0 green\n" + a + b + s);
  // The text of a.png is unchanged here; it is due again because the dot it places is now green.
  // The pixel read next confirms that the new colour reached the file.
  EXPECT_EQ(r.drawn, 1);
  EXPECT_EQ(kit::BitmapData::fromBytes(kit::Files::readBytes(out + "/a.png"))->getPixel32(0, 0), 0xFF00FF00u);

  // A deleted file is drawn again; a picture that is gone loses its file.
  kit::Files::remove(out + "/data/s.xml");
  r = build("part dot 1 1\n\tpixel 0 0 green\n" + a + s);
  // The one drawn item is the sheet: s.png is still there, but its missing atlas is enough to have
  // the sheet built again. a.png is kept, since the dot is green as in the build before.
  EXPECT_EQ(r.drawn, 1);
  EXPECT_EQ(r.removed, 1);
  EXPECT_FALSE(kit::Files::exists(out + "/sub/b.png"));
  EXPECT_TRUE(kit::Files::exists(out + "/data/s.xml"));

  // A broken source stops the build and leaves the written files alone.
  EXPECT_EQ(errorOf([&] { build(part + a + "picture c.png 1 1\n\tpixel 0 0 nocolour\n"); }),
            "b.art:12: unknown colour \"nocolour\" in the palette \"game\"");
  // The failed build went back to the red dot, so a.png was due to be redrawn as well, yet its
  // file must still exist. The 12 in the message counts six palette lines, two for the part, two
  // for a.png and two for c.png.
  EXPECT_TRUE(kit::Files::exists(out + "/a.png"));
}

TEST(ArtgenTest, NineSliceStretchKeepsTheCorners) {
  auto picture = kit::BitmapData::create(3, 3, true, 0);
  // Numbers the nine pixels 0 to 8 in their lowest bits, row by row, so that a pixel of the
  // stretched picture tells which one it was copied from.
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 3; ++x) picture->setPixel32(x, y, 0xFF000000u + static_cast<uint32_t>(y * 3 + x));
  // The centre is the single pixel (1, 1), which leaves margins of 1 on all sides. At 5 x 4 the
  // corners stay 1 x 1, while the centre grows to 5 - 2 = 3 columns and 4 - 2 = 2 rows.
  const auto s = artgen::stretchNineSlice(*picture, kit::Rectangle(1, 1, 1, 1), 5, 4);
  EXPECT_EQ(s->getPixel32(0, 0), 0xFF000000u);
  EXPECT_EQ(s->getPixel32(4, 3), 0xFF000008u);
  EXPECT_EQ(s->getPixel32(2, 0), 0xFF000001u);
  EXPECT_EQ(s->getPixel32(2, 2), 0xFF000004u);
  // Column 4 is the right margin and row 1 belongs to the stretched middle, so the pixel comes
  // from (2, 1), number 1 * 3 + 2 = 5.
  EXPECT_EQ(s->getPixel32(4, 1), 0xFF000005u);
}
