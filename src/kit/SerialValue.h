#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kit {

class SerialRecord;

// One value of the value-serialisation text format: null, a boolean, an
// integer, a float, a string, an array, an object (text keys), a text-keyed
// or integer-keyed map, an instance of a registered record class, or an
// enumeration value with its arguments. Keys and fields keep their order.
// Typed accessors throw std::runtime_error naming what they found.
class SerialValue {
 public:
  enum class Kind { Null, Bool, Int, Float, String, Array, Object, StringMap, IntMap, Instance, Enum };
  using Fields = std::vector<std::pair<std::string, SerialValue>>;
  using IntFields = std::vector<std::pair<int32_t, SerialValue>>;
  // An enumeration value: the enumeration's and the constructor's names, the
  // constructor's index in declaration order (-1 when not known, as when a
  // value is made by name for writing) and the arguments.
  struct EnumData {
    std::string enumName;
    std::string constructor;
    int32_t index = -1;
    std::vector<SerialValue> args;
  };

  SerialValue() = default;  // null

  static SerialValue null() { return SerialValue(); }
  static SerialValue boolean(bool b);
  static SerialValue integer(int32_t i);
  static SerialValue number(double d);
  static SerialValue text(std::string s);
  static SerialValue array(std::vector<SerialValue> items);
  static SerialValue object(Fields fields);
  static SerialValue stringMap(Fields entries);
  static SerialValue intMap(IntFields entries);
  // An instance of a record class; a null pointer gives null.
  static SerialValue instance(std::shared_ptr<SerialRecord> record);
  static SerialValue enumValue(std::string enumName, std::string constructor,
                               std::vector<SerialValue> args = {}, int32_t index = -1);

  Kind kind() const { return kind_; }
  bool isNull() const { return kind_ == Kind::Null; }

  bool asBool() const;
  int32_t asInt() const;
  // An integer is a float too (writers may write whole floats as integers).
  double asFloat() const;
  const std::string& asString() const;
  const std::vector<SerialValue>& asArray() const;
  const Fields& asObject() const;
  const Fields& asStringMap() const;
  const IntFields& asIntMap() const;
  const std::shared_ptr<SerialRecord>& asInstance() const;
  const EnumData& asEnum() const;

  // The record as class T: throws when the value is not an instance or the
  // instance is of another class.
  template <class T>
  std::shared_ptr<T> asInstanceOf() const {
    auto record = std::dynamic_pointer_cast<T>(asInstance());
    if (!record) throwWrongInstance();
    return record;
  }

  // The value under `key` in a field list, or a missing-field error.
  static const SerialValue& field(const Fields& fields, std::string_view key);
  // The value under `key` in a field list, or null when absent.
  static const SerialValue* find(const Fields& fields, std::string_view key);

  // What the value is, for messages: "an integer", "an instance of X", ...
  std::string describe() const;

  // Deep equality; NaN equals NaN, and instances are equal when their class
  // names and fields are.
  bool operator==(const SerialValue& other) const;

 private:
  [[noreturn]] void throwExpected(const char* expected) const;
  [[noreturn]] void throwWrongInstance() const;

  Kind kind_ = Kind::Null;
  bool bool_ = false;
  int32_t int_ = 0;
  double float_ = 0;
  std::string string_;
  std::vector<SerialValue> array_;
  Fields fields_;
  IntFields intFields_;
  std::shared_ptr<SerialRecord> record_;
  std::shared_ptr<EnumData> enum_;
};

}  // namespace kit
