#include "shell/screen/news/NewsPage.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "core/BitmapDataUtil.h"
#include "core/Num.h"
#include "core/Random.h"
#include "core/Trace.h"
#include "core/Util.h"
#include "data/FaceSpec.h"
#include "data/FontDef.h"
#include "data/Fonts.h"
#include "entrants/NewsArticle.h"
#include "entrants/face/Face.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/DisplayObjectContainer.h"
#include "kit/Rectangle.h"
#include "media/Art.h"
#include "media/PxBitmapFont.h"
#include "media/PxTextAlign.h"
#include "media/PxTextField.h"
#include "shell/screen/news/NewsType.h"

namespace screen {

namespace {

using TextField = pxBitmapFont::PxTextField;

constexpr int32_t kNewsColPitch = NewsPage::kColWidth + NewsPage::kColPaddingX;
constexpr int32_t kNewsLinePitch = NewsPage::kLineHeight + NewsPage::kLinePaddingY;

std::shared_ptr<kit::BitmapData> newsBlock(double w, double h, int32_t rgb) {
  // Never an empty or negative picture, however small the area.
  return kit::BitmapData::create(std::max(1, Num::truncToInt(w)), std::max(1, Num::truncToInt(h)), false,
                                 0xFF000000u | static_cast<uint32_t>(rgb));
}

// A wrapping text field of the page in `fontId`, `width` wide at most.
std::shared_ptr<TextField> newsTextField(const std::string& fontId, const std::string& text, double width,
                                         bool centred, const std::string& name) {
  auto field = data::Fonts::get(fontId)->makeTextField();
  field->set_name(name);
  field->set_color(NewsPage::kTextColor);
  field->set_multiLine(true);
  field->setWidth(std::max(1, Num::truncToInt(width)));
  if (centred) field->set_alignment(pxBitmapFont::PxTextAlign::CENTER);
  // A headline set over several lines does not leave its last word alone
  // ("Kelmstad checkpoint opens / again").
  field->set_keepLastWordsTogether(true);
  field->set_text(text);
  return field;
}

// A field centred over `width` pixels from `left`, kept within them.
void newsCentre(TextField& field, double left, double width) {
  const double x = std::floor(left + width / 2 - field.finalWidth / 2.0);
  field.set_x(std::max(left, std::min(x, left + width + 1 - field.finalWidth)));
}

// Where the top of a field's capitals sits at `top`.
double newsCapTop(const TextField& field, double top) {
  return top - field.get_font()->ascent + field.get_font()->capHeight;
}

// The foot of a field: its top and its height.
double footOf(const TextField& field) { return field.get_y() + field.finalHeight; }

// A picture of the news file: "Face:" and a face recipe, drawn as on a
// document in the page's two tones, or a picture of the asset pack.
std::shared_ptr<kit::BitmapData> newsPicture(const std::string& image) {
  static const std::string kFace = "Face:";
  if (image.starts_with(kFace)) {
    const face::Face face(face::Spec::fromString(image.substr(kFace.size())), true);
    return face.getDocBitmapData(0.5001, false, true, static_cast<uint32_t>(NewsPage::kFaceInkColor),
                                 static_cast<uint32_t>(NewsPage::kPaperColor));
  }
  return Art::getBitmapData(image);
}

// The top of the first whole line at or below `y` of a page whose lines
// start at `top`.
double newsLineBelow(double top, double y) { return top + NewsPage::roundToNearestLine(y - top); }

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

// One article set into its area, from the top down: each step places its
// part under what is placed (`bottom_`) and leaves out what finds no room.
class ArticleSetter {
 public:
  ArticleSetter(kit::DisplayObjectContainer& page, int32_t index, const kit::Rectangle& rect,
                const NewsArticle* article)
      : page_(page),
        article_(article),
        name_("article" + Num::formatInt(index)),
        pos_(rect.x * kNewsColPitch + NewsPage::kArticleX, rect.y * kNewsLinePitch + NewsPage::kArticleY),
        w_(rect.width * kNewsColPitch - NewsPage::kColPaddingX),
        areaHeight_(std::trunc(rect.height) * kNewsLinePitch),
        areaBottom_(pos_.y + areaHeight_),
        // Two columns and more set a photograph beside the text, one
        // column under it.
        wide_(rect.width >= 2),
        titled_(article != nullptr && article->title) {}

