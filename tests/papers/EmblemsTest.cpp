// Emblems: cutting genuine and forged variants out of their sheets, nation
// sheets, and the reference sheet of the genuine variants, pixel by pixel.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/Emblems.h"
#include "kit/BitmapData.h"
#include "media/Art.h"
#include "support/Draws.h"
#include "support/ErrorOf.h"

namespace data {
namespace {

// A sheet of w x h cells, `across` to a row and `rows` rows, cell n filled
// with the colour 0xFF000000 + n + 1, so a cut cell tells its number.
std::shared_ptr<kit::BitmapData> numberedSheet(int32_t w, int32_t h, int32_t across, int32_t rows,
                                               int32_t width = 0) {
  auto sheet = std::make_shared<kit::BitmapData>(width ? width : w * across, h * rows, true, 0);
  for (int32_t n = 0; n < across * rows; ++n) {
    sheet->fillRect(kit::Rectangle((n % across) * w, (n / across) * h, w, h), 0xFF000000u + n + 1);
  }
  return sheet;
}

uint32_t cellOf(const std::shared_ptr<kit::BitmapData>& cut) { return (cut->getPixel32(0, 0) & 0xFFFF) - 1; }

class EmblemsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A seal: a 4 x 4 cell whose left half is black and right half white,
    // with a transparent corner; three genuine cells and two forged ones
    // in a row of five (the forged ones dark red).
    auto seals = std::make_shared<kit::BitmapData>(20, 4, true, 0);
    for (int32_t cell = 0; cell < 5; ++cell) {
      seals->fillRect(kit::Rectangle(cell * 4, 0, 2, 4), cell < 3 ? 0xFF000000u : 0xFF800000u);
      seals->fillRect(kit::Rectangle(cell * 4 + 2, 0, 2, 4), 0xFFFFFFFFu);
      seals->setPixel32(cell * 4 + 3, 3, 0);
    }
    std::vector<std::pair<std::string, std::vector<uint8_t>>> items = {
        {"assets/emblems/grid.png", numberedSheet(10, 10, 4, 2)->encodePng()},
        {"assets/emblems/odd.png", numberedSheet(30, 10, 4, 1, 100)->encodePng()},
        {"assets/emblems/seals.png", seals->encodePng()},
        {"assets/emblems/Velmora.png", numberedSheet(10, 10, 2, 1)->encodePng()},
        {"assets/emblems/Quenna.png", numberedSheet(10, 10, 1, 1)->encodePng()},
        {"assets/emblems/narrow.png", numberedSheet(20, 10, 1, 1)->encodePng()},
    };
    Art::loadBytes(Art::pack(items), "emblem pack");
    Emblems::loadText(R"(<emblems>
  <emblem id="Grid" file="emblems/grid.png" size="10 10" valid="3" count="5"/>
  <emblem id="Odd" file="emblems/odd.png" size="30 10" valid="4" count="4"/>
  <emblem id="Seal" file="emblems/seals.png" size="4 4" valid="3" count="5"/>
  <emblem id="One" file="emblems/seals.png" size="4 4" valid="1" count="1"/>
  <emblem id="National" size="10 10" valid="1" count="2">
    <nation id="Velmora" file="emblems/Velmora.png"/>
    <nation id="Quenna" file="emblems/Quenna.png"/>
  </emblem>
  <emblem id="Filed" file="emblems/grid.png" size="10 10" valid="1" count="8">
    <nation id="Velmora" file="emblems/Velmora.png"/>
  </emblem>
  <emblem id="NoSize" file="emblems/grid.png" valid="1" count="1"/>
  <emblem id="ZeroSize" file="emblems/grid.png" size="0 10" valid="1" count="1"/>
  <emblem id="Narrow" file="emblems/narrow.png" size="24 10" valid="2" count="2"/>
  <emblem id="NoValid" file="emblems/grid.png" size="10 10" valid="0" count="2"/>
  <emblem id="NoFile" size="10 10" valid="1" count="2"/>
</emblems>)",
                      "Emblems.xml");
  }
};

