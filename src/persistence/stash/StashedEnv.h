#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/SerialRecord.h"

namespace booth {
class FactSet;
}

namespace kit {
class SerialRegistry;
}

namespace stash {

// The rules environment's part of the snapshot of a day in progress, taken
// between entrants: the facts of the documents that stay (copies, never the
// live objects) and the documents present that stay for the day. The
// documents that stay for the game come back through "Game/StayingRerivi".
//
// Snapshot files know it as "stash.Env" with the members facts (a
// booth.FactSet), dayPaperIds (texts) and dayId (an integer, or null in a
// snapshot that did not record it).
class StashedEnv : public kit::SerialRecord {
 public:
  StashedEnv();

  // The facts of the staying documents, the transcript's excepted.
  std::shared_ptr<booth::FactSet> facts;
  // The kind of each record present that stays for the day (not the game),
  // once per record.
  std::vector<std::string> dayPaperIds;
  // The day the snapshot was taken on, so that it is never restored into
  // another day; absent in a snapshot that did not record it.
  std::optional<int32_t> dayId;

  // The class name the snapshot file knows the record by.
  static constexpr const char* kClassName = "stash.Env";

  std::string serialClassName() const override { return kClassName; }
  kit::SerialValue::Fields serialFields() const override;
  // Throws std::runtime_error for a member that is missing (dayId may be)
  // or of the wrong kind; a null store reads as an empty one.
  void setSerialFields(const kit::SerialValue::Fields& fields) override;

  // Registers "stash.Env" with a snapshot reader's registry; the fact
  // store's forms come with the day's (StashedDay::registerRecords).
  static void registerRecords(kit::SerialRegistry& registry);
};

}  // namespace stash
