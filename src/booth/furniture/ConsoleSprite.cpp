/*
 * Builds the console from a picture, a clock, a lamp and three digit fields, then turns the values
 * it is given into text. The constructor lays everything out from the current Layout and ends by
 * starting the lamp's state machine, which needs the lamp bitmap to exist. After that each setter
 * touches only its own field, so the booth may call them in whatever order it likes.
 */
#include "booth/furniture/ConsoleSprite.h"

#include <cmath>
#include <string>

#include "calendar/DateSettings.h"
#include "core/Interp.h"
#include "core/MemberDisposal.h"
#include "data/FontDef.h"
#include "data/Fonts.h"
#include "kit/BitmapData.h"
#include "media/Art.h"
#include "media/PxBitmapFont.h"
#include "media/PxTextField.h"
#include "ui/Layout.h"

namespace booth {

namespace {

// The point is the field's top-left corner, so callers turn a baseline into a top before they
// call.
std::shared_ptr<pxBitmapFont::PxTextField> digitsField(const std::shared_ptr<data::FontDef>& font,
                                                       int32_t color, double x, double y) {
  auto field = font->makeTextField();
  field->set_color(color);
  field->set_x(x);
  field->set_y(y);
  return field;
}

}  // namespace

ConsoleSprite::ConsoleSprite() {
  backgroundBitmap = std::make_shared<kit::Bitmap>(Art::getBitmapData(
      Layout::current().consoleWidgetsOverPaper ? "assets/ConsoleOver.png" : "assets/ConsoleUnder.png"));
  // The rectangle starts at 0, 0 because children are placed relative to the console, not to the
  // screen.
  Layout::centerX(*backgroundBitmap,
                  kit::Rectangle(0, 0, Layout::current().console.width, Layout::current().console.height));
  // Added first, so that the clock, the lamp and the digits draw on top of it.
  addChild(backgroundBitmap);

  consoleClock = ConsoleClock::create();
  consoleClock->set_x(Layout::current().consoleClock.x);
  consoleClock->set_y(Layout::current().consoleClock.y);
  addChild(consoleClock);

  transcriptBoltBitmap = std::make_shared<kit::Bitmap>(Art::getBitmapData("assets/ConsoleBolt.png"));
  transcriptBoltBitmap->set_x(Layout::current().consoleTranscriptBolt.x);
  transcriptBoltBitmap->set_y(Layout::current().consoleTranscriptBolt.y);
  addChild(transcriptBoltBitmap);

  const std::shared_ptr<data::FontDef> font = data::Fonts::get("digits");
  // This field is never shown; it is made only to read the font's measures, which the positions
  // below need.
  const auto probe = font->makeTextField();
  const int32_t ascent = probe->get_font()->ascent;
  const int32_t capHeight = probe->get_font()->capHeight;
  // The date's and the weight's points are on the baseline; the count's is
  // the top of its digits.
  dateTextField = digitsField(font, kDarkColor, Layout::current().consoleDate.x,
                              Layout::current().consoleDate.y - ascent);
  // With an ascent of 10, a cap height of 7 and a point at y 20, the field goes to 17: its
  // baseline is then at 27 and the digits' tops at 20.
  travelerCountTextField = digitsField(font, kMedColor, Layout::current().consoleTravelerCount.x,
                                       Layout::current().consoleTravelerCount.y - ascent + capHeight);
  travelerCountTextField->set_text("00");
  weightTextField = digitsField(font, kDarkColor, Layout::current().consoleWeight.x,
                                Layout::current().consoleWeight.y - ascent);
  // Written straight to the field, so `weight` stays empty and the first set_weight is not taken
  // for a repeat.
  weightTextField->set_text("---");
  addChild(dateTextField);
  addChild(travelerCountTextField);
  addChild(weightTextField);

  set_mouseEnabled(false);
  set_mouseChildren(false);

  stater.addState("idle").addTarget(transcriptBoltBitmap, {{"visible", false}});
  // Going on to "idle" is what puts the lamp out, whichever phase the flashing ends in.
  stater.addState("flashBolt")
      .setInterpDuration(kFlashSeconds)
      .addTarget(transcriptBoltBitmap, {{"visible", Interp::FLASH(true, 5)}})
      .setDuration(0, "idle");
  stater.go("idle", true);
}

std::shared_ptr<ConsoleSprite> ConsoleSprite::create() { return std::make_shared<ConsoleSprite>(); }

// The reference returned is to the member, so it shows a later date after the next call.
const altdate::Gregorian& ConsoleSprite::set_date(const altdate::Gregorian& value) {
  date = value;
  dateTextField->set_text(altdate::DateSettings::format(date, true));
  return date;
}

int32_t ConsoleSprite::set_travelerCount(int32_t n) {
  std::string text = std::to_string(n);
  // Goes by the length of the text, so only 0 to 9 gain a zero and a longer number is never cut.
  if (text.size() < 2) text.insert(0, 2 - text.size(), '0');
  travelerCountTextField->set_text(text);
  return n;
}

const std::string& ConsoleSprite::set_weight(const std::string& text) {
  // An empty optional equals no string, so the first call gets through even with an empty text.
  if (weight == text) return *weight;
  // Kept with its "kg", since the next call compares the full text.
  weight = text;
  std::string shown = text;
  // The search resumes where the cut was made, as the rest has moved down to there: "1kg2kg"
  // becomes "12kg", then "12".
  for (size_t at = shown.find("kg"); at != std::string::npos; at = shown.find("kg", at)) shown.erase(at, 2);
  weightTextField->set_text(shown);
  // The width is read after the new text is set, or the old text's width would count. With the
  // point at 100 and a text 15 wide, the field starts at 85; trunc keeps it on a whole pixel.
  weightTextField->set_x(std::trunc(Layout::current().consoleWeight.x - weightTextField->finalWidth));
  return *weight;
}

void ConsoleSprite::flashTranscriptBolt() { stater.go("flashBolt"); }

void ConsoleSprite::listMembers(MemberDisposal& members) {
  members.member("stater", stater);
  members.member("backgroundBitmap", backgroundBitmap);
  members.member("consoleClock", consoleClock);
  members.member("transcriptBoltBitmap", transcriptBoltBitmap);
  members.member("dateTextField", dateTextField);
  members.member("weightTextField", weightTextField);
  members.member("travelerCountTextField", travelerCountTextField);
}

}  // namespace booth
