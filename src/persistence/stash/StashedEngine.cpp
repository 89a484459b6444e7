/*
 * Carries the number of welcomed entrants and the environment's record into snapshot fields and
 * back, with no partly read state.
 */
#include "persistence/stash/StashedEngine.h"

#include "kit/SerialRegistry.h"
#include "persistence/stash/SerialFields.h"

namespace stash {

using kit::SerialValue;

SerialValue::Fields StashedEngine::serialFields() const {
  return {{"numTravelers", SerialValue::integer(numTravelers)}, {"env", SerialValue::instance(env)}};
}

void StashedEngine::setSerialFields(const SerialValue::Fields& fields) {
  // This bound is a general one; StashedGame::setSerialFields narrows it to the day's
  // numMadeTravelers.
  const int32_t readCount = fields::intIn(SerialValue::field(fields, "numTravelers").asInt(), kClassName,
                                          "numTravelers", 0, fields::kMaxCount);
  const SerialValue& readEnv = SerialValue::field(fields, "env");
  std::shared_ptr<StashedEnv> readRecord = readEnv.isNull() ? nullptr : readEnv.asInstanceOf<StashedEnv>();
  // Both members change only here, after every read that can throw.
  numTravelers = readCount;
  env = std::move(readRecord);
}

void StashedEngine::registerRecords(kit::SerialRegistry& registry) {
  registry.addClass<StashedEngine>(kClassName);
}

}  // namespace stash
