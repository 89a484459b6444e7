#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/SerialRecord.h"
#include "persistence/stash/StashedEnv.h"

namespace kit {
class SerialRegistry;
}

namespace stash {

// The visit engine's part of the snapshot of a day in progress, taken only
// between visits: how many entrants were welcomed, and the environment's
// part. Snapshot texts know the record as "stash.Engine" and its members by
// name; the booth's record (StashedBooth) holds it.
class StashedEngine : public kit::SerialRecord {
 public:
  static constexpr const char* kClassName = "stash.Engine";

  int32_t numTravelers = 0;
  std::shared_ptr<StashedEnv> env;

  std::string serialClassName() const override { return kClassName; }
  kit::SerialValue::Fields serialFields() const override;
  // Throws the format's error for a missing member, and for an "env" that
  // is neither null nor a "stash.Env".
  void setSerialFields(const kit::SerialValue::Fields& fields) override;

  // Registers the record with a snapshot reader's registry (the
  // environment's record registers itself, StashedEnv::registerRecords); the
  // wiring adds both to the snapshot's types.
  static void registerRecords(kit::SerialRegistry& registry);
};

}  // namespace stash
