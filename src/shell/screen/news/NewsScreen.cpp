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
#include "data/FaceSpec.h"
#include "data/FontDef.h"
#include "data/Fonts.h"
#include "data/News.h"
#include "entrants/Day.h"
#include "entrants/News.h"
#include "entrants/NewsArticle.h"
#include "entrants/face/Face.h"
#include "facts/GameState.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Sprite.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "media/PxBitmapFont.h"
#include "media/PxTextAlign.h"
#include "media/PxTextField.h"
#include "media/UtilMedia.h"
#include "shell/screen/ScreenHost.h"
#include "shell/screen/news/LayoutImage.h"
#include "shell/screen/news/NewsType.h"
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

// A field centred over `width` pixels from `left`, kept within them.
void newsCentre(pxBitmapFont::PxTextField& field, double left, double width) {
  const double x = std::floor(left + width / 2 - field.finalWidth / 2.0);
  field.set_x(std::max(left, std::min(x, left + width + 1 - field.finalWidth)));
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
    return face.getDocBitmapData(0.5001, false, true, static_cast<uint32_t>(NewsScreen::kFaceInkColor),
                                 static_cast<uint32_t>(NewsScreen::kPaperColor));
  }
  return Art::getBitmapData(image);
}

}  // namespace

int32_t NewsScreen::roundToNearestLine(double y) {
  return Num::truncToInt(std::ceil(y / kNewsLinePitch)) * kNewsLinePitch;
}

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
    addArticle(static_cast<int32_t>(i), rects[i], i < stories.size() ? &stories[i] : nullptr, stories);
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

namespace {

// The top of the first whole line at or below `y` of a page whose lines
// start at `top`.
double newsLineBelow(double top, double y) { return top + NewsScreen::roundToNearestLine(y - top); }

// The text the small print of an article is set from: its own words, then
// the other stories' of the page.
std::string newsTypeText(const NewsArticle* article, const std::vector<NewsArticle>& page) {
  std::string text;
  const auto add = [&](const NewsArticle& a) {
    if (a.title) text += *a.title + ". ";
    if (a.sub) text += *a.sub + ". ";
  };
  if (article != nullptr) add(*article);
  for (const NewsArticle& other : page) {
    if (&other != article) add(other);
  }
  return text;
}

}  // namespace

