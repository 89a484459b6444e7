/*
 * Carries a stamp's imprint down a stack of papers. land() first has applyToTopmost() offer it to
 * them in turn, then runs over the same list again for stamp links, ending at the paper that was
 * stamped.
 */
#include "booth/stamps/StampInk.h"

#include "booth/paper/Paper.h"
#include "kit/BitmapData.h"

namespace booth {

std::string StampInk::inkIdFor(ApprovalType type) {
  switch (type) {
    case ApprovalType::APPROVED:
      return "approved";
    case ApprovalType::DENIED:
      return "denied";
    case ApprovalType::REASONED:
      return "reason";
    case ApprovalType::NONE:
      break;
  }
  return "";
}

Paper* StampInk::applyToTopmost(const std::vector<Paper*>& sortedTopmostFirst, ApprovalType type,
                                const std::shared_ptr<kit::BitmapData>& ink, const kit::Point& stagePos) {
  if (!ink) return nullptr;
  const std::string inkId = inkIdFor(type);
  for (Paper* paper : sortedTopmostFirst) {
    // Entries that are null, have no definition or take no stamps are passed over.
    if (paper == nullptr || !paper->def || !paper->def->stampable) continue;
    if (paper->applyStampInk(ink, stagePos, inkId)) return paper;
  }
  return nullptr;
}

StampInk::Landing StampInk::land(const std::vector<Paper*>& sortedTopmostFirst, ApprovalType type,
                                 const std::shared_ptr<kit::BitmapData>& ink, const kit::Point& stagePos,
                                 const kit::DisplayObject& boothSpace) {
  Landing landing;
  landing.stamped = applyToTopmost(sortedTopmostFirst, type, ink, stagePos);
  // Without a picture nothing was printed, and there is no size to press links with.
  if (!ink) return landing;
  const kit::Point size(ink->get_width(), ink->get_height());
  for (Paper* paper : sortedTopmostFirst) {
    // Stops before the stamped paper, so its own links are not pressed either.
    if (landing.stamped != nullptr && paper == landing.stamped) break;
    if (paper == nullptr) continue;
    if (paper->pressLinksWithStamp(boothSpace, stagePos, size)) {
      landing.linkPressed = paper;
      break;
    }
  }
  return landing;
}

}  // namespace booth
