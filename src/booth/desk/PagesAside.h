#pragma once

#include <cstddef>
#include <vector>

#include "kit/Point.h"
#include "kit/Rectangle.h"

namespace booth {

// One page lying open on the desk, as the desk makes room for something
// coming up under the papers (the filer drawer pulled open). Rectangles are
// in the desk layer's space.
struct LyingPage {
  // Where the open page lies (or is on its way to).
  kit::Rectangle rect;
  // Where it lies whole on the desk (DeskItem::get_wholeOnDeskArea).
  kit::Rectangle room;
  // It lies in the way, and is laid aside.
  bool inTheWay = false;
};

// Where the pages go and how they stack then.
struct PagesAside {
  // Each page's top-left corner, in the order the pages were given: where
  // it lies for a page out of the way.
  std::vector<kit::Point> to;
  // The pages bottom to top, as indices of the pages given.
  std::vector<size_t> stack;
};

// The side of the square of a page that a player still takes hold of
// easily where the page lies partly under others.
inline constexpr double kPageGrip = 16;

// Lays the pages in the way aside from `away`, one after another from the
// bottom of the stack up, each to the place found best in this order:
//   1. whole on the desk (on each axis the page fits);
//   2. as little over `away` as can be (none at all where there is room);
//   3. as little over the `keepOff` areas as can be (the inspect button's
//      corner, the rifles' keys and cases);
//   4. over no other page, where there is such a place;
//   5. else where every page it lies over or under still shows a square of
//      kPageGrip to take hold of, and so does the page itself: stacked as
//      before, or else under the others, or else over them;
//   6. over as little of the other pages as can be, then the shortest way.
// The pages are given bottom to top. Pages out of the way stay where they
// are; pages in the way not yet laid aside count as gone.
PagesAside layPagesAside(const std::vector<LyingPage>& pages, const kit::Rectangle& away,
                         const std::vector<kit::Rectangle>& keepOff);

// Whether the page `index` of `rects` shows a square of kPageGrip (or its
// whole width or height where it is smaller) not lying under the pages
// after it in `stack` (bottom to top).
bool showsGrip(size_t index, const std::vector<size_t>& stack, const std::vector<kit::Rectangle>& rects);

}  // namespace booth
