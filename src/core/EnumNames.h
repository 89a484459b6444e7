#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// The text forms of an enumeration whose values count from 0 in their
// order of declaration, given as the array of their names in that order.

// The value's name; empty for a value outside the array.
template <class E, size_t N>
std::string_view enumName(const std::string_view (&names)[N], E value) {
  const auto index = static_cast<size_t>(value);
  return index < N ? names[index] : std::string_view();
}

// The value of that exact name (case matters); none for any other text.
template <class E, size_t N>
std::optional<E> enumFromName(const std::string_view (&names)[N], std::string_view name) {
  for (size_t i = 0; i < N; ++i) {
    if (names[i] == name) return static_cast<E>(i);
  }
  return std::nullopt;
}