TEST_F(EmblemsTest, CellsAreCutByRowAndByTheRealQuotient) {
  struct Case {
    const char* id;
    int32_t cell;
    uint32_t want;  // the number the cut cell shows
  };
  const std::vector<Case> cases = {{"Grid", 0, 0}, {"Grid", 3, 3}, {"Grid", 4, 4}, {"Grid", 7, 7}};
  for (const Case& c : cases) {
    const auto cut = Emblems::getEmblemBitmapData(c.id, std::nullopt, EmblemIndex::AT_INDEX(c.cell));
    EXPECT_EQ(cut->get_rect(), kit::Rectangle(0, 0, 10, 10));
    EXPECT_EQ(cellOf(cut), c.want) << c.cell;
  }
  // AT_INDEX(7) on a sheet four cells wide: column 3 of row 1, whole.
  const auto seventh = Emblems::getEmblemBitmapData("Grid", std::nullopt, EmblemIndex::AT_INDEX(7));
  EXPECT_EQ(seventh->getPixel32(9, 9), 0xFF000008u);

  // Cells 30 wide on a 100-pixel sheet: cell 3 is taken at x = 90 of row 0;
  // its part beyond the sheet stays transparent.
  const auto odd = Emblems::getEmblemBitmapData("Odd", std::nullopt, EmblemIndex::AT_INDEX(3));
  EXPECT_EQ(odd->get_rect(), kit::Rectangle(0, 0, 30, 10));
  EXPECT_EQ(odd->getPixel32(0, 0), 0xFF000004u);
  EXPECT_EQ(odd->getPixel32(9, 5), 0xFF000004u);
  EXPECT_EQ(odd->getPixel32(10, 5), 0u);
}

TEST_F(EmblemsTest, GenuineAndForgedVariantsAreDrawnAtRandom) {
  struct Case {
    const char* id;
    EmblemIndex index;
    double draw;
    uint32_t want;
  };
  const std::vector<Case> cases = {
      {"Grid", EmblemIndex::ANY_VALID(), 0.0, 0},
      {"Grid", EmblemIndex::ANY_VALID(), 0.34, 1},
      {"Grid", EmblemIndex::ANY_VALID(), 0.9999, 2},
      {"Grid", EmblemIndex::ANY_INVALID(), 0.0, 3},
      {"Grid", EmblemIndex::ANY_INVALID(), 0.9999, 4},
      {"Odd", EmblemIndex::ANY_INVALID(), 0.7, 4 /* cell 4 */},
  };
  for (const Case& c : cases) {
    Draws draws({c.draw});
    const auto cut = Emblems::getEmblemBitmapData(c.id, std::nullopt, c.index);
    EXPECT_EQ(draws.left(), 0u);
    if (std::string(c.id) == "Odd") {
      // With count equal to valid the forged draw is the cell after the
      // genuine ones: cell 4, past the 100-pixel sheet's first row.
      EXPECT_EQ(cut->getPixel32(0, 0), 0u);
    } else {
      EXPECT_EQ(cellOf(cut), c.want) << c.draw;
    }
  }
  // A given cell draws nothing.
  Draws none({0.5});
  Emblems::getEmblemBitmapData("Grid", std::nullopt, EmblemIndex::AT_INDEX(1));
  EXPECT_EQ(none.left(), 1u);
}

