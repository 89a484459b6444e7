#include "shell/screen/intro/Intro.h"

#include <cmath>
#include <optional>
#include <utility>

#include "core/ExpressionTester.h"
#include "core/HandlerKey.h"
#include "core/Num.h"
#include "core/StringUtil.h"
#include "core/Tweener.h"
#include "core/Util.h"
#include "facts/GameState.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Rectangle.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "media/Speaker.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "ui/PushButton.h"
#include "ui/RevealTextField.h"

namespace screen {

namespace {

// The text of a game fact, or nothing without a game state or the fact.
std::optional<std::string> storyFact(const std::string& path) {
  if (!GameState::instance || !GameState::instance->facts) return std::nullopt;
  return GameState::instance->facts->getValueText(path);
}

int32_t wipeRound(double x) { return Num::floorToInt(x + 0.5); }

}  // namespace

Intro::Intro(std::vector<data::StoryPage> pages_) : pages(std::move(pages_)) {
  set_name("intro");
  const double w = Layout::current().pixelWidth;
  const double lh = Layout::current().pixelHeight;
  buttonY = Num::truncToInt(lh * 290 / 320);
  const int32_t gap = Num::truncToInt(lh * 35 / 320);
  pictureY = Num::truncToInt(std::floor(buttonY * 0.5 - 80 - gap));
  textCenterY = pictureY + gap + 160;

  nexBitmap = std::make_shared<kit::Bitmap>();
  nexBitmap->set_name("nexBitmap");
  nexBitmap->set_y(pictureY);
  addChild(nexBitmap);
  curBitmap = std::make_shared<kit::Bitmap>();
  curBitmap->set_name("curBitmap");
  curBitmap->set_y(pictureY);
  addChild(curBitmap);

  textField = ui::RevealTextField::create("title_tall", ui::Method::LETTER);
  textField->set_name("text");
  textField->setWidth(kTextWidth);
  textField->set_x(std::floor(w * 0.5 - kTextWidth / 2.0));
  textField->set_multiLine(true);
  textField->set_color(0xFFFFFF);
  addChild(textField);

  nexButton = Util::makePushButton(Lang::text.get("menu_next"));
  nexButton->set_name("next");
  nexButton->whenClick = [this](ui::Button&) { nexButton_onClick(); };
  nexButton->set_x(std::floor(w / 2 - nexButton->get_width() / 2));
  nexButton->set_y(buttonY);
  addChild(nexButton);

  stater.addState("idle").addTarget(nexButton, {{"visible", true}});
  stater.addState("flipping")
      .addFunc(TimedFunc::ENTER, [this] { loadPage(); })
      .addFunc(TimedFunc::STEP, [this] { stepWipe(); })
      .addFunc(TimedFunc::EXIT, [this] { endWipe(); })
      .addTarget(nexButton, {{"visible", false}});
  stater.go("flipping");
}

Intro::~Intro() { dispose(); }

bool Intro::pageShows(const data::StoryPage& page) {
  if (!page.when) return true;
  return ExpressionTester::testWithGlue(page.whenTokens(), 0,
                                        [](const std::string& name) { return storyFact(name).value_or(""); });
}

std::string Intro::pageText(const data::StoryPage& page) {
  if (page.text.starts_with("$")) return storyFact(page.text.substr(1)).value_or("");
  return StringUtil::replaceAll(page.text, "&quote;", "\"");
}

void Intro::loadPage() {
  const int32_t count = static_cast<int32_t>(pages.size());
  while (pageIndex < count && !pageShows(pages[pageIndex])) ++pageIndex;
  // No page left: the picture and the text stay as they are.
  if (pageIndex >= count) return;
  const data::StoryPage& page = pages[pageIndex];
  const double w = Layout::current().pixelWidth;

  textField->set_text("");
  textField->set_color(page.textColor());
  if (page.sound) {
    // A timer of its own for every page (the empty key stops no other), so
    // that a page left early still plays its sound; a change of screen
    // stops it.
    const std::string sound = *page.sound;
    Tweener::timer(
        HandlerKey(), [sound] { Speaker::play(sound); }, kSoundDelay);
  }
  textField->set_text(pageText(page));
  textField->set_x(std::floor(w * 0.5 - textField->wrapWidth * 0.5));
  textField->set_y(std::floor(textCenterY - textField->finalHeight * 0.5));
  textField->stepReveal();

  std::optional<std::string> image = page.image;
  if (page.image.starts_with("$")) image = storyFact(page.image.substr(1));
  if (image) {
    nexBitmap->set_bitmapData(Art::getBitmapData("assets/intro/" + *image));
    nexBitmap->set_x(std::floor(w * 0.5 - nexBitmap->get_bitmapData()->get_width() * 0.5));
  }
  // The new picture starts hidden behind the old one, as the wipe's first
  // frame has it.
  applyWipe(0);
}

void Intro::applyWipe(double c) {
  const double w = Layout::current().pixelWidth;
  const int32_t e = wipeRound(Util::lerp(kFrameWidth, 0, c));
  const int32_t g = wipeRound(Util::lerp(0, kFrameWidth, c));
  const double curHeight = curBitmap->get_bitmapData() ? curBitmap->get_bitmapData()->get_height() : 0;
  const double nexHeight = nexBitmap->get_bitmapData() ? nexBitmap->get_bitmapData()->get_height() : 0;
  curBitmap->set_scrollRect(kit::Rectangle(0, 0, e, curHeight));
  nexBitmap->set_scrollRect(kit::Rectangle(kFrameWidth - g, 0, g, nexHeight));
  nexBitmap->set_x(std::floor(w * 0.5 + kFrameWidth * 0.5 - g));
  curBitmap->set_visible(e > 0);
  nexBitmap->set_visible(g > 0);
}

void Intro::stepWipe() {
  const double t = stater.get_stateTime();
  applyWipe(Util::lerpScale(t, 0, kWipeTime, 0, 1));
  if (t > kWipeTime && !textField->stepReveal()) stater.go("idle");
}

void Intro::endWipe() {
  const double w = Layout::current().pixelWidth;
  curBitmap->set_bitmapData(nexBitmap->get_bitmapData());
  curBitmap->set_x(std::floor(w * 0.5 - kFrameWidth * 0.5));
  curBitmap->set_scrollRect(std::nullopt);
  curBitmap->set_visible(true);
  nexBitmap->set_visible(false);
  textField->revealAll();
}

void Intro::endFlipNow() {
  if (stater.isInState("flipping")) stater.go("idle");
}

void Intro::nexButton_onClick() {
  ++pageIndex;
  if (pageIndex < static_cast<int32_t>(pages.size())) {
    stater.go("flipping");
  } else if (whenDone) {
    whenDone();
  }
}

void Intro::dispose() {
  if (disposed_) return;
  disposed_ = true;
  stater.dispose();
  whenDone = nullptr;
  if (nexButton) nexButton->dispose();
  if (textField) textField->destroy();
  removeChildren();
}

}  // namespace screen
