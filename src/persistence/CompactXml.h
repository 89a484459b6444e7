#pragma once

#include <pugixml.hpp>
#include <string>

namespace save {

// The compact XML form the store keeps its XML entries in: no declaration,
// no indentation, no white space between elements, each attribute after one
// blank, an element without children closed by "/>" right after its last
// attribute, and "&", "<", ">", '"' and "'" escaped in attribute values
// ("&amp;", "&lt;", "&gt;", "&quot;", "&#039;"); text keeps its quotes.
// Comments, declarations and processing instructions are left out.
class CompactXml {
 public:
  // A document prints its children in order; any other node prints itself.
  static std::string print(const pugi::xml_node& node);
};

}  // namespace save
