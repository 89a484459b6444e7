#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/TextValue.h"

// A user-interface text with replacement tokens: "$0", "$1", "$2" for the
// values given in order, or "$" followed by a key for values given by name
// ("$month", "$year"). Made by Lang for every text id; a Repl taken before a
// change of language keeps its old text.
class Repl {
 public:
  // One value put into a text: a text as it is, a whole number in decimal,
  // a missing text as "null"; a bool does not compile.
  using Value = TextValue;
  // Values by key: each "$" + key is replaced by the key's value.
  using Map = std::map<std::string, Value, std::less<>>;
  // Values by position: "$" + position (from 0) is replaced by the value.
  using List = std::vector<Value>;

  explicit Repl(std::string text) : text(std::move(text)) {}

  // The cleaned text of one id.
  std::string text;

  // The text with "$0" filled from a, "$1" from b and "$2" from c; a value
  // that is not given leaves its token in the text.
  std::string get(const std::optional<Value>& a = std::nullopt, const std::optional<Value>& b = std::nullopt,
                  const std::optional<Value>& c = std::nullopt) const;
  std::string get(const Map& values) const;
  std::string get(const List& values) const;
};
