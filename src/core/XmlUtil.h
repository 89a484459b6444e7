#pragma once

#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>

// Finding child elements and attributes in the XML data files. A null
// pugi::xml_node stands for "no element".
class XmlUtil {
 public:
  // The first child element named `name`; when both the attribute name and
  // value are given, also having that attribute with exactly that value.
  static pugi::xml_node getFirstChild(pugi::xml_node element, std::string_view name,
                                      const std::optional<std::string>& attributeName = std::nullopt,
                                      const std::optional<std::string>& attributeValue = std::nullopt);
  // The attribute's value on the first child named `childName` that has the
  // attribute at all; `defaultValue` when there is none.
  static std::string getFirstChildAtt(pugi::xml_node element, std::string_view childName,
                                      std::string_view attributeName, const std::string& defaultValue);
  // For a "path" element: the next "path" element of the same parent; null
  // after the last one and for elements of any other name.
  static pugi::xml_node getNextSibling(pugi::xml_node element);
};
