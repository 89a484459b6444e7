/*
 * Turns serialised text into a SerialValue tree by recursive descent: read() takes one token
 * character, picks the kind of value from it and calls itself for nested values. The smaller
 * readers move one shared position, pos_, which also gives the byte offset in error messages.
 * Decoded strings gather in strings_ so that later references can name them by index, which means
 * that text has to be read strictly front to back. That table and the budgets for nulls and copies
 * last as long as the reader, across calls of unserialize().
 */
#include "kit/Unserializer.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <stdexcept>

#include "kit/Ascii.h"
#include "kit/SerialRecord.h"
#include "kit/SerialRegistry.h"

namespace kit {

namespace {

// The length of the UTF-8 sequence that starts the text (1 for an ASCII
// byte), or 0 when it starts with no whole, well-formed sequence.
size_t utf8Length(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return 1;
  size_t length = 0;
  uint32_t code = 0;
  // 0xC0 and 0xC1 could only start overlong forms, and leads above 0xF4 only codes past 0x10FFFF,
  // so these ranges leave them out.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if ((b & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: 0xC3 0xA9 starts with code 3 and ends with 3 * 64 + 41
    // = 233.
    code = (code << 6) | (b & 0x3F);
  }
  // Two-byte forms need no test, since a lead of 0xC2 already gives at least 0x80. Refused here
  // are, for example, E0 80 80 (overlong zero), ED A0 80 (0xD800) and F4 90 80 80 (0x110000).
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  if (overlong || surrogate || code > 0x10FFFF) return 0;
  return length;
}

}  // namespace

namespace {

// The outermost value has depth 0, so 257 levels fit; the limit keeps nested text from exhausting
// the call stack.
constexpr int kMaxReadDepth = 256;
// "u" packs a run of nulls into a few bytes; a damaged count must not make
// the reader build millions of values. Each value takes some 160 bytes, so
// a million nulls asked a few bytes of a damaged save for over 300 MB; the
// game's arrays hold hundreds of items, not tens of thousands.
constexpr size_t kMaxNulls = 1 << 16;
// Likewise for string references, each of which copies its string.
constexpr size_t kMinCopyBudget = 16 << 20;

using ascii::hexValue;
using ascii::isDigit;

std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

}  // namespace

Unserializer::Unserializer(std::string_view text, const SerialRegistry& registry)
    : text_(text), registry_(registry) {}

SerialValue Unserializer::run(std::string_view text, const SerialRegistry& registry) {
  Unserializer reader(text, registry);
  return reader.unserialize();
}

SerialValue Unserializer::unserialize() { return read(0); }

// Reports the current pos_, so callers that have read past the bad part first set pos_ back to its
// start.
void Unserializer::fail(const std::string& reason) const {
  throw std::runtime_error("Invalid serialised text at byte " + std::to_string(pos_) + ": " + reason);
}

// The zero character given at the end is no digit, token or closing character, so loops that test
// peek() stop there or reach a call that throws.
char Unserializer::peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }

char Unserializer::next() {
  if (pos_ >= text_.size()) fail("the text ends too early");
  return text_[pos_++];
}

void Unserializer::expect(char c) {
  if (pos_ >= text_.size()) fail("the text ends too early");
  if (text_[pos_] != c) fail(std::string("expected \"") + c + "\"");
  ++pos_;
}

int32_t Unserializer::readInt() {
  const size_t start = pos_;
  if (peek() == '-') ++pos_;
  if (!isDigit(peek())) fail("expected a number");
  while (isDigit(peek())) ++pos_;
  // Parsing in 64 bits lets -2147483648 through and makes 2147483648 a range failure; much longer
  // digit runs fail inside from_chars.
  int64_t value = 0;
  const auto result = std::from_chars(text_.data() + start, text_.data() + pos_, value);
  if (result.ec != std::errc() || value < std::numeric_limits<int32_t>::min() ||
      value > std::numeric_limits<int32_t>::max()) {
    pos_ = start;
    fail("integer out of range");
  }
  return static_cast<int32_t>(value);
}

size_t Unserializer::readCount() {
  const size_t start = pos_;
  const int32_t n = readInt();
  if (n < 0) {
    pos_ = start;
    fail("a count cannot be negative");
  }
  return static_cast<size_t>(n);
}

