/*
 * Turns a pugixml node and its subtree into one string, adding no indentation or line breaks. The
 * recursive walk appends to a single buffer, and names go out as they are while attribute values
 * and text are escaped.
 */
#include "core/CompactXml.h"

void CompactXml::appendEscaped(std::string& out, std::string_view text, bool attribute) {
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        // Attribute values are printed between double quotes, so a bare one would end the value
        // early; in text it is harmless.
        out += attribute ? "&quot;" : "\"";
        break;
      case '\'':
        out += attribute ? "&#039;" : "'";
        break;
      default:
        out += c;
    }
  }
}

namespace {

void printInto(std::string& out, const pugi::xml_node& node) {
  switch (node.type()) {
    case pugi::node_document:
      for (const pugi::xml_node& child : node.children()) printInto(out, child);
      return;
    case pugi::node_element:
      out += '<';
      out += node.name();
      for (const pugi::xml_attribute& attribute : node.attributes()) {
        out += ' ';
        out += attribute.name();
        out += "=\"";
        CompactXml::appendEscaped(out, attribute.value(), true);
        out += '"';
      }
      // An element without children closes itself, so <a></a> prints as <a/>.
      if (!node.first_child()) {
        out += "/>";
        return;
      }
      out += '>';
      for (const pugi::xml_node& child : node.children()) printInto(out, child);
      out += "</";
      out += node.name();
      out += '>';
      return;
    case pugi::node_pcdata:
    // CDATA loses its wrapper and becomes escaped text.
    case pugi::node_cdata:
      CompactXml::appendEscaped(out, node.value(), false);
      return;
    // Other node types, such as comments and declarations, are dropped.
    default:
      return;
  }
}

}  // namespace

std::string CompactXml::print(const pugi::xml_node& node) {
  std::string out;
  printInto(out, node);
  return out;
}
