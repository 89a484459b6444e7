#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>

// The compact XML form the save store keeps its XML entries in (settings,
// statistics, facts): no declaration,
// no indentation, no white space between elements, each attribute after one
// blank, an element without children closed by "/>" right after its last
// attribute, and "&", "<", ">", '"' and "'" escaped in attribute values
// ("&amp;", "&lt;", "&gt;", "&quot;", "&#039;"); text keeps its quotes.
// Comments, declarations and processing instructions are left out.
class CompactXml {
 public:
  // A document prints its children in order; any other node prints itself.
  static std::string print(const pugi::xml_node& node);
  // Appends `text` escaped as above: for an attribute value (quotes
  // escaped) or for text.
  static void appendEscaped(std::string& out, std::string_view text, bool attribute);
};
