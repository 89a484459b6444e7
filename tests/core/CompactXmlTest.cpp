/*
 * Runs documents through pugixml and CompactXml::print and compares the text exactly, then calls
 * appendEscaped directly to test the escaping by itself.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <string>

#include "core/CompactXml.h"

TEST(CompactXml, PrintsWithoutWhiteSpaceAndEscapesAttributes) {
  const struct {
    const char* xml;
    const char* printed;
  } cases[] = {
      {"<?xml version=\"1.0\"?>\n<members>\n  <entry key=\"a\" val=\"1\" />\n</members>\n",
       "<members><entry key=\"a\" val=\"1\"/></members>"},
      {"<a x='&apos;&quot;&amp;&lt;&gt;'><!-- gone --><b>t &amp; \"q\" 'q'</b><c/></a>",
       "<a x=\"&#039;&quot;&amp;&lt;&gt;\"><b>t &amp; \"q\" 'q'</b><c/></a>"},
      {"<a><![CDATA[x<y]]></a>", "<a>x&lt;y</a>"},
  };
  for (const auto& c : cases) {
    // pugixml's default parse flags drop the declaration, comments and white space between tags,
    // so these are gone from the tree before print runs.
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(c.xml)) << c.xml;
    EXPECT_EQ(CompactXml::print(document), c.printed) << c.xml;
  }
}

// What the store's writers hand it: quotes escaped in attributes only, and
// an escaper that stops at nothing (a NUL in a value is kept).
TEST(CompactXml, EscapesAttributesAndTextApart) {
  const struct {
    std::string text;
    bool attribute;
    std::string escaped;
  } cases[] = {
      {"a&b<c>", true, "a&amp;b&lt;c&gt;"},
      {"\"q\" 'q'", true, "&quot;q&quot; &#039;q&#039;"},
      {"\"q\" 'q'", false, "\"q\" 'q'"},
      {std::string("a\0b", 3), true, std::string("a\0b", 3)},
  };
  for (const auto& c : cases) {
    // Starting from "<" makes the check fail if appendEscaped replaces the buffer instead of
    // adding to it, or escapes what was already there.
    std::string out = "<";
    CompactXml::appendEscaped(out, c.text, c.attribute);
    EXPECT_EQ(out, "<" + c.escaped) << c.text;
  }
}
