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
// (LayoutImage), set there as the page's layout sets an article
// (NewsPage). An area the day's news leave empty gets a small story of the
// filler categories (News::getPage, which the day records as printed), so
// the page is newsprint from edge to edge. Song
// "Theme"; pausable.
//
// Stamp angles come from the random source, so the page differs a little
// each time it is built; the fillers and the small print do not.
class NewsScreen : public GameScreen {
 public:
  static constexpr int32_t kTimeTextBaselineY = 50;
  static constexpr int32_t kTimeTextColor = 0x605F58;
  static constexpr const char* kPagePicture = "assets/News.png";

  // Builds the page of `day` (the story's day in the game) with the areas of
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
};

}  // namespace screen
