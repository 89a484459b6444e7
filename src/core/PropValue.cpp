/*
 * Builds, checks and prints the variant behind a property value. kind() casts the variant's index,
 * so the Kind enumerators and the variant's alternatives must stay in the same order. The as
 * functions compare the kind first and throw through wrongKind, so std::get is reached only with
 * the right alternative.
 */
#include "core/PropValue.h"

#include <stdexcept>

#include "core/Interp.h"
#include "core/Num.h"

// Copies the curve into shared ownership. Two values made from the same Interp therefore differ
// under ==, while copies of one PropValue share the curve and are equal.
PropValue::PropValue(const Interp& v) : v_(std::make_shared<const Interp>(v)) {}

PropValue::PropValue(std::shared_ptr<const Interp> v) {
  // A null pointer leaves the value Null, so a value of kind Interp always has a curve that
  // asInterp can dereference.
  if (v) v_ = std::move(v);
}

PropValue PropValue::object(std::shared_ptr<void> v) {
  PropValue p;
  // As with curves, a null pointer gives the Null kind, not an empty object.
  if (v) p.v_ = std::move(v);
  return p;
}

const char* PropValue::kindName(Kind kind) {
  switch (kind) {
    case Kind::Null:
      return "null";
    case Kind::Bool:
      return "a boolean";
    case Kind::Number:
      return "a number";
    case Kind::Point:
      return "a point";
    case Kind::Text:
      return "a text";
    case Kind::Object:
      return "an object";
    case Kind::Interp:
      return "a curve";
  }
  return "unknown";
}

// asNumber on a text gives "Property value is a text, not a number"; the articles come from
// kindName.
static std::runtime_error wrongKind(PropValue::Kind want, PropValue::Kind have) {
  return std::runtime_error(std::string("Property value is ") + PropValue::kindName(have) + ", not " +
                            PropValue::kindName(want));
}

bool PropValue::asBool() const {
  if (!isBool()) throw wrongKind(Kind::Bool, kind());
  return std::get<bool>(v_);
}

double PropValue::asNumber() const {
  if (!isNumber()) throw wrongKind(Kind::Number, kind());
  return std::get<double>(v_);
}

const kit::Point& PropValue::asPoint() const {
  if (!isPoint()) throw wrongKind(Kind::Point, kind());
  return std::get<kit::Point>(v_);
}

const std::string& PropValue::asText() const {
  if (!isText()) throw wrongKind(Kind::Text, kind());
  return std::get<std::string>(v_);
}

const std::shared_ptr<void>& PropValue::asObject() const {
  if (!isObject()) throw wrongKind(Kind::Object, kind());
  return std::get<std::shared_ptr<void>>(v_);
}

const Interp& PropValue::asInterp() const {
  if (!isInterp()) throw wrongKind(Kind::Interp, kind());
  return *std::get<std::shared_ptr<const Interp>>(v_);
}

// The variant compares the alternative first, then the content: 1 and true differ, and a NaN
// number is unequal even to itself.
bool PropValue::operator==(const PropValue& o) const { return v_ == o.v_; }

std::string PropValue::toString() const {
  switch (kind()) {
    case Kind::Null:
      return "null";
    case Kind::Bool:
      return asBool() ? "true" : "false";
    case Kind::Number:
      return Num::formatFloat(asNumber());
    case Kind::Point:
      return "(" + Num::formatFloat(asPoint().x) + ", " + Num::formatFloat(asPoint().y) + ")";
    case Kind::Text:
      return asText();
    case Kind::Object:
      return "[object]";
    case Kind::Interp:
      return "[interp]";
  }
  return "";
}
