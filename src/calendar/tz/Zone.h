#pragma once

#include <string>
#include <vector>

#include "calendar/tz/ChangeRecord.h"

namespace altdate {
class Gregorian;
}

namespace tz {

// A time zone as a list of change records. Converts the calendar fields of a
// date between local time and Universal Time with the record in force.
// Subclasses give the tables; this base class has none and says so.
class Zone {
 public:
  explicit Zone(std::string zoneName);
  virtual ~Zone() = default;

  std::string name;

  // The zone's abbreviations, indexed by ChangeRecord::i.
  virtual const std::vector<std::string>& getAbbrev() const;
  // The zone's change records in increasing jdn.
  virtual const std::vector<ChangeRecord>& getChanges() const;

  // Takes the date's fields as local time: computes value, offset, save and
  // tzabbrev and rewrites the fields normalised. Changes nothing on failure.
  void localToUtc(altdate::Gregorian& date) const;
  // Sets the date's fields to the local time of the Universal Time Julian day
  // jdn, with offset, save, tzabbrev and value. Changes nothing on failure.
  void applyJdn(altdate::Gregorian& date, double jdn) const;
  // Turns the date into its Universal Time fields in a new "Etc/UTC" zone.
  void remove(altdate::Gregorian& date) const;

  // The last record whose jdn is at or before x; throws when there is none
  // (also for a NaN x, which no record precedes).
  const ChangeRecord& recordAt(double x) const;
  // The abbreviation of a record, absent when its index is not in the list.
  const std::string* abbrevOf(const ChangeRecord& record) const;
};

}  // namespace tz
