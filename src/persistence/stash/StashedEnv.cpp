/*
 * Turns the rules environment's facts, day-long paper ids and day id into snapshot fields and
 * back. Reading collects everything in locals first and assigns the members last, so a throw
 * halfway leaves the record as it was.
 */
#include "persistence/stash/StashedEnv.h"

#include <stdexcept>

#include "facts/FactSet.h"
#include "kit/SerialRegistry.h"
#include "persistence/stash/FactSnapshot.h"

namespace stash {

using kit::SerialValue;

// Starts with an empty store, so facts is not null on a new record.
StashedEnv::StashedEnv() : facts(std::make_shared<booth::FactSet>()) {}

SerialValue::Fields StashedEnv::serialFields() const {
  std::vector<SerialValue> ids;
  ids.reserve(dayPaperIds.size());
  for (const std::string& id : dayPaperIds) ids.push_back(SerialValue::text(id));
  return {
      {"facts", facts ? booth::FactSnapshot::write(*facts) : SerialValue::null()},
      {"dayPaperIds", SerialValue::array(std::move(ids))},
      {"dayId", dayId ? SerialValue::integer(*dayId) : SerialValue::null()},
  };
}

void StashedEnv::setSerialFields(const SerialValue::Fields& fields) {
  std::shared_ptr<booth::FactSet> readFacts = booth::FactSnapshot::read(SerialValue::field(fields, "facts"));
  std::vector<std::string> readIds;
  for (const SerialValue& id : SerialValue::field(fields, "dayPaperIds").asArray())
    readIds.push_back(id.asString());
  std::optional<int32_t> readDayId;
  // A missing key and a stored null both leave the day unset, which keeps it distinct from day 0.
  if (const SerialValue* found = SerialValue::find(fields, "dayId"); found && !found->isNull()) {
    readDayId = found->asInt();
  }
  facts = readFacts ? readFacts : std::make_shared<booth::FactSet>();
  dayPaperIds = std::move(readIds);
  dayId = readDayId;
}

void StashedEnv::registerRecords(kit::SerialRegistry& registry) { registry.addClass<StashedEnv>(kClassName); }

}  // namespace stash
