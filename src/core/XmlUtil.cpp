/*
 * Searches an element's direct children in document order and stops at the first match; deeper
 * levels are not entered, and a miss gives a null node or the caller's default.
 */
#include "core/XmlUtil.h"

pugi::xml_node XmlUtil::getFirstChild(pugi::xml_node element, std::string_view name,
                                      const std::optional<std::string>& attributeName,
                                      const std::optional<std::string>& attributeValue) {
  // With only one of the two given, the filter is dropped and the name alone decides.
  const bool byAttribute = attributeName.has_value() && attributeValue.has_value();
  for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element || name != child.name()) continue;
    if (!byAttribute) return child;
    const pugi::xml_attribute attribute = child.attribute(attributeName->c_str());
    // pugixml reads a missing attribute as "", so presence is tested first: a wanted "" must not
    // match an element without the attribute.
    if (attribute && *attributeValue == attribute.value()) return child;
  }
  return {};
}

std::string XmlUtil::getFirstChildAtt(pugi::xml_node element, std::string_view childName,
                                      std::string_view attributeName, const std::string& defaultValue) {
  for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element || childName != child.name()) continue;
    for (const pugi::xml_attribute& attribute : child.attributes()) {
      // A present but empty attribute returns "", not the default.
      if (attributeName == attribute.name()) return attribute.value();
    }
  }
  return defaultValue;
}

pugi::xml_node XmlUtil::getNextSibling(pugi::xml_node element) {
  if (!element || std::string_view(element.name()) != "path") return {};
  return element.next_sibling("path");
}
