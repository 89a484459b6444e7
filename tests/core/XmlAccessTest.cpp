// Where in an XML text something stands: the line of an offset, counted
// once or from the line breaks found once, and a parser's failure as a
// reader's error with its line.
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <string>
#include <vector>

#include "core/FileError.h"
#include "core/XmlAccess.h"

namespace {

TEST(XmlAccessTest, TheLineOfAnOffsetIsTheSameCountedEitherWay) {
  const std::string text = "<ends>\n  <end id=\"in-debt\"/>\n\n</ends>";
  const XmlAccess::Lines lines(text);
  struct Case {
    ptrdiff_t offset;
    int32_t line;
  };
  const std::vector<Case> cases = {
      {-1, 0}, {0, 1}, {6, 1}, {7, 2}, {28, 2}, {29, 3}, {30, 4}, {37, 4}, {38, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(XmlAccess::lineAt(text, c.offset), c.line) << c.offset;
    EXPECT_EQ(lines.at(c.offset), c.line) << c.offset;
  }
  EXPECT_EQ(XmlAccess::Lines("").at(0), 1);
}

TEST(XmlAccessTest, AParsersFailureStandsAtItsLine) {
  const std::string text = "<texts>\n  <item id=\"menu_settings\"><t>Settings</t>\n</texts>\n";
  pugi::xml_document document;
  const pugi::xml_parse_result result = document.load_buffer(text.data(), text.size());
  ASSERT_FALSE(result);
  EXPECT_EQ(fileErrorText("Text.xml", XmlAccess::parseError(text, result)),
            "Text.xml:3: not well-formed XML (Start-end tags mismatch)\n  3 | </texts>");
}

}  // namespace
