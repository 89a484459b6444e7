#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/Point.h"
#include "papers/Approval.h"

namespace kit {
class BitmapData;
class DisplayObject;
}  // namespace kit

namespace booth {

class Paper;

// Where a stamp's imprint lands among the documents on the desk, for the
// booth's ink handler. The tray only says what came down and where; the
// documents, topmost first, decide who takes it.
class StampInk {
 public:
  // What a landing did: the document that took the imprint (its kind takes
  // stamps and its open page lies under the imprint, at least partly) and
  // the document whose stamp link was pressed; either may be null.
  struct Landing {
    Paper* stamped = nullptr;
    Paper* linkPressed = nullptr;
  };

  // The ink id under which a desk item keeps an imprint of that kind, the
  // stamp's name in lower case: "approved", "denied", "reason"; "" for
  // NONE.
  static std::string inkIdFor(ApprovalType type);

  // Prints the imprint into the first document of `sortedTopmostFirst`
  // that takes it (a document that takes no stamps, or whose open page
  // the imprint misses, passes it on to the one below) and returns that
  // document; null, printing nothing, when none does.
  static Paper* applyToTopmost(const std::vector<Paper*>& sortedTopmostFirst, ApprovalType type,
                               const std::shared_ptr<kit::BitmapData>& ink, const kit::Point& stagePos);

  // The whole landing: the imprint as above, then stamp links, top down,
  // on the documents above the stamped one (on all of them when none took
  // the imprint); at most one document's link is pressed. `boothSpace`:
  // the booth scene's display object, in whose coordinates a followed link
  // reports its area. The caller tells the visit engine about `stamped`.
  static Landing land(const std::vector<Paper*>& sortedTopmostFirst, ApprovalType type,
                      const std::shared_ptr<kit::BitmapData>& ink, const kit::Point& stagePos,
                      const kit::DisplayObject& boothSpace);
};

}  // namespace booth
