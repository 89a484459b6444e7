/*
 * Turns names into serial records and back. Writing and reading use the same three keys, and
 * nameForm packs both directions as functions for the fact store.
 */
#include "entrants/TravelerNameRecord.h"

#include "entrants/TravelerName.h"
#include "kit/SerialRegistry.h"

namespace booth {

using kit::SerialValue;

// Starts with a default name because serialFields dereferences the pointer unchecked.
TravelerNameRecord::TravelerNameRecord() : name(std::make_shared<TravelerName>()) {}

SerialValue::Fields TravelerNameRecord::serialFields() const {
  return {
      {"first", SerialValue::text(name->first)},
      {"last", SerialValue::text(name->last)},
      {"male", SerialValue::boolean(name->male)},
  };
}

void TravelerNameRecord::setSerialFields(const SerialValue::Fields& fields) {
  // Makes a new object, so whoever holds the previous pointer keeps the old name unchanged.
  name = std::make_shared<TravelerName>(SerialValue::field(fields, "male").asBool(),
                                        SerialValue::field(fields, "first").asString(),
                                        SerialValue::field(fields, "last").asString());
}

FactSnapshot::NameForm TravelerNameRecord::nameForm() {
  FactSnapshot::NameForm form;
  form.write = [](const std::shared_ptr<TravelerName>& name) {
    auto record = std::make_shared<TravelerNameRecord>();
    // A copy, so later changes to the live name do not reach the record.
    record->name = std::make_shared<TravelerName>(*name);
    return SerialValue::instance(record);
  };
  form.read = [](const SerialValue& value) { return value.asInstanceOf<TravelerNameRecord>()->name; };
  return form;
}

void TravelerNameRecord::registerRecords(kit::SerialRegistry& registry) {
  registry.addClass<TravelerNameRecord>(kClassName);
}

}  // namespace booth
