#pragma once

#include <memory>

#include "calendar/tz/Zone.h"
#include "calendar/tz/zones/etc/UTC.h"

namespace tz::zones {

// "UTC": another name for "Etc/UTC" whose tables it forwards.
class UTC : public tz::Zone {
 public:
  UTC();

  std::shared_ptr<etc::UTC> _instance;

  const std::vector<std::string>& getAbbrev() const override;
  const std::vector<ChangeRecord>& getChanges() const override;
};

}  // namespace tz::zones
