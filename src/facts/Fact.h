#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "facts/FactValue.h"

namespace booth {

// One fact: a value filed under a slash path whose first segment names a
// document kind, an entrant's fact group or a scope ("Game/Stat/Day").
// Stores may share fact objects (FactSet::add), so a fact's value is only
// ever replaced, never changed in place, by the store.
class Fact {
 public:
  // A missing value becomes a new empty one: a fact always has a value.
  explicit Fact(std::string path, std::shared_ptr<FactValue> value = nullptr);

  const std::string& path() const { return path_; }
  const std::shared_ptr<FactValue>& value() const { return value_; }
  // A missing value becomes a new empty one.
  void setValue(std::shared_ptr<FactValue> value);

  // A new fact with the same path and the same value object.
  std::shared_ptr<Fact> clone() const;
  // path + " = " + the value's text.
  std::string toString() const;

  // The text before the first "/", the whole path when there is none.
  static std::string getPaperId(std::string_view path);
  // Everything after the first "/", empty when there is none.
  static std::string getFactId(std::string_view path);
  // paper + "/" + fact, leaving out the "/" when either side is empty.
  static std::string join(std::string_view paperId, std::string_view factId);

 private:
  std::string path_;
  std::shared_ptr<FactValue> value_;
};

}  // namespace booth