double Unserializer::readFloat() {
  const size_t start = pos_;
  auto isFloatChar = [](char c) {
    return isDigit(c) || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
  };
  while (isFloatChar(peek())) ++pos_;
  double value = 0;
  const char* first = text_.data() + start;
  const char* last = text_.data() + pos_;
  const auto result = std::from_chars(first, last, value);
  // The run of float characters must be used up completely: "1.5e3" gives 1500, while "1.5-2"
  // stops at the minus sign and fails.
  if (start == pos_ || result.ptr != last || result.ec == std::errc::invalid_argument) {
    pos_ = start;
    fail("invalid float");
  }
  if (result.ec == std::errc::result_out_of_range) {
    // Beyond the double range: the infinity or zero that the text stands for.
    value = std::strtod(std::string(first, last).c_str(), nullptr);
  }
  return value;
}

std::string Unserializer::readStringBody() {
  const size_t count = readCount();
  expect(':');
  // The length counts characters: escapes are ASCII, but a string written
  // without them holds UTF-8 sequences of up to four bytes, each one
  // character, and none may be cut.
  size_t length = 0;
  // Two ASCII letters and one two-byte sequence are a count of 3 and a length of 4. An escape such
  // as %20 counts as three characters, because decoding comes afterwards.
  for (size_t read = 0; read < count; ++read) {
    if (pos_ + length >= text_.size()) fail("a string runs past the end of the text");
    const size_t character = utf8Length(text_.substr(pos_ + length));
    if (character == 0) {
      pos_ += length;
      fail("invalid UTF-8 in a string");
    }
    length += character;
  }
  const std::string_view raw = text_.substr(pos_, length);
  std::string out;
  out.reserve(length);
  for (size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%') {
      // Both hex digits must lie within the counted characters: in "a%2" the sign is at 1, and 1 +
      // 2 reaches the size 3, so it fails instead of reading into the next value.
      if (i + 2 >= raw.size()) {
        pos_ += i;
        fail("an escape is cut short");
      }
      const int hi = hexValue(raw[i + 1]);
      const int lo = hexValue(raw[i + 2]);
      if (hi < 0 || lo < 0) {
        pos_ += i;
        fail("invalid escape");
      }
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += c;
    }
  }
  pos_ += length;
  // Stored decoded and in order of appearance, repeats included, because references count each
  // string written out in full. Names of classes, fields and enumerations pass through here too.
  strings_.push_back(out);
  return out;
}

std::string Unserializer::readString() {
  const char c = next();
  if (c == 'y') return readStringBody();
  if (c == 'R') {
    const size_t start = pos_;
    const size_t index = readCount();
    if (index >= strings_.size()) {
      pos_ = start;
      fail("string reference " + std::to_string(index) + " out of range");
    }
    // Counted before the copy is made. The budget is the larger of 16 MiB and 16 times the text,
    // so texts above 1 MiB get more.
    copied_ += strings_[index].size();
    if (copied_ > std::max<size_t>(kMinCopyBudget, text_.size() * 16)) {
      pos_ = start;
      fail("string references expand the text too much");
    }
    return strings_[index];
  }
  --pos_;
  fail("expected a string");
}

SerialValue::Fields Unserializer::readFields(char end, int depth, const char* notAString) {
  SerialValue::Fields fields;
  while (peek() != end) {
    if (peek() != 'y' && peek() != 'R') {
      if (pos_ >= text_.size()) fail("the text ends too early");
      fail(notAString);
    }
    // Read in its own statement because the order in which call arguments are evaluated is not
    // fixed, and the name stands before its value in the text. Repeated names are all kept here.
    std::string key = readString();
    fields.emplace_back(std::move(key), read(depth + 1));
  }
  ++pos_;
  return fields;
}

