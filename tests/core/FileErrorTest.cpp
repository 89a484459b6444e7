#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/FileError.h"
#include "core/ParseError.h"

namespace {

// How a data reader's error and warning read: the file, the line, the
// message, then the offending line and the lines it stands under.
TEST(FileError, ErrorsAndWarningsNameTheFileAndShowTheLine) {
  const struct {
    int32_t line;
    const char* message;
    const char* excerpt;
    std::vector<ParseError::Line> enclosing;
    const char* text;
  } cases[] = {
      {3,
       "Invalid indent",
       "\t\t\\ too deep",
       {{2, "\t+ Passport"}, {1, "A"}},
       "Days.csv:3: Invalid indent\n  3 |     \\ too deep\n  2 |   + Passport\n  1 | A"},
      {12, "No rules for day: 4", "RULES,\"+a\r", {}, "Days.csv:12: No rules for day: 4\n  12 | RULES,\"+a"},
      {7, "cut", "", {{1, "A"}}, "Days.csv:7: cut"},
      {0, "no day 1", "DESC,x", {{1, "A"}}, "Days.csv: no day 1"},
      {1, "", "a\nb", {}, "Days.csv:1: \n  1 | ab"},
  };
  for (const auto& c : cases) {
    const ParseError error(c.message, c.line, c.excerpt, c.enclosing);
    EXPECT_EQ(fileErrorText("Days.csv", error), c.text) << c.message;
    EXPECT_EQ(fileError("Days.csv", error).what(), std::string(c.text)) << c.message;
    // From its parts, the same error without the lines it stands under.
    const ParseError alone(c.message, c.line, c.excerpt);
    EXPECT_EQ(fileErrorText("Days.csv", c.line, c.message, c.excerpt), fileErrorText("Days.csv", alone))
        << c.message;
  }
  EXPECT_EQ(fileWarningText("Travelers.txt", ParseWarning{4, "spaces where TABs indent", "  \tx"}),
            "Travelers.txt:4: spaces where TABs indent\n  4 |     x");
}

}  // namespace
