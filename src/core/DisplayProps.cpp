/*
 * Maps property names to the getters and setters of a display object, so that a caller holding
 * only a name and a PropValue can read or write it. Both directions compare the name exactly, case
 * included, and share one error for a name that matches nothing.
 */
#include "core/DisplayProps.h"

#include <stdexcept>

#include "kit/DisplayObject.h"

namespace {

std::runtime_error unknown(const std::string& name) {
  return std::runtime_error("Unknown display property: " + name);
}

}  // namespace

PropValue DisplayProps::get(const kit::DisplayObject& o, const std::string& name) {
  if (name == "x") return o.get_x();
  if (name == "y") return o.get_y();
  if (name == "alpha") return o.get_alpha();
  if (name == "visible") return o.get_visible();
  if (name == "scaleX") return o.get_scaleX();
  if (name == "scaleY") return o.get_scaleY();
  if (name == "rotation") return o.get_rotation();
  if (name == "width") return o.get_width();
  if (name == "height") return o.get_height();
  if (name == "name") return o.get_name();
  throw unknown(name);
}

// The value is converted only once its name has matched, so an unknown name is reported whatever
// the value holds. A failed conversion throws before the setter runs.
void DisplayProps::set(kit::DisplayObject& o, const std::string& name, const PropValue& v) {
  if (name == "x") {
    o.set_x(v.asNumber());
  } else if (name == "y") {
    o.set_y(v.asNumber());
  } else if (name == "alpha") {
    o.set_alpha(v.asNumber());
  } else if (name == "visible") {
    o.set_visible(v.asBool());
  } else if (name == "scaleX") {
    o.set_scaleX(v.asNumber());
  } else if (name == "scaleY") {
    o.set_scaleY(v.asNumber());
  } else if (name == "rotation") {
    o.set_rotation(v.asNumber());
  } else if (name == "width") {
    o.set_width(v.asNumber());
  } else if (name == "height") {
    o.set_height(v.asNumber());
  } else if (name == "name") {
    o.set_name(v.asText());
  } else {
    throw unknown(name);
  }
}