SerialValue Unserializer::read(int depth) {
  if (depth > kMaxReadDepth) fail("values are nested too deeply");
  const size_t start = pos_;
  const char token = next();
  switch (token) {
    case 'n':
      return SerialValue::null();
    case 't':
      return SerialValue::boolean(true);
    case 'f':
      return SerialValue::boolean(false);
    case 'z':
      return SerialValue::integer(0);
    case 'i':
      return SerialValue::integer(readInt());
    case 'd':
      return SerialValue::number(readFloat());
    case 'k':
      return SerialValue::number(std::numeric_limits<double>::quiet_NaN());
    case 'm':
      return SerialValue::number(-std::numeric_limits<double>::infinity());
    case 'p':
      return SerialValue::number(std::numeric_limits<double>::infinity());
    case 'y':
      return SerialValue::text(readStringBody());
    case 'R':
      --pos_;
      return SerialValue::text(readString());
    case 'a': {
      std::vector<SerialValue> items;
      while (peek() != 'h') {
        if (peek() == 'u') {
          ++pos_;
          const size_t at = pos_;
          const size_t n = readCount();
          // All arrays share one budget: after a run of 65000 nulls, 536 are left. nulls_ never
          // exceeds kMaxNulls, so the subtraction cannot wrap.
          if (n > kMaxNulls - nulls_) {
            pos_ = at;
            fail("too many nulls");
          }
          nulls_ += n;
          items.resize(items.size() + n);
        } else {
          items.push_back(read(depth + 1));
        }
      }
      ++pos_;
      return SerialValue::array(std::move(items));
    }
    case 'o':
    case 'b': {
      SerialValue::Fields fields = readFields(token == 'o' ? 'g' : 'h', depth, "a key must be a string");
      return token == 'o' ? SerialValue::object(std::move(fields))
                          : SerialValue::stringMap(std::move(fields));
    }
    case 'q': {
      SerialValue::IntFields entries;
      while (peek() != 'h') {
        // An entry is a colon, an integer key and a value, so "q:5th" maps 5 to true.
        expect(':');
        const int32_t key = readInt();
        entries.emplace_back(key, read(depth + 1));
      }
      ++pos_;
      return SerialValue::intMap(std::move(entries));
    }
    case 'c': {
      const size_t at = pos_;
      const std::string name = readString();
      const SerialRegistry::Factory* make = registry_.findClass(name);
      if (!make) {
        pos_ = at;
        fail("unknown class " + quoted(name));
      }
      SerialValue::Fields fields = readFields('g', depth, "a field name must be a string");
      std::shared_ptr<SerialRecord> record = (*make)();
      // Catches the record's own refusal of its fields and reports it at the class token. Failures
      // inside nested values have already left through readFields() with their own position.
      try {
        record->setSerialFields(fields);
      } catch (const std::runtime_error& e) {
        pos_ = start;
        fail("class " + name + ": " + e.what());
      }
      return SerialValue::instance(std::move(record));
    }
    case 'w':
    case 'j': {
      const size_t at = pos_;
      const std::string name = readString();
      const std::vector<SerialRegistry::Constructor>* constructors = registry_.findEnum(name);
      if (!constructors) {
        pos_ = at;
        fail("unknown enumeration " + quoted(name));
      }
      // Token w names the constructor, j gives its index; both end with the same index.
      // "wy5:Colory3:Red:0" and "jy5:Color:0:0" mean the same value when Red is registered first
      // and takes no arguments.
      size_t index = 0;
      if (token == 'w') {
        const size_t ctorAt = pos_;
        const std::string ctor = readString();
        while (index < constructors->size() && (*constructors)[index].name != ctor) ++index;
        if (index == constructors->size()) {
          pos_ = ctorAt;
          fail("enumeration " + name + " has no constructor " + quoted(ctor));
        }
      } else {
        expect(':');
        const size_t indexAt = pos_;
        index = readCount();
        if (index >= constructors->size()) {
          pos_ = indexAt;
          fail("enumeration " + name + " has no constructor " + std::to_string(index));
        }
      }
      const SerialRegistry::Constructor& ctor = (*constructors)[index];
      expect(':');
      const size_t countAt = pos_;
      const size_t count = readCount();
      // Arguments have no closing character, so a wrong count would swallow later values or leave
      // some arguments behind.
      if (count != static_cast<size_t>(ctor.argCount)) {
        pos_ = countAt;
        fail(name + "." + ctor.name + " takes " + std::to_string(ctor.argCount) + " arguments, not " +
             std::to_string(count));
      }
      std::vector<SerialValue> args;
      for (size_t i = 0; i < count; ++i) args.push_back(read(depth + 1));
      return SerialValue::enumValue(name, ctor.name, std::move(args), static_cast<int32_t>(index));
    }
    default:
      pos_ = start;
      fail(std::string("unexpected ") + (token >= 0x21 && token < 0x7f
                                             ? quoted(std::string(1, token))
                                             : "byte " + std::to_string(static_cast<unsigned char>(token))));
  }
}

}  // namespace kit
