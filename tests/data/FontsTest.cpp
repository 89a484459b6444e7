/*
 * Tests the way from XML font definitions to the text fields built on them. Each test hands Fonts
 * a document, looks definitions up by id and then asks one for its font or for a field, which is
 * the moment the font file is first needed. Fonts and PxBitmapFont are reached through static
 * calls, so a font stored in the set-up serves every definition that names it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/FontDef.h"
#include "data/Fonts.h"
#include "media/Art.h"
#include "media/PxBitmapFont.h"
#include "media/PxTextField.h"
#include "media/loc/Importer.h"
#include "support/BlockFont.h"
#include "support/ErrorOf.h"
#include "support/GamePack.h"

using data::FontDef;
using data::Fonts;

namespace {

class FontsTest : public ::testing::Test {
 protected:
  void SetUp() override { pxBitmapFont::PxBitmapFont::store("block", blockFont()); }
  void TearDown() override { loc::Importer::init(); }
};

TEST_F(FontsTest, ReadsDefinitionsByIdAndLoadsTheirFontsOnFirstUse) {
  Fonts::loadText(R"(<fonts>
    <font id="ui_large" file="block"/>
    <font id="tight" file="block" lineheight="3"/>
    <font id="loose" file="block" lineheight="9px"/>
    <font id="none" file="block" lineheight="none"/>
    <font id="twice" file="first"/>
    <font id="twice" file="block"/>
    <note id="ignored" file="x"/>
  </fonts>)");
  // Six font elements give five definitions, because the two with the id twice count once and the
  // note element adds none.
  EXPECT_EQ(Fonts::getAll().size(), 5u);
  const auto large = Fonts::get("ui_large");
  EXPECT_EQ(large->id, "ui_large");
  EXPECT_EQ(large->filename, "block");
  EXPECT_EQ(large->lineHeight, 0);
  // The leading number counts, so "9px" reads as 9; "none" holds no number and reads as 0, like a
  // missing attribute.
  EXPECT_EQ(Fonts::get("loose")->lineHeight, 9);
  EXPECT_EQ(Fonts::get("none")->lineHeight, 0);
  // A later definition of an id replaces the earlier one.
  EXPECT_EQ(Fonts::get("twice")->filename, "block");
  // One font for every field of a definition, loaded once.
  const auto a = large->makeTextField();
  const auto b = large->makeTextField();
  EXPECT_NE(a, b);
  EXPECT_EQ(a->get_font(), b->get_font());
  EXPECT_EQ(a->get_font(), pxBitmapFont::PxBitmapFont::fetch("block"));
  // A line height of 0 leaves the spacing at 0; it is not taken as a height, which would give 0 -
  // 5 = -5.
  EXPECT_EQ(a->get_lineSpacing(), 0);
  // The block font is 5 high: a line height of 3 draws the lines 2 closer.
  EXPECT_EQ(Fonts::get("tight")->makeTextField()->get_lineSpacing(), -2);
  // The spacing is the line height less the font height: 9 - 5 = 4.
  EXPECT_EQ(Fonts::get("loose")->makeTextField()->get_lineSpacing(), 4);
}

TEST_F(FontsTest, ReportsWhatIsMissing) {
  Fonts::loadText("<fonts><font id='a' file='block'/></fonts>");
  EXPECT_EQ(errorOf([] { Fonts::get("b"); }), "Font not found: b");
  EXPECT_EQ(errorOf([] { Fonts::loadText("<fonts><font file='x'/></fonts>"); }),
            "assets/data/Fonts.xml:1: font is missing attribute id\n  1 | <fonts><font file='x'/></fonts>");
  // The second argument takes the place of the default path in the message, and the tab before the
  // element appears as two spaces in the quoted line.
  EXPECT_EQ(errorOf([] { Fonts::loadText("<fonts>\n\t<font id='x'/>\n</fonts>", "Fonts.xml"); }),
            "Fonts.xml:2: font is missing attribute file\n  2 |   <font id='x'/>");
  EXPECT_EQ(errorOf([] { Fonts::loadText("<fonts><font id='x'></fonts>"); }),
            "assets/data/Fonts.xml:1: not well-formed XML (Start-end tags mismatch)\n  1 | <fonts><font "
            "id='x'></fonts>");
  // A failed load keeps the definitions it had.
  EXPECT_EQ(Fonts::get("a")->filename, "block");
  // A font file that does not exist fails on first use, not at load.
  Fonts::loadText("<fonts><font id='a' file='nowhere'/></fonts>");
  EXPECT_FALSE(errorOf([] { Fonts::get("a")->get_font(); }).empty());
}

TEST_F(FontsTest, OurFontsFileNamesFontsTheBuildDrew) {
  // The pack has to be in place before the importer runs, since the ids looked up below come from
  // its definitions.
  support::loadGamePack();
  loc::Importer::init();
  for (const char* id : {"ui_large", "ui_regular", "regular", "small_tight", "digits"}) {
    SCOPED_TRACE(id);
    EXPECT_NO_THROW(Fonts::get(id));
  }
  for (const auto& def : Fonts::getAll()) {
    SCOPED_TRACE(def->id);
    const auto& font = def->get_font();
    // A null font ends the test here, because the next checks dereference it.
    ASSERT_TRUE(font);
    EXPECT_GT(font->getFontHeight(), 0);
    EXPECT_GT(font->getTextWidth("Kelmstad"), 0);
  }
}

}  // namespace
