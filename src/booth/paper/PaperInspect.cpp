// What inspect mode and the stamps ask of a document: the fields of its
// shown page as inspectables, the best one under a point, printing an
// imprint, and links pressed by an imprint.
#include <cmath>

#include "booth/desk/DeskItem.h"
#include "booth/paper/Paper.h"
#include "data/Facts.h"
#include "kit/DisplayObject.h"
#include "rules/Env.h"

namespace booth {

namespace {

// Whether the inspectable a should come before b under the point q: a
// field lying inside the other from top to bottom first, then the one
// whose interior q lies deeper in, then the one whose centre is nearer
// (b on a tie).
bool comesFirst(const Inspectable& a, const Inspectable& b, const kit::Point& q) {
  const kit::Rectangle& ra = a.rect;
  const kit::Rectangle& rb = b.rect;
  if (ra.height > rb.height && rb.y > ra.y && ra.bottom() > rb.bottom()) return false;
  if (rb.height > ra.height && ra.y > rb.y && rb.bottom() > ra.bottom()) return true;
  kit::Rectangle ca = ra;
  kit::Rectangle cb = rb;
  for (int32_t shrink = 0; shrink < 5; ++shrink) {
    ca.inflate(-1, -1);
    cb.inflate(-1, -1);
    const bool inA = ca.containsPoint(q);
    const bool inB = cb.containsPoint(q);
    if (inA != inB) return inA;
    if (!inA) break;
  }
  const auto distance = [&q](const kit::Rectangle& r) {
    const double cx = std::floor(r.x + r.width / 2);
    const double cy = std::floor(r.y + r.height / 2);
    return std::floor(std::abs(q.x - cx)) + std::floor(std::abs(q.y - cy));
  };
  return distance(ra) < distance(rb);
}

}  // namespace

std::string Paper::inspectablePath(const Mark& mark) const {
  const std::optional<std::string> fact = mark.getProxiedFactId();
  if (!fact) return "";
  if (idWithIndex == "Transcript") return env->getTranscriptFactPath(*fact);
  const std::optional<std::string> remapped = getRemappedFactId(fact);
  if (!remapped || remapped->empty()) return "";
  return idWithIndex + "/" + *remapped;
}

std::vector<Inspectable> Paper::getInspectables(const kit::Rectangle& region) const {
  std::vector<Inspectable> found;
  if (!def->inspectable || deskItem->get_placement() == Placement::MOUNT) return found;
  std::optional<Inspectable> whole;
  const auto hits = deskItem->getInnerHittables(region);
  if (!hits) {
    const auto outer = deskItem->getOuterHittable(region);
    if (!outer) return found;
    whole = Inspectable(idWithIndex, outer->rect);
  } else {
    if (hits->empty()) return found;
    for (const Hittable& hit : *hits) {
      const MarkPtr mark = getMarkFromName(hit.name);
      if (mark && mark->getProxiedFactId() && mark->inspectable && !mark->link) {
        const std::string path = inspectablePath(*mark);
        if (!path.empty()) found.emplace_back(path, hit.rect);
      } else {
        whole = Inspectable(idWithIndex, hit.rect);
      }
    }
  }
  if (whole) {
    whole->selectable = !def->hasDockPoint && data::Facts::hasFact(def->id);
    found.push_back(*whole);
  }
  return found;
}

std::optional<Inspectable> Paper::getInspectable(const kit::Point& point,
                                                 const kit::DisplayObject& boothSpace) const {
  const std::vector<Inspectable> found = getInspectables(kit::Rectangle(point.x, point.y, 1, 1));
  if (found.empty()) return std::nullopt;
  const kit::Point q = boothSpace.globalToLocal(point);
  // One pass: a candidate replaces the best so far only when it comes
  // first, so of two the comparison cannot tell apart the earlier (the
  // topmost) stays.
  size_t best = 0;
  for (size_t i = 1; i < found.size(); ++i) {
    if (comesFirst(found[i], found[best], q)) best = i;
  }
  return found[best];
}

bool Paper::applyStampInk(const std::shared_ptr<kit::BitmapData>& ink, const kit::Point& stagePos,
                          const std::string& inkId) {
  if (!def->fromTraveler || !def->stampable) return false;
  return deskItem->applyStampInkToInner(ink, stagePos, inkId);
}

bool Paper::pressLinksWithStamp(const kit::DisplayObject& boothSpace, const kit::Point& stagePos,
                                const kit::Point& size) {
  if (pageIndex < 0 || pageIndex >= static_cast<int32_t>(def->pages.size())) return false;
  const kit::Point local = deskItem->globalToLocal(stagePos);
  const kit::Rectangle imprint(local.x, local.y, size.x, size.y);
  for (const MarkPtr& mark : def->pages[pageIndex]->marks) {
    if (!mark->link || !mark->stampLinkSize || !mark->forcePos) continue;
    const kit::Rectangle area(mark->forcePos->x, mark->forcePos->y, mark->stampLinkSize->x,
                              mark->stampLinkSize->y);
    if (imprint.intersection(area).isEmpty()) continue;
    const kit::Point corner = boothSpace.globalToLocal(deskItem->localToGlobal(*mark->forcePos));
    // The mark may go with the page the link turns: keep what is needed.
    const std::string link = *mark->link;
    const kit::Point linkSize = *mark->stampLinkSize;
    followLink(link, kit::Rectangle(corner.x, corner.y, linkSize.x, linkSize.y));
    return true;
  }
  return false;
}

}  // namespace booth
