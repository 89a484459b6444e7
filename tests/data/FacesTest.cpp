/*
 * Feeds small XML texts to the face table and checks what comes out: single faces looked up by id,
 * and the metadata of a whole recipe put together from four of them. The table is reached through
 * static calls and is replaced by a successful load, so each test that looks faces up loads its
 * own text first. A lookup by id answers null for an absent face, while combining a recipe throws.
 * The refusal tests load a good text, then bad ones, and look at the first table again to prove
 * that a failed load changed nothing.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/Faces.h"
#include "support/ErrorOf.h"

namespace data {
namespace {

// There is no shared setup: tests of ids and of copying need no table, and the others differ in
// what they load.
class FacesTest : public ::testing::Test {
 protected:
};

// Several tests lean on the exact shape of this text. Faces count from 0 within a sheet, four to a
// sheet, so M0 holds male faces 0 to 3 and F1 holds only female face 4. F0 and M1 are absent on
// purpose, for the lookups that must fail. The odd values, "x", "35.9", "0x4" and the unspaced
// "headeyesmouth", are there to test how attributes are read.
const char* const kFile = R"(<faces>
  <sheet id="M0">
    <face age="30" bmi="20" hairheight="3" canbeconfusing="head eyes" head="Wears a hat" nmouth="Beard"/>
    <face age="50" bmi="25" hairheight="2" eyes="Wears glasses" neyes="Scar over the eye" shoulders="In uniform"/>
    <face age="40" bmi="x" hairheight="-1" canbeconfusing="mouth" mouth="Moustache" nhead="Bald"/>
    <face age="35.9" bmi="22" hairheight="0x4" canbeconfusing="headeyesmouth" nshoulders="In a coat"/>
  </sheet>
  <sheet id="F1">
    <face age="20" bmi="19" hairheight="1"/>
  </sheet>
</faces>)";

// The face number divided by 4 gives the sheet and the remainder gives the cell: 13 is sheet 3,
// cell 1, and 19 is sheet 4, cell 3.
TEST_F(FacesTest, FaceIdsAreSheetAndCell) {
  EXPECT_EQ(Faces::makeId(true, 13), "M3:1");
  EXPECT_EQ(Faces::makeId(false, 0), "F0:0");
  EXPECT_EQ(Faces::makeId(false, 19), "F4:3");
}

TEST_F(FacesTest, EachFaceIsReadUnderItsSheetAndPosition) {
  Faces::loadText(kFile, "Faces.xml");
  const face::Metadata* a = Faces::find("M0:0");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->age, 30.0);
  EXPECT_EQ(a->bmi, 20);
  EXPECT_EQ(a->hairHeightInPixels, 3);
  EXPECT_TRUE(a->canBeConfusingHead);
  EXPECT_TRUE(a->canBeConfusingEyes);
  EXPECT_FALSE(a->canBeConfusingNoseMouth);
  EXPECT_EQ(a->decorationYes, (face::Metadata::Decorations{{"head", "Wears a hat"}}));
  // An attribute with a leading n lands in the second map under the part's plain name, so nmouth
  // is stored as "mouth".
  EXPECT_EQ(a->decorationNo, (face::Metadata::Decorations{{"mouth", "Beard"}}));

  // Whole numbers only; text without a number reads 0.
  const face::Metadata* c = Faces::find("M0:2");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->bmi, 0);
  EXPECT_EQ(c->hairHeightInPixels, -1);
  EXPECT_FALSE(c->canBeConfusingHead);
  EXPECT_TRUE(c->canBeConfusingNoseMouth);
  EXPECT_EQ(c->decorationNo, (face::Metadata::Decorations{{"head", "Bald"}}));
  const face::Metadata* d = Faces::find("M0:3");
  ASSERT_NE(d, nullptr);
  // The fraction is cut off, not rounded: "35.9" gives 35. The hair height "0x4" on the next line
  // is read as hexadecimal.
  EXPECT_EQ(d->age, 35.0);
  EXPECT_EQ(d->hairHeightInPixels, 4);
  // The three part names run together without blanks in this face's attribute and must still all
  // be recognised.
  EXPECT_TRUE(d->isOkForConfusingGender());

  // The three lookups cover a sheet that starts past face 0, a sheet that is absent, and a cell
  // past the end of a sheet that exists.
  EXPECT_NE(Faces::find("F1:0"), nullptr);
  EXPECT_EQ(Faces::find("F0:0"), nullptr);
  EXPECT_EQ(Faces::find("M0:4"), nullptr);
}

TEST_F(FacesTest, ARecipesMetadataCombinesItsFourParts) {
  Faces::loadText(kFile, "Faces.xml");
  // Shoulders of face 1, head of face 0, eyes of face 1, nose-mouth of face 2.
  const face::Metadata m = Faces::getMetadata(face::Spec(true, 1, 0, 1, 2, 0, 0));
  // Age is weighted over head, eyes and nose-mouth, and the shoulders have no say: 9 + 25 + 8 =
  // 42.
  EXPECT_DOUBLE_EQ(m.age, 0.3 * 30 + 0.5 * 50 + 0.2 * 40);
  // Body mass uses the other pair, shoulders and head. The nose-mouth face has an unreadable bmi,
  // which therefore does no harm here.
  EXPECT_EQ(m.bmi, 21);  // 0.2 * 25 + 0.8 * 20
  EXPECT_EQ(m.hairHeightInPixels, 3);
  EXPECT_TRUE(m.canBeConfusingHead);
  // Face 0 allows confusing eyes, but it supplies only the head here. The eyes come from face 1,
  // which allows nothing, and one part without the flag is enough to make the whole face
  // unsuitable.
  EXPECT_FALSE(m.canBeConfusingEyes);
  EXPECT_TRUE(m.canBeConfusingNoseMouth);
  EXPECT_FALSE(m.isOkForConfusingGender());
  // Each part brings its own descriptions only.
  EXPECT_EQ(m.decorationYes, (face::Metadata::Decorations{{"shoulders", "In uniform"},
                                                          {"head", "Wears a hat"},
                                                          {"eyes", "Wears glasses"},
                                                          {"mouth", "Moustache"}}));
  // Face 0's "Beard" and face 2's "Bald" are dropped, because those faces supply other parts than
  // the ones described.
  EXPECT_EQ(m.decorationNo, (face::Metadata::Decorations{{"eyes", "Scar over the eye"}}));

  // A head of 30, eyes of 50 and a nose-mouth of 40 make 42; shoulders of
  // bmi 20 and a head of 25 make 24.
  Faces::loadText(R"(<faces><sheet id="F0">
      <face age="30" bmi="20" hairheight="0"/><face age="50" bmi="25" hairheight="0"/>
      <face age="40" bmi="0" hairheight="0"/></sheet></faces>)");
  const face::Metadata n = Faces::getMetadata(face::Spec(false, 0, 0, 1, 2, 0, 0));
  EXPECT_DOUBLE_EQ(n.age, 0.3 * 30 + 0.5 * 50 + 0.2 * 40);
  // Only the head changes, from face 0 to face 1, which moves the age from 42 to 15 + 25 + 8 = 48.
  const face::Metadata o = Faces::getMetadata(face::Spec(false, 0, 1, 1, 2, 0, 0));
  EXPECT_DOUBLE_EQ(o.age, 0.3 * 50 + 0.5 * 50 + 0.2 * 40);
  EXPECT_EQ(o.bmi, 24);
  // New, equal objects every time.
  EXPECT_EQ(Faces::getMetadata(face::Spec(false, 0, 1, 1, 2, 0, 0)), o);
}

TEST_F(FacesTest, APartTheFileDoesNotDescribeFails) {
  Faces::loadText(kFile, "Faces.xml");
  // Face 4 is the first of sheet M1, which the file does not have.
  EXPECT_EQ(errorOf([] { Faces::getMetadata(face::Spec(true, 0, 0, 0, 4, 0, 0)); }),
            "Faces.xml: Face not found: M1:0");
  // Sheet F1 has one face.
  EXPECT_EQ(errorOf([] { Faces::getMetadata(face::Spec(false, 4, 4, 5, 4, 0, 0)); }),
            "Faces.xml: Face not found: F1:1");
  // The head is face 0, on the absent sheet F0, while the other three parts exist. One unknown
  // part fails the whole recipe.
  EXPECT_EQ(errorOf([] { Faces::getMetadata(face::Spec(false, 4, 0, 4, 4, 0, 0)); }),
            "Faces.xml: Face not found: F0:0");
}

TEST_F(FacesTest, AFileWithoutARequiredAttributeIsRefusedAndTheTableKept) {
  Faces::loadText(kFile, "Faces.xml");
  struct Case {
    const char* text;
    const char* error;
  };
  // The messages count faces from 0, so the second face is "face 1", and a fault in the sheet
  // itself carries no sheet and face suffix. The last text breaks off inside a tag, which is
  // reported as malformed XML at the line where it stops.
  const Case cases[] = {
      {"<faces>\n  <sheet>\n    <face age=\"1\" bmi=\"1\" hairheight=\"1\"/>\n  </sheet>\n</faces>",
       "Faces.xml:2: sheet is missing attribute id\n  2 |   <sheet>"},
      {"<faces>\n  <sheet id=\"M0\">\n    <face age=\"1\" bmi=\"1\" hairheight=\"1\"/>\n"
       "    <face age=\"1\" hairheight=\"1\"/>\n  </sheet>\n</faces>",
       "Faces.xml:4: face is missing attribute bmi (sheet M0, face 1)\n  4 |     <face age=\"1\" "
       "hairheight=\"1\"/>"},
      {"<faces><sheet id=\"F2\"><face bmi=\"1\" hairheight=\"1\"/></sheet></faces>",
       "Faces.xml:1: face is missing attribute age (sheet F2, face 0)\n  1 | <faces><sheet id=\"F2\"><face "
       "bmi=\"1\" hairheight=\"1\"/></sheet></faces>"},
      {"<faces><sheet id=\"F2\"><face age=\"1\" bmi=\"1\"/></sheet></faces>",
       "Faces.xml:1: face is missing attribute hairheight (sheet F2, face 0)\n  1 | <faces><sheet "
       "id=\"F2\"><face age=\"1\" bmi=\"1\"/></sheet></faces>"},
      {"<faces>\n<sheet id=\"F2\">\n<face age=\"1\"",
       "Faces.xml:3: not well-formed XML (Error parsing start element tag)\n  3 | <face age=\"1\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(errorOf([&] { Faces::loadText(c.text, "Faces.xml"); }), c.error);
    EXPECT_NE(Faces::find("M0:0"), nullptr) << c.error;
    // The height tells the tables apart: the second case has its own valid M0:0 with height 1, so
    // reading 3 shows that not even the good faces before the error were taken over.
    EXPECT_EQ(Faces::find("M0:0")->hairHeightInPixels, 3);
  }
}

// A number no face can have is refused when the file is read, with the
// value as written: a hair height of -2147483648 wrapped the measured
// height round at the first entrant with that head, and an age beyond a
// lifetime dates his birth before any calendar. The bounds themselves read.
TEST_F(FacesTest, ANumberNoFaceCanHaveIsRefusedWithItsValue) {
  Faces::loadText(kFile, "Faces.xml");
  struct Case {
    const char* face;
    const char* error;  // empty: the file reads
  };
  // Values just outside a bound sit beside extreme ones. 99999999999 does not fit in 32 bits and
  // must be refused as written, not wrapped into range. The last two rows together reach both ends
  // of all three ranges.
  const Case cases[] = {
      {R"(age="30" bmi="20" hairheight="-2147483648")",
       R"(face hairheight "-2147483648" is not a number of pixels from -120 to 120)"},
      {R"(age="30" bmi="20" hairheight="121")",
       R"(face hairheight "121" is not a number of pixels from -120 to 120)"},
      {R"(age="30" bmi="20" hairheight="99999999999")",
       R"(face hairheight "99999999999" is not a number of pixels from -120 to 120)"},
      {R"(age="2147483647" bmi="20" hairheight="2")",
       R"(face age "2147483647" is not an age in years from 0 to 150)"},
      {R"(age="-1" bmi="20" hairheight="2")", R"(face age "-1" is not an age in years from 0 to 150)"},
      {R"(age="30" bmi="101" hairheight="2")", R"(face bmi "101" is not a body-mass index from 0 to 100)"},
      {R"(age="150" bmi="100" hairheight="-120")", ""},
      {R"(age="0" bmi="0" hairheight="120")", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    const std::string line = std::string("    <face ") + c.face + "/>";
    const std::string text =
        "<faces>\n  <sheet id=\"M0\">\n    <face age=\"1\" bmi=\"1\" hairheight=\"1\"/>\n" + line +
        "\n  </sheet>\n</faces>";
    if (*c.error == '\0') {
      EXPECT_EQ(errorOf([&] { Faces::loadText(text, "Faces.xml"); }), "");
      // The accepted text has just replaced the table, and its M0:0 has height 1. Loading the
      // first text again restores the height of 3 that the refused cases check, so rows can stand
      // in any order.
      Faces::loadText(kFile, "Faces.xml");
      continue;
    }
    EXPECT_EQ(errorOf([&] { Faces::loadText(text, "Faces.xml"); }),
              std::string("Faces.xml:4: ") + c.error + " (sheet M0, face 1)\n  4 | " + line);
    // The table is kept.
    EXPECT_EQ(Faces::find("M0:0")->hairHeightInPixels, 3);
  }
}

// A missing key must leave the target as it was, without an empty entry; a present key is added
// beside what the target already holds.
TEST_F(FacesTest, CopyingADecorationCopiesOnlyAnEntryThatIsThere) {
  face::Metadata::Decorations from{{"head", "Bald"}};
  face::Metadata::Decorations to{{"eyes", "Wears glasses"}};
  Faces::copyDecoration(from, to, "mouth");
  EXPECT_EQ(to.size(), 1u);
  Faces::copyDecoration(from, to, "head");
  EXPECT_EQ(to, (face::Metadata::Decorations{{"eyes", "Wears glasses"}, {"head", "Bald"}}));
}

}  // namespace
}  // namespace data
