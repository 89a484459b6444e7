// Where the pages in the filer drawer's way go as it opens, on the desk of
// the wide canvas (392 x 217 from (178, 0)) with the open drawer 124 x 176
// from (198, 41), 14 pixels right of where the booth puts it, so that the
// rule book does not fit beside it (as on the tall canvas's narrower desk):
// beside the drawer where there is room, over no other page
// where there is a place, whole on the desk, and every page left a part to
// take hold of, stacked under the others where over them it would hide one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "booth/desk/PagesAside.h"

namespace {

using booth::LyingPage;

const kit::Rectangle kDesk(178, 0, 392, 217);
const kit::Rectangle kDrawer(198, 41, 124, 176);

struct AsideCase {
  std::string name;
  // Bottom to top.
  std::vector<LyingPage> pages;
  std::vector<kit::Point> to;
  std::vector<size_t> stack;
};

LyingPage inTheWay(double x, double y, double w, double h) { return {{x, y, w, h}, kDesk, true}; }
LyingPage lying(double x, double y, double w, double h) { return {{x, y, w, h}, kDesk, false}; }

TEST(PagesAsideTest, LaysThePagesInTheWayWholeBesideItOverAsLittleAsCanBe) {
  const std::vector<AsideCase> cases = {
      {"a page with room beside the drawer goes there, straight across",
       {inTheWay(200, 30, 136, 156)},
       {{324, 30}},
       {0}},
      {"a page that would hang off the desk beside the drawer lies against its edge, a little over the "
       "drawer",
       {inTheWay(184, 23, 260, 214)},
       {{310, 0}},
       {0}},
      {"a small page goes where it lies over no other page, above the drawer, not onto the one beside it",
       {lying(324, 0, 136, 92), inTheWay(250, 60, 84, 30)},
       {{324, 0}, {239, 9}},
       {0, 1}},
      {"a page that would hide one beside the drawer goes under it",
       {lying(430, 10, 136, 92), inTheWay(184, 0, 260, 214)},
       {{430, 10}, {310, 0}},
       {1, 0}},
      {"a page laid over two beside the drawer leaves each a part to take hold of",
       {lying(310, 0, 260, 214), lying(324, 9, 150, 200), inTheWay(250, 60, 136, 156)},
       {{310, 0}, {324, 9}, {434, 61}},
       {0, 1, 2}},
  };
  for (const AsideCase& c : cases) {
    SCOPED_TRACE(c.name);
    const booth::PagesAside aside = booth::layPagesAside(c.pages, kDrawer, {});
    ASSERT_EQ(aside.to.size(), c.pages.size());
    for (size_t i = 0; i < c.to.size(); ++i) {
      EXPECT_EQ(aside.to[i], c.to[i]) << "page " << i;
      const kit::Rectangle page(aside.to[i].x, aside.to[i].y, c.pages[i].rect.width, c.pages[i].rect.height);
      EXPECT_TRUE(kDesk.containsRect(page)) << "page " << i << " at " << page.toString();
    }
    EXPECT_EQ(aside.stack, c.stack);
    std::vector<kit::Rectangle> rects;
    for (size_t i = 0; i < c.pages.size(); ++i)
      rects.emplace_back(aside.to[i].x, aside.to[i].y, c.pages[i].rect.width, c.pages[i].rect.height);
    for (size_t i = 0; i < c.pages.size(); ++i)
      EXPECT_TRUE(booth::showsGrip(i, aside.stack, rects))
          << "page " << i << " shows nothing to take hold of";
  }
}

TEST(PagesAsideTest, AGripIsASquareClearOfThePagesOverIt) {
  // A page 100 x 100 at the origin under others.
  const std::vector<kit::Rectangle> rects = {{0, 0, 100, 100}, {0, 0, 100, 84},    {0, 0, 84, 100},
                                             {0, 0, 90, 90},   {-10, 84, 200, 30}, {0, 0, 100, 85}};
  EXPECT_TRUE(booth::showsGrip(0, {0}, rects)) << "alone";
  EXPECT_TRUE(booth::showsGrip(0, {0, 1}, rects)) << "a strip of 16 along its foot";
  EXPECT_FALSE(booth::showsGrip(0, {0, 5}, rects)) << "a strip of 15 along its foot";
  EXPECT_TRUE(booth::showsGrip(0, {0, 1, 2}, rects)) << "the corner of 16 x 16 that neither covers";
  EXPECT_FALSE(booth::showsGrip(0, {0, 1, 2, 4}, rects)) << "the corner under a band across its foot";
  EXPECT_FALSE(booth::showsGrip(0, {0, 1, 3}, rects)) << "strips of 16 and 10 that meet, no square of 16";
  EXPECT_TRUE(booth::showsGrip(0, {1, 3, 5, 0}, rects)) << "over them";
}

}  // namespace
