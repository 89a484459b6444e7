/*
 * Writes the booth's engine, papers, shutter and clock as fields and reads them back, checking the
 * class of the records and the range of the clock.
 */
#include "persistence/stash/StashedBooth.h"

#include "persistence/stash/RerivItate.h"
#include "persistence/stash/SerialFields.h"

namespace stash {

using kit::SerialValue;

StashedBooth::StashedBooth() = default;
StashedBooth::~StashedBooth() = default;

SerialValue::Fields StashedBooth::serialFields() const {
  std::vector<SerialValue> papers;
  papers.reserve(rerivItates.size());
  for (const auto& paper : rerivItates) papers.push_back(SerialValue::instance(paper));
  return {
      {"engine", SerialValue::instance(engine)},
      {"rerivItates", SerialValue::array(std::move(papers))},
      {"shutterOpen", SerialValue::boolean(shutterOpen)},
      {"time", SerialValue::number(time)},
  };
}

void StashedBooth::setSerialFields(const SerialValue::Fields& fields) {
  // The engine may be null; a record of another class throws.
  engine = fields::recordOf(SerialValue::field(fields, "engine"), kEngineClassName);
  rerivItates.clear();
  const SerialValue& papers = SerialValue::field(fields, "rerivItates");
  // A null list reads as no papers, while a null inside the list throws below, so a list that was
  // read holds no null pointers.
  if (!papers.isNull()) {
    for (const SerialValue& paper : papers.asArray()) {
      auto record = fields::typedRecordOf<RerivItate>(paper);
      if (!record) throw std::runtime_error("A paper of the booth is null");
      rerivItates.push_back(std::move(record));
    }
  }
  shutterOpen = SerialValue::field(fields, "shutterOpen").asBool();
  // The clock must lie within 0 to 604800 seconds.
  time =
      fields::numberIn(SerialValue::field(fields, "time").asFloat(), kClassName, "time", 0, fields::kMaxTime);
}

}  // namespace stash
