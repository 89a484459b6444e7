#pragma once

#include <functional>
#include <memory>

#include "kit/SerialValue.h"

namespace altdate {
class Gregorian;
}

namespace kit {
class SerialRegistry;
}

namespace booth {

class FactSet;
class TravelerName;

// The snapshot forms of the fact store, as a game snapshot keeps copies of
// stores in the value-serialisation format, object by object:
//
//   booth.FactSet     facts (a text-keyed map of booth.Fact by path)
//   booth.Fact        path, value (a booth.FactValue)
//   booth.FactValue   text, name (booth.TravelerName or null),
//                     date (altdate.Gregorian or null), localizedText (text
//                     or null)
//   altdate.Gregorian is_date_time, timezone (tz.zones.etc.UTC with its
//                     name), year, month, day, hours, minutes, seconds,
//                     value, offset, save, tzabbrev (text or null)
//
// Fields are written in these orders. Unlike the save form, a snapshot
// keeps names, dates and display texts.
//
// The name class sits above the fact store, so its record
// (booth::TravelerNameRecord) hands its form down: setNameForm, done by the
// wiring at start-up. Without one, names are written as null and read as
// none.
class FactSnapshot {
 public:
  struct NameForm {
    std::function<kit::SerialValue(const std::shared_ptr<TravelerName>& name)> write;
    // Throws std::runtime_error for a value that is not a name.
    std::function<std::shared_ptr<TravelerName>(const kit::SerialValue& value)> read;
  };
  static void setNameForm(NameForm form);

  // The store as a "booth.FactSet" instance.
  static kit::SerialValue write(const FactSet& facts);
  // A new store from a "booth.FactSet" instance that a reader built with a
  // registry holding registerRecords; null gives null. Throws
  // std::runtime_error for a value of another kind or class.
  static std::shared_ptr<FactSet> read(const kit::SerialValue& value);

  // A date as an "altdate.Gregorian" instance, and back (null for null).
  static kit::SerialValue writeDate(const altdate::Gregorian& date);
  static std::shared_ptr<altdate::Gregorian> readDate(const kit::SerialValue& value);

  // Registers booth.FactSet, booth.Fact, booth.FactValue,
  // altdate.Gregorian and tz.zones.etc.UTC.
  static void registerRecords(kit::SerialRegistry& registry);

  // No name form (for tests).
  static void reset();
};

}  // namespace booth
