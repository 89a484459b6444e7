/*
 * Builds the morning newspaper once, in the constructor, and afterwards only keeps time. The
 * button is placed first, because the page picture is centred in the space above it. The date and
 * the articles are children of the page sprite, so their coordinates are the page's own. Areas and
 * stories are paired by index, and NewsPage sets each pair. A click on the button fades to the
 * day, and each frame adds the clock's step to the play time.
 */
#include "shell/screen/news/NewsScreen.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/MemberDisposal.h"
#include "core/Util.h"
#include "data/FontDef.h"
#include "data/Fonts.h"
#include "data/News.h"
#include "entrants/Day.h"
#include "entrants/News.h"
#include "entrants/NewsArticle.h"
#include "facts/GameState.h"
#include "kit/BitmapData.h"
#include "kit/Sprite.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "media/PxTextField.h"
#include "media/UtilMedia.h"
#include "shell/screen/ScreenHost.h"
#include "shell/screen/news/LayoutImage.h"
#include "shell/screen/news/NewsPage.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "ui/PushButton.h"

namespace screen {

NewsScreen::NewsScreen(ScreenHost& host, std::shared_ptr<Day> day, const LayoutImage* layout)
    : GameScreen(host) {
  set_name("newsScreen");
  songId = "Theme";
  enablePause();
  clock.start();
  if (!day) throw std::runtime_error("The newspaper needs a day");
  const int32_t W = Layout::current().pixelWidth;
  const int32_t LH = Layout::current().pixelHeight;

  goButton = Util::makePushButton(Lang::text.get("menu_walktowork"));
  goButton->set_name("goButton");
  goButton->whenClick = [this](ui::Button&) { goButton_onClick(); };
  goButton->set_x(std::floor(W / 2.0 - goButton->get_width() / 2.0));
  goButton->set_y(std::trunc(LH * 290.0 / 320.0));
  addChild(goButton);

  const auto page = Art::getBitmapData(kPagePicture);
  rerivIprite = std::make_shared<kit::Sprite>();
  rerivIprite->set_name("page");
  Util::drawBitmapDataOffsetIntoGraphics(rerivIprite->get_graphics(), page);
  rerivIprite->set_x(std::floor(W / 2.0 - page->get_width() / 2.0));
  rerivIprite->set_y(std::floor(goButton->get_y() / 2 - page->get_height() / 2.0));
  addChild(rerivIprite);

  // The results are dropped: a missing font throws here, before getPage is asked for the day's
  // stories.
  data::Fonts::get("title_news");
  data::Fonts::get("regular");

  auto date = data::Fonts::get("regular")->makeTextField();
  date->set_name("date");
  date->set_color(kTimeTextColor);
  date->set_text(Util::formatVerboseDate(day->date));
  date->set_x(std::floor(page->get_width() / 2.0 - date->finalWidth / 2.0));
  // A field is placed by its top, so the ascent is taken off to stand the text on row 50 of the
  // page.
  date->set_y(kTimeTextBaselineY - date->get_font()->ascent);
  rerivIprite->addChild(date);

  // The areas are copied, so a layout passed in need not outlive the constructor.
  const std::vector<kit::Rectangle> rects = layout != nullptr ? layout->rects : LayoutImage(day->id).rects;
  // The day's news first; an area they leave empty gets a small story of
  // its own, one that has not run too lately (the day keeps what ran).
  const booth::FactSet* facts = GameState::instance ? GameState::instance->facts.get() : nullptr;
  const std::vector<NewsArticle> stories = (day->news ? *day->news : News()).getPage(day->id, facts);
  // The areas set the count: with five areas and three stories, areas 3 and 4 get a null article.
  for (size_t i = 0; i < rects.size(); ++i) {
    NewsPage::addArticle(*rerivIprite, static_cast<int32_t>(i), rects[i],
                         i < stories.size() ? &stories[i] : nullptr, stories);
  }
}

NewsScreen::~NewsScreen() = default;

void NewsScreen::goButton_onClick() { host().fadeToScreen("day"); }

void NewsScreen::onEnterFrame() {
  // Updated first, so that get_dt gives this frame's step.
  clock.update();
  if (GameState::instance) GameState::instance->incPlaytime(clock.get_dt());
}

void NewsScreen::listMembers(MemberDisposal& members) {
  GameScreen::listMembers(members);
  members.member("goButton", goButton);
  members.member("rerivIprite", rerivIprite);
  members.member("eventDisposer", eventDisposer);
}

}  // namespace screen
