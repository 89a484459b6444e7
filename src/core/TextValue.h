#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A value put into a text, as its text: a text as it is, a whole number in
// decimal, a missing text as "null". A switch has no text of its own here,
// so a bool does not compile (the logger's values add "true" and "false").
class TextValue {
 public:
  TextValue(std::string_view text) : text_(text) {}
  TextValue(const std::string& text) : text_(text) {}
  TextValue(const char* text) : text_(text != nullptr ? text : "null") {}
  TextValue(std::nullptr_t) : text_("null") {}
  TextValue(const std::optional<std::string>& text) : text_(text ? *text : "null") {}
  TextValue(int32_t value) : text_(std::to_string(value)) {}
  TextValue(int64_t value) : text_(std::to_string(value)) {}
  TextValue(uint32_t value) : text_(std::to_string(value)) {}
  TextValue(uint64_t value) : text_(std::to_string(value)) {}
  TextValue(bool) = delete;
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};
