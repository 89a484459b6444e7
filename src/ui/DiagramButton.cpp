/*
 * Builds the button's geometry once, then animates it from a single progress value. The
 * constructor measures the label, stores the points of the five lines and adds the children, but
 * the lines hold no strokes until set_revealT draws them. set_revealT splits its progress into
 * stages for DiagramLine::draw and derives the label's visible slice and the fill's opacity from
 * the same value. Property writes reach it through setProp, while clicks arrive through a listener
 * registered in eventDisposer and go on to whenClick.
 */
#include "ui/DiagramButton.h"

#include <cmath>

#include "core/DisplayProps.h"
#include "core/MemberDisposal.h"
#include "core/Util.h"
#include "data/FontDef.h"
#include "data/Fonts.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/MouseEvent.h"
#include "media/Art.h"
#include "media/PxBitmapFont.h"
#include "media/PxTextField.h"
#include "ui/DiagramLine.h"

namespace ui {

DiagramButton::DiagramButton(const kit::Rectangle& rect, const std::string& text, const std::string& id_)
    : id(id_) {
  const auto lineImage = Art::getBitmapData("assets/InspectLine.png");
  lines[0] = std::make_shared<DiagramLine>(8, nullptr, kColor);
  lines[1] = std::make_shared<DiagramLine>(8, nullptr, kColor);
  for (size_t i = 2; i < lines.size(); ++i) lines[i] = std::make_shared<DiagramLine>(8, lineImage);

  textField = data::Fonts::get("ui_regular")->makeTextField();
  textField->set_alignment(3);
  textField->set_color(kColor);
  textField->set_multiLine(false);
  textField->set_text(text);

  const double left = rect.x, right = rect.right(), top = rect.y, bottom = rect.bottom();
  const double cx = rect.x + rect.width * 0.5;
  // Measured only after the text is set, since the label's position and both underlines depend on
  // this width.
  const double w = textField->get_width();
  textField->set_x(std::floor(cx - w * 0.5));
  // Taking off the ascent puts the text's baseline at top - 11, one pixel above the underline at
  // top - 10.
  textField->set_y(top - 10 - 1 - textField->get_font()->ascent);
  textWidth = w;

  // A transparent picture around the label widens what the pointer hits.
  const auto hitData =
      kit::BitmapData::create(textField->finalWidth + 5, textField->finalHeight + 11, true, 0);
  auto hit = std::make_shared<kit::Bitmap>(hitData);
  hit->set_x(std::floor(textField->get_x() + textField->finalWidth * 0.5 - hitData->get_width() * 0.5));
  // Sharing the label's y puts the 11 extra rows below the text, towards the stem.
  hit->set_y(textField->get_y());
  addChild(hit);
  addChild(textField);

  const auto add = [&](size_t i, std::initializer_list<kit::Point> pts) {
    for (const kit::Point& p : pts) lines[i]->addPoint(p);
  };
  add(0, {{cx, bottom}, {left, bottom}, {left, top}, {cx, top}});
  add(1, {{cx, bottom}, {right, bottom}, {right, top}, {cx, top}});
  add(2, {{cx, top}, {cx, top - 10}});
  add(3, {{cx, top - 10}, {cx - w * 0.5, top - 10}});
  // Both underlines start at the stem's top so that they spread outwards. set_revealT also reads
  // this line's first point as the label's centre, so that point must stay first.
  add(4, {{cx, top - 10}, {cx + w * 0.5, top - 10}});

  fillSprite = std::make_shared<kit::Sprite>();
  fillSprite->get_graphics().beginFill(kColor, 1);
  fillSprite->get_graphics().drawRoundRect(rect.x, rect.y, rect.width, rect.height, 10, 10);
  fillSprite->get_graphics().endFill();
  fillSprite->set_alpha(0.25);
  addChild(fillSprite);

  eventDisposer.add(*this, kit::MouseEvent::CLICK, HandlerKey(this, "this_onClick"),
                    [this](kit::Event&) { this_onClick(); });
  for (const auto& line : lines) addChild(line);
  set_buttonMode(true);
  set_useHandCursor(true);
}

std::shared_ptr<DiagramButton> DiagramButton::create(const kit::Rectangle& rect, const std::string& text,
                                                     const std::string& id) {
  return std::make_shared<DiagramButton>(rect, text, id);
}

double DiagramButton::set_revealT(double t) {
  revealT_ = t;
  set_visible(t > 0);
  // The strokes finish at t = 0.9, and only the fill still changes after that. The outline is
  // complete at t = 0.54 (u = 0.6), the stem at 0.72 (u = 0.8) and the underlines at 0.9 (u = 1).
  const double u = Util::lerpScale(t, 0, 0.9, 0, 1);
  const double p1 = Util::lerpScale(u, 0, 0.6, 0, 1);
  const double p2 = Util::lerpScale(u, 0.6, 0.8, 0, 1);
  const double p3 = Util::lerpScale(u, 0.8, 1, 0, 1);
  lines[0]->draw(p1);
  lines[1]->draw(p1);
  lines[2]->draw(p2);
  lines[3]->draw(p3);
  lines[4]->draw(p3);
  textField->set_visible(p3 > 0);
  const double w = textWidth;
  // The slice is rounded outwards to whole pixels: with w = 101 and p3 = 0.5, l = floor(25.25) =
  // 25 and r = ceil(75.75) = 76, so 51 pixels show.
  const double l = std::floor(Util::lerp(w * 0.5, 0, p3));
  const double r = std::ceil(Util::lerp(w * 0.5, w, p3));
  textField->set_scrollRect(kit::Rectangle(l, 0, r - l, textField->get_font()->getFontHeight()));
  // The slice stays centred on the stem's top, as line 4 stores it.
  textField->set_x(std::floor(lines[4]->points[0].x - (r - l) * 0.5));
  fillSprite->set_visible(t > 0);
  fillSprite->set_alpha(t * 0.25);
  return t;
}

void DiagramButton::this_onClick() {
  if (whenClick) whenClick(*this);
}

void DiagramButton::listMembers(MemberDisposal& members) {
  members.member("id", id);
  for (auto& line : lines) members.member("lines", line);
  members.member("textField", textField);
  members.member("fillSprite", fillSprite);
  members.member("eventDisposer", eventDisposer);
}

PropValue DiagramButton::getProp(const std::string& name) const {
  if (name == "revealT") return revealT_;
  return DisplayProps::get(*this, name);
}

void DiagramButton::setProp(const std::string& name, const PropValue& value) {
  if (name == "revealT") {
    // Going through the setter redraws the lines and label as well as storing the value.
    set_revealT(value.asNumber());
  } else {
    DisplayProps::set(*this, name, value);
  }
}

}  // namespace ui
