#pragma once

#include <functional>
#include <string>
#include <utility>

// Resolves a text id to a value through one lookup function, so that code
// reads "the text named wrap_hyphen" as Lang::text.resolve("wrap_hyphen")
// whatever table currently stands behind it. Without a function every id
// resolves to the empty value.
template <class T>
class Proxy {
 public:
  using Lookup = std::function<T(const std::string& id)>;

  Proxy() = default;
  explicit Proxy(Lookup lookup) : lookup_(std::move(lookup)) {}

  T resolve(const std::string& id) const { return lookup_ ? lookup_(id) : T{}; }

 private:
  Lookup lookup_;
};
