/*
 * Turns a tree of values into text by appending tokens to one growing string. The recursive write
 * picks a token by kind, and strings of all sorts go through writeString, which keeps a table of
 * those already written. A reader must count strings in the same order for the references to
 * match. The table lives as long as the object, so values appended by later serialize calls may
 * refer back to strings of earlier ones, while run starts fresh each time.
 */
#include "kit/Serializer.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "kit/Ascii.h"
#include "kit/SerialRecord.h"

namespace kit {

namespace {

// Deeper values are refused: records that hold themselves would otherwise
// recurse without end.
constexpr int kMaxWriteDepth = 256;

// Spelled out as ASCII ranges, so the result does not depend on the locale as isalnum would.
bool isPlain(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.' || c == '~' || c == '/';
}

}  // namespace

std::string Serializer::escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Reading bytes as unsigned keeps those from 0x80 up positive; a multi-byte UTF-8 character is
  // escaped byte by byte.
  for (unsigned char c : text) {
    if (isPlain(c)) {
      out += static_cast<char>(c);
    } else {
      ascii::appendPercentEscape(out, c);
    }
  }
  return out;
}

std::string Serializer::run(const SerialValue& value) {
  Serializer s;
  s.serialize(value);
  return s.out_;
}

void Serializer::serialize(const SerialValue& value) { write(value, 0); }

void Serializer::writeString(const std::string& s) {
  // The table is keyed by the unescaped string, and an index is the table's size before insertion.
  // If "a b" comes first it is written as y5:a%20b, the length counting escaped bytes, and as R0
  // from then on.
  const auto it = strings_.find(s);
  if (it != strings_.end()) {
    out_ += 'R';
    out_ += std::to_string(it->second);
    return;
  }
  const int index = static_cast<int>(strings_.size());
  strings_.emplace(s, index);
  const std::string escaped = escape(s);
  out_ += 'y';
  out_ += std::to_string(escaped.size());
  out_ += ':';
  out_ += escaped;
}

void Serializer::writeFields(const SerialValue::Fields& fields, int depth) {
  for (const auto& [name, v] : fields) {
    writeString(name);
    write(v, depth + 1);
  }
}

void Serializer::write(const SerialValue& value, int depth) {
  // The outermost value has depth 0, so depth 256 is still written and 257 throws.
  if (depth > kMaxWriteDepth) throw std::runtime_error("Cannot serialise: values are nested too deeply");
  switch (value.kind()) {
    case SerialValue::Kind::Null:
      out_ += 'n';
      return;
    case SerialValue::Kind::Bool:
      out_ += value.asBool() ? 't' : 'f';
      return;
    case SerialValue::Kind::Int:
      if (value.asInt() == 0) {
        out_ += 'z';
      } else {
        out_ += 'i';
        out_ += std::to_string(value.asInt());
      }
      return;
    // Not-a-number and the infinities have tokens of their own and never reach to_chars. Negative
    // zero does, and keeps its sign as d-0.
    case SerialValue::Kind::Float: {
      const double d = value.asFloat();
      if (std::isnan(d)) {
        out_ += 'k';
      } else if (std::isinf(d)) {
        out_ += d < 0 ? 'm' : 'p';
      } else {
        // The shortest text that reads back as the same double.
        char buf[64];
        const auto result = std::to_chars(buf, buf + sizeof buf, d);
        out_ += 'd';
        out_.append(buf, result.ptr);
      }
      return;
    }
    case SerialValue::Kind::String:
      writeString(value.asString());
      return;
    case SerialValue::Kind::Array: {
      out_ += 'a';
      const std::vector<SerialValue>& items = value.asArray();
      for (size_t i = 0; i < items.size();) {
        // Counts the nulls from here on. Two or more become one token, while a single null goes
        // through write as n: null, null, null, 5 gives au3i5h.
        size_t run = 0;
        while (i + run < items.size() && items[i + run].isNull()) ++run;
        if (run >= 2) {
          out_ += 'u';
          out_ += std::to_string(run);
          i += run;
        } else {
          write(items[i], depth + 1);
          ++i;
        }
      }
      out_ += 'h';
      return;
    }
    case SerialValue::Kind::Object:
      out_ += 'o';
      writeFields(value.asObject(), depth);
      out_ += 'g';
      return;
    case SerialValue::Kind::StringMap:
      out_ += 'b';
      writeFields(value.asStringMap(), depth);
      out_ += 'h';
      return;
    case SerialValue::Kind::IntMap:
      out_ += 'q';
      for (const auto& [key, v] : value.asIntMap()) {
        out_ += ':';
        out_ += std::to_string(key);
        write(v, depth + 1);
      }
      out_ += 'h';
      return;
    case SerialValue::Kind::Instance: {
      // The class name and field names enter the same string table as ordinary text, so a second
      // record of the class costs only references for them.
      const SerialRecord& record = *value.asInstance();
      out_ += 'c';
      writeString(record.serialClassName());
      writeFields(record.serialFields(), depth);
      out_ += 'g';
      return;
    }
    case SerialValue::Kind::Enum: {
      const SerialValue::EnumData& e = value.asEnum();
      out_ += 'w';
      writeString(e.enumName);
      writeString(e.constructor);
      out_ += ':';
      // The argument count stands in for a closing token, so it must come before the arguments.
      out_ += std::to_string(e.args.size());
      for (const SerialValue& arg : e.args) write(arg, depth + 1);
      return;
    }
  }
}

}  // namespace kit
