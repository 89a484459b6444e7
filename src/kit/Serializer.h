#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "kit/SerialValue.h"

namespace kit {

// Writes values in the value-serialisation text format, a compact text of
// one-letter tokens:
//   n null          t f booleans     z zero, i<digits> integer
//   d<digits> float, k NaN, m minus infinity, p plus infinity
//   y<len>:<text>   string, percent-escaped; R<n> the n-th string so far
//   a ... h         array, u<n> standing for n nulls in a row
//   o <key value>... g                 object
//   b <key value>... h                 text-keyed map
//   q :<int> value ... h               integer-keyed map
//   c <class> <field value>... g       record instance
//   w <enum> <constructor> :<n> args   enumeration value by name
//   j <enum> :<index> :<n> args        enumeration value by index (read only)
// Every string (values, keys, class, field and enumeration names) is
// written in full once and as a reference to the string table after that.
class Serializer {
 public:
  // Appends one value to the text.
  void serialize(const SerialValue& value);
  const std::string& toString() const { return out_; }

  static std::string run(const SerialValue& value);

  // A string's escaped form: letters, digits, "-", "_", ".", "~" and "/"
  // stay, every other byte becomes "%" and two upper-case hex digits.
  static std::string escape(std::string_view text);

 private:
  void write(const SerialValue& value, int depth);
  void writeString(const std::string& s);
  // Each field's name, then its value.
  void writeFields(const SerialValue::Fields& fields, int depth);

  std::string out_;
  std::unordered_map<std::string, int> strings_;
};

}  // namespace kit
