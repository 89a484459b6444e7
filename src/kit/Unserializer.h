#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "kit/SerialValue.h"

namespace kit {

class SerialRegistry;

// Reads the value-serialisation text format (see Serializer). Record
// instances and enumeration values are accepted only when the registry
// knows their names (and, for enumerations, the constructor and its number
// of arguments); the record is then made by its registered factory and given
// its fields. Any damage (an unknown name, a truncated or malformed text, a
// field of the wrong type) throws std::runtime_error
// "Invalid serialised text at byte <n>: <reason>".
class Unserializer {
 public:
  // The text and registry must outlive the reader.
  Unserializer(std::string_view text, const SerialRegistry& registry);

  // Reads the next value; whatever follows it is left for the next call.
  SerialValue unserialize();
  // Bytes read so far.
  size_t position() const { return pos_; }

  // Reads the first value of a text and ignores what follows it.
  static SerialValue run(std::string_view text, const SerialRegistry& registry);

 private:
  SerialValue read(int depth);
  // Named fields up to the closing `end` character, which is consumed; a
  // name that is not a string fails with `notAString`.
  SerialValue::Fields readFields(char end, int depth, const char* notAString);
  std::string readString();
  std::string readStringBody();
  int32_t readInt();
  double readFloat();
  size_t readCount();
  char next();
  char peek() const;
  void expect(char c);
  [[noreturn]] void fail(const std::string& reason) const;

  std::string_view text_;
  const SerialRegistry& registry_;
  size_t pos_ = 0;
  size_t nulls_ = 0;
  size_t copied_ = 0;
  std::vector<std::string> strings_;
};

}  // namespace kit
