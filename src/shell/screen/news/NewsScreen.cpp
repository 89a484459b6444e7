#include "shell/screen/news/NewsScreen.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/BitmapDataUtil.h"
#include "core/MemberDisposal.h"
#include "core/Num.h"
#include "core/Random.h"
#include "core/Trace.h"
#include "core/Util.h"
#include "data/FontDef.h"
#include "data/Fonts.h"
#include "entrants/Day.h"
#include "entrants/GameState.h"
#include "entrants/News.h"
#include "entrants/NewsArticle.h"
#include "entrants/face/Face.h"
#include "entrants/face/Spec.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Sprite.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "media/PxBitmapFont.h"
#include "media/PxTextAlign.h"
#include "media/PxTextField.h"
#include "media/UtilMedia.h"
#include "shell/Game.h"
#include "shell/screen/news/LayoutImage.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "ui/PushButton.h"

namespace screen {

namespace {

constexpr int32_t kNewsColPitch = NewsScreen::kColWidth + NewsScreen::kColPaddingX;
constexpr int32_t kNewsLinePitch = NewsScreen::kLineHeight + NewsScreen::kLinePaddingY;

std::shared_ptr<kit::BitmapData> newsBlock(double w, double h, int32_t rgb) {
  // Never an empty or negative picture, however small the area.
  return kit::BitmapData::create(std::max(1, Num::truncToInt(w)), std::max(1, Num::truncToInt(h)), false,
                                 0xFF000000u | static_cast<uint32_t>(rgb));
}

std::shared_ptr<kit::Bitmap> newsBitmap(std::shared_ptr<kit::BitmapData> data, const std::string& name,
                                        double x, double y) {
  auto bitmap = std::make_shared<kit::Bitmap>(std::move(data));
  bitmap->set_name(name);
  bitmap->set_x(x);
  bitmap->set_y(y);
  return bitmap;
}

// A wrapping text field of the page in `fontId`, `width` wide at most.
std::shared_ptr<pxBitmapFont::PxTextField> newsTextField(const std::string& fontId, const std::string& text,
                                                         double width, bool centred,
                                                         const std::string& name) {
  auto field = data::Fonts::get(fontId)->makeTextField();
  field->set_name(name);
  field->set_color(NewsScreen::kTextColor);
  field->set_multiLine(true);
  field->setWidth(std::max(1, Num::truncToInt(width)));
  if (centred) field->set_alignment(pxBitmapFont::PxTextAlign::CENTER);
  field->set_text(text);
  return field;
}

// Where the top of a field's capitals sits at `top`.
double newsCapTop(const pxBitmapFont::PxTextField& field, double top) {
  return top - field.get_font()->ascent + field.get_font()->capHeight;
}

// A picture of the news file: "Face:" and a face recipe, drawn as on a
// document in the page's two tones, or a picture of the asset pack.
std::shared_ptr<kit::BitmapData> newsPicture(const std::string& image) {
  static const std::string kFace = "Face:";
  if (image.starts_with(kFace)) {
    const face::Face face(face::Spec::fromString(image.substr(kFace.size())), true);
    return face.getDocBitmapData(0.5001, false, true, static_cast<uint32_t>(NewsScreen::kImageColor),
                                 static_cast<uint32_t>(NewsScreen::kPaperColor));
  }
  return Art::getBitmapData(image);
}

}  // namespace

int32_t NewsScreen::roundToNearestLine(double y) {
  return Num::truncToInt(std::ceil(y / kNewsLinePitch)) * kNewsLinePitch;
}

NewsScreen::NewsScreen(std::shared_ptr<Day> day, const LayoutImage* layout) {
  set_name("newsScreen");
  songId = "Theme";
  enablePause();
  clock.start();
  if (!day) throw std::runtime_error("The newspaper needs a day");
  const int32_t W = Layout::pixelWidth;
  const int32_t LH = Layout::pixelHeight;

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

  addMarks();

  const std::vector<kit::Rectangle> rects = layout != nullptr ? layout->rects : LayoutImage(day->id).rects;
  const std::vector<NewsArticle> none;
  const std::vector<NewsArticle>& articles = day->news ? day->news->articles : none;
  for (size_t i = 0; i < rects.size(); ++i) {
    addArticle(static_cast<int32_t>(i), rects[i], i < articles.size() ? &articles[i] : nullptr);
  }
}

NewsScreen::~NewsScreen() = default;

void NewsScreen::addMarks() {
  const auto pixels = kit::BitmapData::create(1, kLineHeight, false, 0xFF000000u | kMarkColor);
  const auto step = [] { return Num::truncToInt(Util::lerp(0.3, 0.8, Random::next()) * 60); };
  int32_t u = step();
  int32_t line = u / 60;
  int32_t column = line / kNumLines;
  while (column < kNumCols) {
    rerivIprite->addChild(newsBitmap(pixels, "mark", u % 60 + 23 + kNewsColPitch * column,
                                     (line % kNumLines) * kNewsLinePitch + kArticleY));
    u += step();
    line = u / 60;
    column = line / kNumLines;
  }
}

void NewsScreen::addArticle(int32_t index, const kit::Rectangle& rect, const NewsArticle* article) {
  const std::string name = "article" + Num::formatInt(index);
  if (rect.width < 1 || rect.height < 1) {
    // A layout without this area places no article in it.
    Trace::warn(name + " has no area on the layout");
    return;
  }
  kit::DisplayObjectContainer& pageSprite = *rerivIprite;
  const kit::Point pos(rect.x * kNewsColPitch + kArticleX, rect.y * kNewsLinePitch + kArticleY);
  const double w = rect.width * kNewsColPitch - kColPaddingX;
  const double h = rect.height;
  double bottom = pos.y;
  const int32_t backgroundIndex = pageSprite.get_numChildren();

  if (article != nullptr && article->title) {
    auto headline = newsTextField("title_news", *article->title, w - 2, true, name + "-title");
    headline->set_x(std::floor(w / 2 + pos.x - headline->finalWidth / 2.0));
    headline->set_y(newsCapTop(*headline, std::floor(pos.y + kTextDrop)));
    if (headline->hyphenated || headline->finalHeight / double(kNewsLinePitch) > h) {
      // Too long for the large type: the headline alone, in the small one.
      headline = newsTextField("regular", *article->title, w - 2, true, name + "-title");
      headline->set_x(std::floor(w / 2 + pos.x - headline->finalWidth / 2.0));
      headline->set_y(newsCapTop(*headline, std::floor(pos.y + kTextDrop)));
      if (headline->finalHeight / double(kNewsLinePitch) <= h) {
        pageSprite.addChild(headline);
        bottom = headline->get_y() + headline->finalHeight;
      }
    } else {
      pageSprite.addChild(headline);
      bottom = headline->get_y() + headline->finalHeight;
      if (article->sub) {
        auto sub = newsTextField("regular", *article->sub, w - 2, false, name + "-sub");
        sub->set_x(std::floor(headline->get_x() + headline->finalWidth / 2.0 - sub->finalWidth / 2.0));
        sub->set_y(newsCapTop(*sub, std::floor(headline->get_y() + headline->finalHeight + 4)));
        if ((sub->get_y() + sub->finalHeight - pos.y) / kNewsLinePitch <= h) {
          pageSprite.addChild(sub);
          bottom = sub->get_y() + sub->finalHeight;
        }
      }
    }
    if (article->stamp) {
      const double angle = Util::lerp(-30, 30, Random::next());
      const auto stamp =
          BitmapDataUtil::getPixelatedTransformed(Art::getBitmapData("assets/" + *article->stamp), angle, 1)
              .bitmapData;
      const kit::Rectangle area(pos.x, pos.y, w, bottom - pos.y);
      const double tx = Random::next();
      const double ty = Random::next();
      auto bitmap = newsBitmap(stamp, name + "-stamp",
                               std::floor(Util::lerp(area.left(), area.right() - stamp->get_width(), tx)),
                               std::floor(Util::lerp(area.top(), area.bottom() - stamp->get_height(), ty)));
      bitmap->set_alpha(0.8);
      pageSprite.addChild(bitmap);
    }
  } else if (article != nullptr && article->sub) {
    auto sub = newsTextField("regular", *article->sub, w - 2, true, name + "-sub");
    sub->set_x(std::floor(w / 2 + pos.x - sub->finalWidth / 2.0));
    sub->set_y(newsCapTop(*sub, std::floor(pos.y + kTextDrop)));
    pageSprite.addChild(sub);
    bottom = sub->get_y() + sub->finalHeight;
  } else {
    const double lines = std::trunc(h);
    pageSprite.addChild(newsBitmap(newsBlock(w - 10, kNewsLinePitch * lines - 11, kImageColor),
                                   name + "-placeholder", std::floor(pos.x + 5), std::floor(pos.y + 5)));
    bottom = pos.y + kNewsLinePitch * lines - 1;
  }

  // At least one line of paper under whatever the article shows.
  const int32_t textHeight = std::max(kNewsLinePitch, roundToNearestLine(bottom - pos.y));
  if (article != nullptr && article->image) {
    const auto picture = newsPicture(*article->image);
    const double p = picture->get_height();
    pageSprite.addChild(newsBitmap(picture, name + "-picture", std::floor(pos.x),
                                   std::floor(pos.y + textHeight + roundToNearestLine(p) - p - 1)));
  }
  pageSprite.addChildAt(newsBitmap(newsBlock(w + 1, textHeight, kPaperColor), name + "-paper", pos.x, pos.y),
                        backgroundIndex);
}

void NewsScreen::goButton_onClick() {
  if (Game::instance != nullptr) Game::instance->fadeToScreen("day");
}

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
