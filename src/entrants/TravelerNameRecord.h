#pragma once

#include <memory>
#include <string>

#include "kit/SerialRecord.h"
#include "persistence/stash/FactSnapshot.h"

namespace kit {
class SerialRegistry;
}

namespace booth {

class TravelerName;

// An entrant's name in a game snapshot, where facts hold names:
// "booth.TravelerName" with first, last and male. The fact store sits below
// the name class, so it writes and reads names through nameForm(), which
// the wiring hands it at start-up (FactSnapshot::setNameForm).
class TravelerNameRecord : public kit::SerialRecord {
 public:
  static constexpr const char* kClassName = "booth.TravelerName";

  TravelerNameRecord();

  std::shared_ptr<TravelerName> name;

  std::string serialClassName() const override { return kClassName; }
  kit::SerialValue::Fields serialFields() const override;
  void setSerialFields(const kit::SerialValue::Fields& fields) override;

  // A name as this record, and back.
  static FactSnapshot::NameForm nameForm();

  // Registers "booth.TravelerName".
  static void registerRecords(kit::SerialRegistry& registry);
};

}  // namespace booth
