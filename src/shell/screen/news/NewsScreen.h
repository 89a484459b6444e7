#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/Clock.h"
#include "core/EventDisposer.h"
#include "kit/Rectangle.h"
#include "shell/screen/GameScreen.h"

class Day;
class NewsArticle;

namespace kit {
class Sprite;
}
namespace ui {
class Button;
}

namespace screen {

class LayoutImage;

// The morning newspaper ("news"): the front page of the day's paper above
// one button that goes on to the day. The page picture holds the
// masthead; over it go the date and up to five of the day's articles,
// each in the area its key colour marks on the day's layout picture
// (LayoutImage), on a sheet of newsprint over the whole area (a rule under
// it where another story follows). An area the day's news leave empty
// gets a small story of the filler categories, so the page is newsprint
// from edge to edge.
//
// An article: its headline, centred, in the largest type that sets it
// whole with room for its photograph at a readable size (a smaller type
// than the large one drops a sub-headline that would go under it); the
// sub-headline under it, or to the right of a wide story's photograph; the
// photograph (twice its size where a wide story has the room, a face as
// on a document, in the page's greys); the
// stamp beside the headline on a wide story, under the headline or across
// the foot of the photograph on a narrow one, never over a headline; and
// the small print (NewsType) in the area's columns down to its foot. Song
// "Theme"; pausable.
//
// Stamp angles come from the random source, so the page differs a little
// each time it is built; the fillers and the small print do not.
class NewsScreen : public GameScreen {
 public:
  static constexpr int32_t kArticleX = 13;
  static constexpr int32_t kArticleY = 56;
  static constexpr int32_t kColWidth = 80;
  static constexpr int32_t kColPaddingX = 5;
  static constexpr int32_t kLineHeight = 5;
  static constexpr int32_t kLinePaddingY = 1;
  static constexpr int32_t kArticlePaddingX = 1;
  static constexpr int32_t kTimeTextBaselineY = 50;
  static constexpr int32_t kTextDrop = 2;
  static constexpr int32_t kPaperColor = 0xEFEDDC;
  static constexpr int32_t kImageColor = 0xCBCABB;
  static constexpr int32_t kTextColor = 0x000000;
  static constexpr int32_t kTimeTextColor = 0x605F58;
  // The dark tone of a face printed on the page.
  static constexpr int32_t kFaceInkColor = 0x605F58;
  // A stamp is set at a slant of up to this many degrees either way.
  static constexpr double kStampAngle = 8;
  static constexpr int32_t kNumCols = 4;
  static constexpr int32_t kNumLines = 26;
  static constexpr const char* kPagePicture = "assets/News.png";

  // The smallest multiple of a line's pitch (6) that is at least y.
  static int32_t roundToNearestLine(double y);
  // Up to `count` small stories of the filler categories for the areas the
  // day's news leave empty: a story from each category in turn, starting
  // at one the day picks, none that `shown` or an earlier pick holds.
  static std::vector<NewsArticle> fillers(int32_t dayId, const std::vector<NewsArticle>& shown, size_t count);

  // Builds the page of `day` (Game::day in the game) with the areas of
  // `layout`, or of the day's layout picture when none is given. Throws "The
  // newspaper needs a day" without one, "Font not found: " + id without
  // "title_news" or "regular", and the asset pack's error for a missing
  // page, layout, stamp or article picture.
  //
  // However small an area, nothing is drawn with a size of 0 or less: an
  // area without columns or lines (a key colour the layout lacks) holds no
  // article, a block or sheet is at least one pixel, and the sheet of
  // newsprint under an article at least one line high.
  NewsScreen(ScreenHost& host, std::shared_ptr<Day> day, const LayoutImage* layout = nullptr);
  ~NewsScreen() override;

  std::shared_ptr<ui::Button> goButton;
  // The page: its drawing holds the page picture, its children the date,
  // the marks and the articles.
  std::shared_ptr<kit::Sprite> rerivIprite;
  EventDisposer eventDisposer;
  Clock clock;

  // Fades to the day.
  void goButton_onClick();
  void onEnterFrame() override;
  bool countsPlayTime() const override { return true; }
  void listMembers(MemberDisposal& members) override;

 private:
  // The article (or none) in the area `rect` (columns and lines), as the
  // `index`th article of `page`.
  void addArticle(int32_t index, const kit::Rectangle& rect, const NewsArticle* article,
                  const std::vector<NewsArticle>& page);
};

}  // namespace screen
