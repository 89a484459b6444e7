#pragma once

#include <cstdint>
#include <memory>
#include <optional>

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
// masthead; over it go the date, small grey marks scattered along the text
// lines of its four columns (26 lines each), and up to five of the day's
// articles, each in the area its key colour marks on the day's layout
// picture (LayoutImage): headline, sub-headline, a stamp at a slant over
// the text, a picture or a face under it. An area without an article, or
// an article with neither headline nor sub-headline, shows an empty grey
// picture block. Song "Theme"; pausable.
//
// Marks, stamp angles and stamp places come from the random source, so the
// page differs each time it is built.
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
  static constexpr int32_t kMarkColor = 0xDCDACB;
  static constexpr int32_t kNumCols = 4;
  static constexpr int32_t kNumLines = 26;
  static constexpr const char* kPagePicture = "assets/News.png";

  // The smallest multiple of a line's pitch (6) that is at least y.
  static int32_t roundToNearestLine(double y);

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
  explicit NewsScreen(std::shared_ptr<Day> day, const LayoutImage* layout = nullptr);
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
  void listMembers(MemberDisposal& members) override;

 private:
  void addMarks();
  // The article (or none) in the area `rect` (columns and lines), as the
  // `index`th article of the page.
  void addArticle(int32_t index, const kit::Rectangle& rect, const NewsArticle* article);
};

}  // namespace screen
