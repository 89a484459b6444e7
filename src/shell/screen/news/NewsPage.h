#pragma once

#include <cstdint>
#include <vector>

class NewsArticle;

namespace kit {
class DisplayObjectContainer;
struct Rectangle;
}  // namespace kit

namespace screen {

// The layout of the newspaper's front page: a grid of four columns and 26
// lines below the masthead, and how one article is set into its area of
// it. The news screen (NewsScreen) lays its page out with it; it needs no
// screen, only the container the article goes into and the fonts
// "title_news", "regular" and "small_tight".
//
// An article: a sheet of newsprint over the whole area (a rule under it
// where another story follows); its headline, centred, in the largest
// type that sets it whole with room for its photograph at a readable size,
// the large type in three rows at most (a smaller type than the large one
// drops a sub-headline that would go under it); the sub-headline under it, or to the right of a wide story's
// photograph; the photograph (twice its size where a wide story has the
// room, a face as on a document, in the page's greys); the stamp beside
// the headline on a wide story, under the headline or across the foot of
// the photograph on a narrow one, never over a headline; and the small
// print (NewsType) in the area's columns down to its foot. A stamp's slant
// is drawn from the random source.
class NewsPage {
 public:
  static constexpr int32_t kArticleX = 13;
  static constexpr int32_t kArticleY = 56;
  static constexpr int32_t kColWidth = 80;
  static constexpr int32_t kColPaddingX = 5;
  static constexpr int32_t kLineHeight = 5;
  static constexpr int32_t kLinePaddingY = 1;
  static constexpr int32_t kArticlePaddingX = 1;
  static constexpr int32_t kTextDrop = 2;
  static constexpr int32_t kPaperColor = 0xEFEDDC;
  static constexpr int32_t kImageColor = 0xCBCABB;
  static constexpr int32_t kTextColor = 0x000000;
  // The dark tone of a face printed on the page.
  static constexpr int32_t kFaceInkColor = 0x605F58;
  // A stamp is set at a slant of up to this many degrees either way.
  static constexpr double kStampAngle = 8;
  static constexpr int32_t kNumCols = 4;
  static constexpr int32_t kNumLines = 26;
  // The most rows a headline is set over in the large type.
  static constexpr int32_t kMaxLargeRows = 3;

  // The smallest multiple of a line's pitch (6) that is at least y.
  static int32_t roundToNearestLine(double y);

  // Sets the article (or, with none, a bare sheet of newsprint with small
  // print) in the area `rect` (columns and lines) of `page` as the
  // `index`th article: its children are named "article" + index + "-paper",
  // "-rule", "-title" or "-sub" (a sub-headline alone), "-sub", "-picture",
  // "-stamp" and "-type". The small print is set from the article's words,
  // then those of the other `stories` of the page. An area without columns
  // or lines holds nothing (a warning says so); nothing is drawn with a
  // size of 0 or less. Throws "Font not found: " + id without one of the
  // fonts, and the asset pack's error for a missing stamp or picture.
  static void addArticle(kit::DisplayObjectContainer& page, int32_t index, const kit::Rectangle& rect,
                         const NewsArticle* article, const std::vector<NewsArticle>& stories);
};

}  // namespace screen
