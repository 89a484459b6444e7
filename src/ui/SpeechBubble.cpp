/*
 * Lays out one text in a painted frame and animates its opening and closing. showText closes the
 * bubble, sizes the text field, paints a frame to fit and sends the state machine to "on". The
 * machine then writes revealT through setProp, and set_revealT turns each value into clip
 * rectangles, a scale and a tail length. Alignment has to be chosen before showText, which places
 * the parts by it.
 */
#include "ui/SpeechBubble.h"

#include <cmath>
#include <numbers>

#include "core/DisplayProps.h"
#include "core/Interp.h"
#include "core/MemberDisposal.h"
#include "core/Tweener.h"
#include "core/Util.h"
#include "data/FontDef.h"
#include "data/Fonts.h"
#include "kit/BitmapData.h"
#include "media/Art.h"
#include "media/PxBitmapFont.h"
#include "media/PxTextAlign.h"
#include "media/PxTextField.h"
#include "ui/DiagramLine.h"
#include "ui/FrameBitmapData.h"

namespace ui {

namespace {

constexpr int32_t kTextColor = 0x34353F;
constexpr uint32_t kTailColor = 0xFFEDE0D8;
// A text wider than this on one line wraps at kWrapWidth.
constexpr int32_t kMaxLineWidth = 160;
constexpr int32_t kWrapWidth = 120;
constexpr double kTailLength = 14;

// Progress within one phase of the animation: 0 at a, 1 at b, so ramp(u, 0.25, 0.375) is 0.5 at u
// = 0.3125.
double ramp(double u, double a, double b) { return Util::lerpScale(u, a, b, 0, 1); }

int32_t characterCount(const std::string& text) {
  int32_t n = 0;
  for (const unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

SpeechBubble::SpeechBubble(bool stayOpen_) : stayOpen(stayOpen_) {
  frameBitmap = std::make_shared<kit::Bitmap>();
  addChild(frameBitmap);
  textField = data::Fonts::get("small_tight")->makeTextField();
  textField->set_color(kTextColor);
  textField->set_multiLine(true);
  addChild(textField);
  set_align(Align::LEFT);
  frameBitmapData = std::make_shared<FrameBitmapData>(*Art::getBitmapData("assets/SpeechBubble.png"),
                                                      kit::Rectangle(4, 4, 12, 12));
  stater.addState("off").setInterpDuration(0.5).addTarget(
      this, {{"revealT", Interp::LINEAR(0.0)}, {"visible", Interp::STEP(false, 1)}});
  State& on = stater.addState("on").setInterpDuration(0.75).addTarget(
      this, {{"revealT", Interp::LINEAR(1.0)}, {"visible", Interp::STEP(true, 0)}});
  // Only a starting value: showText sets the duration from the text's length before it enters
  // "on".
  if (!stayOpen) on.setDuration(3.0, "off");
  stater.go("off", true);
}

// The waiting timer captures this, so it must not outlive the bubble.
SpeechBubble::~SpeechBubble() { Tweener::stop(HandlerKey(this, "showText")); }

std::shared_ptr<SpeechBubble> SpeechBubble::create(bool stayOpen) {
  return std::make_shared<SpeechBubble>(stayOpen);
}

double SpeechBubble::get_totalHeight() const { return textField->finalHeight + 2 * kPadding; }

Align SpeechBubble::set_align(Align a) {
  align_ = a;
  // The tail exists exactly while the alignment is CENTER; set_revealT takes its presence as the
  // sign to play the tail phase. Asking for CENTER twice keeps the same line.
  if (diagramLine && a != Align::CENTER) {
    removeChild(*diagramLine);
    diagramLine.reset();
  }
  if (a == Align::CENTER) {
    textField->set_alignment(pxBitmapFont::PxTextAlign::CENTER);
    if (!diagramLine) {
      diagramLine = std::make_shared<DiagramLine>(5, Art::getBitmapData("assets/InspectLine.png"),
                                                  static_cast<int32_t>(kTailColor));
      addChild(diagramLine);
    }
  } else {
    textField->set_alignment(a == Align::RIGHT ? pxBitmapFont::PxTextAlign::RIGHT
                                               : pxBitmapFont::PxTextAlign::LEFT);
  }
  return a;
}

double SpeechBubble::showText(const std::string& text, double delay, std::optional<double> x,
                              std::optional<double> y) {
  if (x) set_x(*x);
  if (y) set_y(*y);
  const double open = characterCount(text) * 0.1;
  // The timer calls back with the text alone, so the position set above stays, and the alignment
  // is the one in force when the delay ends. Twenty characters after 1 s return 1 + 2 = 3.
  if (delay != 0) {
    Tweener::timer(
        HandlerKey(this, "showText"), [this, text] { showText(text); }, delay);
    return delay + open;
  }
  // Closing at once first makes a bubble that is still open play its opening again from the start.
  stater.go("off", true);

  textField->set_text("");
  const int32_t oneLine = textField->get_font()->getTextWidth(text);
  // A text 150 pixels wide stays on one line; one of 161 wraps at 120.
  textField->setWidth(oneLine > kMaxLineWidth ? kWrapWidth : 0);
  textField->set_text(text);

  const int32_t w = textField->finalWidth + 2 * kPadding;
  const int32_t h = textField->finalHeight + 2 * kPadding;
  auto frame = kit::BitmapData::create(w, h, true, 0x00000000);
  frameBitmapData->drawIntoBitmapData(*frame, kit::Rectangle(0, 0, w, h), false);
  frameBitmap->set_bitmapData(frame);
  frameBitmap->set_y(0);
  // The bubble's x is the frame's left edge, middle or right edge, depending on the alignment.
  switch (align_) {
    case Align::LEFT:
      textField->set_x(kPadding);
      frameBitmap->set_x(0);
      break;
    case Align::CENTER:
      textField->set_x(-std::floor(textField->finalWidth * 0.5));
      frameBitmap->set_x(-std::floor(w * 0.5));
      break;
    case Align::RIGHT:
      textField->set_x(-(textField->finalWidth + kPadding));
      frameBitmap->set_x(-w);
      break;
  }
  const auto& font = textField->get_font();
  // The capitals' tops two rows under the padding: the marks over them
  // (the ring of Å, the caron of Ř) keep two rows of the fill between them
  // and the border, as the descenders keep under them.
  textField->set_y(kPadding + 2 - font->ascent + font->capHeight);
  // The points run from 14 pixels below the frame up to its lower edge, so the tail grows upward
  // from the speaker.
  if (diagramLine) {
    diagramLine->clearPoints();
    diagramLine->addPoint(kit::Point(0, h + kTailLength));
    diagramLine->addPoint(kit::Point(0, h));
  }
  if (!stayOpen) stater.getState("on")->setDuration(open, "off");
  stater.go("on");
  return open;
}

void SpeechBubble::cancelAndHide() {
  Tweener::stop(HandlerKey(this, "showText"));
  stater.go("off", true);
}

double SpeechBubble::set_revealT(double t) {
  revealT_ = t;
  // Before the first text there is nothing to lay out.
  const auto& frame = frameBitmap->get_bitmapData();
  if (!frame) return t;
  // Without a tail u starts at 0.25, which skips the tail phase and spreads t over the remaining
  // ones.
  const double u = diagramLine ? t : 0.25 + 0.75 * t;
  const double w = frame->get_width();
  const double h = frame->get_height();
  const double fw = textField->finalWidth;
  const double fh = textField->finalHeight;
  const bool centre = align_ == Align::CENTER;
  kit::Rectangle frameRect, textRect;
  double scale = 1;
  if (stater.isInState("on")) {
    // Opening phases follow one another: tail to 0.25, frame to 0.375, bulge to 0.5, text to 0.6.
    // After that the layout rests.
    const double tail = ramp(u, 0, 0.25), open = ramp(u, 0.25, 0.375), bulge = ramp(u, 0.375, 0.5),
                 text = ramp(u, 0.5, 0.6);
    if (diagramLine) diagramLine->draw(tail);
    // The bulge peaks at 5 extra pixels whatever the width: a frame of 100 reaches a scale of
    // 1.05.
    scale = 1 + std::sin(std::numbers::pi * bulge) * 5 / w;
    // For a centred bubble a is half the visible width, for the others the whole of it.
    const double a = std::ceil(centre ? open * w / 2 : open * w);
    switch (align_) {
      case Align::LEFT:
        frameRect = kit::Rectangle(0, 0, a, h);
        break;
      case Align::CENTER:
        frameRect = kit::Rectangle(w / 2 - a, 0, 2 * a, h);
        // The clip's left edge is drawn at the bitmap's x, so x has to follow the clip to keep the
        // middle at 0. With w = 100 and a = 20 the clip covers 30 to 70 and x is -20.
        frameBitmap->set_x(-a * scale);
        break;
      case Align::RIGHT:
        frameRect = kit::Rectangle(w - a, 0, a, h);
        frameBitmap->set_x(-a * scale);
        break;
    }
    // w is the frame's width, 8 pixels more than the text's, so the finished wipe covers the whole
    // text.
    textRect = kit::Rectangle(0, 0, w * text, fh);
  } else {
    // Here t falls from 1 to 0, so the phases play from right to left: bulge, then frame and text
    // narrowing together, then the tail.
    const double tail = ramp(u, 0, 0.25), close = ramp(u, 0.25, 0.75), bulge = ramp(u, 0.75, 1);
    if (diagramLine) diagramLine->draw(tail);
    scale = 1 + std::sin(std::numbers::pi * bulge) * 0.1;
    const double a = std::ceil(centre ? close * w / 2 : close * w);
    const double b = std::ceil(centre ? close * fw / 2 : close * fw);
    switch (align_) {
      case Align::LEFT:
        frameRect = kit::Rectangle(0, 0, a, h);
        textRect = kit::Rectangle(0, 0, b, h);
        break;
      case Align::CENTER:
        frameRect = kit::Rectangle(w / 2 - a, 0, 2 * a, h);
        frameBitmap->set_x(-a * scale);
        textRect = kit::Rectangle(fw / 2 - b, 0, 2 * b, h);
        // Closing moves the text field, while the opening branch leaves its x alone and relies on
        // showText having set it again.
        textField->set_x(-b);
        break;
      case Align::RIGHT:
        frameRect = kit::Rectangle(w - a, 0, a, h);
        frameBitmap->set_x(-a * scale);
        textRect = kit::Rectangle(fw - b, 0, b, h);
        textField->set_x(-(kPadding + b));
        break;
    }
  }
  frameBitmap->set_scaleX(scale);
  frameBitmap->set_scrollRect(frameRect);
  textField->set_scrollRect(textRect);
  // A part whose clip is under one pixel wide is hidden altogether.
  frameBitmap->set_visible(frameRect.width >= 1);
  textField->set_visible(textRect.width >= 1);
  return t;
}

// revealT is handled here; other names, such as the "visible" both states set, go to the display
// properties.
PropValue SpeechBubble::getProp(const std::string& name) const {
  if (name == "revealT") return revealT_;
  return DisplayProps::get(*this, name);
}

void SpeechBubble::setProp(const std::string& name, const PropValue& value) {
  if (name == "revealT") {
    set_revealT(value.asNumber());
  } else {
    DisplayProps::set(*this, name, value);
  }
}

void SpeechBubble::listMembers(MemberDisposal& members) {
  // Stopped before the members are handed over, so that a delayed showText cannot run on released
  // ones.
  Tweener::stop(HandlerKey(this, "showText"));
  members.member("textField", textField);
  members.member("stater", stater);
  members.member("frameBitmapData", frameBitmapData);
  members.member("frameBitmap", frameBitmap);
  members.member("diagramLine", diagramLine);
}

}  // namespace ui
