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

  data::Fonts::get("title_news");
  data::Fonts::get("regular");

  auto date = data::Fonts::get("regular")->makeTextField();
  date->set_name("date");
  date->set_color(kTimeTextColor);
  date->set_text(Util::formatVerboseDate(day->date));
  date->set_x(std::floor(page->get_width() / 2.0 - date->finalWidth / 2.0));
  date->set_y(kTimeTextBaselineY - date->get_font()->ascent);
  rerivIprite->addChild(date);

  const std::vector<kit::Rectangle> rects = layout != nullptr ? layout->rects : LayoutImage(day->id).rects;
  const std::vector<NewsArticle> none;
  const std::vector<NewsArticle>& articles = day->news ? day->news->articles : none;
  // An area the day's news leave empty gets a small story of its own.
  std::vector<NewsArticle> stories(articles.begin(),
                                   articles.begin() + std::min(articles.size(), rects.size()));
  const size_t empty = rects.size() - stories.size();
  for (NewsArticle& story : fillers(day->id, stories, empty)) stories.push_back(std::move(story));
  for (size_t i = 0; i < rects.size(); ++i) {
    NewsPage::addArticle(*rerivIprite, static_cast<int32_t>(i), rects[i],
                         i < stories.size() ? &stories[i] : nullptr, stories);
  }
}

NewsScreen::~NewsScreen() = default;

std::vector<NewsArticle> NewsScreen::fillers(int32_t dayId, const std::vector<NewsArticle>& shown,
                                             size_t count) {
  std::vector<NewsArticle> out;
  const auto& categories = data::News::fillerCategories();
  const auto onPage = [&](const NewsArticle& a) {
    const auto same = [&](const NewsArticle& b) { return a.title == b.title && a.sub == b.sub; };
    return std::any_of(shown.begin(), shown.end(), same) || std::any_of(out.begin(), out.end(), same);
  };
  // Round the categories, starting at one the day picks, a story each.
  const size_t n = categories.size();
  for (size_t round = 0; round < 8 && out.size() < count; ++round) {
    for (size_t k = 0; k < n && out.size() < count; ++k) {
      const auto stories =
          ::News::getArticles(data::News::kFillerPrefix + categories[(static_cast<size_t>(dayId) + k) % n]);
      if (stories.empty()) continue;
      const NewsArticle& story = stories[(static_cast<size_t>(dayId) + round) % stories.size()];
      if (!onPage(story)) out.push_back(story);
    }
  }
  return out;
}

void NewsScreen::goButton_onClick() { host().fadeToScreen("day"); }

void NewsScreen::onEnterFrame() {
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