void NewsScreen::addArticle(int32_t index, const kit::Rectangle& rect, const NewsArticle* article,
                            const std::vector<NewsArticle>& page) {
  const std::string name = "article" + Num::formatInt(index);
  if (rect.width < 1 || rect.height < 1) {
    // A layout without this area places no article in it.
    Trace::warn(name + " has no area on the layout");
    return;
  }
  kit::DisplayObjectContainer& pageSprite = *rerivIprite;
  const kit::Point pos(rect.x * kNewsColPitch + kArticleX, rect.y * kNewsLinePitch + kArticleY);
  const double w = rect.width * kNewsColPitch - kColPaddingX;
  const double areaHeight = std::trunc(rect.height) * kNewsLinePitch;
  const double areaBottom = pos.y + areaHeight;  // the top of the next area's first line
  // Two columns and more set a photograph beside the text, one column
  // under it.
  const bool wide = rect.width >= 2;
  const bool titled = article != nullptr && article->title;

  pageSprite.addChild(newsBitmap(newsBlock(w + 1, areaHeight, kPaperColor), name + "-paper", pos.x, pos.y));
  if (areaBottom < kArticleY + kNumLines * kNewsLinePitch) {
    // A rule under a story that has another below it.
    pageSprite.addChild(newsBitmap(newsBlock(w + 1, 1, kImageColor), name + "-rule", pos.x, areaBottom - 1));
  }

  const auto picture = article != nullptr && article->image ? newsPicture(*article->image) : nullptr;
  const double p = picture ? picture->get_height() : 0;
  std::shared_ptr<kit::Bitmap> stamp;
  if (titled && article->stamp) {
    const double angle = Util::lerp(-kStampAngle, kStampAngle, Random::next());
    stamp = newsBitmap(
        BitmapDataUtil::getPixelatedTransformed(Art::getBitmapData("assets/" + *article->stamp), angle, 1)
            .bitmapData,
        name + "-stamp", pos.x, pos.y);
    stamp->set_alpha(0.8);
  }
  // A wide story's photograph is printed at twice its size: at its own
  // (64 x 24) the people in it are a few pixels high and cannot be made
  // out. A face is drawn at a document's size already.
  const bool face = picture && article->image->starts_with("Face:");
  const double readable = wide && !face ? 2 * p : p;
  // Whether what must go under the headline still fits under text that
  // ends at `foot`: the photograph (from the next line) at its readable
  // size, or a narrow story's stamp.
  const auto fitsUnder = [&](double foot) {
    if (picture) return newsLineBelow(pos.y, foot + 1) + 1 + readable <= areaBottom - 1;
    if (stamp && !wide) return foot + 2 + stamp->get_height() <= areaBottom - 1;
    return foot <= areaBottom;
  };
  const double headWidth = w - (stamp && wide ? stamp->get_width() + 6 : 0);

  // The headline (or a story's sub-headline alone) in the largest type
  // that sets it whole, without a broken word, with room for what must
  // go under it; a headline that needs a smaller type than the large one
  // stands alone, without its sub-headline.
  double bottom = pos.y;
  bool small = false;
  if (article != nullptr && (article->title || article->sub)) {
    const std::string& text = titled ? *article->title : *article->sub;
    std::vector<std::string> fonts{"regular", "small_tight"};
    if (titled) fonts.insert(fonts.begin(), "title_news");
    // The first type that sets it whole with room under it, else the
    // first that sets it whole, else the first that fits at all (with a
    // word broken: a long German word in one column), else the smallest.
    std::shared_ptr<pxBitmapFont::PxTextField> field;
    for (int32_t pass = 0; pass < 4 && !field; ++pass) {
      for (size_t k = 0; k < fonts.size() && !field; ++k) {
        auto made = newsTextField(fonts[k], text, headWidth - 2, true, name + (titled ? "-title" : "-sub"));
        newsCentre(*made, pos.x, headWidth);
        made->set_y(newsCapTop(*made, std::floor(pos.y + kTextDrop)));
        const double foot = made->get_y() + made->finalHeight;
        const bool fits = pass == 3 ? k + 1 == fonts.size()
                          : pass == 2
                              ? foot <= areaBottom
                              : !made->hyphenated && foot <= areaBottom && (pass == 1 || fitsUnder(foot));
        if (fits) {
          field = made;
          small = k > 0;
        }
      }
    }
    if (field->get_y() + field->finalHeight <= areaBottom) {
      pageSprite.addChild(field);
      bottom = field->get_y() + field->finalHeight;
    } else {
      Trace::warn(name + ": no room for \"" + text + "\"");
    }
  }
  if (stamp && wide) {
    // Beside the headline.
    stamp->set_x(std::floor(pos.x + w - stamp->get_width()));
    stamp->set_y(std::floor(std::clamp(pos.y + (bottom - pos.y - stamp->get_height()) / 2, pos.y + 1,
                                       areaBottom - 1 - stamp->get_height())));
    bottom = std::max(bottom, stamp->get_y() + stamp->get_height());
  }

  // The sub-headline under the headline, centred, when the photograph
  // still fits under it; beside a wide story's photograph it goes to the
  // photograph's right instead (below), even under a headline in a
  // smaller type, since it does not stand in the photograph's way there.
  std::shared_ptr<pxBitmapFont::PxTextField> sub;
  if (titled && article->sub && (!small || (picture && wide)))
    sub = newsTextField("regular", *article->sub, w - 2, true, name + "-sub");
  const bool subBeside = sub && picture && wide;
  if (sub && !subBeside) {
    newsCentre(*sub, pos.x, w);
    sub->set_y(newsCapTop(*sub, std::floor(bottom + 4)));
    if (sub->get_y() + sub->finalHeight <= areaBottom && fitsUnder(sub->get_y() + sub->finalHeight)) {
      pageSprite.addChild(sub);
      bottom = sub->get_y() + sub->finalHeight;
    }
  }
  // A narrow story's stamp under its headline, or across the foot of its
  // photograph (below); where it finds no room, none.
  bool stampPlaced = stamp && wide;
  const auto stampUnder = [&] {
    if (bottom + 2 + stamp->get_height() > areaBottom - 1) return;
    stamp->set_x(std::floor(pos.x + w / 2 - stamp->get_width() / 2));
    stamp->set_y(std::floor(bottom + 2));
    bottom = stamp->get_y() + stamp->get_height();
    stampPlaced = true;
  };
  if (stamp && !wide && (!picture || bottom + stamp->get_height() + p + 6 <= areaBottom)) stampUnder();

  std::vector<kit::Rectangle> typeAreas;
  double typeTop = newsLineBelow(pos.y, bottom + 1);
  if (picture) {
    const double top = typeTop + 1;
    const double room = areaBottom - 1 - top;
    // Twice the size where a wide story has the room for it; a face as on
    // a document.
    const double scale = wide && !face && 2 * p <= room ? 2 : 1;
    const double pw = picture->get_width() * scale;
    if (p * scale <= room && pw <= w) {
      auto photo =
          newsBitmap(picture, name + "-picture", std::floor(wide ? pos.x : pos.x + w / 2 - pw / 2), top);
      photo->set_scaleX(scale);
      photo->set_scaleY(scale);
      pageSprite.addChild(photo);
      const double photoBottom = top + p * scale;
      const double besideX = photo->get_x() + pw + kColPaddingX;
      const double besideW = pos.x + w - besideX;
      double besideTop = typeTop;
      if (subBeside && besideW >= 40) {
        sub->set_alignment(pxBitmapFont::PxTextAlign::LEFT);
        sub->setWidth(static_cast<int32_t>(besideW - 2));
        sub->set_x(besideX);
        sub->set_y(newsCapTop(*sub, top + 1));
        if (sub->get_y() + sub->finalHeight <= areaBottom) {
          pageSprite.addChild(sub);
          besideTop = newsLineBelow(pos.y, sub->get_y() + sub->finalHeight + 1);
        }
      }
      if (wide && besideTop < photoBottom)
        typeAreas.emplace_back(besideX, besideTop, besideW, photoBottom - besideTop);
      typeTop = newsLineBelow(pos.y, std::max(photoBottom, besideTop) + 1);
      if (stamp && !stampPlaced) {
        // Across the foot of the photograph (the coat, not the face), in
        // full ink so that it reads over the print.
        stamp->set_alpha(1);
        stamp->set_x(std::floor(pos.x + w / 2 - stamp->get_width() / 2));
        stamp->set_y(std::floor(std::min(areaBottom - 1, photoBottom + 3) - stamp->get_height()));
        stampPlaced = true;
      }
    } else {
      Trace::warn(name + ": no room for the picture " + *article->image);
      if (stamp && !stampPlaced) {
        stampUnder();
        typeTop = newsLineBelow(pos.y, bottom + 1);
      }
    }
  }
  if (stampPlaced) pageSprite.addChild(stamp);

  // The small print down to the area's foot.
  typeAreas.emplace_back(pos.x, typeTop, w, areaBottom - typeTop);
  auto type = kit::BitmapData::create(Num::truncToInt(w + 1), Num::truncToInt(areaHeight), true, 0);
  NewsType print(newsTypeText(article, page));
  for (const kit::Rectangle& area : typeAreas) {
    // One column at a time, the columns' gaps left blank.
    for (int32_t c = 0; c < kNumCols; ++c) {
      const double left = std::max(area.x, double(kArticleX + c * kNewsColPitch));
      const double right = std::min(area.right(), double(kArticleX + c * kNewsColPitch + kColWidth));
      if (right - left < 8) continue;
      print.set(*type, kit::Rectangle(left - pos.x, area.y - pos.y, right - left, area.height));
    }
  }
  pageSprite.addChild(newsBitmap(type, name + "-type", pos.x, pos.y));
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
