#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/Num.h"
#include "kit/SerialRecord.h"
#include "kit/SerialValue.h"

// Small helpers the snapshot records share for writing and reading their
// fields in the value-serialisation format.
namespace stash::fields {

// An enumeration value by its name; `names` lists the constructors in
// declaration order.
template <class E, size_t N>
kit::SerialValue enumValue(const char* enumName, const char* const (&names)[N], E value) {
  const auto index = static_cast<size_t>(value);
  if (index >= N) throw std::runtime_error(std::string("No ") + enumName + " value " + std::to_string(index));
  return kit::SerialValue::enumValue(enumName, names[index], {}, static_cast<int32_t>(index));
}

// The enumeration value of a field: the registry has checked the name, so
// the constructor's name picks the value.
template <class E, size_t N>
E enumFrom(const kit::SerialValue& value, const char* enumName, const char* const (&names)[N]) {
  const kit::SerialValue::EnumData& data = value.asEnum();
  if (data.enumName != enumName) {
    throw std::runtime_error(std::string("Expected a ") + enumName + " but found a " + data.enumName);
  }
  for (size_t i = 0; i < N; ++i) {
    if (data.constructor == names[i]) return static_cast<E>(i);
  }
  throw std::runtime_error(std::string("No ") + enumName + " value " + data.constructor);
}

// A record field that holds a record of a class defined above the save
// store: null stays null, anything else must be of the named class.
inline std::shared_ptr<kit::SerialRecord> recordOf(const kit::SerialValue& value, const char* className) {
  if (value.isNull()) return nullptr;
  const std::shared_ptr<kit::SerialRecord>& record = value.asInstance();
  if (!record || record->serialClassName() != className) {
    throw std::runtime_error(std::string("Expected an instance of ") + className + " but found " +
                             value.describe());
  }
  return record;
}

// A record field of a class the snapshot records know: null stays null.
template <class T>
std::shared_ptr<T> typedRecordOf(const kit::SerialValue& value) {
  if (value.isNull()) return nullptr;
  return value.asInstanceOf<T>();
}

// The ranges a snapshot's numbers must keep; one outside them makes the
// snapshot damaged, never a running day.
// No shift sees this many entrants (one every few seconds for a week).
constexpr int32_t kMaxCount = 100000;
// Nor lasts this long on the booth's clock: a week of seconds.
constexpr double kMaxTime = 7 * 24 * 3600.0;
// Places on the desk and the border's pan, in canvas pixels either way.
constexpr double kMaxPlace = 1e6;

// "<record>.<key> <value> is outside <min> to <max>", the error of a number
// out of its range.
inline std::runtime_error outOfRange(std::string_view record, std::string_view key, const std::string& value,
                                     const std::string& min, const std::string& max) {
  return std::runtime_error(std::string(record) + "." + std::string(key) + " " + value + " is outside " +
                            min + " to " + max);
}

// The integer `value` of field `key`, which must lie within min to max.
inline int32_t intIn(int32_t value, std::string_view record, std::string_view key, int32_t min, int32_t max) {
  if (value < min || value > max) {
    throw outOfRange(record, key, std::to_string(value), std::to_string(min), std::to_string(max));
  }
  return value;
}

// The number `value` of field `key`, which must be finite and within min
// to max.
inline double numberIn(double value, std::string_view record, std::string_view key, double min, double max) {
  if (!(value >= min && value <= max)) {
    throw outOfRange(record, key, Num::formatFloat(value), Num::formatFloat(min), Num::formatFloat(max));
  }
  return value;
}

// A text that may be missing: null for none.
inline kit::SerialValue optionalText(const std::optional<std::string>& text) {
  return text ? kit::SerialValue::text(*text) : kit::SerialValue::null();
}

// The text field `key`, or none for null; a missing field is an error.
inline std::optional<std::string> readOptionalText(const kit::SerialValue::Fields& in, std::string_view key) {
  const kit::SerialValue& value = kit::SerialValue::field(in, key);
  if (value.isNull()) return std::nullopt;
  return value.asString();
}

}  // namespace stash::fields
