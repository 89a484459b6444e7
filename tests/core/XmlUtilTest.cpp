/*
 * Checks the XmlUtil searches among the children of one small document, parsed afresh in each
 * test. The lookups take a parent and a name, optionally narrowed by an attribute, while the
 * sibling step goes from one path element to the next. A failed search gives an empty pugixml
 * node, which tests as false.
 */
#include <gtest/gtest.h>

#include "core/XmlUtil.h"

namespace {

const char* kXml =
    "<root>"
    "<paper id='a' kind='x'/>text<paper id='b'/><paper kind='y' id='c'/>"
    "<path n='1'/><other/><path n='2'/><path n='3'/>"
    "</root>";

}  // namespace

TEST(XmlUtil, FirstChildByNameAndAttribute) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(kXml));
  const pugi::xml_node root = doc.document_element();
  const struct {
    const char* name;
    std::optional<std::string> attribute;
    std::optional<std::string> value;
    const char* id;  // nullptr: no element
  } cases[] = {
      {"paper", std::nullopt, std::nullopt, "a"},
      {"paper", "id", "b", "b"},
      {"paper", "kind", "y", "c"},
      {"paper", "kind", std::nullopt, "a"},  // a name without a value: the name alone decides
      {"paper", std::nullopt, "b", "a"},
      {"paper", "id", "B", nullptr},
      {"paper", "colour", "red", nullptr},
      {"missing", std::nullopt, std::nullopt, nullptr},
  };
  // A value without an attribute name is ignored, so the first paper is found. Values match by
  // case: "B" does not find "b".
  for (const auto& c : cases) {
    const pugi::xml_node found = XmlUtil::getFirstChild(root, c.name, c.attribute, c.value);
    if (c.id == nullptr) {
      EXPECT_FALSE(found) << c.name;
    } else {
      EXPECT_STREQ(found.attribute("id").value(), c.id) << c.name;
    }
  }
  EXPECT_FALSE(XmlUtil::getFirstChild(pugi::xml_node(), "paper"));

  EXPECT_EQ(XmlUtil::getFirstChildAtt(root, "paper", "kind", "none"), "x");
  EXPECT_EQ(XmlUtil::getFirstChildAtt(root, "paper", "id", "none"), "a");
  // The fallback serves both a child that lacks the attribute and, below, a child that does not
  // exist.
  EXPECT_EQ(XmlUtil::getFirstChildAtt(root, "path", "kind", "none"), "none");
  EXPECT_EQ(XmlUtil::getFirstChildAtt(root, "nothing", "id", "dflt"), "dflt");
}

TEST(XmlUtil, NextPathSibling) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(kXml));
  pugi::xml_node path = XmlUtil::getFirstChild(doc.document_element(), "path");
  std::string order;
  // The step passes over the other element between paths 1 and 2, and the empty node after path 3
  // ends the loop.
  for (; path; path = XmlUtil::getNextSibling(path)) order += path.attribute("n").value();
  EXPECT_EQ(order, "123");
  // Papers and paths both follow this paper, yet the step answers only for a path.
  EXPECT_FALSE(XmlUtil::getNextSibling(XmlUtil::getFirstChild(doc.document_element(), "paper")));
  EXPECT_FALSE(XmlUtil::getNextSibling(pugi::xml_node()));
}
