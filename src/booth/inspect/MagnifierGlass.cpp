/*
 * Every step of a drag looks up the inspectable under the finger, lays the frame over it, copies
 * that piece of the booth into one reused bitmap when it is small enough, and logs the step in the
 * hit list. Starting a drag empties the list, and ending it runs one last step and then searches
 * the list for the point to pick at. During a copy the mask frame stands in for the highlight
 * frame that is shown afterwards.
 */
#include "booth/inspect/MagnifierGlass.h"

#include <algorithm>
#include <cmath>

#include "booth/inspect/IInspectBooth.h"
#include "core/BitmapDataUtil.h"
#include "kit/BitmapData.h"
#include "kit/Matrix.h"
#include "media/Art.h"
#include "ui/FrameBitmapData.h"
#include "ui/FrameSprite.h"
#include "ui/Layout.h"

namespace booth {

namespace {

// A frame from a picture whose centre is all but a 4-pixel rim on the top
// and left and a 5-pixel rim on the bottom and right.
std::shared_ptr<ui::FrameSprite> magnifierFrame(const char* path) {
  const auto picture = Art::getBitmapData(path);
  const kit::Rectangle centre(4, 4, picture->get_width() - 9, picture->get_height() - 9);
  return std::make_shared<ui::FrameSprite>(std::make_shared<const ui::FrameBitmapData>(*picture, centre));
}

}  // namespace

MagnifierGlass::MagnifierGlass(IInspectBooth& booth_,
                               const std::vector<std::weak_ptr<kit::DisplayObject>>& hideDisplayObjects_,
                               int32_t index_)
    : hideDisplayObjects(hideDisplayObjects_), booth(&booth_), index(index_) {
  set_mouseEnabled(false);
  set_mouseChildren(false);
  // The lift-off correction measures how long the finger rested; a finger
  // held still sends no moves, so the clock must not cap the time between
  // two of them.
  clock.maxDeltaTime = 1e9;
  clock.start();
  highlightSprite = magnifierFrame(kHighlightPath);
  addChild(highlightSprite);
  highlightMaskSprite = magnifierFrame(kHighlightMaskPath);
  addChild(highlightMaskSprite);
  zoomBitmapData = kit::BitmapData::create(kZoomWidth, kZoomHeight, true, 0x00000000);
  zoomBitmap = std::make_shared<kit::Bitmap>(zoomBitmapData, false);
  zoomBitmap->set_scaleX(kZoomScale);
  zoomBitmap->set_scaleY(kZoomScale);
  addChild(zoomBitmap);
  // The enlarged copy lies in the space it is drawn from, so it is hidden too, or it would show up
  // inside itself.
  hideDisplayObjects.push_back(zoomBitmap);
  set_visible(false);
}

void MagnifierGlass::startCustomDrag(int32_t pointerId, const kit::Point& stagePoint) {
  touchPointId = pointerId;
  // Must come before the first step, which logs the new drag's first hit.
  hits.clear();
  updateCustomDrag(stagePoint);
}

void MagnifierGlass::updateCustomDrag(const kit::Point& stageMouse) {
  clock.update();
  kit::DisplayObject& space = booth->get_inspectSpace();
  const kit::Point finger = space.globalToLocal(stageMouse);
  std::optional<Inspectable> under = booth->getInspectable(stageMouse);
  if (under && !under->selectable) under.reset();
  if (!under) {
    set_visible(false);
  } else {
    set_visible(true);
    kit::Rectangle rect = under->rect;
    rect.inflate(3, 3);
    // The 3-pixel margin may reach past the desk's edge, so it is cut there. The test uses the
    // field without its margin, so one that only comes near the desk is not cut.
    if (Layout::current().desk.intersects(under->rect)) rect = rect.intersection(Layout::current().desk);
    const kit::Point size(rect.width, rect.height);
    highlightSprite->set_frameSize(size);
    highlightSprite->set_x(rect.x);
    highlightSprite->set_y(rect.y);
    // Only the mask frame may be visible while captureZoom draws the booth, as its key colour is
    // then made transparent. The two frames swap back after the copy.
    highlightSprite->set_visible(false);
    highlightMaskSprite->set_frameSize(size);
    highlightMaskSprite->set_x(rect.x);
    highlightMaskSprite->set_y(rect.y);
    highlightMaskSprite->set_visible(true);
    if (rect.width <= kZoomWidth && rect.height <= kZoomHeight) {
      captureZoom(rect, finger);
    } else {
      zoomBitmap->set_visible(false);
    }
    highlightSprite->set_visible(true);
    highlightMaskSprite->set_visible(false);
  }
  // Steps over nothing are logged too, so a gap between two fields is a stretch of its own.
  addHit(stageMouse, under);
}

void MagnifierGlass::captureZoom(const kit::Rectangle& rect, const kit::Point& finger) {
  // Moves the area's top-left corner to 0,0, so the copy fills the bitmap from its corner and the
  // clip can start there.
  const kit::Matrix matrix(1, 0, 0, 1, -rect.x, -rect.y);
  const kit::Rectangle clip(0, 0, rect.width, rect.height);
  std::vector<std::pair<std::shared_ptr<kit::DisplayObject>, bool>> hidden;
  for (const auto& weak : hideDisplayObjects) {
    if (auto object = weak.lock()) {
      // The old state is kept with a strong reference, so an object that was already hidden stays
      // hidden afterwards. Objects that no longer exist are skipped.
      hidden.emplace_back(object, object->get_visible());
      object->set_visible(false);
    }
  }
  // The bitmap is reused, so the previous field must be wiped first.
  zoomBitmapData->fillRect(kit::Rectangle(0, 0, kZoomWidth, kZoomHeight), 0x00000000);
  zoomBitmapData->draw(booth->get_inspectSpace(), &matrix, nullptr, kit::BlendMode::NORMAL, &clip, false);
  BitmapDataUtil::replaceColor(*zoomBitmapData, kMaskKeyColor, 0x00000000);
  // The enlarged copy is in this list as well, so it may be shown only after this loop, which
  // could hide it again.
  for (const auto& [object, wasVisible] : hidden) object->set_visible(wasVisible);
  const double w = kZoomScale * rect.width;
  // Centred on the finger but kept within the desk's width: a 60-pixel field is 120 wide enlarged,
  // so with the finger at 30 the wanted -30 becomes 0.
  zoomBitmap->set_x(std::max(0.0, std::min(Layout::current().desk.width - w, std::floor(finger.x - w / 2))));
  // For a 15-pixel-high area and a finger at 100 the top is 60 and the bottom 90.
  zoomBitmap->set_y(std::floor(finger.y - 10 - kZoomScale * rect.height));
  zoomBitmap->set_scrollRect(clip);
  zoomBitmap->set_visible(true);
}

void MagnifierGlass::addHit(const kit::Point& stageMouse, const std::optional<Inspectable>& inspectable) {
  const double now = clock.get_time();
  bool fresh = hits.empty();
  if (!fresh) {
    const auto& front = hits.front().inspectable;
    if (front.has_value() != inspectable.has_value()) {
      fresh = true;
    } else if (front && front->factPath != inspectable->factPath) {
      fresh = true;
    }
  }
  if (fresh) {
    hits.insert(hits.begin(), MagnifierTouchHit{now, stageMouse, inspectable});
  } else {
    // The same stretch goes on, so its hit moves along and holds the last time and place there.
    hits.front().time = now;
    hits.front().stageMouse = stageMouse;
  }
  while (hits.size() > kMaxHits) hits.pop_back();
}

kit::Point MagnifierGlass::endCustomDragAndGetStageMouse(const kit::Point& stageMouse) {
  // The last step may show the glass again, so hiding comes after it. It also logs the lift-off
  // point, so the list is not empty below.
  updateCustomDrag(stageMouse);
  set_visible(false);
  touchPointId = -1;
  if (hits.size() < 2) return stageMouse;
  // Walks back over stretches last seen at most 0.1 seconds ago and takes the oldest of them. If
  // the previous ones are 0.05 and 0.4 seconds old, i stops at 2 and the 0.05 one is picked.
  size_t i = 1;
  while (i < hits.size() && clock.get_time() - hits[i].time <= kLiftOffSeconds) ++i;
  return hits[i - 1].stageMouse;
}

}  // namespace booth
