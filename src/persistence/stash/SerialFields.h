#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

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
