#pragma once

#include <memory>
#include <string>

#include "steps/Op.h"

namespace night {

// One night event of "assets/data/Nights.txt": its id and the steps the
// family applies, in file order. Made only by data::Nights, which lives a
// layer below the night phase, so the record lives beside its reader.
class Event {
 public:
  // `ops` becomes the child steps of the block that `op` is (the event's
  // line with its indented lines); null when it has none.
  Event(std::string id, const booth::OpPtr& op);

  std::string id;
  booth::OpListPtr ops;
};

using EventPtr = std::shared_ptr<const Event>;

}  // namespace night
