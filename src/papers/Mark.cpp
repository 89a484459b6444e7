/*
 * Turns one XML element into a mark of a page, then answers which fact the mark shows, which
 * picture it draws and where it is forced to stand. The constructor settles the kind, copies the
 * parent's style and lets the element's own attributes override it, so those steps must keep their
 * order. Numbers that would spoil later pixel work are refused there with an error that carries
 * the element's offset. The other methods only read the fields it filled.
 */
#include "papers/Mark.h"

#include <cmath>
#include <pugixml.hpp>

#include "core/BitmapDataUtil.h"
#include "core/Num.h"
#include "core/Random.h"
#include "core/Regex.h"
#include "core/Util.h"
#include "core/XmlAccess.h"
#include "kit/BitmapData.h"
#include "media/Art.h"

namespace booth {

namespace {

constexpr const char* kMarkPicturePrefix = "assets/rerivi/";
constexpr const char* kBlankPrefix = "BLANK:";

// Searching backwards from position 0 can only match at the very start, so the rest of the text is
// not scanned.
bool markStartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

XmlAccess::Error badNumber(const pugi::xml_node& element, const char* name, const std::string& text) {
  return XmlAccess::Error(std::string(element.name()) + " has a bad number in " + name + ": \"" + text + "\"",
                          element.offset_debug());
}

// A point attribute; a text that is not two numbers separated by one blank
// reads as (0, 0), but two parts that are no finite numbers are refused:
// they would reach the page's pixel arithmetic as NaN.
std::optional<kit::Point> readPoint(const pugi::xml_node& element, const char* name) {
  const auto text = XmlAccess::optAtt(element, name);
  // A missing attribute stays distinct from (0, 0), which getRandomForcePos relies on to tell a
  // fixed place from none.
  if (!text) return std::nullopt;
  const kit::Point point = Util::parsePoint(*text);
  if (!std::isfinite(point.x) || !std::isfinite(point.y)) throw badNumber(element, name, *text);
  return point;
}

}  // namespace

Mark::Mark(const pugi::xml_node& element, const Mark* parent) {
  // The first attribute present decides the kind: an element with both "text" and "image" is a
  // text mark and its image is ignored. The kind is not taken from the parent.
  if (const auto value = XmlAccess::optAtt(element, "text")) {
    type = MarkType::TEXT;
    text = value;
  } else if (const auto image = XmlAccess::optAtt(element, "image")) {
    type = MarkType::IMAGE;
    imageName = image;
  } else if (const auto emblem = XmlAccess::optAtt(element, "emblem")) {
    type = MarkType::EMBLEM;
    emblemId = emblem;
  }

  // The copy comes before the element's own attributes are read; done later, it would overwrite
  // them. Link, forced positions, proxy, clip height and stamp link size are left out, so a child
  // has to state its own.
  if (parent) {
    textAlignment = parent->textAlignment;
    flow = parent->flow;
    fontName = parent->fontName;
    textColor = parent->textColor;
    backColor = parent->backColor;
    wrapWidth = parent->wrapWidth;
    flowPad = parent->flowPad;
    markSide = parent->markSide;
    imageScale = parent->imageScale;
    emblemRect = parent->emblemRect;
    inspectable = parent->inspectable;
  }

  // Any other word, or no attribute, keeps the alignment copied from the parent; the flow below
  // works the same way.
  const std::string align = element.attribute("align").value();
  if (align == "center") {
    textAlignment = kAlignCenter;
  } else if (align == "right") {
    textAlignment = kAlignRight;
  } else if (align == "left") {
    textAlignment = kAlignLeft;
  }
  const std::string flowText = element.attribute("flow").value();
  if (flowText == "down") {
    flow = Flow::DOWN;
  } else if (flowText == "right") {
    flow = Flow::RIGHT;
  }

  link = XmlAccess::optAtt(element, "link");
  forcePos = readPoint(element, "pos");
  forcePos2 = readPoint(element, "pos2");
  proxyFactId = XmlAccess::optAtt(element, "proxy");
  clipHeight = Num::parseInt(element.attribute("clipheight").value());

  // Inherited: present attributes replace the parent's value; a number that
  // does not read is 0, not the parent's.
  if (const auto font = XmlAccess::optAtt(element, "font")) fontName = *font;
  if (const auto value = XmlAccess::optAtt(element, "textcolor")) textColor = Num::parseInt(*value);
  if (const auto value = XmlAccess::optAtt(element, "backcolor")) backColor = Num::parseInt(*value);
  if (const auto value = XmlAccess::optAtt(element, "wrap")) wrapWidth = Num::parseInt(*value);
  if (const auto value = XmlAccess::optAtt(element, "flowpad")) flowPad = Num::parseInt(*value);
  if (const auto value = XmlAccess::optAtt(element, "side")) markSide = Num::parseInt(*value);
  if (const auto value = XmlAccess::optAtt(element, "scale")) {
    imageScale = Num::parseFloat(*value);
    if (!std::isfinite(imageScale)) throw badNumber(element, "scale", *value);
  }
  if (const auto value = XmlAccess::optAtt(element, "emblemrect")) {
    emblemRect = Util::parseRectangle(*value);
    if (!std::isfinite(emblemRect.x) || !std::isfinite(emblemRect.y) || !std::isfinite(emblemRect.width) ||
        !std::isfinite(emblemRect.height)) {
      throw badNumber(element, "emblemrect", *value);
    }
  }
  // The value held so far is passed as the fallback, so a mark without the attribute keeps its
  // parent's setting.
  inspectable = XmlAccess::flag(element, "inspectable", inspectable);
  stampLinkSize = readPoint(element, "stamplinksize");

  // Only two marker colours exist: a mark of another side could never be
  // placed and would stand at (0, 0) unnoticed.
  if (markSide != 0 && markSide != 1) {
    throw XmlAccess::Error(std::string(element.name()) + " has side " + Num::formatInt(markSide) +
                               "; a marker side is 0 (black) or 1 (red)",
                           element.offset_debug());
  }
  // Placed last so that a link overrides even an explicit "inspectable" attribute. Children copy
  // the resulting false from this mark, though not the link itself.
  if (link) inspectable = false;
}

std::optional<std::string> Mark::getFactId() const {
  switch (type) {
    case MarkType::TEXT:
      // The "$" marks a fact reference and is cut off: "$Name" gives "Name". Text without it is
      // literal and has no fact.
      if (text && markStartsWith(*text, "$")) return text->substr(1);
      return std::nullopt;
    case MarkType::IMAGE:
      if (imageName && markStartsWith(*imageName, "$")) return imageName->substr(1);
      return std::nullopt;
    case MarkType::EMBLEM:
      return "Emblem/" + emblemId.value_or("");
    case MarkType::NONE:
      break;
  }
  return std::nullopt;
}

// A proxy wins over the mark's own fact, and also gives a fact to a mark that has none, such as
// literal text.
std::optional<std::string> Mark::getProxiedFactId() const { return proxyFactId ? proxyFactId : getFactId(); }

std::shared_ptr<kit::BitmapData> Mark::getImageBitmapData() const {
  const std::string name = imageName.value_or("");
  if (markStartsWith(name, kBlankPrefix)) {
    Regex size("BLANK:(\\d+)x(\\d+)", "");
    // Kept when the size does not read: "BLANK:12x30" makes a picture 12 wide and 30 high,
    // "BLANK:wide" one of 10 by 10.
    int32_t width = 10, height = 10;
    if (size.match(name)) {
      width = Num::parseInt(*size.matched(1));
      height = Num::parseInt(*size.matched(2));
    }
    return std::make_shared<kit::BitmapData>(width, height, true, 0x00000000);
  }
  auto picture = Art::getBitmapData(kMarkPicturePrefix + name);
  // The tolerance treats a scale within 0.0001 of 1 as unscaled, and the picture is then returned
  // just as Art gave it.
  if (std::abs(imageScale - 1.0) > 0.0001) {
    return BitmapDataUtil::getPixelatedTransformed(picture, 0, imageScale).bitmapData;
  }
  return picture;
}

kit::Point Mark::getRandomForcePos() const {
  if (forcePos && forcePos2) {
    // Each axis has its own draw, so the place can fall anywhere in the rectangle between the two
    // corners, not just on its diagonal. With x from 10 to 20, a draw of 0.55 gives 15.5, floored
    // to the whole pixel 15.
    const double r1 = Random::next();
    const double r2 = Random::next();
    return {std::floor(Util::lerp(forcePos->x, forcePos2->x, r1)),
            std::floor(Util::lerp(forcePos->y, forcePos2->y, r2))};
  }
  // With a single position nothing is drawn from the random sequence, and the point is returned
  // without flooring.
  if (forcePos) return *forcePos;
  if (forcePos2) return *forcePos2;
  return {0, 0};
}

}  // namespace booth
