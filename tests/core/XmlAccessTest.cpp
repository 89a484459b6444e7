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

// A text cut short stops the parser past its end, or on blank lines after
// the last that holds anything: the error names that last line.
TEST(XmlAccessTest, ATextCutShortNamesItsLastLine) {
  struct Case {
    std::string text;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"<faces>\n  <sheet id=\"M0\">\n    <face age=\"31\" hairhe",
       "Faces.xml:3: not well-formed XML (Error parsing element attribute)\n  3 |     <face age=\"31\" "
       "hairhe"},
      {"<faces>\n  <face age=\"31\" hairhe\n",
       "Faces.xml:2: not well-formed XML (Error parsing element attribute)\n  2 |   <face age=\"31\" hairhe"},
      {"<faces>\n<face age=\"3\"\n\n\t\n",
       "Faces.xml:2: not well-formed XML (Error parsing start element tag)\n  2 | <face age=\"3\""},
      {"<a b", "Faces.xml:1: not well-formed XML (Error parsing element attribute)\n  1 | <a b"},
      {"", "Faces.xml:1: not well-formed XML (No document element found)"},
  };
  for (const Case& c : cases) {
    pugi::xml_document document;
    const pugi::xml_parse_result result = document.load_buffer(c.text.data(), c.text.size());
    ASSERT_FALSE(result) << c.text;
    EXPECT_EQ(fileErrorText("Faces.xml", XmlAccess::parseError(c.text, result)), c.error) << c.text;
  }
}

}  // namespace
