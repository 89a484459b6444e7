/*
 * Converts sets of facts and their dates to serial values and back, for storing in a snapshot.
 * Each record class here wraps one kind of object: it lists the object's fields when written and
 * builds a new object from the fields when read. The records nest, from the set through its facts
 * and their values to dates and zones. How a traveler's name is stored is handed in through
 * setNameForm, which must come before any snapshot with names is written or read; registerRecords
 * links the class names to the records.
 */
#include "persistence/stash/FactSnapshot.h"

#include <stdexcept>
#include <utility>

#include "calendar/Gregorian.h"
#include "calendar/tz/zones/etc/UTC.h"
#include "facts/FactSet.h"
#include "kit/SerialRecord.h"
#include "kit/SerialRegistry.h"

namespace booth {

namespace {

using kit::SerialValue;

// The one form shared by setNameForm, reset and the value records. As a static inside a function
// it is built on first use, so it does not depend on the order in which other files' globals are
// set up.
FactSnapshot::NameForm& nameForm() {
  static FactSnapshot::NameForm instance;
  return instance;
}

SerialValue optionalText(const std::optional<std::string>& text) {
  return text ? SerialValue::text(*text) : SerialValue::null();
}

// The counterpart of optionalText: a key that is absent and a key that holds null both give
// nothing, so the two need not be told apart by the caller.
std::optional<std::string> readOptionalText(const SerialValue::Fields& fields, std::string_view key) {
  const SerialValue* value = SerialValue::find(fields, key);
  if (!value || value->isNull()) return std::nullopt;
  return value->asString();
}

// The zone of every date of the game; a snapshot names it and gets a fresh
// one back.
class ZoneRecord : public kit::SerialRecord {
 public:
  // Stored in the snapshot and also used in registerRecords. Changing it would leave snapshots
  // written under the old name without a matching record; the same goes for the class names below.
  static constexpr const char* kClassName = "tz.zones.etc.UTC";
  std::string name = "Etc/UTC";
  std::string serialClassName() const override { return kClassName; }
  SerialValue::Fields serialFields() const override { return {{"name", SerialValue::text(name)}}; }
  void setSerialFields(const SerialValue::Fields& fields) override {
    name = SerialValue::field(fields, "name").asString();
  }
};

// Keeps a date field by field, with `value` and `offset` stored beside the calendar parts and not
// worked out again on reading. A new field has to be added to both serialFields and
// setSerialFields.
class GregorianRecord : public kit::SerialRecord {
 public:
  static constexpr const char* kClassName = "altdate.Gregorian";
  std::shared_ptr<altdate::Gregorian> date = std::make_shared<altdate::Gregorian>();

  std::string serialClassName() const override { return kClassName; }
  SerialValue::Fields serialFields() const override {
    const altdate::Gregorian& d = *date;
    return {
        {"is_date_time", SerialValue::boolean(d.is_date_time)},
        {"timezone", SerialValue::instance(std::make_shared<ZoneRecord>())},
        {"year", SerialValue::integer(d.year)},
        {"month", SerialValue::integer(d.month)},
        {"day", SerialValue::integer(d.day)},
        {"hours", SerialValue::integer(d.hours)},
        {"minutes", SerialValue::integer(d.minutes)},
        {"seconds", SerialValue::integer(d.seconds)},
        {"value", SerialValue::number(d.value)},
        {"offset", SerialValue::integer(d.offset)},
        {"save", SerialValue::integer(d.save)},
        {"tzabbrev", optionalText(d.tzabbrev)},
    };
  }
  void setSerialFields(const SerialValue::Fields& fields) override {
    // The fields go into a fresh date that replaces the old one only at the end, so an exception
    // on the way leaves the record's date as it was.
    auto d = std::make_shared<altdate::Gregorian>();
    d->is_date_time = SerialValue::field(fields, "is_date_time").asBool();
    // A zone that is present is asked for as a ZoneRecord, but its name is not used: the date gets
    // a new UTC zone either way, also when the stored zone is null.
    const SerialValue& zone = SerialValue::field(fields, "timezone");
    if (!zone.isNull()) zone.asInstanceOf<ZoneRecord>();
    d->timezone = std::make_shared<tz::zones::etc::UTC>();
    d->year = SerialValue::field(fields, "year").asInt();
    d->month = SerialValue::field(fields, "month").asInt();
    d->day = SerialValue::field(fields, "day").asInt();
    d->hours = SerialValue::field(fields, "hours").asInt();
    d->minutes = SerialValue::field(fields, "minutes").asInt();
    d->seconds = SerialValue::field(fields, "seconds").asInt();
    d->value = SerialValue::field(fields, "value").asFloat();
    d->offset = SerialValue::field(fields, "offset").asInt();
    d->save = SerialValue::field(fields, "save").asInt();
    d->tzabbrev = readOptionalText(fields, "tzabbrev");
    date = std::move(d);
  }
};

class FactValueRecord : public kit::SerialRecord {
 public:
  static constexpr const char* kClassName = "booth.FactValue";
  std::shared_ptr<FactValue> value = std::make_shared<FactValue>();

