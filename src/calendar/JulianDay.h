#pragma once

#include <cstdint>
#include <string>

#include "calendar/AltDate.h"
#include "calendar/TimeStruct.h"

namespace altdate {

class Gregorian;

// A bare Julian day: days from noon Universal Time of 1 January 4713 BC of
// the proleptic Julian calendar, the time of day as the fraction, so that
// midnight ends in .5. All arithmetic between calendar fields and Julian days
// lives here.
class JulianDay : public AltDate {
 public:
  JulianDay(bool isDateTime, double v);

  double value = 0;

  double getValue() const;
  double setValue(double v);
  // Weekday of the day, 0 Sunday ... 6 Saturday.
  int32_t getDay() const;
  std::string toString() const;
  Gregorian toGregorianDate() const;
  Gregorian toGregorianDateTime() const;
  // Rounds to the whole second.
  void round();

  // Julian day of calendar fields (month from 0; days and seconds outside
  // their month or day are carried, and so are months outside the year).
  static double calculate(int32_t year, int32_t month, int32_t day, int64_t secondsOfDay);
  // Universal Time Julian day of a date's fields in its zone.
  static JulianDay fromGregorian(const Gregorian& date);
  static Gregorian convertToGregorianDate(const JulianDay& jd);
  static Gregorian convertToGregorianDateTime(const JulianDay& jd);
  // Calendar fields of a Julian day, the time rounded half up to the second.
  // A time that rounds up to midnight reads as hours 24 of the day before.
  // Throws for a value that is not finite or whose year needs more than 32
  // bits.
  static TimeStruct convertToTimeStruct(double v);
  static double convertToFloat(const TimeStruct& t);
  // convertToTimeStruct with a rounded-up 24:00:00 carried into the next day.
  static TimeStruct convertToWholeSecondFields(double v);
};

}  // namespace altdate
