/*
 * Turns a page element into a list of drawable marks and pairs them with the marker pixels of the
 * page's picture. A single pass, repaintMarkers, does the pixel work for each way of getting the
 * picture: it paints the markers over and reports them to a callback. The unshared calls decode a
 * new picture each time. The shared ones keep a weak reference to one picture plus the marker
 * places found in it, so that picture lives only as long as some caller holds it.
 */
#include "papers/Page.h"

#include <deque>
#include <pugixml.hpp>

#include "core/XmlAccess.h"
#include "kit/BitmapData.h"
#include "media/Art.h"

namespace booth {

Page::Page(const pugi::xml_node& element, const Mark& paperDefaults, bool portrait)
    : id(XmlAccess::optAtt(element, "id").value_or("none")),
      innerImageName(XmlAccess::att(element, "image")) {
  if (portrait) {
    if (const auto image = XmlAccess::optAtt(element, "image_portrait")) innerImageName = *image;
  }
  // Carries the page's look between the paper and its marks, so an attribute missing on a mark is
  // looked for on the page first and then on the paper.
  const Mark pageDefaults(element, &paperDefaults);
  for (const pugi::xml_node& child : XmlAccess::children(element, "mark")) {
    auto mark = std::make_shared<const Mark>(child, &pageDefaults);
    // Markers are dealt out by position in this list, so a dropped mark uses up no marker pixel
    // and the marks after it move up.
    if (mark->isValid()) marks.push_back(std::move(mark));
  }
}

BitmapDataAndMarkPositions Page::getInnerBitmapDataAndMarkPositions() const {
  // The asset pack decodes a new picture at every call: it is ours to change.
  return scanMarkers(Art::getBitmapData("assets/rerivi/" + innerImageName));
}

std::shared_ptr<kit::BitmapData> Page::getInnerBitmapData() const {
  std::shared_ptr<kit::BitmapData> picture = Art::getBitmapData("assets/rerivi/" + innerImageName);
  repaintMarkers(*picture, [](int32_t, int32_t, int) {});
  return picture;
}

std::shared_ptr<kit::BitmapData> Page::getSharedInnerBitmapData() const {
  // While the picture lives, its marker places are still valid and nothing is decoded. Once the
  // last holder lets go, the lock fails and both are made again together.
  if (auto held = shared_.lock()) return held;
  std::shared_ptr<kit::BitmapData> picture = Art::getBitmapData("assets/rerivi/" + innerImageName);
  std::vector<kit::Point> found[2];
  repaintMarkers(*picture, [&](int32_t x, int32_t y, int side) { found[side].emplace_back(x, y); });
  for (int side = 0; side < 2; ++side) sharedMarkers_[side] = std::move(found[side]);
  shared_ = picture;
  return picture;
}

BitmapDataAndMarkPositions Page::getSharedInnerBitmapDataAndMarkPositions() const {
  BitmapDataAndMarkPositions out;
  // Must come before sharedMarkers_ is read, because this call fills it when the picture has to be
  // decoded.
  out.bitmapData = getSharedInnerBitmapData();
  // As the scan gives them: the marks of a side take that side's markers
  // in reading order; a fixed or ranged place is drawn in mark order.
  size_t next[2] = {0, 0};
  for (const MarkPtr& mark : marks) {
    if (mark->forcePos) {
      out.markPositions.push_back(mark->getRandomForcePos());
      continue;
    }
    const int side = mark->markSide == 1 ? 1 : 0;
    const std::vector<kit::Point>& markers = sharedMarkers_[side];
    // With three side 0 marks and black markers at (5, 2) and (1, 7), the marks get (5, 2), (1, 7)
    // and (0, 0): row 2 is read before row 7, and the third finds no marker left.
    out.markPositions.push_back(next[side] < markers.size() ? markers[next[side]] : kit::Point(0, 0));
    ++next[side];
  }
  return out;
}

template <class Found>
void Page::repaintMarkers(kit::BitmapData& picture, Found&& found) {
  uint32_t* pixels = picture.pixels();
  const int32_t width = picture.get_width();
  const int32_t height = picture.get_height();
  // An opaque picture keeps its pixels opaque, as setPixel32 would.
  const uint32_t opaque = picture.get_transparent() ? 0u : 0xFF000000u;
  uint32_t previous = 0;
  bool changed = false;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      uint32_t& pixel = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
      const uint32_t colour = pixel;
      // The whole 32-bit value is compared, so a black or red that is partly transparent is
      // ordinary picture content.
      const int side = colour == kMarker0 ? 0 : (colour == kMarker1 ? 1 : -1);
      if (side >= 0) {
        found(x, y, side);
        pixel = previous | opaque;
        changed = true;
      }
      // Keeps the colour as read, not as repainted: after white, black, black the first marker
      // turns white and the second takes the black read before it.
      previous = colour;
    }
  }
  if (changed) picture.markChanged();
}

BitmapDataAndMarkPositions Page::scanMarkers(std::shared_ptr<kit::BitmapData> picture) const {
  BitmapDataAndMarkPositions out;
  std::deque<size_t> queues[2];
  for (size_t i = 0; i < marks.size(); ++i) {
    const Mark& mark = *marks[i];
    if (mark.forcePos) {
      out.markPositions.push_back(mark.getRandomForcePos());
    } else {
      // Holds the mark's slot so that positions stay parallel to marks; the scan below overwrites
      // it through the queued index.
      out.markPositions.emplace_back(0, 0);
      queues[mark.markSide == 1 ? 1 : 0].push_back(i);
    }
  }
  repaintMarkers(*picture, [&](int32_t x, int32_t y, int side) {
    auto& queue = queues[side];
    // A marker beyond the number of marks on its side gives no position, but it is still painted
    // over.
    if (queue.empty()) return;
    out.markPositions[queue.front()] = kit::Point(x, y);
    queue.pop_front();
  });
  out.bitmapData = std::move(picture);
  return out;
}

}  // namespace booth