  std::string serialClassName() const override { return kClassName; }
  SerialValue::Fields serialFields() const override {
    SerialValue name;
    // Without a name, or with no write form set, the field keeps a default SerialValue; the text
    // is written in either case.
    if (value->name() && nameForm().write) name = nameForm().write(value->name());
    SerialValue date;
    if (value->date()) date = FactSnapshot::writeDate(*value->date());
    return {
        {"text", SerialValue::text(value->text())},
        {"name", std::move(name)},
        {"date", std::move(date)},
        {"localizedText", optionalText(value->localizedText())},
    };
  }
  void setSerialFields(const SerialValue::Fields& fields) override {
    std::shared_ptr<TravelerName> name;
    const SerialValue& nameValue = SerialValue::field(fields, "name");
    // With no read form set, a stored name is dropped and the value is built from its text and
    // date alone.
    if (!nameValue.isNull() && nameForm().read) name = nameForm().read(nameValue);
    auto next = std::make_shared<FactValue>(SerialValue::field(fields, "text").asString(), std::move(name),
                                            FactSnapshot::readDate(SerialValue::field(fields, "date")));
    // The localized text is no constructor argument, so it is set separately before the finished
    // value replaces the old one.
    next->setLocalizedText(readOptionalText(fields, "localizedText"));
    value = std::move(next);
  }
};

class FactRecord : public kit::SerialRecord {
 public:
  static constexpr const char* kClassName = "booth.Fact";
  std::shared_ptr<Fact> fact = std::make_shared<Fact>("");

  std::string serialClassName() const override { return kClassName; }
  SerialValue::Fields serialFields() const override {
    auto value = std::make_shared<FactValueRecord>();
    value->value = fact->value();
    return {{"path", SerialValue::text(fact->path())}, {"value", SerialValue::instance(value)}};
  }
  void setSerialFields(const SerialValue::Fields& fields) override {
    const SerialValue& value = SerialValue::field(fields, "value");
    // The nested record must have had its own setSerialFields by now: that call replaces its
    // `value` pointer, so one taken earlier would still be the default value. A null field is
    // passed on as a null pointer.
    fact = std::make_shared<Fact>(SerialValue::field(fields, "path").asString(),
                                  value.isNull() ? nullptr : value.asInstanceOf<FactValueRecord>()->value);
  }
};

class FactSetRecord : public kit::SerialRecord {
 public:
  static constexpr const char* kClassName = "booth.FactSet";
  std::shared_ptr<FactSet> facts = std::make_shared<FactSet>();

  std::string serialClassName() const override { return kClassName; }
  SerialValue::Fields serialFields() const override {
    SerialValue::Fields entries;
    // The path is stored twice, as the map's key and inside the fact's own record. The records
    // share the facts with the set and copy nothing.
    for (const auto& [path, fact] : *facts) {
      auto record = std::make_shared<FactRecord>();
      record->fact = fact;
      entries.emplace_back(path, SerialValue::instance(record));
    }
    return {{"facts", SerialValue::stringMap(std::move(entries))}};
  }
  void setSerialFields(const SerialValue::Fields& fields) override {
    auto next = std::make_shared<FactSet>();
    for (const auto& [path, value] : SerialValue::field(fields, "facts").asStringMap()) {
      // A null entry is left out of the set; it does not end the reading or become an empty fact.
      if (value.isNull()) continue;
      // When key and record disagree, the key wins: key "A/B" with a record whose path is "A/C"
      // gives a new fact "A/B" holding the same value.
      std::shared_ptr<Fact> fact = value.asInstanceOf<FactRecord>()->fact;
      // The map's key is where the store files the fact.
      if (fact->path() != path) fact = std::make_shared<Fact>(path, fact->value());
      next->add(std::move(fact));
    }
    facts = std::move(next);
  }
};

}  // namespace

// Replaces the form for writing and reading together, so a form with only one half set loses names
// in the other direction.
void FactSnapshot::setNameForm(NameForm form) { nameForm() = std::move(form); }

SerialValue FactSnapshot::write(const FactSet& facts) {
  auto record = std::make_shared<FactSetRecord>();
  // A copy, so that the value may outlive the store.
  record->facts = std::make_shared<FactSet>(facts);
  return SerialValue::instance(record);
}

// Null gives a null pointer, not an empty set. Otherwise the caller gets the record's own set, not
// a copy, so changes to it show in the value that was read.
std::shared_ptr<FactSet> FactSnapshot::read(const SerialValue& value) {
  if (value.isNull()) return nullptr;
  return value.asInstanceOf<FactSetRecord>()->facts;
}

SerialValue FactSnapshot::writeDate(const altdate::Gregorian& date) {
  auto record = std::make_shared<GregorianRecord>();
  // The record holds its own copy, so the caller may change or drop the date afterwards.
  record->date = std::make_shared<altdate::Gregorian>(date);
  return SerialValue::instance(record);
}

std::shared_ptr<altdate::Gregorian> FactSnapshot::readDate(const SerialValue& value) {
  if (value.isNull()) return nullptr;
  return value.asInstanceOf<GregorianRecord>()->date;
}

// A stored set can hold each of these kinds nested in one another, so all five are registered
// together; this has to happen before a snapshot is read back from its stored form.
void FactSnapshot::registerRecords(kit::SerialRegistry& registry) {
  registry.addClass<FactSetRecord>(FactSetRecord::kClassName);
  registry.addClass<FactRecord>(FactRecord::kClassName);
  registry.addClass<FactValueRecord>(FactValueRecord::kClassName);
  registry.addClass<GregorianRecord>(GregorianRecord::kClassName);
  registry.addClass<ZoneRecord>(ZoneRecord::kClassName);
}

// Back to no form at all: until setNameForm is called again, names are neither written nor read.
void FactSnapshot::reset() { nameForm() = NameForm(); }

}  // namespace booth
