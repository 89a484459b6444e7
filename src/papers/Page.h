#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/Point.h"
#include "papers/BitmapDataAndMarkPositions.h"
#include "papers/Mark.h"

namespace kit {
class BitmapData;
}
namespace pugi {
class xml_node;
}

namespace booth {

// One page of a document kind: its inner picture (below "assets/rerivi/")
// and its marks, in file order.
//
// The picture places the marks: one marker pixel per mark without a fixed
// place, opaque black (0xFF000000) for marks of side 0 and opaque red
// (0xFFFF0000) for side 1. Read row by row from the top, each row from the
// left, the markers of a colour are given to that side's marks in order.
// Immutable.
class Page {
 public:
  static constexpr uint32_t kMarker0 = 0xFF000000;
  static constexpr uint32_t kMarker1 = 0xFFFF0000;

  // Reads a "page" element: "id" ("none" without one), "image" (required:
  // "page is missing attribute image"), "image_portrait" (used instead when
  // `portrait` is set), its own mark defaults (inheriting the paper's) and
  // its "mark" children; marks with nothing to draw are dropped. The
  // marks' errors pass through (XmlAccess::Error).
  Page(const pugi::xml_node& element, const Mark& paperDefaults, bool portrait);

  // A new copy of the inner picture with every marker pixel repainted in
  // the colour of the pixel read before it (the previous pixel of the row,
  // or the last of the row above; transparent for the first), and one
  // position per mark: its fixed or random place, or its marker, or (0, 0)
  // when its side ran out of markers. Throws the asset pack's error for a
  // missing picture.
  BitmapDataAndMarkPositions getInnerBitmapDataAndMarkPositions() const;
  // The same picture without the positions: a new copy with the marker
  // pixels repainted, drawing no random numbers, so that a page's picture
  // let go while the page is closed is made again pixel for pixel.
  std::shared_ptr<kit::BitmapData> getInnerBitmapData() const;
  // The same picture and positions, the picture shared by every page of
  // this kind that shows it (decoded once while any holds it; the markers'
  // places kept from that scan): it must not be drawn into. The positions
  // draw the same random numbers as above.
  BitmapDataAndMarkPositions getSharedInnerBitmapDataAndMarkPositions() const;
  std::shared_ptr<kit::BitmapData> getSharedInnerBitmapData() const;
  // The same scan on a picture that was loaded elsewhere (the picture is
  // changed in place).
  BitmapDataAndMarkPositions scanMarkers(std::shared_ptr<kit::BitmapData> picture) const;

  std::string id;
  std::vector<MarkPtr> marks;
  std::string innerImageName;

 private:
  // Repaints each marker pixel of the picture and calls `found` with its
  // place and side (0 or 1) in reading order.
  template <class Found>
  static void repaintMarkers(kit::BitmapData& picture, Found&& found);

  // The shared picture while any page holds it, and its markers' places of
  // each side in reading order (found once).
  mutable std::weak_ptr<kit::BitmapData> shared_;
  mutable std::vector<kit::Point> sharedMarkers_[2];
};

using PagePtr = std::shared_ptr<const Page>;

}  // namespace booth
