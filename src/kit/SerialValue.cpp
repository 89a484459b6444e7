/*
 * Builds and reads a tagged value: a factory sets the kind and the member that goes with it and
 * leaves the other members at their defaults. The accessors check the kind first, so a reader gets
 * the matching member or an exception saying what was found instead. Objects and text-keyed maps
 * use the same field list and differ in kind alone. Copying a value copies its lists but shares
 * its record or enumeration data, which sit behind shared pointers.
 */
#include "kit/SerialValue.h"

#include <cmath>
#include <stdexcept>

#include "kit/SerialRecord.h"

namespace kit {

SerialValue SerialValue::boolean(bool b) {
  SerialValue v;
  v.kind_ = Kind::Bool;
  v.bool_ = b;
  return v;
}

SerialValue SerialValue::integer(int32_t i) {
  SerialValue v;
  v.kind_ = Kind::Int;
  v.int_ = i;
  return v;
}

SerialValue SerialValue::number(double d) {
  SerialValue v;
  v.kind_ = Kind::Float;
  v.float_ = d;
  return v;
}

SerialValue SerialValue::text(std::string s) {
  SerialValue v;
  v.kind_ = Kind::String;
  v.string_ = std::move(s);
  return v;
}

SerialValue SerialValue::array(std::vector<SerialValue> items) {
  SerialValue v;
  v.kind_ = Kind::Array;
  v.array_ = std::move(items);
  return v;
}

SerialValue SerialValue::object(Fields fields) {
  SerialValue v;
  v.kind_ = Kind::Object;
  v.fields_ = std::move(fields);
  return v;
}

SerialValue SerialValue::stringMap(Fields entries) {
  SerialValue v;
  v.kind_ = Kind::StringMap;
  v.fields_ = std::move(entries);
  return v;
}

SerialValue SerialValue::intMap(IntFields entries) {
  SerialValue v;
  v.kind_ = Kind::IntMap;
  v.intFields_ = std::move(entries);
  return v;
}

SerialValue SerialValue::instance(std::shared_ptr<SerialRecord> record) {
  SerialValue v;
  // Returning before the kind is set means that an Instance value made here has a record, which
  // describe and operator== use without a check.
  if (!record) return v;
  v.kind_ = Kind::Instance;
  v.record_ = std::move(record);
  return v;
}

SerialValue SerialValue::enumValue(std::string enumName, std::string constructor,
                                   std::vector<SerialValue> args, int32_t index) {
  SerialValue v;
  v.kind_ = Kind::Enum;
  // Copies of the value share this block, which asEnum gives out as const.
  v.enum_ = std::make_shared<EnumData>(
      EnumData{std::move(enumName), std::move(constructor), index, std::move(args)});
  return v;
}

std::string SerialValue::describe() const {
  switch (kind_) {
    case Kind::Null:
      return "null";
    case Kind::Bool:
      return "a boolean";
    case Kind::Int:
      return "an integer";
    case Kind::Float:
      return "a float";
    case Kind::String:
      return "a string";
    case Kind::Array:
      return "an array";
    case Kind::Object:
      return "an object";
    case Kind::StringMap:
      return "a text-keyed map";
    case Kind::IntMap:
      return "an integer-keyed map";
    case Kind::Instance:
      return "an instance of " + record_->serialClassName();
    case Kind::Enum:
      return "a value of enumeration " + enum_->enumName;
  }
  // The cases above cover each Kind, so this is reached only when kind_ holds a number outside the
  // enumeration.
  return "?";
}

void SerialValue::throwExpected(const char* expected) const {
  throw std::runtime_error(std::string("Expected ") + expected + ", found " + describe());
}

void SerialValue::throwWrongInstance() const { throw std::runtime_error("Wrong object type: " + describe()); }

bool SerialValue::asBool() const {
  if (kind_ != Kind::Bool) throwExpected("a boolean");
  return bool_;
}

int32_t SerialValue::asInt() const {
  if (kind_ != Kind::Int) throwExpected("an integer");
  return int_;
}

double SerialValue::asFloat() const {
  // Each int32_t fits a double exactly, so nothing is lost. The reverse is refused: asInt throws
  // for a float, even 3.0.
  if (kind_ == Kind::Int) return int_;
  if (kind_ != Kind::Float) throwExpected("a float");
  return float_;
}

const std::string& SerialValue::asString() const {
  if (kind_ != Kind::String) throwExpected("a string");
  return string_;
}

const std::vector<SerialValue>& SerialValue::asArray() const {
  if (kind_ != Kind::Array) throwExpected("an array");
  return array_;
}

const SerialValue::Fields& SerialValue::asObject() const {
  if (kind_ != Kind::Object) throwExpected("an object");
  return fields_;
}

const SerialValue::Fields& SerialValue::asStringMap() const {
  if (kind_ != Kind::StringMap) throwExpected("a text-keyed map");
  return fields_;
}

const SerialValue::IntFields& SerialValue::asIntMap() const {
  if (kind_ != Kind::IntMap) throwExpected("an integer-keyed map");
  return intFields_;
}

const std::shared_ptr<SerialRecord>& SerialValue::asInstance() const {
  if (kind_ != Kind::Instance) throwExpected("an instance");
  return record_;
}

const SerialValue::EnumData& SerialValue::asEnum() const {
  if (kind_ != Kind::Enum) throwExpected("an enumeration value");
  return *enum_;
}

// Searches from the front, so the first of two equal keys wins. The pointer leads into `fields`
// and lasts only as long as that list is unchanged.
const SerialValue* SerialValue::find(const Fields& fields, std::string_view key) {
  for (const auto& [name, value] : fields) {
    if (name == key) return &value;
  }
  return nullptr;
}

const SerialValue& SerialValue::field(const Fields& fields, std::string_view key) {
  const SerialValue* v = find(fields, key);
  if (!v) throw std::runtime_error("Missing field " + std::string(key));
  return *v;
}

bool SerialValue::operator==(const SerialValue& other) const {
  // Kinds must match before contents count: integer 3 and float 3.0 are unequal, though asFloat
  // reads both as 3.0.
  if (kind_ != other.kind_) return false;
  switch (kind_) {
    case Kind::Null:
      return true;
    case Kind::Bool:
      return bool_ == other.bool_;
    case Kind::Int:
      return int_ == other.int_;
    case Kind::Float:
      // Plain == would call 0.0 and -0.0 equal and NaN unequal to itself; the sign bit and the NaN
      // test reverse both.
      return (std::isnan(float_) && std::isnan(other.float_)) ||
             (float_ == other.float_ && std::signbit(float_) == std::signbit(other.float_));
    case Kind::String:
      return string_ == other.string_;
    case Kind::Array:
      return array_ == other.array_;
    // Field lists are compared pair by pair, so order counts: a, b differs from b, a even with the
    // same values.
    case Kind::Object:
    case Kind::StringMap:
      return fields_ == other.fields_;
    case Kind::IntMap:
      return intFields_ == other.intFields_;
    case Kind::Instance:
      // Two separate records can be equal; serialFields is called on both and the lists are
      // compared in depth.
      return record_->serialClassName() == other.record_->serialClassName() &&
             record_->serialFields() == other.record_->serialFields();
    // The index is left out, so a value made by name with index -1 equals one that carries its
    // real index.
    case Kind::Enum:
      return enum_->enumName == other.enum_->enumName && enum_->constructor == other.enum_->constructor &&
             enum_->args == other.enum_->args;
  }
  return false;
}

}  // namespace kit
