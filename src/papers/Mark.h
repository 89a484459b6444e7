#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kit/Point.h"
#include "kit/Rectangle.h"
#include "papers/MarkType.h"

namespace kit {
class BitmapData;
}
namespace pugi {
class xml_node;
}

namespace booth {

// One thing written or drawn on a page: a text (fixed, or "$" and the id of
// a fact of the document), a picture (a file below "assets/rerivi/", an
// empty "BLANK:<w>x<h>" area, or "$" and a picture fact) or an emblem. Its
// place is a marker pixel of the page's picture, or fixed ("pos"), or drawn
// at random in a range ("pos" and "pos2").
//
// The look of a mark (font, colours, wrap, flow, marker side, picture
// scale, emblem area, inspectable) is inherited: a "paper" element gives
// the defaults of its pages, a "page" element those of its marks; an
// attribute a mark does not carry takes its parent's value. Immutable.
class Mark {
 public:
  // Text alignment as the bitmap text field has it.
  static constexpr int32_t kAlignLeft = 1;
  static constexpr int32_t kAlignRight = 2;
  static constexpr int32_t kAlignCenter = 3;

  // Reads a "mark", "page" or "paper" element, inheriting from `parent`
  // (none: the defaults at the top). Throws XmlAccess::Error, with the
  // element's place, for a point, rectangle or scale whose numbers do not
  // read as finite numbers ("mark has a bad number in pos: \"a 3\"") and for
  // a marker side other than 0 and 1; a point or rectangle with the wrong
  // count of numbers reads as (0, 0) or (0, 0, 100, 100).
  Mark(const pugi::xml_node& element, const Mark* parent);

  // Whether the mark draws something (its type is not NONE).
  bool isValid() const { return type != MarkType::NONE; }
  // The fact the mark shows, relative to its document: the text or picture
  // name after a leading "$", "Emblem/" + the emblem id; none for fixed
  // texts and pictures.
  std::optional<std::string> getFactId() const;
  // The proxy fact when there is one, else getFactId().
  std::optional<std::string> getProxiedFactId() const;
  // A new bitmap of a picture that is no fact: "BLANK:<w>x<h>" (anywhere in
  // the name) is a transparent w x h area, 10 x 10 when the size does not
  // read; otherwise "assets/rerivi/" + the name (a language pack's picture
  // first), scaled without smoothing when the scale is not 1 (within
  // 0.0001). Throws the asset pack's error for a missing picture.
  std::shared_ptr<kit::BitmapData> getImageBitmapData() const;
  // Where a mark with a fixed place stands: with "pos" and "pos2" a whole
  // point drawn at random between them (two draws, x then y), with only one
  // of them that point, else (0, 0).
  kit::Point getRandomForcePos() const;

  MarkType type = MarkType::NONE;
  std::optional<std::string> text;
  std::optional<std::string> imageName;
  std::string fontName = "regular";
  int32_t textColor = 0;
  // 0: no background.
  int32_t backColor = 0;
  int32_t textAlignment = kAlignLeft;
  // 0: one line.
  int32_t wrapWidth = 0;
  Flow flow = Flow::NONE;
  int32_t flowPad = 0;
  // 0: placed by an opaque black marker, 1: by an opaque red one.
  int32_t markSide = 0;
  std::optional<std::string> link;
  std::optional<kit::Point> forcePos;
  std::optional<kit::Point> forcePos2;
  double imageScale = 1.0;
  std::optional<std::string> emblemId;
  kit::Rectangle emblemRect = kit::Rectangle(0, 0, 100, 100);
  // Selectable in inspect mode; never for a link.
  bool inspectable = true;
  std::optional<std::string> proxyFactId;
  // 0: the whole mark shows.
  int32_t clipHeight = 0;
  // Width and height of the area of a link with "pos" that a stamp presses.
  std::optional<kit::Point> stampLinkSize;
};

using MarkPtr = std::shared_ptr<const Mark>;

}  // namespace booth
