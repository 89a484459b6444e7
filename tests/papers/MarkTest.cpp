// Pages and marks: what a mark reads from its element and inherits from its
// page and paper, its fact ids, fixed and random places, and its pictures.
#include <gtest/gtest.h>

#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "core/XmlAccess.h"
#include "kit/BitmapData.h"
#include "media/Art.h"
#include "papers/Mark.h"
#include "papers/Page.h"
#include "support/Draws.h"
#include "support/ErrorOf.h"

namespace booth {
namespace {

// A paper element of the text, its first page and that page's marks.
struct Parsed {
  // Declared first and so destroyed last. pugixml nodes are only handles into the document, and
  // the page is built from the paper, so members must stay in this order for each to outlive what
  // was made from it.
  pugi::xml_document doc;
  std::unique_ptr<Mark> paper;
  std::unique_ptr<Page> page;

  // Failures here are reported with EXPECT because ASSERT returns from the function, which a
  // constructor does not allow. After a failed parse the building therefore goes on with whatever
  // nodes there are.
  explicit Parsed(const std::string& xml, bool portrait = false) {
    EXPECT_TRUE(doc.load_string(xml.c_str()));
    const pugi::xml_node paperNode = doc.document_element();
    paper = std::make_unique<Mark>(paperNode, nullptr);
    page = std::make_unique<Page>(paperNode.child("page"), *paper, portrait);
  }
  // The index counts the marks the page kept, not the elements in the XML, as empty ones are
  // dropped. A bad index throws from at() and so fails the test instead of reading past the end.
  const Mark& mark(size_t i) const { return *page->marks.at(i); }
};

TEST(MarkTest, MarksInheritFromPageAndPaper) {
  Parsed p(R"(<paper font="small_tight" textcolor="0x222222" wrap="40" emblemrect="1 2 3 4" align="right">
      <page image="p.png" textcolor="0x333333" flow="down" flowpad="2" side="1" scale="2">
        <mark text="plain"/>
        <mark text="own" font="fixed" textcolor="7" backcolor="0xFF" wrap="oops" align="sideways" flow="up"/>
        <mark image="pic.png" emblemrect="5 6 7" inspectable="false" scale="0.5"/>
        <mark emblem="Seal" side="0" flowpad="x3" align="left" flow="right"/>
        <mark/>
        <mark text="go" link="#next" inspectable="true" pos="3 4" pos2="5 6" proxy="Other" clipheight="9"
              stamplinksize="20 10"/>
      </page>
    </paper>)");
  ASSERT_EQ(p.page->marks.size(), 5u);  // the empty mark is dropped

  // This mark sets nothing but its text, so every other value comes from above or is a default.
  // Where both levels have an attribute the nearer one wins: the page's 0x333333 hides the paper's
  // 0x222222, while font, wrap, align and emblemrect pass through from the paper.
  const Mark& plain = p.mark(0);
  EXPECT_EQ(plain.type, MarkType::TEXT);
  EXPECT_EQ(plain.fontName, "small_tight");
  EXPECT_EQ(plain.textColor, 0x333333);
  EXPECT_EQ(plain.backColor, 0);
  EXPECT_EQ(plain.wrapWidth, 40);
  EXPECT_EQ(plain.textAlignment, Mark::kAlignRight);
  EXPECT_EQ(plain.flow, Flow::DOWN);
  EXPECT_EQ(plain.flowPad, 2);
  EXPECT_EQ(plain.markSide, 1);
  EXPECT_EQ(plain.imageScale, 2.0);
  EXPECT_EQ(plain.emblemRect, kit::Rectangle(1, 2, 3, 4));
  EXPECT_TRUE(plain.inspectable);
  EXPECT_FALSE(plain.forcePos.has_value());
  EXPECT_FALSE(plain.link.has_value());

  const Mark& own = p.mark(1);
  EXPECT_EQ(own.fontName, "fixed");
  EXPECT_EQ(own.textColor, 7);
  EXPECT_EQ(own.backColor, 0xFF);
  EXPECT_EQ(own.wrapWidth, 0);                      // present but no number: 0, not the parent's
  EXPECT_EQ(own.textAlignment, Mark::kAlignRight);  // an unknown alignment keeps the page's
  EXPECT_EQ(own.flow, Flow::DOWN);                  // so does an unknown flow

  // A malformed emblemrect does not fall back to the paper's 1 2 3 4. The mark's own scale
  // replaces the page's 2 and is not multiplied with it, which would give 1.
  const Mark& pic = p.mark(2);
  EXPECT_EQ(pic.type, MarkType::IMAGE);
  EXPECT_EQ(pic.imageName, "pic.png");
  EXPECT_EQ(pic.emblemRect, kit::Rectangle(0, 0, 100, 100));  // three numbers: the default
  EXPECT_FALSE(pic.inspectable);
  EXPECT_EQ(pic.imageScale, 0.5);

  // An explicit side of 0 must beat the page's 1, so zero cannot be taken for "not set". The
  // unreadable flowpad counts as present too and gives 0, not the page's 2.
  const Mark& seal = p.mark(3);
  EXPECT_EQ(seal.type, MarkType::EMBLEM);
  EXPECT_EQ(seal.markSide, 0);
  EXPECT_EQ(seal.flowPad, 0);
  EXPECT_EQ(seal.textAlignment, Mark::kAlignLeft);
  EXPECT_EQ(seal.flow, Flow::RIGHT);

  // The sixth element has index 4, since the empty fifth was dropped. It asks for
  // inspectable="true" and still loses that to its link.
  const Mark& go = p.mark(4);
  EXPECT_FALSE(go.inspectable);  // a link never is
  EXPECT_EQ(go.link, "#next");
  EXPECT_EQ(go.forcePos, kit::Point(3, 4));
  EXPECT_EQ(go.forcePos2, kit::Point(5, 6));
  EXPECT_EQ(go.proxyFactId, "Other");
  EXPECT_EQ(go.clipHeight, 9);
  EXPECT_EQ(go.stampLinkSize, kit::Point(20, 10));

  // Without a parent the defaults at the top apply.
  EXPECT_EQ(p.paper->emblemRect, kit::Rectangle(1, 2, 3, 4));
  Parsed bare(R"(<paper><page image="p.png"><mark text="a"/></page></paper>)");
  const Mark& a = bare.mark(0);
  EXPECT_EQ(a.fontName, "regular");
  EXPECT_EQ(a.textAlignment, Mark::kAlignLeft);
  EXPECT_EQ(a.flow, Flow::NONE);
  EXPECT_EQ(a.imageScale, 1.0);
  EXPECT_EQ(a.emblemRect, kit::Rectangle(0, 0, 100, 100));
  EXPECT_EQ(a.markSide, 0);
  EXPECT_EQ(bare.page->id, "none");
}

TEST(MarkTest, TheFirstOfTextImageAndEmblemDecidesAndNamesTheFact) {
  Parsed p(R"(<paper><page id="one" image="p.png">
      <mark text="$Name" image="x.png"/>
      <mark text="NAME"/>
      <mark text="$Name" proxy="Passport/Face"/>
      <mark text="FIXED" proxy="Other"/>
      <mark image="$Face"/>
      <mark image="seal.png"/>
      <mark emblem="OfficeOfEntry"/>
      <mark image="x.png" emblem="E"/>
    </page></paper>)");
  ASSERT_EQ(p.page->marks.size(), 8u);
  EXPECT_EQ(p.page->id, "one");
  EXPECT_EQ(p.mark(0).type, MarkType::TEXT);
  // The attributes that lose are not kept at all, so no code can find an image name on a text
  // mark.
  EXPECT_FALSE(p.mark(0).imageName.has_value());
  EXPECT_EQ(p.mark(0).getFactId(), "Name");
  // Without a leading $ the text is literal and names no fact, even when it looks like a name.
  EXPECT_EQ(p.mark(1).getFactId(), std::nullopt);
  // A proxy leaves the mark's own fact id as it was; the two are asked for separately, and literal
  // text may have a proxy as well.
  EXPECT_EQ(p.mark(2).getFactId(), "Name");
  EXPECT_EQ(p.mark(2).getProxiedFactId(), "Passport/Face");
  EXPECT_EQ(p.mark(3).getProxiedFactId(), "Other");
  EXPECT_EQ(p.mark(4).getFactId(), "Face");
  EXPECT_EQ(p.mark(5).getFactId(), std::nullopt);
  // An emblem needs no $: its id alone makes the fact, under the Emblem/ prefix.
  EXPECT_EQ(p.mark(6).getFactId(), "Emblem/OfficeOfEntry");
  EXPECT_EQ(p.mark(7).type, MarkType::IMAGE);
  EXPECT_FALSE(p.mark(7).emblemId.has_value());
}

TEST(MarkTest, PortraitPicturesReplaceThePageImageWhenAsked) {
  const std::string xml = R"(<paper><page image="wide.png" image_portrait="tall.png"/></paper>)";
  EXPECT_EQ(Parsed(xml).page->innerImageName, "wide.png");
  EXPECT_EQ(Parsed(xml, true).page->innerImageName, "tall.png");
  // Asking for portrait on a page that has no portrait picture falls back to the ordinary image.
  EXPECT_EQ(Parsed(R"(<paper><page image="wide.png"/></paper>)", true).page->innerImageName, "wide.png");
}

TEST(MarkTest, NumbersThatDoNotReadAreRefusedNotCarriedAsNaN) {
  struct Case {
    const char* attributes;
    const char* error;
  };
  // Each message names the attribute and quotes its whole value, not just the part that failed.
  // 1e999 has the form of a number but overflows a double, and is refused like the words. This is
  // stricter than wrap and flowpad, which read as 0 when they are not numbers.
  const std::vector<Case> cases = {
      {R"(pos="a b")", "mark has a bad number in pos: \"a b\""},
      {R"(pos2="1 x")", "mark has a bad number in pos2: \"1 x\""},
      {R"(scale="big")", "mark has a bad number in scale: \"big\""},
      {R"(scale="1e999")", "mark has a bad number in scale: \"1e999\""},
      {R"(emblemrect="0 0 w 10")", "mark has a bad number in emblemrect: \"0 0 w 10\""},
      {R"(stamplinksize="- -")", "mark has a bad number in stamplinksize: \"- -\""},
      {R"(side="2")", "mark has side 2; a marker side is 0 (black) or 1 (red)"},
      {R"(side="-1")", "mark has side -1; a marker side is 0 (black) or 1 (red)"},
  };
  for (const Case& c : cases) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string((std::string("<mark text=\"a\" ") + c.attributes + "/>").c_str()));
    // The refusal comes from the constructor itself, so the mark is built inside the lambda, where
    // errorOf can turn the failure into its message.
    EXPECT_EQ(errorOf([&] { Mark(doc.document_element(), nullptr); }), c.error) << c.attributes;
  }
  // Points and rectangles with the wrong count of numbers read as the
  // defaults, as the file format has it.
  pugi::xml_document doc;
  // A place with the wrong count of numbers is still a place: both optionals hold (0, 0) and are
  // not empty, so the mark counts as having a fixed position.
  ASSERT_TRUE(doc.load_string(R"(<mark text="a" pos="7" pos2="1 2 3" emblemrect="1 2"/>)"));
  const Mark mark(doc.document_element(), nullptr);
  EXPECT_EQ(mark.forcePos, kit::Point(0, 0));
  EXPECT_EQ(mark.forcePos2, kit::Point(0, 0));
  EXPECT_EQ(mark.emblemRect, kit::Rectangle(0, 0, 100, 100));
}