TEST_F(EmblemsTest, NationSheetsAndTheirMessages) {
  EXPECT_EQ(cellOf(Emblems::getEmblemBitmapData("National", "Quenna", EmblemIndex::AT_INDEX(0))), 0u);
  const auto velmoran = Emblems::getEmblemBitmapData("National", "Velmora", EmblemIndex::AT_INDEX(1));
  EXPECT_EQ(cellOf(velmoran), 1u);
  // No nation: the first nation's sheet.
  EXPECT_EQ(
      Emblems::getEmblemBitmapData("National", std::nullopt, EmblemIndex::AT_INDEX(1))->getPixel32(0, 0),
      0xFF000002u);
  // A file wins over the nations, whatever the nation asked.
  EXPECT_EQ(cellOf(Emblems::getEmblemBitmapData("Filed", "Velmora", EmblemIndex::AT_INDEX(5))), 5u);
  EXPECT_EQ(cellOf(Emblems::getEmblemBitmapData("Filed", "Nowhere", EmblemIndex::AT_INDEX(6))), 6u);

  const std::vector<std::pair<std::function<void()>, std::string>> errors = {
      {[] { Emblems::getEmblemBitmapData("National", "Dastrevia", EmblemIndex::ANY_VALID()); },
       "Missing emblem nation for Dastrevia: National"},
      {[] { Emblems::getEmblemBitmapData("NoFile", std::nullopt, EmblemIndex::ANY_VALID()); },
       "Missing emblem nation for NoFile"},
      {[] { Emblems::getEmblemBitmapData("Nobody", "Velmora", EmblemIndex::ANY_VALID()); },
       "Emblem not found: Nobody"},
      {[] { Emblems::getEmblemBitmapData("NoSize", std::nullopt, EmblemIndex::ANY_VALID()); },
       "Emblems.xml:13: emblem is missing attribute size\n  13 |   <emblem id=\"NoSize\" "
       "file=\"emblems/grid.png\" valid=\"1\" count=\"1\"/>"},
      {[] { Emblems::getEmblemBitmapData("ZeroSize", std::nullopt, EmblemIndex::ANY_VALID()); },
       "Emblems.xml:14: emblem ZeroSize has a bad size: \"0 10\"\n  14 |   <emblem id=\"ZeroSize\" "
       "file=\"emblems/grid.png\" size=\"0 10\" valid=\"1\" count=\"1\"/>"},
      {[] { Emblems::getValidBitmapData("NoFile", 0xFFFFFF); },
       "Emblems.xml:17: emblem is missing attribute file\n  17 |   <emblem id=\"NoFile\" size=\"10 10\" "
       "valid=\"1\" count=\"2\"/>"},
      {[] { Emblems::getValidBitmapData("Narrow", 0xFFFFFF); },
       "Emblem sheet assets/emblems/narrow.png is 20 pixels wide, narrower than one cell of Narrow"},
      {[] { Emblems::getValidBitmapData("NoValid", 0xFFFFFF); },
       "Emblem NoValid has no genuine variant to show"},
      {[] { Emblems::loadText("<e>\n<emblem file=\"x.png\"/></e>", "E.xml"); },
       "E.xml:2: emblem is missing attribute id\n  2 | <emblem file=\"x.png\"/></e>"},
  };
  for (const auto& [action, text] : errors) EXPECT_EQ(errorOf(action), text);
  // The failed load kept the table.
  EXPECT_EQ(Emblems::getIds().size(), 11u);
  EXPECT_EQ(Emblems::getSheetPaths("National"),
            (std::vector<std::string>{"assets/emblems/Velmora.png", "assets/emblems/Quenna.png"}));
}

