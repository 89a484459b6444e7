/*
 * Lays out the panel's icon and three number fields and keeps them in step with the run. Two paths
 * feed it: onEnterFrame reads the run's clock each frame for the time and the multiplier, while
 * the run's notifications bring score changes, time losses and the end. Both write through the
 * FlashingScore objects, which move only on the clock's dt passed on by onEnterFrame.
 */
#include "endless/Scoreboard.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/Util.h"
#include "data/FontDef.h"
#include "data/Fonts.h"
#include "entrants/Endless.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "media/Art.h"
#include "media/PxTextAlign.h"
#include "media/PxTextField.h"

namespace endless {

namespace {

// The run's listener: a named type, so that dispose can tell whether the
// run still holds this panel's.
struct ScoreboardListener {
  // A bare pointer that keeps nothing alive: dispose has to run before the panel is destroyed if
  // the run lives on.
  Scoreboard* board = nullptr;
  void operator()(const Notification& notification) const { board->endless_onNotifyScoreboard(notification); }
};

}  // namespace

Scoreboard::Scoreboard(std::shared_ptr<Endless> endless_) : endless(std::move(endless_)) {
  set_name("endlessScoreboard");
  // Throws "Font not found: fixed" before the run knows the panel.
  const auto fixed = data::Fonts::get("fixed");

  auto background = std::make_shared<kit::Bitmap>(Art::getBitmapData(kBackgroundPath));
  background->set_name("background");
  addChild(background);
  const double height = background->get_bitmapData()->get_height();

  if (endless && endless->style) {
    auto icon = std::make_shared<kit::Bitmap>(Art::getBitmapData("assets/" + endless->style->iconAssetName));
    icon->set_name("icon");
    icon->set_x(kIconX);
    icon->set_y(std::floor(height * 0.5 - icon->get_bitmapData()->get_height() * 0.5));
    addChild(icon);
  }

  clockTextField = makeField(pxBitmapFont::PxTextAlign::RIGHT);
  clockTextField->set_name("clockTextField");
  extraTextField = makeField(pxBitmapFont::PxTextAlign::LEFT);
  extraTextField->set_name("extraTextField");
  extraTextField->set_visible(!(endless && endless->style && endless->style->get_hasTimeLimit()));
  totalTextField = makeField(pxBitmapFont::PxTextAlign::RIGHT);
  totalTextField->set_name("totalTextField");

  clockFlashingScore = std::make_unique<FlashingScore>(clockTextField, height, kClockRight);
  extraFlashingScore = std::make_unique<FlashingScore>(extraTextField, height, kExtraLeft);
  totalFlashingScore = std::make_unique<FlashingScore>(totalTextField, height, kScoreRight);
  clockFlashingScore->set_text(Util::formatTime(0));
  totalFlashingScore->set_text("0");
  // No multiplier is shown yet, so a first scale of 1 already differs from 0 and blinks in on the
  // first frame.
  curScoreScale = 0;
  // Connected last, because a notification uses the flashing scores made above.
  if (endless) endless->whenNotifyScoreboard = ScoreboardListener{this};
}

Scoreboard::~Scoreboard() = default;

std::shared_ptr<pxBitmapFont::PxTextField> Scoreboard::makeField(int32_t alignment) {
  auto field = data::Fonts::get("fixed")->makeTextField();
  field->set_color(kTextColor);
  field->set_alignment(alignment);
  addChild(field);
  return field;
}

void Scoreboard::onEnterFrame() {
  if (!endless) return;
  const double time = endless->clock.get_time();
  const Style* style = endless->style.get();
  const int32_t scale = style ? style->scoreScale.getScale(time) : 1;
  if (scale != curScoreScale) {
    curScoreScale = scale;
    // The new text goes in before flash, which copies the steady text as its second text; the
    // other way round the old multiplier would blink.
    extraFlashingScore->set_text(toSignedString(scale));
    extraFlashingScore->flash("");
  }
  // With a limit of 600 s, 590 s played shows 10 s left and 605 s shows 0 rather than -5.
  const double seconds = style && style->get_hasTimeLimit() ? std::max(0.0, style->timeLimit - time) : time;
  // During a blink this only stores the time; the field shows it again when the blink ends.
  clockFlashingScore->set_text(Util::formatTime(seconds));
  const double dt = endless->clock.get_dt();
  clockFlashingScore->update(dt);
  extraFlashingScore->update(dt);
  totalFlashingScore->update(dt);
}

void Scoreboard::endless_onNotifyScoreboard(const Notification& notification) {
  switch (notification.kind) {
    case Notification::ADD_SCORE:
      // The total comes from the run; the notification carries only the change, which blinks on
      // and off before the total shows.
      totalFlashingScore->set_text(std::to_string(endless ? endless->score : 0));
      totalFlashingScore->flash(toSignedString(notification.value), "");
      break;
    case Notification::LOSE_TIME:
      // Blinks the loss against the clock text of this moment, which stands still until the blink
      // is over.
      clockFlashingScore->flash(toSignedString(notification.value));
      break;
    case Notification::END_GAME:
      totalFlashingScore->flash("");
      clockFlashingScore->flash("");
      extraFlashingScore->flash("");
      break;
  }
}

void Scoreboard::dispose() {
  if (!endless) return;
  const auto* listener = endless->whenNotifyScoreboard.target<ScoreboardListener>();
  // target gives null when the run holds another kind of listener, and the board check spares one
  // that belongs to another panel.
  if (listener != nullptr && listener->board == this) endless->whenNotifyScoreboard = nullptr;
}

std::string Scoreboard::toSignedString(int32_t n) {
  return n < 0 ? std::to_string(n) : "+" + std::to_string(n);
}

}  // namespace endless
