#include "persistence/stash/StashedEngine.h"

#include "kit/SerialRegistry.h"

namespace stash {

using kit::SerialValue;

SerialValue::Fields Engine::serialFields() const {
  return {{"numTravelers", SerialValue::integer(numTravelers)}, {"env", SerialValue::instance(env)}};
}

void Engine::setSerialFields(const SerialValue::Fields& fields) {
  const int32_t readCount = SerialValue::field(fields, "numTravelers").asInt();
  const SerialValue& readEnv = SerialValue::field(fields, "env");
  std::shared_ptr<Env> readRecord = readEnv.isNull() ? nullptr : readEnv.asInstanceOf<Env>();
  numTravelers = readCount;
  env = std::move(readRecord);
}

void Engine::registerSnapshotForms(kit::SerialRegistry& registry) { registry.addClass<Engine>(kClassName); }

}  // namespace stash