// What would fail or draw a blank seal when an emblem is first drawn is
// told with the data, each at its emblem's line: the fixture's emblems
// that only fail when drawn, and those whose forged draw or whose second
// nation's sheet has no cell to cut.
TEST_F(EmblemsTest, WhatWouldFailWhenDrawnIsToldWithTheData) {
  const auto at = [](int32_t line, const std::string& message, const std::string& element) {
    return "Emblems.xml:" + std::to_string(line) + ": " + message + "\n  " + std::to_string(line) + " |   " +
           element;
  };
  EXPECT_EQ(
      Emblems::getErrors(),
      (std::vector<std::string>{
          at(3,
             "emblem Odd: count \"4\" is not above valid 4 (the forged seals are the cells after the genuine "
             "ones)",
             R"(<emblem id="Odd" file="emblems/odd.png" size="30 10" valid="4" count="4"/>)"),
          at(5,
             "emblem One: count \"1\" is not above valid 1 (the forged seals are the cells after the genuine "
             "ones)",
             R"(<emblem id="One" file="emblems/seals.png" size="4 4" valid="1" count="1"/>)"),
          at(6,
             "emblem National: the sheet \"assets/emblems/Quenna.png\" (10 x 10 pixels) does not hold cell 1 "
             "of 2, of size \"10 10\"",
             R"(<emblem id="National" size="10 10" valid="1" count="2">)"),
          at(13, "emblem is missing attribute size",
             R"(<emblem id="NoSize" file="emblems/grid.png" valid="1" count="1"/>)"),
          at(14, "emblem ZeroSize has a bad size: \"0 10\"",
             R"(<emblem id="ZeroSize" file="emblems/grid.png" size="0 10" valid="1" count="1"/>)"),
          at(15,
             "emblem Narrow: count \"2\" is not above valid 2 (the forged seals are the cells after the "
             "genuine "
             "ones)",
             R"(<emblem id="Narrow" file="emblems/narrow.png" size="24 10" valid="2" count="2"/>)"),
          at(16, "emblem NoValid: valid \"0\" is not a number of genuine seals of 1 or more",
             R"(<emblem id="NoValid" file="emblems/grid.png" size="10 10" valid="0" count="2"/>)"),
          at(17, "emblem NoFile: no sheet (neither \"file\" nor a \"nation\" child)",
             R"(<emblem id="NoFile" size="10 10" valid="1" count="2"/>)"),
      }));
  // A size larger than its sheet, and a sheet the pack lacks.
  Emblems::loadText(R"(<emblems>
  <emblem id="Huge" file="emblems/grid.png" size="99999 99999" valid="1" count="2"/>
  <emblem id="Lost" file="emblems/lost.png" size="10 10" valid="1" count="2"/>
  <emblem id="Grid" file="emblems/grid.png" size="10 10" valid="3" count="8"/>
</emblems>)",
                    "Emblems.xml");
  EXPECT_EQ(
      Emblems::getErrors(),
      (std::vector<std::string>{
          at(2,
             "emblem Huge: the sheet \"assets/emblems/grid.png\" (40 x 20 pixels) does not hold cell 0 of 2, "
             "of size \"99999 99999\"",
             R"(<emblem id="Huge" file="emblems/grid.png" size="99999 99999" valid="1" count="2"/>)"),
          at(3, "emblem Lost: no sheet \"assets/emblems/lost.png\" in the asset pack",
             R"(<emblem id="Lost" file="emblems/lost.png" size="10 10" valid="1" count="2"/>)"),
      }));
}

// The reference sheet: the fill colour opaque, the genuine variants laid on
// it with the multiply blend at half strength, two to a line.
TEST_F(EmblemsTest, TheReferenceSheetPixelByPixel) {
  const uint32_t fill = 0xC8A0D0;  // even channels, so the halves are exact
  const auto sheet = Emblems::getValidBitmapData("Seal", fill);
  // Two cells of 4 a line, 12 apart: 4 * 2 + 12 wide; two lines, one
  // pixel between them.
  ASSERT_EQ(sheet->get_rect(), kit::Rectangle(0, 0, 20, 9));
  const uint32_t paper = 0xFF000000u | fill;
  const uint32_t halfBlack = 0xFF000000u | (0x64 << 16) | (0x50 << 8) | 0x68;
  for (int32_t y = 0; y < 9; ++y) {
    for (int32_t x = 0; x < 20; ++x) {
      uint32_t want = paper;
      for (const auto& [cx, cy] : {std::pair{0, 0}, std::pair{16, 0}, std::pair{0, 5}}) {
        const int32_t u = x - cx, v = y - cy;
        if (u < 0 || u >= 4 || v < 0 || v >= 4) continue;
        if (u < 2) want = halfBlack;         // black halves the colour
        if (u == 3 && v == 3) want = paper;  // transparent leaves it
      }
      EXPECT_EQ(sheet->getPixel32(x, y), want) << x << "," << y;
    }
  }
  // One genuine variant: one cell high, the right half left in the colour.
  const auto one = Emblems::getValidBitmapData("One", fill);
  EXPECT_EQ(one->get_rect(), kit::Rectangle(0, 0, 20, 4));
  EXPECT_EQ(one->getPixel32(0, 0), halfBlack);
  EXPECT_EQ(one->getPixel32(16, 0), paper);
}

}  // namespace
}  // namespace data
