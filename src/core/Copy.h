#pragma once

#include <map>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

// Deep copy by kind of value. Numbers, booleans, texts, enumerations and
// function values are returned as they are (texts are values anyway, and
// functions are shared); arrays, maps and optionals are copied element by
// element; a shared object is copied into a new object, through its own
// `clone()` when it has one, else through its copy constructor. A class
// decides its own field-for-field copy through its copy constructor or
// `clone()`; polymorphic classes must have `clone()`, so a copy is never
// sliced.
class Copy {
 public:
  template <class T>
  static T copy(const T& value) {
    return value;
  }

  template <class T>
  static std::vector<T> copy(const std::vector<T>& items) {
    std::vector<T> out;
    out.reserve(items.size());
    for (const T& item : items) out.push_back(copy(item));
    return out;
  }

  template <class K, class V>
  static std::map<K, V> copy(const std::map<K, V>& items) {
    std::map<K, V> out;
    for (const auto& [key, value] : items) out.emplace(key, copy(value));
    return out;
  }

  template <class T>
  static std::optional<T> copy(const std::optional<T>& value) {
    if (!value) return std::nullopt;
    return copy(*value);
  }

  template <class T>
  static std::shared_ptr<T> copy(const std::shared_ptr<T>& object) {
    if (!object) return nullptr;
    if constexpr (requires {
                    { object->clone() } -> std::convertible_to<std::shared_ptr<T>>;
                  }) {
      return object->clone();
    } else {
      static_assert(!std::is_polymorphic_v<T>, "a polymorphic class needs clone() to be deep-copied");
      return std::make_shared<T>(*object);
    }
  }
};
