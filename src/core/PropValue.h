#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <variant>

#include "kit/Point.h"

class Interp;

// A value that a state machine drives on a target by property name: nothing,
// a boolean, a number, a 2-D point, a text, an opaque object (compared by
// identity) or a goal with a curve (an Interp). Targets read and write their
// properties through this one type instead of general reflection.
class PropValue {
 public:
  enum class Kind { Null, Bool, Number, Point, Text, Object, Interp };

  PropValue() = default;
  PropValue(std::nullptr_t) {}
  PropValue(bool v) : v_(v) {}
  PropValue(int v) : v_(static_cast<double>(v)) {}
  PropValue(double v) : v_(v) {}
  PropValue(const kit::Point& v) : v_(v) {}
  PropValue(std::string v) : v_(std::move(v)) {}
  PropValue(const char* v) : v_(std::string(v == nullptr ? "" : v)) {}
  PropValue(const Interp& v);
  PropValue(std::shared_ptr<const Interp> v);

  // Any other object; two such values are equal when they hold the same one.
  static PropValue object(std::shared_ptr<void> v);

  Kind kind() const { return static_cast<Kind>(v_.index()); }
  bool isNull() const { return kind() == Kind::Null; }
  bool isBool() const { return kind() == Kind::Bool; }
  bool isNumber() const { return kind() == Kind::Number; }
  bool isPoint() const { return kind() == Kind::Point; }
  bool isText() const { return kind() == Kind::Text; }
  bool isObject() const { return kind() == Kind::Object; }
  bool isInterp() const { return kind() == Kind::Interp; }

  // Each throws std::runtime_error naming both kinds when the value holds
  // another kind.
  bool asBool() const;
  double asNumber() const;
  const kit::Point& asPoint() const;
  const std::string& asText() const;
  const std::shared_ptr<void>& asObject() const;
  const Interp& asInterp() const;

  // Same kind and same content; objects and curves by identity.
  bool operator==(const PropValue& o) const;

  // "null", "true", "0.5", "(1, 2)", the text itself, "[object]", "[interp]".
  std::string toString() const;
  static const char* kindName(Kind kind);

 private:
  std::variant<std::monostate, bool, double, kit::Point, std::string, std::shared_ptr<void>,
               std::shared_ptr<const Interp>>
      v_;
};