  const std::string& name() const { return name_; }

  void setPaper();
  void prepareStampAndPicture();
  void setHeadline();
  void setStampBeside();
  void setSubUnder();
  void setStampUnderHeadline();
  void setPicture();
  void setSmallPrint(const std::vector<NewsArticle>& stories);

 private:
  // Whether what must go under the headline still fits under text that
  // ends at `foot`: the photograph (from the next line) at its readable
  // size, or a narrow story's stamp.
  bool fitsUnder(double foot) const;
  // The headline's field (or a story's sub-headline alone) in the largest
  // type that sets it whole, and the place of its type among those tried
  // (0: the first choice).
  std::pair<std::shared_ptr<TextField>, size_t> headlineField(const std::string& text) const;
  void stampUnder();

  kit::DisplayObjectContainer& page_;
  const NewsArticle* article_;
  const std::string name_;
  const kit::Point pos_;
  const double w_;
  const double areaHeight_;
  // The top of the next area's first line.
  const double areaBottom_;
  const bool wide_;
  const bool titled_;

  std::shared_ptr<kit::BitmapData> picture_;
  // The picture's height, and the height it is read at.
  double p_ = 0;
  double readable_ = 0;
  bool face_ = false;
  std::shared_ptr<kit::Bitmap> stamp_;
  double headWidth_ = 0;
  // The foot of what is placed so far.
  double bottom_ = 0;
  // The headline is set in a smaller type than the first choice.
  bool small_ = false;
  std::shared_ptr<TextField> sub_;
  bool subBeside_ = false;
  bool stampPlaced_ = false;
  // The areas the small print fills, and the top of the last one.
  std::vector<kit::Rectangle> typeAreas_;
  double typeTop_ = 0;
};

void ArticleSetter::setPaper() {
  page_.addChild(kit::Bitmap::placed(newsBlock(w_ + 1, areaHeight_, NewsPage::kPaperColor), name_ + "-paper",
                                     pos_.x, pos_.y));
  if (areaBottom_ < NewsPage::kArticleY + NewsPage::kNumLines * kNewsLinePitch) {
    // A rule under a story that has another below it.
    page_.addChild(kit::Bitmap::placed(newsBlock(w_ + 1, 1, NewsPage::kImageColor), name_ + "-rule", pos_.x,
                                       areaBottom_ - 1));
  }
}

void ArticleSetter::prepareStampAndPicture() {
  picture_ = article_ != nullptr && article_->image ? newsPicture(*article_->image) : nullptr;
  p_ = picture_ ? picture_->get_height() : 0;
  if (titled_ && article_->stamp) {
    const double angle = Util::lerp(-NewsPage::kStampAngle, NewsPage::kStampAngle, Random::next());
    stamp_ = kit::Bitmap::placed(
        BitmapDataUtil::getPixelatedTransformed(Art::getBitmapData("assets/" + *article_->stamp), angle, 1)
            .bitmapData,
        name_ + "-stamp", pos_.x, pos_.y);
    stamp_->set_alpha(0.8);
  }
  // A wide story's photograph is printed at twice its size: at its own
  // (64 x 24) the people in it are a few pixels high and cannot be made
  // out. A face is drawn at a document's size already.
  face_ = picture_ && article_->image->starts_with("Face:");
  readable_ = wide_ && !face_ ? 2 * p_ : p_;
  headWidth_ = w_ - (stamp_ && wide_ ? stamp_->get_width() + 6 : 0);
  bottom_ = pos_.y;
}

bool ArticleSetter::fitsUnder(double foot) const {
  if (picture_) return newsLineBelow(pos_.y, foot + 1) + 1 + readable_ <= areaBottom_ - 1;
  if (stamp_ && !wide_) return foot + 2 + stamp_->get_height() <= areaBottom_ - 1;
  return foot <= areaBottom_;
}

std::pair<std::shared_ptr<TextField>, size_t> ArticleSetter::headlineField(const std::string& text) const {
  std::vector<std::string> fonts{"regular", "small_tight"};
  if (titled_) fonts.insert(fonts.begin(), "title_news");
  const std::string name = name_ + (titled_ ? "-title" : "-sub");
  // The first type that sets it whole with room under it, else the first
  // that sets it whole, else the first that fits at all (with a word
  // broken: a long German word in one column), else the smallest. The
  // large type takes at most three rows: past that, a word or two a row,
  // a headline reads as a list, and the smaller type sets it in fewer.
  for (int32_t pass = 0; pass < 4; ++pass) {
    for (size_t k = 0; k < fonts.size(); ++k) {
      auto made = newsTextField(fonts[k], text, headWidth_ - 2, true, name);
      newsCentre(*made, pos_.x, headWidth_);
      made->set_y(newsCapTop(*made, std::floor(pos_.y + NewsPage::kTextDrop)));
      const double foot = footOf(*made);
      const bool tooManyRows =
          titled_ && k == 0 &&
          std::round(made->finalHeight / made->get_font()->getFontHeight()) > NewsPage::kMaxLargeRows;
      const bool fits = pass == 3     ? k + 1 == fonts.size()
                        : tooManyRows ? false
                        : pass == 2
                            ? foot <= areaBottom_
                            : !made->hyphenated && foot <= areaBottom_ && (pass == 1 || fitsUnder(foot));
      if (fits) return {made, k};
    }
  }
  return {nullptr, 0};
}

void ArticleSetter::setHeadline() {
  // The headline (or a story's sub-headline alone) in the largest type
  // that sets it whole, without a broken word, with room for what must go
  // under it; a headline that needs a smaller type than the large one
  // stands alone, without its sub-headline.
  if (article_ == nullptr || (!article_->title && !article_->sub)) return;
  const std::string& text = titled_ ? *article_->title : *article_->sub;
  const auto [field, type] = headlineField(text);
  small_ = type > 0;
  if (footOf(*field) <= areaBottom_) {
    page_.addChild(field);
    bottom_ = footOf(*field);
  } else {
    Trace::warn(name_ + ": no room for \"" + text + "\"");
  }
}

void ArticleSetter::setStampBeside() {
  if (!stamp_ || !wide_) return;
  // Beside the headline.
  stamp_->set_x(std::floor(pos_.x + w_ - stamp_->get_width()));
  stamp_->set_y(std::floor(std::clamp(pos_.y + (bottom_ - pos_.y - stamp_->get_height()) / 2, pos_.y + 1,
                                      areaBottom_ - 1 - stamp_->get_height())));
  bottom_ = std::max(bottom_, stamp_->get_y() + stamp_->get_height());
  stampPlaced_ = true;
}

void ArticleSetter::setSubUnder() {
  // The sub-headline under the headline, centred, when the photograph
  // still fits under it; beside a wide story's photograph it goes to the
  // photograph's right instead (setPicture), even under a headline in a
  // smaller type, since it does not stand in the photograph's way there.
  if (titled_ && article_->sub && (!small_ || (picture_ && wide_)))
    sub_ = newsTextField("regular", *article_->sub, w_ - 2, true, name_ + "-sub");
  subBeside_ = sub_ && picture_ && wide_;
  if (!sub_ || subBeside_) return;
  newsCentre(*sub_, pos_.x, w_);
  sub_->set_y(newsCapTop(*sub_, std::floor(bottom_ + 4)));
  if (footOf(*sub_) <= areaBottom_ && fitsUnder(footOf(*sub_))) {
    page_.addChild(sub_);
    bottom_ = footOf(*sub_);
  }
}

void ArticleSetter::stampUnder() {
  if (bottom_ + 2 + stamp_->get_height() > areaBottom_ - 1) return;
  stamp_->set_x(std::floor(pos_.x + w_ / 2 - stamp_->get_width() / 2));
  stamp_->set_y(std::floor(bottom_ + 2));
  bottom_ = stamp_->get_y() + stamp_->get_height();
  stampPlaced_ = true;
}

void ArticleSetter::setStampUnderHeadline() {
  // A narrow story's stamp under its headline, or across the foot of its
  // photograph (setPicture); where it finds no room, none.
  if (stamp_ && !wide_ && (!picture_ || bottom_ + stamp_->get_height() + p_ + 6 <= areaBottom_)) stampUnder();
  typeTop_ = newsLineBelow(pos_.y, bottom_ + 1);
}

void ArticleSetter::setPicture() {
  if (picture_) {
    const double top = typeTop_ + 1;
    const double room = areaBottom_ - 1 - top;
    // Twice the size where a wide story has the room for it; a face as on
    // a document.
    const double scale = wide_ && !face_ && 2 * p_ <= room ? 2 : 1;
    const double pw = picture_->get_width() * scale;
    if (p_ * scale <= room && pw <= w_) {
      auto photo = kit::Bitmap::placed(picture_, name_ + "-picture",
                                       std::floor(wide_ ? pos_.x : pos_.x + w_ / 2 - pw / 2), top);
      photo->set_scaleX(scale);
      photo->set_scaleY(scale);
      page_.addChild(photo);
      const double photoBottom = top + p_ * scale;
      const double besideX = photo->get_x() + pw + NewsPage::kColPaddingX;
      const double besideW = pos_.x + w_ - besideX;
      double besideTop = typeTop_;
      if (subBeside_ && besideW >= 40) {
        sub_->set_alignment(pxBitmapFont::PxTextAlign::LEFT);
        sub_->setWidth(static_cast<int32_t>(besideW - 2));
        sub_->set_x(besideX);
        sub_->set_y(newsCapTop(*sub_, top + 1));
        if (footOf(*sub_) <= areaBottom_) {
          page_.addChild(sub_);
          besideTop = newsLineBelow(pos_.y, footOf(*sub_) + 1);
        }
      }
      if (wide_ && besideTop < photoBottom)
        typeAreas_.emplace_back(besideX, besideTop, besideW, photoBottom - besideTop);
      typeTop_ = newsLineBelow(pos_.y, std::max(photoBottom, besideTop) + 1);
      if (stamp_ && !stampPlaced_) {
        // Across the foot of the photograph (the coat, not the face), in
        // full ink so that it reads over the print.
        stamp_->set_alpha(1);
        stamp_->set_x(std::floor(pos_.x + w_ / 2 - stamp_->get_width() / 2));
        stamp_->set_y(std::floor(std::min(areaBottom_ - 1, photoBottom + 3) - stamp_->get_height()));
        stampPlaced_ = true;
      }
    } else {
      Trace::warn(name_ + ": no room for the picture " + *article_->image);
      if (stamp_ && !stampPlaced_) {
        stampUnder();
        typeTop_ = newsLineBelow(pos_.y, bottom_ + 1);
      }
    }
  }
  if (stampPlaced_) page_.addChild(stamp_);
}

void ArticleSetter::setSmallPrint(const std::vector<NewsArticle>& stories) {
  // The small print down to the area's foot.
  typeAreas_.emplace_back(pos_.x, typeTop_, w_, areaBottom_ - typeTop_);
  auto type = kit::BitmapData::create(Num::truncToInt(w_ + 1), Num::truncToInt(areaHeight_), true, 0);
  NewsType print(newsTypeText(article_, stories));
  for (const kit::Rectangle& area : typeAreas_) {
    // One column at a time, the columns' gaps left blank.
    for (int32_t c = 0; c < NewsPage::kNumCols; ++c) {
      const double left = std::max(area.x, double(NewsPage::kArticleX + c * kNewsColPitch));
      const double right =
          std::min(area.right(), double(NewsPage::kArticleX + c * kNewsColPitch + NewsPage::kColWidth));
      if (right - left < 8) continue;
      print.set(*type, kit::Rectangle(left - pos_.x, area.y - pos_.y, right - left, area.height));
    }
  }
  page_.addChild(kit::Bitmap::placed(type, name_ + "-type", pos_.x, pos_.y));
}

}  // namespace

int32_t NewsPage::roundToNearestLine(double y) {
  return Num::truncToInt(std::ceil(y / kNewsLinePitch)) * kNewsLinePitch;
}

void NewsPage::addArticle(kit::DisplayObjectContainer& page, int32_t index, const kit::Rectangle& rect,
                          const NewsArticle* article, const std::vector<NewsArticle>& stories) {
  if (rect.width < 1 || rect.height < 1) {
    // A layout without this area places no article in it.
    Trace::warn("article" + Num::formatInt(index) + " has no area on the layout");
    return;
  }
  ArticleSetter setter(page, index, rect, article);
  setter.setPaper();
  setter.prepareStampAndPicture();
  setter.setHeadline();
  setter.setStampBeside();
  setter.setSubUnder();
  setter.setStampUnderHeadline();
  setter.setPicture();
  setter.setSmallPrint(stories);
}

}  // namespace screen
