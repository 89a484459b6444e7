#pragma once

#include <string>
#include <vector>

#include "kit/Point.h"
#include "kit/SerialRecord.h"
#include "persistence/stash/DeskItemEnums.h"
#include "persistence/stash/SerialPoint.h"

namespace stash {

// One paper on the desk in a snapshot of the day. The booth fills `id` (the
// paper's document kind), `page` and `depth`; the paper's desk item fills
// the rest, and only while it is revealing, lying still or returning to its
// dock. On restore, papers are matched by id in order, then stacked again
// by depth.
class RerivItate : public kit::SerialRecord {
 public:
  static constexpr const char* kClassName = "stash.RerivItate";

  // A stamp imprint on one of the paper's pages: the stamp's ink id, the
  // page index and the imprint's top-left corner in the page picture.
  // Written as a plain object in the field "imprints" (a text without the
  // field reads as no imprints).
  struct Imprint {
    std::string ink;
    int32_t page = 0;
    kit::Point pos;
    bool operator==(const Imprint&) const = default;
  };

  std::string id;
  kit::Point pos;
  int32_t page = 0;
  booth::State state = booth::State::NONE;
  booth::Placement placement = booth::Placement::OUTER;
  std::vector<Imprint> imprints;
  // Where the paper lay in the desk's stack, from the bottom; -1 when not
  // known (a text without the field: stacked as the day lays it out).
  int32_t depth = -1;

  std::string serialClassName() const override { return kClassName; }
  kit::SerialValue::Fields serialFields() const override;
  void setSerialFields(const kit::SerialValue::Fields& fields) override;

  // Constructor names of the two enumerations, in declaration order.
  static const char* const kStateNames[8];
  static const char* const kPlacementNames[4];
};

}  // namespace stash
