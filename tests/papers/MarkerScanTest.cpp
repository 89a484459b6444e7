// Finding the marks of a page from the marker pixels of its picture: black
// markers for side 0, red for side 1, each in reading order, painted over
// with the colour read just before them.
#include <gtest/gtest.h>

#include <memory>
#include <pugixml.hpp>
#include <string>
#include <utility>
#include <vector>

#include "kit/BitmapData.h"
#include "media/Art.h"
#include "papers/Mark.h"
#include "papers/Page.h"
#include "support/Draws.h"

namespace booth {
namespace {

constexpr uint32_t kBlack = Page::kMarker0;
constexpr uint32_t kRed = Page::kMarker1;
constexpr uint32_t kPaper = 0xFFF2EEE4;
constexpr uint32_t kInk = 0xFF141519;

// A page of the marks given as inner XML.
struct TestPage {
  pugi::xml_document doc;
  std::unique_ptr<Mark> paper;
  std::unique_ptr<Page> page;
  explicit TestPage(const std::string& marks) {
    const std::string xml = "<paper><page image=\"p.png\">" + marks + "</page></paper>";
    EXPECT_TRUE(doc.load_string(xml.c_str()));
    paper = std::make_unique<Mark>(doc.document_element(), nullptr);
    page = std::make_unique<Page>(doc.document_element().child("page"), *paper, false);
  }
};

// A picture of paper with the pixels given.
std::shared_ptr<kit::BitmapData> picture(int w, int h,
                                         const std::vector<std::pair<kit::Point, uint32_t>>& pixels,
                                         uint32_t fill = kPaper) {
  auto bd = std::make_shared<kit::BitmapData>(w, h, true, fill);
  for (const auto& [at, colour] : pixels)
    bd->setPixel32(static_cast<int>(at.x), static_cast<int>(at.y), colour);
  return bd;
}

std::vector<kit::Point> positions(const TestPage& page, std::shared_ptr<kit::BitmapData> bd) {
  return page.page->scanMarkers(std::move(bd)).markPositions;
}

TEST(MarkerScanTest, MarkersGoToTheMarksOfTheirSideInReadingOrder) {
  struct Case {
    const char* name;
    const char* marks;
    std::vector<std::pair<kit::Point, uint32_t>> markers;
    std::vector<kit::Point> want;
  };
  const std::vector<Case> cases = {
      {"two black in rows",
       R"(<mark text="a"/><mark text="b"/>)",
       {{{10, 40}, kBlack}, {{5, 60}, kBlack}},
       {{10, 40}, {5, 60}}},
      {"left first in a row",
       R"(<mark text="a"/><mark text="b"/>)",
       {{{30, 40}, kBlack}, {{10, 40}, kBlack}},
       {{10, 40}, {30, 40}}},
      {"a red mark between black ones",
       R"(<mark text="a"/><mark text="b" side="1"/><mark text="c"/>)",
       {{{1, 1}, kBlack}, {{9, 2}, kRed}, {{4, 5}, kRed}, {{2, 8}, kBlack}},
       {{1, 1}, {9, 2}, {2, 8}}},
      {"a fixed place takes no marker",
       R"(<mark text="a" pos="50 60"/><mark text="b"/>)",
       {{{3, 4}, kBlack}},
       {{50, 60}, {3, 4}}},
      {"too few markers leave (0, 0)",
       R"(<mark text="a"/><mark text="b"/><mark text="c" side="1"/>)",
       {{{7, 7}, kBlack}},
       {{7, 7}, {0, 0}, {0, 0}}},
      {"surplus markers place nothing",
       R"(<mark text="a"/>)",
       {{{2, 2}, kBlack}, {{3, 3}, kBlack}, {{4, 4}, kRed}},
       {{2, 2}}},
      {"other colours are no markers",
       R"(<mark text="a"/><mark text="b" side="1"/>)",
       {{{1, 1}, 0xFE000000}, {{2, 2}, 0xFFFF0001}, {{3, 3}, 0x00000000}, {{4, 4}, kRed}, {{5, 5}, kBlack}},
       {{5, 5}, {4, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestPage page(c.marks);
    EXPECT_EQ(positions(page, picture(64, 64, c.markers)), c.want);
  }
}

TEST(MarkerScanTest, MarkersArePaintedWithThePixelReadBeforeThem) {
  TestPage page(R"(<mark text="a"/><mark text="b"/><mark text="c"/><mark text="d" side="1"/>)");
  // Row 0: a marker in the corner, then ink. Row 1 ends in ink; row 2
  // starts with a marker. Row 3: two markers side by side after paper.
  auto bd = picture(
      4, 4,
      {{{0, 0}, kBlack}, {{1, 0}, kInk}, {{3, 1}, kInk}, {{0, 2}, kBlack}, {{1, 3}, kBlack}, {{2, 3}, kRed}});
  const auto result = page.page->scanMarkers(bd);
  EXPECT_EQ(result.bitmapData, bd);              // painted in place
  EXPECT_EQ(bd->getPixel32(0, 0), 0x00000000u);  // nothing read before it: transparent
  EXPECT_EQ(bd->getPixel32(0, 2), kInk);         // the last pixel of the row above
  EXPECT_EQ(bd->getPixel32(1, 3), kPaper);
  // The pixel read before the red marker is the black marker as it was.
  EXPECT_EQ(bd->getPixel32(2, 3), kBlack);
  EXPECT_EQ(result.markPositions, (std::vector<kit::Point>{{0, 0}, {0, 2}, {1, 3}, {2, 3}}));
  // Everything else is as drawn.
  EXPECT_EQ(bd->getPixel32(1, 0), kInk);
  EXPECT_EQ(bd->getPixel32(3, 3), kPaper);

  // An opaque picture stays opaque where it is painted.
  auto opaque = std::make_shared<kit::BitmapData>(2, 1, false, kPaper);
  opaque->setPixel32(0, 0, kBlack);
  page.page->scanMarkers(opaque);
  EXPECT_EQ(opaque->getPixel32(0, 0), 0xFF000000u);
}

TEST(MarkerScanTest, RangesDrawAFreshPlaceEveryTime) {
  TestPage page(R"(<mark text="a" pos="0 0" pos2="10 20"/><mark text="b"/>)");
  Draws draws({0.5, 0.5, 0.95, 0.0});
  const auto first = positions(page, picture(8, 8, {{{6, 1}, kBlack}}));
  const auto second = positions(page, picture(8, 8, {{{6, 1}, kBlack}}));
  EXPECT_EQ(first, (std::vector<kit::Point>{{5, 10}, {6, 1}}));
  EXPECT_EQ(second, (std::vector<kit::Point>{{9, 0}, {6, 1}}));
}

TEST(MarkerScanTest, ThePagePictureComesFromThePackAnewEachTime) {
  auto drawn = picture(5, 3, {{{2, 1}, kBlack}, {{4, 2}, kRed}});
  Art::loadBytes(Art::pack({{"assets/rerivi/p.png", drawn->encodePng()}}), "pack");
  TestPage page(R"(<mark text="a" side="1"/><mark text="b"/>)");
  const auto a = page.page->getInnerBitmapDataAndMarkPositions();
  const auto b = page.page->getInnerBitmapDataAndMarkPositions();
  EXPECT_NE(a.bitmapData, b.bitmapData);
  EXPECT_EQ(a.markPositions, (std::vector<kit::Point>{{4, 2}, {2, 1}}));
  EXPECT_EQ(a.bitmapData->getPixel32(2, 1), kPaper);
  EXPECT_EQ(a.bitmapData->getPixel32(4, 2), kPaper);
}

TEST(MarkerScanTest, ThePagePictureMadeAgainIsTheSamePixelsAndDrawsNoPlaces) {
  // Markers of both sides, one in the corner, one after ink, and a mark
  // whose place is drawn from a range.
  auto drawn = picture(6, 4, {{{0, 0}, kBlack}, {{1, 1}, kInk}, {{2, 1}, kRed}, {{5, 3}, kBlack}});
  Art::loadBytes(Art::pack({{"assets/rerivi/p.png", drawn->encodePng()}}), "pack");
  TestPage page(R"(<mark text="a" pos="0 0" pos2="10 20"/><mark text="b"/><mark text="c" side="1"/>)");
  Draws draws({0.5, 0.5});
  const auto first = page.page->getInnerBitmapDataAndMarkPositions();
  ASSERT_EQ(draws.taken(), 2u);
  const auto again = page.page->getInnerBitmapData();
  EXPECT_EQ(draws.taken(), 2u) << "making the picture again draws no place";
  ASSERT_NE(again, first.bitmapData);
  const kit::Rectangle all = first.bitmapData->get_rect();
  EXPECT_EQ(again->getVector(all), first.bitmapData->getVector(all));
  EXPECT_EQ(again->getPixel32(2, 1), kInk) << "the red marker painted as the first time";
  EXPECT_EQ(again->getPixel32(0, 0), 0x00000000u);
}

TEST(MarkerScanTest, ASharedPagePictureIsDecodedOnceWhileHeldAndPlacesMarksAsTheScanDoes) {
  auto drawn = picture(6, 4, {{{0, 0}, kBlack}, {{1, 1}, kInk}, {{2, 1}, kRed}, {{5, 3}, kBlack}});
  Art::loadBytes(Art::pack({{"assets/rerivi/p.png", drawn->encodePng()}}), "pack");
  TestPage page(
      R"(<mark text="a" pos="0 0" pos2="10 20"/><mark text="b"/><mark text="c" side="1"/><mark text="d"/>)"
      R"(<mark text="e" side="1"/>)");
  const std::vector<kit::Point> want = {{5, 10}, {0, 0}, {2, 1}, {5, 3}, {0, 0}};
  {
    Draws draws({0.5, 0.5});
    EXPECT_EQ(page.page->getInnerBitmapDataAndMarkPositions().markPositions, want);
  }
  Draws draws({0.5, 0.5, 0.5, 0.5});
  auto first = page.page->getSharedInnerBitmapDataAndMarkPositions();
  auto second = page.page->getSharedInnerBitmapDataAndMarkPositions();
  EXPECT_EQ(first.markPositions, want);
  EXPECT_EQ(second.markPositions, want) << "the kept markers, the range drawn again";
  EXPECT_EQ(draws.taken(), 4u);
  EXPECT_EQ(first.bitmapData, second.bitmapData) << "one picture while it is held";
  EXPECT_EQ(page.page->getSharedInnerBitmapData(), first.bitmapData);
  const kit::Rectangle all = first.bitmapData->get_rect();
  EXPECT_EQ(first.bitmapData->getVector(all), page.page->getInnerBitmapData()->getVector(all));
  // Let go by all, it is decoded again, the same.
  const std::vector<uint32_t> pixels = first.bitmapData->getVector(all);
  const std::weak_ptr<kit::BitmapData> gone = first.bitmapData;
  first.bitmapData.reset();
  second.bitmapData.reset();
  EXPECT_TRUE(gone.expired());
  const auto again = page.page->getSharedInnerBitmapData();
  EXPECT_EQ(again->getVector(all), pixels);
}

}  // namespace
}  // namespace booth
