#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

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

// --- a record's fields as one table -------------------------------------------

// Values of the plain member types a table row writes and reads.
inline kit::SerialValue valueOf(int32_t v) { return kit::SerialValue::integer(v); }
inline kit::SerialValue valueOf(bool v) { return kit::SerialValue::boolean(v); }
inline kit::SerialValue valueOf(double v) { return kit::SerialValue::number(v); }
inline kit::SerialValue valueOf(const std::string& v) { return kit::SerialValue::text(v); }
inline kit::SerialValue valueOf(const std::optional<std::string>& v) { return optionalText(v); }
inline kit::SerialValue valueOf(const std::vector<std::string>& items) {
  std::vector<kit::SerialValue> values;
  values.reserve(items.size());
  for (const std::string& item : items) values.push_back(kit::SerialValue::text(item));
  return kit::SerialValue::array(std::move(values));
}
template <class T>
kit::SerialValue valueOf(const std::vector<std::shared_ptr<T>>& items) {
  std::vector<kit::SerialValue> values;
  values.reserve(items.size());
  for (const auto& item : items) values.push_back(kit::SerialValue::instance(item));
  return kit::SerialValue::array(std::move(values));
}

inline void readInto(const kit::SerialValue& value, int32_t& out) { out = value.asInt(); }
inline void readInto(const kit::SerialValue& value, bool& out) { out = value.asBool(); }
inline void readInto(const kit::SerialValue& value, double& out) { out = value.asFloat(); }
inline void readInto(const kit::SerialValue& value, std::string& out) { out = value.asString(); }
// Null reads as none.
inline void readInto(const kit::SerialValue& value, std::optional<std::string>& out) {
  if (value.isNull()) {
    out = std::nullopt;
  } else {
    out = value.asString();
  }
}
inline void readInto(const kit::SerialValue& value, std::vector<std::string>& out) {
  out.clear();
  for (const kit::SerialValue& item : value.asArray()) out.push_back(item.asString());
}
// A list of records of class T; nulls are passed over.
template <class T>
void readInto(const kit::SerialValue& value, std::vector<std::shared_ptr<T>>& out) {
  out.clear();
  for (const kit::SerialValue& item : value.asArray()) {
    if (!item.isNull()) out.push_back(item.asInstanceOf<T>());
  }
}

// One field of record R: its key in the text and how the member it names is
// written and read. A table of rows is the one place besides the member's
// declaration that names a kept field: writing and reading both follow it,
// in its order. `check`, when set, tests the value read against its range
// once every field is read (rows marked `checkAfter` after the others, for
// ranges that depend on other fields); it throws outOfRange. A row marked
// `addedLater` (later(...)) is a field that snapshots written before it
// lack: a text without it reads it as a default-made record holds it,
// where a missing field of any other row makes the text unreadable.
template <class R>
struct Row {
  const char* key = "";
  std::function<kit::SerialValue(const R&)> write;
  std::function<void(R&, const kit::SerialValue&)> read;
  std::function<void(const R&)> check;
  bool checkAfter = false;
  bool addedLater = false;
};

// The row of member `member` of a plain type (valueOf and readInto).
template <class R, class T>
Row<R> row(const char* key, T R::*member) {
  return {key, [member](const R& r) { return valueOf(r.*member); },
          [member](R& r, const kit::SerialValue& v) { readInto(v, r.*member); }, nullptr, false};
}

// The row of member `member` of R's base B, a model's kept part that the
// record R holds besides fields of its own (row<R>("key", &B::member)).
template <class R, class B, class T>
requires(!std::is_same_v<R, B> && std::is_base_of_v<B, R>) Row<R> row(const char* key, T B::*member) {
  return {key, [member](const R& r) { return valueOf(static_cast<const B&>(r).*member); },
          [member](R& r, const kit::SerialValue& v) { readInto(v, static_cast<B&>(r).*member); }, nullptr,
          false};
}

// The row of a member with its own writer and reader.
template <class R, class T>
Row<R> row(const char* key, T R::*member, kit::SerialValue (*write)(const T&),
           T (*read)(const kit::SerialValue&)) {
  return {key, [member, write](const R& r) { return write(r.*member); },
          [member, read](R& r, const kit::SerialValue& v) { r.*member = read(v); }, nullptr, false};
}

// The row of a field added after snapshots of its record were written
// (later(row("key", &R::member))): a snapshot without it reads it as its
// default. It goes at the end of the table, after the fields that older
// snapshots hold.
template <class R>
Row<R> later(Row<R> r) {
  r.addedLater = true;
  return r;
}

// The fields of `record` as the table writes them, after those in `out`.
template <class R>
void writeRows(const std::vector<Row<R>>& rows, const std::type_identity_t<R>& record,
               kit::SerialValue::Fields& out) {
  for (const Row<R>& r : rows) out.emplace_back(r.key, r.write(record));
}

// Reads every row's field of `in` into `record` (a missing one throws,
// unless its row was added later: then the member reads as a default-made
// R's), then checks the ranges.
template <class R>
void readRows(const std::vector<Row<R>>& rows, const kit::SerialValue::Fields& in,
              std::type_identity_t<R>& record) {
  for (const Row<R>& r : rows) {
    const kit::SerialValue* value = kit::SerialValue::find(in, r.key);
    if (value == nullptr && r.addedLater) {
      static const R defaults{};
      r.read(record, r.write(defaults));
      continue;
    }
    // A missing field of an older row: field() throws its error.
    r.read(record, value != nullptr ? *value : kit::SerialValue::field(in, r.key));
  }
  for (const bool after : {false, true}) {
    for (const Row<R>& r : rows) {
      if (r.check && r.checkAfter == after) r.check(record);
    }
  }
}

}  // namespace stash::fields
