/*
 * Looks up elements and attributes in a pugixml tree and turns byte offsets in the parsed text
 * into line numbers for error messages. The lookups know only the node, so a failed one throws an
 * Error carrying the node's offset; a caller holding the text can pass that offset to errorAt,
 * lineAt or Lines. The offset must refer to the same text that was parsed.
 */
#include "core/XmlAccess.h"

#include <algorithm>

#include "core/StringUtil.h"

pugi::xml_node XmlAccess::child(pugi::xml_node parent, const char* name) {
  for (pugi::xml_node node = parent.first_child(); node; node = node.next_sibling()) {
    // The type test matters because declarations and processing instructions have names too, and
    // one named alike must not match.
    if (node.type() == pugi::node_element && std::string_view(node.name()) == name) return node;
  }
  // A null parent also ends here, with an empty name and offset -1.
  throw Error(std::string(parent.name()) + " is missing element " + name, parent.offset_debug());
}

std::vector<pugi::xml_node> XmlAccess::children(pugi::xml_node parent, const char* name) {
  std::vector<pugi::xml_node> out;
  for (pugi::xml_node node = parent.first_child(); node; node = node.next_sibling()) {
    if (node.type() == pugi::node_element && std::string_view(node.name()) == name) out.push_back(node);
  }
  return out;
}

std::string XmlAccess::att(pugi::xml_node element, const char* name) {
  const pugi::xml_attribute attribute = element.attribute(name);
  // An attribute that is present but empty is not missing; its empty text is returned.
  if (!attribute) {
    throw Error(std::string(element.name()) + " is missing attribute " + name, element.offset_debug());
  }
  return attribute.value();
}

std::optional<std::string> XmlAccess::optAtt(pugi::xml_node element, const char* name) {
  const pugi::xml_attribute attribute = element.attribute(name);
  if (!attribute) return std::nullopt;
  return std::string(attribute.value());
}

bool XmlAccess::flag(pugi::xml_node element, const char* name, bool defaultValue) {
  const pugi::xml_attribute attribute = element.attribute(name);
  if (!attribute) return defaultValue;
  // A present attribute overrides the default, so "1" or "TRUE" reads as off even when
  // defaultValue is true.
  return std::string_view(attribute.value()) == "true";
}

pugi::xml_node XmlAccess::root(const pugi::xml_document& document) {
  for (pugi::xml_node node = document.first_child(); node; node = node.next_sibling()) {
    if (node.type() == pugi::node_element) return node;
  }
  return {};
}

int32_t XmlAccess::lineAt(std::string_view text, ptrdiff_t offset) {
  if (offset < 0 || static_cast<size_t>(offset) > text.size()) return 0;
  return 1 + static_cast<int32_t>(StringUtil::countLineFeeds(text.substr(0, static_cast<size_t>(offset))));
}

XmlAccess::Lines::Lines(std::string_view text) : size_(text.size()) {
  // Scanning forward leaves breaks_ in ascending order, which the binary search in at relies on.
  for (size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1)) {
    breaks_.push_back(at);
  }
}

int32_t XmlAccess::Lines::at(ptrdiff_t offset) const {
  if (offset < 0 || static_cast<size_t>(offset) > size_) return 0;
  // The breaks before the offset, as lineAt counts them.
  const auto before = std::lower_bound(breaks_.begin(), breaks_.end(), static_cast<size_t>(offset));
  return 1 + static_cast<int32_t>(before - breaks_.begin());
}

std::string XmlAccess::lineTextAt(std::string_view text, ptrdiff_t offset) {
  if (offset < 0 || static_cast<size_t>(offset) > text.size()) return {};
  const size_t at = static_cast<size_t>(offset);
  // Searching back from at - 1 keeps an offset on a line feed with the line it ends; at 0 the
  // subtraction would wrap round and search the whole text.
  const size_t before = at == 0 ? std::string_view::npos : text.rfind('\n', at - 1);
  const size_t start = before == std::string_view::npos ? 0 : before + 1;
  size_t end = text.find('\n', start);
  if (end == std::string_view::npos) end = text.size();
  return std::string(text.substr(start, std::min<size_t>(end - start, 120)));
}

ParseError XmlAccess::errorAt(std::string_view text, const std::string& message, ptrdiff_t offset) {
  const int32_t line = lineAt(text, offset);
  return ParseError(message, line, line > 0 ? lineTextAt(text, offset) : std::string());
}

ParseError XmlAccess::parseError(std::string_view text, const pugi::xml_parse_result& result) {
  // A text that ends too soon (cut inside a name, say) stops the parser
  // past its last byte, and one that ends in blank lines on a line with
  // nothing on it: either way the place to show is where the text stops,
  // its last line that holds something.
  ptrdiff_t offset = std::min<ptrdiff_t>(result.offset, static_cast<ptrdiff_t>(text.size()));
  if (offset >= 0) {
    const size_t rest = text.find_first_not_of(" \t\r\n", static_cast<size_t>(offset));
    const size_t last = text.find_last_not_of(" \t\r\n");
    if (rest == std::string_view::npos && last != std::string_view::npos)
      offset = static_cast<ptrdiff_t>(last);
  }
  return errorAt(text, std::string("not well-formed XML (") + result.description() + ")", offset);
}