TEST(MarkTest, FixedAndRandomPlaces) {
  Parsed p(R"(<paper><page image="p.png">
      <mark text="a" pos="0 0" pos2="10 20"/>
      <mark text="b" pos="4 5"/>
      <mark text="c" pos2="6 7"/>
      <mark text="d"/>
    </page></paper>)");
  {
    // Each place takes two draws, x before y, scaled by the range and cut to whole numbers. 0.0 of
    // 10 is 0 and 0.999 of 20 is 19.98, so 19; then 0.5 of 10 is 5 and 0.25 of 20 is 5. The block
    // ends the scripted draws before the loop below.
    Draws draws({0.0, 0.999, 0.5, 0.25});
    EXPECT_EQ(p.mark(0).getRandomForcePos(), kit::Point(0, 19));
    EXPECT_EQ(p.mark(0).getRandomForcePos(), kit::Point(5, 5));
    EXPECT_EQ(draws.left(), 0u);
  }
  // The upper ends are never reached: with 0 0 and 10 20, x stays within 0 to 9 and y within 0 to
  // 19.
  for (int i = 0; i < 50; ++i) {
    const kit::Point at = p.mark(0).getRandomForcePos();
    EXPECT_TRUE(at.x >= 0 && at.x <= 9 && at.x == static_cast<int>(at.x)) << at.x;
    EXPECT_TRUE(at.y >= 0 && at.y <= 19 && at.y == static_cast<int>(at.y)) << at.y;
  }
  // With only one of pos and pos2 there is no range, and whichever is given is returned as it
  // stands. With neither the result is (0, 0).
  EXPECT_EQ(p.mark(1).getRandomForcePos(), kit::Point(4, 5));
  EXPECT_EQ(p.mark(2).getRandomForcePos(), kit::Point(6, 7));
  EXPECT_EQ(p.mark(3).getRandomForcePos(), kit::Point(0, 0));
}

class MarkPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A 3 x 2 picture: red, green, blue / half-transparent white, black, clear.
    auto picture = std::make_shared<kit::BitmapData>(3, 2, true, 0);
    // ARGB values, row by row: index 3 goes to column 0, row 1. The half-transparent white is
    // there to show which path through the scaling clears soft pixels.
    const uint32_t pixels[] = {0xFFCC2E2E, 0xFF3E9A4A, 0xFF2B3D50, 0x80FFFFFF, 0xFF000000, 0x00000000};
    for (int i = 0; i < 6; ++i) picture->setPixel32(i % 3, i / 3, pixels[i]);
    // The pack holds the full path while the marks below write just p.png; the folder is added
    // when the picture is looked up.
    Art::loadBytes(Art::pack({{"assets/rerivi/p.png", picture->encodePng()}}), "pack");
  }
};

TEST_F(MarkPictureTest, PicturesBlanksAndScales) {
  Parsed p(R"(<paper><page image="p.png">
      <mark image="p.png"/>
      <mark image="p.png" scale="2"/>
      <mark image="p.png" scale="1.00005"/>
      <mark image="BLANK:40x12"/>
      <mark image="BLANK:40by12"/>
      <mark image="BLANK:7x3" scale="3"/>
      <mark image="nothere.png"/>
    </page></paper>)");
  const auto plain = p.mark(0).getImageBitmapData();
  ASSERT_EQ(plain->get_width(), 3);
  EXPECT_EQ(plain->getPixel32(1, 0), 0xFF3E9A4Au);

  // Scaled by two with hard edges: every pixel twice in each direction.
  const auto scaled = p.mark(1).getImageBitmapData();
  ASSERT_EQ(scaled->get_width(), 6);
  ASSERT_EQ(scaled->get_height(), 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) {
      // Integer division maps each 2 x 2 block back to one source pixel, so (5, 3) reads (2, 1).
      // The white at (0, 1) has alpha 0x80, or 128, and must come out as 0.
      const uint32_t source = plain->getPixel32(x / 2, y / 2);
      // Pixels below 240 of alpha are cleared by the pixelated transform.
      EXPECT_EQ(scaled->getPixel32(x, y), (source >> 24) < 240 ? 0u : source) << x << "," << y;
    }

  // A scale this close to 1 counts as no scale. The half-transparent pixel shows it: it survives
  // here, while the transform would have cleared it.
  const auto almostOne = p.mark(2).getImageBitmapData();
  EXPECT_EQ(almostOne->get_width(), 3);
  EXPECT_EQ(almostOne->getPixel32(0, 1), 0x80FFFFFFu);

  const auto blank = p.mark(3).getImageBitmapData();
  EXPECT_EQ(blank->get_width(), 40);
  EXPECT_EQ(blank->get_height(), 12);
  // Asks for the bounds of all pixels that differ from 0. An empty rectangle means the whole blank
  // is transparent.
  EXPECT_EQ(blank->getColorBoundsRect(0xFFFFFFFF, 0, false), kit::Rectangle(0, 0, 0, 0));
  // A blank whose size cannot be read becomes 10 x 10 and raises no error.
  EXPECT_EQ(p.mark(4).getImageBitmapData()->get_rect(), kit::Rectangle(0, 0, 10, 10));
  EXPECT_EQ(p.mark(5).getImageBitmapData()->get_rect(), kit::Rectangle(0, 0, 7, 3));  // blanks never scale
  // A missing picture does not stop the page from being built; the error comes only when the
  // picture is asked for.
  EXPECT_EQ(errorOf([&] { p.mark(6).getImageBitmapData(); }),
            "Art item not found: assets/rerivi/nothere.png");
}

}  // namespace
}  // namespace booth
