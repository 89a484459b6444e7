#include "night/NightReportLayout.h"

#include <algorithm>
#include <cmath>

#include "core/BitmapDataUtil.h"
#include "core/Num.h"
#include "core/StringUtil.h"
#include "data/FontDef.h"
#include "data/Fonts.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/DisplayObjectContainer.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "media/PxBitmapFont.h"
#include "media/PxTextAlign.h"
#include "media/PxTextField.h"
#include "night/BudgetLineSprite.h"
#include "night/Emotion.h"
#include "night/FamilyMember.h"
#include "ui/RevealTextField.h"

namespace night {

namespace {

// int(v): the fraction reportTrunc off, towards zero.
double reportTrunc(double v) { return std::trunc(v); }

// A message's last line of one word takes the word before it along, where
// the two fit in `width` and the line above keeps two words or more. In a
// language whose lines break between characters (no hyphen text), the
// lines stay as they are.
void keepLastWordsTogether(std::vector<std::string>& lines, const pxBitmapFont::PxBitmapFont& font,
                           double width) {
  if (lines.size() < 2 || Lang::text.get("wrap_hyphen") == "NONE") return;
  std::string& last = lines.back();
  std::string& above = lines[lines.size() - 2];
  if (last.empty() || last.find(' ') != std::string::npos) return;
  const size_t cut = above.rfind(' ');
  if (cut == std::string::npos || above.find(' ') == cut) return;
  const std::string joined = above.substr(cut + 1) + " " + last;
  if (font.getTextWidth(joined) > width) return;
  above = StringUtil::trim(above.substr(0, cut));
  last = joined;
}

int32_t reportIndexOf(const std::vector<std::string>& list, const std::string& id) {
  const auto it = std::find(list.begin(), list.end(), id);
  return it == list.end() ? -1 : static_cast<int32_t>(it - list.begin());
}

}  // namespace

double NightReportLayout::apartmentStripX(const std::string& apartmentClass) {
  if (apartmentClass == "C5") return 120;
  if (apartmentClass == "C6") return 80;
  if (apartmentClass == "C7") return 40;
  return 0;
}

const std::vector<std::string>& NightReportLayout::tokenIconOrder() {
  static const std::vector<std::string> order{"Empty",    "Yelvaria", "Ostrelund", "Sarvonne",
                                              "Bolvenia", "Quenna",   "Dastrevia", "Velmora"};
  return order;
}

NightReportLayout::Geometry NightReportLayout::compute(bool landscape, int32_t canvasW, int32_t canvasH,
                                                       int32_t layoutW, int32_t layoutH, int32_t numMembers,
                                                       int32_t numUpgrades) {
  const double W = canvasW;
  const double H = canvasH;
  Geometry g;
  g.landscape = landscape;
  if (landscape) {
    g.budgetRect = kit::Rectangle(185, 0, 200, H - 4);
    g.apartmentPos = {500, 9};
    g.familyCenter0 = {520, 54};
    g.familyStep = {0, 43};
    // Centred in the shoebox's left compartment (x 18 to 55).
    g.tokensPos0 = {23, 60};
    g.tokensStep = {0, 31};
    g.upgradesPos0 = {69, 205};
    g.upgradesStep = {0, 18};
    g.passportPos = {76, 158};
    // Right of the divider's wood (x 56 and 57; its shadow at 58 is the
    // umber of the box's dark lining), inside the lining: as wide as the
    // caption's longest word needs (Yelvarische).
    g.passportBox = kit::Rectangle(58, 57, 51, 225);
    g.sleepButtonY = H - 42;
    // The report keeps a pixel of wall between its words and the pictures
    // of the room (content/art/night.art): the shoebox (x 14 to 114 with
    // its shadow) on the left, the window's sill (x 18 to 145, down to y
    // 41) above it, the calendar's leaf with the day (down to y 32) in the
    // middle and the floor (from 300) below.
    const double centre = std::floor(W / 2);
    constexpr double kShoeboxRight = 114, kSillRight = 145, kSillBottom = 41, kLeafBottom = 32;
    // Lines centred on the canvas, clear of the shoebox (and so of the
    // family's corner on the right).
    g.messageWidth = 2 * (centre - (kShoeboxRight + 2));
    g.topA = 48;
    // The accents over the capitals of the line at top B (three rows in
    // the report's type) keep a row of wall under the leaf; a line there
    // stands beside the sill and keeps clear of it.
    g.topB = kLeafBottom + 2 + 3;
    g.firstLineWidthAtTopB = 2 * (centre - (kSillRight + 2));
    static_assert(kSillBottom + 2 + 3 <= 48, "the line at top A stands below the sill");
    // The floor of the report's picture starts 20 pixels above the bottom.
    g.scrollBottom = H - 20 - 1;
    g.reportBottom = g.scrollBottom;
    return g;
  }
  const double m = std::floor(H - 27.5);
  const double gap = reportTrunc(layoutW * 5.0 / 384);
  const double a = std::floor(W / 2 - (7 * (gap + 29) + 110 + 4 * gap) / 2);
  const double U = numUpgrades;
  g.budgetRect = kit::Rectangle(std::floor(W / 2) - 100, 0, 200, H - 97);
  g.apartmentPos = {a, std::floor(m - 15)};
  g.familyCenter0 = {std::floor(W / 2 - 35.0 * (numMembers - 1)), reportTrunc(layoutH * 63.0 / 512)};
  g.familyStep = {70, 0};
  g.tokensPos0 = {g.apartmentPos.x + 35 + gap, std::floor(m - 14.5)};
  g.tokensStep = {gap + 29, 0};
  g.upgradesPos0 = {g.tokensPos0.x + 7 * (gap + 29), std::floor(m - ((U - 1) * gap + 15 * U) / 2)};
  g.upgradesStep = {0, gap + 15};
  g.passportPos = {g.upgradesPos0.x + 45 + gap, std::floor(m - 20)};
  g.sleepButtonY = H - 93;
  g.topA = reportTrunc(layoutH * 141.0 / 512);
  g.topB = reportTrunc(layoutH * 125.0 / 512);
  g.dividerYs = {reportTrunc(layoutH * 105.0 / 512), H - 55};
  g.messageWidth = std::max(1.0, W - 20);
  g.firstLineWidthAtTopB = g.messageWidth;
  g.scrollBottom = g.budgetRect.y + g.budgetRect.height;
  g.reportBottom = g.scrollBottom;
  return g;
}

NightReportLayout::Fit NightReportLayout::chooseFit(const Geometry& geometry, const Heights& heights) {
  const double bottom = geometry.reportBottom;
  const auto fits = [bottom](double top, double budget, double messages) {
    return bottom - top > budget + messages;
  };
  const double largeFromB =
      heights.largeMessagesFromB < 0 ? heights.largeMessages : heights.largeMessagesFromB;
  const double regularFromB =
      heights.regularMessagesFromB < 0 ? heights.regularMessages : heights.regularMessagesFromB;
  const struct {
    bool tall;
    double top;
    double messages;
  } candidates[] = {{true, geometry.topA, heights.largeMessages},
                    {true, geometry.topB, largeFromB},
                    {false, geometry.topA, heights.largeMessages},
                    {false, geometry.topB, largeFromB}};
  for (const auto& c : candidates) {
    if (fits(c.top, c.tall ? heights.tallBudget : heights.shortBudget, c.messages))
      return {c.tall, "large", c.top};
  }
  if (fits(geometry.topA, heights.shortBudget, heights.regularMessages))
    return {false, "regular", geometry.topA};
  const bool fromB = fits(geometry.topB, heights.shortBudget, regularFromB);
  return {false, "regular", geometry.topB, !fromB};
}

NightReportLayout::ScrollPlaces NightReportLayout::scrollPlaces(const Geometry& geometry, const Fit& fit,
                                                                double canvasW) {
  const auto& font = *data::Fonts::get(fit.messageFont)->get_font();
  const kit::Rectangle& column = geometry.budgetRect;
  const double top = fit.top - (font.ascent - font.capHeight);
  const double bottom = geometry.scrollBottom;
  ScrollPlaces places;
  places.viewport = kit::Rectangle(0, top, canvasW, bottom - top);
  places.messageWidth = column.width + 2 * kScrollMargin;
  places.arrowX = column.x + column.width + kScrollMargin + 4;
  places.hitArea = kit::Rectangle(column.x - kScrollMargin, top,
                                  places.arrowX + 12 - (column.x - kScrollMargin), bottom - top);
  return places;
}

double NightReportLayout::lineStep(const std::string& fontId) {
  const auto def = data::Fonts::get(fontId);
  return def->lineHeight != 0 ? def->lineHeight : def->get_font()->getFontHeight();
}

std::vector<std::string> NightReportLayout::messageLines(const std::vector<std::string>& messages,
                                                         const std::string& fontId, double width,
                                                         double firstWidth) {
  ui::RevealTextField measure(fontId);
  const auto& font = *data::Fonts::get(fontId)->get_font();
  const auto broken = [&](const std::string& text, double at) {
    std::vector<std::string> out;
    if (font.getTextWidth(text) <= at) return std::vector<std::string>{text};
    for (const std::string& line : StringUtil::split(measure.prewrap(text, font, at), "\n"))
      out.push_back(StringUtil::trim(line));
    return out;
  };
  std::vector<std::string> lines;
  for (const std::string& message : messages) {
    // The very first line narrower: it is broken at its own width, and the
    // rest of its message at the others'.
    const bool first = lines.empty() && firstWidth > 0 && firstWidth < width;
    std::vector<std::string> own = broken(message, first ? firstWidth : width);
    if (first && own.size() > 1) {
      std::string rest;
      for (size_t i = 1; i < own.size(); ++i) rest += (i > 1 ? " " : "") + own[i];
      std::vector<std::string> after = broken(rest, width);
      own.resize(1);
      own.insert(own.end(), after.begin(), after.end());
    }
    keepLastWordsTogether(own, font, width);
    lines.insert(lines.end(), own.begin(), own.end());
  }
  return lines;
}

NightReportLayout::Heights NightReportLayout::measure(const std::vector<std::string>& messages, double width,
                                                      size_t numBudgetLines, double firstWidthAtB) {
  const double rows = static_cast<double>(numBudgetLines);
  // The rows, then the total under the rule.
  const double totalAscent = data::Fonts::get(BudgetLineSprite::kFont)->get_font()->ascent;
  Heights heights;
  heights.tallBudget = totalAscent + BudgetLineSprite::kLineHeightTall * rows + 5;
  heights.shortBudget = totalAscent + BudgetLineSprite::kLineHeightShort * rows + 5;
  heights.largeMessages =
      static_cast<double>(messageLines(messages, "large", width).size()) * lineStep("large");
  heights.regularMessages =
      static_cast<double>(messageLines(messages, "regular", width).size()) * lineStep("regular");
  if (firstWidthAtB > 0 && firstWidthAtB < width) {
    heights.largeMessagesFromB =
        static_cast<double>(messageLines(messages, "large", width, firstWidthAtB).size()) * lineStep("large");
    heights.regularMessagesFromB =
        static_cast<double>(messageLines(messages, "regular", width, firstWidthAtB).size()) *
        lineStep("regular");
  }
  return heights;
}

std::shared_ptr<kit::Bitmap> NightReportLayout::makeApartment(const std::string& apartmentClass) {
  const auto strip = Art::getBitmapData(kApartmentPicture);
  return kit::Bitmap::placed(
      BitmapDataUtil::copy2(*strip, static_cast<int32_t>(apartmentStripX(apartmentClass)), 0, 40,
                            strip->get_height()),
      "apartment", 0, 0);
}

int32_t NightReportLayout::portraitRow(const std::string& memberId) {
  static const std::vector<std::string> rows{"wife", "son", "mil", "uncle", "niece"};
  return std::max(0, reportIndexOf(rows, memberId));
}

int32_t NightReportLayout::portraitKind(int32_t flags) {
  const auto has = [flags](Emotion e) { return (flags & (1 << static_cast<int32_t>(e))) != 0; };
  if (has(Emotion::DEAD)) return kPortraitDead;
  if (has(Emotion::VERYSICK)) return kPortraitVerySick;
  if (has(Emotion::SICK)) return kPortraitSick;
  if (has(Emotion::SAD)) return kPortraitSad;
  if (has(Emotion::HAPPY)) return kPortraitHappy;
  return kPortraitWell;
}

void NightReportLayout::addMember(kit::DisplayObjectContainer& parent, const FamilyMember& member,
                                  const kit::Point& center) {
  const std::string prefix = "member" + member.id;
  const int32_t flags = member.get_emotionFlags();
  const auto portraits = Art::getBitmapData(kPortraitsPicture);
  const double side = portraits->get_width();
  const double row = portraitRow(member.id) * kPortraitKinds;
  const auto frame = [&](int32_t kind, Emotion emotion) {
    parent.addChild(
        kit::Bitmap::placed(BitmapDataUtil::copy(*portraits, {0, (row + kind) * side, side, side}),
                            prefix + "-" + std::string(emotionName(emotion)), std::floor(center.x - side / 2),
                            std::floor(center.y - 15)));
  };
  // The portrait in the gravest state the member is in, the cold and the
  // hunger over it.
  const int32_t kind = portraitKind(flags);
  static constexpr Emotion kKindEmotions[] = {Emotion::OK,   Emotion::HAPPY,    Emotion::SAD,
                                              Emotion::SICK, Emotion::VERYSICK, Emotion::DEAD};
  frame(kind, kKindEmotions[kind]);
  if ((flags & (1 << static_cast<int32_t>(Emotion::COLD))) != 0) frame(kPortraitCold, Emotion::COLD);
  if ((flags & (1 << static_cast<int32_t>(Emotion::HUNGRY))) != 0) frame(kPortraitHungry, Emotion::HUNGRY);

  auto status = data::Fonts::get("regular")->makeTextField();
  status->set_name(prefix + "-status");
  status->set_color(kFamilyStatusColor);
  status->set_text(member.statusName);
  const auto& font = *status->get_font();
  status->set_x(std::floor(center.x - status->finalWidth / 2.0));
  status->set_y(std::floor(kStatusDrop + center.y) - font.ascent + font.capHeight);
  parent.addChild(status);
}

void NightReportLayout::addTokens(kit::DisplayObjectContainer& parent, const std::vector<std::string>& ids,
                                  const std::vector<std::string>& slotOrder,
                                  const std::vector<std::string>& toCome, const kit::Point& pos0,
                                  const kit::Point& step) {
  const auto icons = Art::getBitmapData(kTokensPicture);
  const double side = icons->get_width();
  const auto iconAt = [&](int32_t icon, int32_t slot, const std::string& name) {
    parent.addChild(kit::Bitmap::placed(BitmapDataUtil::copy(*icons, {0, icon * side, side, side}), name,
                                        pos0.x + slot * step.x, pos0.y + slot * step.y));
  };
  std::vector<bool> marked(kNumTokenSlots, false);
  bool any = false;
  for (const std::string& id : ids) {
    const int32_t icon = reportIndexOf(tokenIconOrder(), id);
    if (icon < 0) continue;
    const int32_t slot = reportIndexOf(slotOrder, id);
    if (slot < 0) continue;
    iconAt(icon, slot, "token-" + id);
    any = true;
    if (slot < kNumTokenSlots) marked[static_cast<size_t>(slot)] = true;
  }
  // Until the first token, no slots; then each slot whose token can still
  // come shows, faintly, the emblem of the nation whose token goes there.
  if (!any) return;
  const int32_t numIcons = static_cast<int32_t>(tokenIconOrder().size());
  for (int32_t slot = 0; slot < kNumTokenSlots; ++slot) {
    if (marked[static_cast<size_t>(slot)]) continue;
    if (slot >= static_cast<int32_t>(slotOrder.size()) || reportIndexOf(toCome, slotOrder[slot]) < 0)
      continue;
    const int32_t nation =
        slot < static_cast<int32_t>(slotOrder.size()) ? reportIndexOf(tokenIconOrder(), slotOrder[slot]) : -1;
    iconAt(nation > 0 ? numIcons - 1 + nation : 0, slot, "token-empty" + Num::formatInt(slot));
  }
}

void NightReportLayout::addPassports(kit::DisplayObjectContainer& parent, int32_t count, bool familyPassports,
                                     const kit::Point& pos, const std::optional<kit::Rectangle>& box) {
  // What the icon counts, in a caption under it: the family's own
  // passports, or the Yelvarian ones kept for the crossing.
  const auto addCaption = [&](const kit::Rectangle& over) {
    auto caption = data::Fonts::get("small_tight")->makeTextField();
    caption->set_name("passportCaption");
    caption->set_color(kFamilyStatusColor);
    caption->set_alignment(pxBitmapFont::PxTextAlign::CENTER);
    caption->set_multiLine(true);
    caption->set_lineSpacing(-1);
    // In a box, no wider than the box less a pixel on each side; never
    // narrower than its longest word, which is not cut.
    const double inner = box ? box->width - 2 : kPassportCaptionWidth;
    // Text ids: night_passports_family night_passports_escape
    const std::string words =
        Lang::text.get(familyPassports ? "night_passports_family" : "night_passports_escape");
    caption->setWidth(std::max(static_cast<int32_t>(std::min<double>(kPassportCaptionWidth, inner)),
                               caption->widestWord(words)));
    caption->set_wordWrap(true);
    caption->set_text(words);
    double x = std::floor(over.x + over.width / 2 - caption->finalWidth / 2.0);
    if (box) {
      // The rows are centred in the field: a field wider than the box
      // (a long word) is centred on the box, else it is moved as little as
      // keeps it inside.
      x = caption->finalWidth > inner
              ? std::floor(box->x + (box->width - caption->finalWidth) / 2)
              : std::max(box->x + 1, std::min(x, box->right() - 1 - caption->finalWidth));
    }
    caption->set_x(x);
    caption->set_y(over.bottom() + kPassportCaptionGap);
    parent.addChild(caption);
  };
  if (count == 0) {
    const auto frame =
        kit::Bitmap::placed(Art::getBitmapData(kPassportFramePicture), "passportFrame", pos.x, pos.y);
    parent.addChild(frame);
    addCaption(kit::Rectangle(frame->get_x(), frame->get_y(), frame->get_width(), frame->get_height()));
    return;
  }
  const auto picture = Art::getBitmapData(familyPassports ? kFamilyPassportPicture : kEscapePassportPicture);
  const auto half = BitmapDataUtil::getPixelatedTransformed(picture, 0, 0.5001).bitmapData;
  const auto passport = kit::Bitmap::placed(half, "passport", pos.x, pos.y);
  parent.addChild(passport);
  auto text = data::Fonts::get("regular")->makeTextField();
  text->set_name("passportCount");
  text->set_color(kFamilyStatusColor);
  text->set_text("x" + Num::formatInt(count));
  text->set_x(passport->get_x() + passport->get_width() + 1);
  text->set_y(passport->get_y() + passport->get_height() - text->finalHeight);
  parent.addChild(text);
  addCaption(kit::Rectangle(passport->get_x(), passport->get_y(),
                            text->get_x() + text->finalWidth - passport->get_x(), passport->get_height()));
}

int32_t NightReportLayout::upgradeRow(Upgrade upgrade) {
  switch (upgrade) {
    case Upgrade::INSPECT_HOTKEY:
      return 1;
    case Upgrade::STAMPBAR_HOTKEY:
      return 2;
    case Upgrade::RULEBOOK_TABS:
      return 3;
    case Upgrade::INSPECT_DOUBLECLICK:
      return 4;
    case Upgrade::BOOTH_MULTITOUCH:
      return 5;
  }
  return 0;
}

void NightReportLayout::addUpgrades(kit::DisplayObjectContainer& parent, const std::vector<Upgrade>& upgrades,
                                    const std::function<bool(Upgrade)>& owns, const kit::Point& pos0,
                                    const kit::Point& step) {
  const auto rows = Art::getBitmapData(kUpgradesPicture);
  const double width = rows->get_width();
  double k = 0;
  for (const Upgrade upgrade : upgrades) {
    if (!owns || !owns(upgrade)) continue;
    parent.addChild(kit::Bitmap::placed(
        BitmapDataUtil::copy(*rows, {0, upgradeRow(upgrade) * kUpgradeRowHeight, width, kUpgradeRowHeight}),
        "upgrade-" + std::string(upgradeName(upgrade)), pos0.x + k * step.x, pos0.y + k * step.y));
    ++k;
  }
}

}  // namespace night
