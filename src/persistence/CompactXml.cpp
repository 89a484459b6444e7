/*
 * Walks a pugixml tree depth first and appends each node to one string shared by the whole
 * recursion. Names are written as they are, while attribute values and text pass through the
 * escaping.
 */
#include "persistence/CompactXml.h"

namespace save {

namespace {

void escapeInto(std::string& out, const char* text, bool attribute) {
  for (const char* p = text; *p != '\0'; ++p) {
    switch (*p) {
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
        // Values are written between double quotes, so a bare quote would end them early; in text
        // it has no such meaning and stays.
        out += attribute ? "&quot;" : "\"";
        break;
      case '\'':
        out += attribute ? "&#039;" : "'";
        break;
      default:
        out += *p;
    }
  }
}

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
        escapeInto(out, attribute.value(), true);
        out += '"';
      }
      // A child of any type counts, so an element holding just a comment gets separate start and
      // end tags with nothing between them.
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
    // A CDATA section is written as ordinary escaped text: its content survives, but not its form.
    case pugi::node_cdata:
      escapeInto(out, node.value(), false);
      return;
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

}  // namespace save
