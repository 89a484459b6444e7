#pragma once

#include <optional>
#include <pugixml.hpp>
#include <string>

namespace data {

// One "invalidate" child of a fact definition: another fact path that
// becomes wrong together with the fact, optionally only for one value of
// it, all values but one, or entrants of one nation.
class InvalidateDef {
 public:
  // Throws XmlAccess::Error without "path".
  explicit InvalidateDef(pugi::xml_node element);

  std::string path;
  std::optional<std::string> when;
  std::optional<std::string> whenNot;
  std::optional<std::string> nation;
};

}  // namespace data
