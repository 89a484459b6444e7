/*
 * Turns numbers, lists and other content into the text a fact value lives as, and reads numbers
 * and lists back out of such text. The make functions all end in the one constructor, the numeric
 * and list ones after passing through their format function. The parse functions keep no state and
 * work on any text, answering odd input with a fallback result instead of throwing.
 */
#include "facts/FactValue.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "core/Num.h"
#include "core/StringUtil.h"
#include "kit/Ascii.h"

namespace booth {

namespace {

// Looks only at the first two characters, so callers decide what may come before. parseInt asks
// before skipping anything and reads "-0x10" as 0; parseFloat asks after white space and sign are
// gone and reads it as -16.
bool startsHex(std::string_view text) {
  return text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

}  // namespace

// The shown text starts out equal to the stored one. It is copied from the member text_, which is
// declared first and so already holds the moved text.
FactValue::FactValue(std::string text, std::shared_ptr<TravelerName> name,
                     std::shared_ptr<altdate::Gregorian> date)
    : text_(std::move(text)), name_(std::move(name)), date_(std::move(date)), localizedText_(text_) {}

std::shared_ptr<FactValue> FactValue::makeText(const std::optional<std::string>& text,
                                               const std::optional<std::string>& display) {
  if (!text && display) throw std::runtime_error("FactValue has no text to localize: " + *display);
  auto value = std::make_shared<FactValue>(text.value_or(std::string()));
  if (display) value->setLocalizedText(display);
  return value;
}

std::shared_ptr<FactValue> FactValue::makeInt(int32_t value) {
  return std::make_shared<FactValue>(formatInt(value));
}

std::shared_ptr<FactValue> FactValue::makeFloat(double value) {
  return std::make_shared<FactValue>(formatFloat(value));
}

std::shared_ptr<FactValue> FactValue::makeName(const std::string& text, std::shared_ptr<TravelerName> name) {
  return std::make_shared<FactValue>(text, std::move(name));
}

std::shared_ptr<FactValue> FactValue::makeDate(const std::string& text,
                                               std::shared_ptr<altdate::Gregorian> date) {
  return std::make_shared<FactValue>(text, nullptr, std::move(date));
}

std::shared_ptr<FactValue> FactValue::makeStringArray(const std::vector<std::string>& items,
                                                      std::string_view separator) {
  return std::make_shared<FactValue>(formatStringArray(items, separator));
}

std::shared_ptr<FactValue> FactValue::copy() const {
  auto value = std::make_shared<FactValue>(text_, name_, date_);
  // The constructor has just set the shown text to the stored one, so a different or cleared shown
  // text must be carried over separately.
  value->localizedText_ = localizedText_;
  return value;
}

FactValue& FactValue::setLocalizedText(const std::optional<std::string>& text) {
  localizedText_ = text;
  return *this;
}

std::string FactValue::formatInt(int32_t value) { return Num::formatInt(value); }

int32_t FactValue::parseInt(std::string_view text) {
  // Saved texts of other forms ("12abc", "3.9", far too long numbers) must
  // still read as the nearest integer, never wrap round.
  if (startsHex(text)) {
    // Clamping after each digit keeps the 64-bit product far from overflow, however long the text
    // is. "0xFFFFFFFF" reads as -1, and so does the longer "0x1FFFFFFFF", which saturates to the
    // same bits.
    uint64_t value = 0;
    for (size_t i = 2; i < text.size() && kit::ascii::hexValue(text[i]) >= 0; ++i) {
      value = std::min<uint64_t>(value * 16 + static_cast<uint64_t>(kit::ascii::hexValue(text[i])),
                                 0xFFFFFFFFull);
    }
    return static_cast<int32_t>(static_cast<uint32_t>(value));
  }
  size_t i = 0;
  while (i < text.size() && kit::ascii::isSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  // The negative limit is one larger because the 32-bit range reaches one further below zero:
  // "-2147483648" is read exactly, while "2147483648" gives 2147483647.
  const int64_t limit = negative ? int64_t{2147483648} : int64_t{2147483647};
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Clamped at every digit, so the sum cannot overflow and further digits leave it at the limit.
    value = std::min<int64_t>(value * 10 + (text[i] - '0'), limit);
  }
  return static_cast<int32_t>(negative ? -value : value);
}

std::string FactValue::formatFloat(double value) {
  // Negative zero compares equal to 0, which is how its sign gets dropped here.
  if (value == 0) return "0";
  return Num::formatFloat(value);
}

double FactValue::parseFloat(std::string_view text) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  size_t i = 0;
  while (i < text.size() && kit::ascii::isSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  const std::string_view rest = text.substr(i);
  if (rest.empty()) return nan;
  double value = nan;
  if (startsHex(rest)) {
    // "0x" followed by no hexadecimal number is the number 0.
    const auto result =
        std::from_chars(rest.data() + 2, rest.data() + rest.size(), value, std::chars_format::hex);
    // from_chars takes hexadecimal digits without their "0x", hence the start two characters in.
    // It would accept a minus sign there, so "0x-5" is caught here and gives 0. The size is tested
    // before rest[2] is read.
    if (result.ec == std::errc::invalid_argument || rest.size() == 2 || rest[2] == '-' || rest[2] == '+') {
      value = 0;
    } else if (result.ec == std::errc::result_out_of_range) {
      // from_chars leaves the value untouched when it is out of range, so the exponent's sign
      // picks the result: "0x1p-5000" becomes 0 and "0x1p5000" infinity.
      const bool tiny =
          rest.find("p-") != std::string_view::npos || rest.find("P-") != std::string_view::npos;
      value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    }
  } else if ((rest[0] >= '0' && rest[0] <= '9') || rest[0] == '.') {
    value = Num::parseFloat(rest);
    if (std::isnan(value)) return nan;
  } else {
    // The infinity and NaN words, in any letter case.
    const auto result =
        std::from_chars(rest.data(), rest.data() + rest.size(), value, std::chars_format::general);
    // Finite numbers are refused here too: "--5" arrives as "-5" after the first sign is taken,
    // which from_chars would read happily, and the result is NaN.
    if (result.ec != std::errc() || !(std::isinf(value) || std::isnan(value))) return nan;
  }
  return negative ? -value : value;
}

// A list reads back unchanged only if no item contains the separator: "a;b" and "c" are stored as
// "a;b;c" and come back as three items. A list of one empty item is stored as the empty text and
// comes back with no items.
std::string FactValue::formatStringArray(const std::vector<std::string>& items, std::string_view separator) {
  return StringUtil::join(items, separator);
}

std::vector<std::string> FactValue::parseStringArray(std::string_view text, std::string_view separator) {
  // An empty text is no items, where a split would give one empty piece.
  if (text.empty()) return {};
  return StringUtil::split(text, separator);
}

}  // namespace booth
