#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "core/Regex.h"
#include "core/StringUtil.h"

namespace {

using Strings = std::vector<std::string>;

class CaseMapTest : public ::testing::Test {
 protected:
  void useTable(const std::string& table) {
    StringUtil::reset();
    StringUtil::setTextSource([table, this](const std::string& path) {
      ++reads;
      lastPath = path;
      return table;
    });
  }
  int reads = 0;
  std::string lastPath;
};

TEST(StringUtil, QuoteAndJoinQuoted) {
  EXPECT_EQ(StringUtil::quote(""), "\"\"");
  EXPECT_EQ(StringUtil::quote("a b"), "\"a b\"");
  EXPECT_EQ(StringUtil::quote("a\tb"), "a\tb");
  EXPECT_EQ(StringUtil::quote("say\"x"), "say\"x");
  EXPECT_EQ(StringUtil::joinQuoted(std::vector<std::string>{"a", "b c", "d"}, ", ", 1), "\"b c\", d");
  EXPECT_EQ(StringUtil::joinQuoted(std::vector<std::string>{"a", "", "d"}, " "), "a \"\" d");
  EXPECT_EQ(StringUtil::joinQuoted(std::vector<std::string>{"a"}, " ", 5), "");
}

TEST(StringUtil, SplitAndTrimDropsBlankPieces) {
  const struct {
    const char* text;
    const char* delimiter;
    Strings pieces;
  } cases[] = {
      {" a ; b;;\tc \r;  ", ";", {"a", "b", "c"}},
      {"", ";", {}},
      {"   ", ";", {}},
      {"x", ";", {"x"}},
      {"+a\n +b \n\n-c", "\n", {"+a", "+b", "-c"}},
      {"a::b::", "::", {"a", "b"}},
      {" a ; b ", "", {"a ; b"}},
      {" \t ", "", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(StringUtil::splitAndTrim(c.text, c.delimiter), c.pieces) << c.text;
}

TEST(StringUtil, SplitQuotedTokens) {
  const struct {
    const char* text;
    Strings tokens;
  } cases[] = {
      {"a  b\tc\r", {"a", "b", "c"}},
      {"", {}},
      {"  \t ", {}},
      {"say \"hello there\" x", {"say", "hello there", "x"}},
      {R"("a\"b" c)", {R"(a\"b)", "c"}},
      {R"("a\\" c)", {R"(a\\)", "c"}},
      {"x \"\" y", {"x", "", "y"}},
      {"\"ab\"cd", {"ab", "cd"}},
      {"a\"b c", {"a\"b", "c"}},
      {"\"open and never closed", {"\"open", "and", "never", "closed"}},
      {"\"a\tb\"", {"a\tb"}},
      {"\"\xC3\xA4 \xC3\xB6\" \xC3\xBC", {"\xC3\xA4 \xC3\xB6", "\xC3\xBC"}},
      {"\"line\nbreak\"", {"line\nbreak"}},
      {"\"end\\", {"\"end\\"}},
      // Unicode white space separates too: no-break space, ideographic space.
      {"a\xC2\xA0"
       "b\xE3\x80\x80"
       "c",
       {"a", "b", "c"}},
      {"\xE2\x80\xAF x\xE2\x80\xA8", {"x"}},
      {"\"\xC2\xA0\" \xC2\xA1", {"\xC2\xA0", "\xC2\xA1"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StringUtil::splitQuoted(c.text), c.tokens) << c.text;
    // With a first token of its own before them, as a line opening with a
    // lone quote reads.
    Strings after = c.tokens;
    after.insert(after.begin(), "\"");
    EXPECT_EQ(StringUtil::splitQuotedAfter("\"", c.text), after) << c.text;
  }
}

// The scanner must split exactly as repeatedly taking the leftmost match of
// the token pattern does; compare the two on many generated lines.
TEST(StringUtil, SplitQuotedAgreesWithTheTokenPattern) {
  Regex token(R"re((?:"((?:[^"\\]|\\.)*)")|(?:([^\s]+)))re", "");
  const std::vector<std::string> pieces = {
      "a",        "b", " ",        "\t",       "\"",           "\\",           "\n",          "\r",
      "\xC3\xA9", "#", "\xC2\xA0", "\xC2\x85", "\xE2\x80\x83", "\xE3\x80\x80", "\xE2\x80\x8B"};
  std::mt19937 generator(12345);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const size_t length = generator() % 14;
    for (size_t i = 0; i < length; ++i) text += pieces[generator() % pieces.size()];
    Strings expected;
    std::string rest = text;
    while (!rest.empty() && token.match(rest)) {
      expected.push_back(token.matched(1) ? *token.matched(1) : *token.matched(2));
      rest = token.matchedRight();
    }
    ASSERT_EQ(StringUtil::splitQuoted(text), expected) << "text: " << text;
  }
}

TEST(StringUtil, GeneralTextHelpers) {
  EXPECT_EQ(StringUtil::trim("\t\r\n\v\f x y \x0b"), "x y");
  EXPECT_EQ(StringUtil::trim("\xC2\xA0x"), "\xC2\xA0x");  // only ASCII white space
  EXPECT_EQ(StringUtil::toLowerAscii("AbC\xC3\x84"), "abc\xC3\x84");
  EXPECT_EQ(StringUtil::toUpperAscii("aBc\xC3\xA4"), "ABC\xC3\xA4");
  EXPECT_EQ(StringUtil::split("a,,b,", ","), (Strings{"a", "", "b", ""}));
  EXPECT_EQ(StringUtil::split("", ","), (Strings{""}));
  EXPECT_EQ(StringUtil::split("abc", ""), (Strings{"abc"}));
  EXPECT_EQ(StringUtil::replaceAll("a$1b$1", "$1", "[$1]"), "a[$1]b[$1]");
  EXPECT_EQ(StringUtil::replaceAll("abc", "", "x"), "abc");
}

// Pieces at one character, as views: the readers of stored lines (save
// headers, calendars, family members) and of data attributes rely on empty
// pieces being kept, so that a field keeps its place.
TEST(StringUtil, SplitViewsKeepsEveryPieceInPlace) {
  struct Case {
    std::string text;
    char separator;
    Strings pieces;
  };
  const std::vector<Case> cases = {
      {"", ';', {""}},                                        // empty input
      {"hungry=1", ' ', {"hungry=1"}},                        // no separator
      {"3:VISIT;12:GIFT", ';', {"3:VISIT", "12:GIFT"}},       // plain fields
      {"3:VISIT;;12:GIFT", ';', {"3:VISIT", "", "12:GIFT"}},  // an empty field
      {"3:VISIT;", ';', {"3:VISIT", ""}},                     // trailing separator
      {";3:VISIT", ';', {"", "3:VISIT"}},                     // leading separator
      {";", ';', {"", ""}},
      {"  ", ' ', {"", "", ""}},     // separators only
      {"a;b c", ' ', {"a;b", "c"}},  // only its own separator
  };
  for (const Case& c : cases) {
    const std::vector<std::string_view> views = StringUtil::splitViews(c.text, c.separator);
    EXPECT_EQ(Strings(views.begin(), views.end()), c.pieces) << '"' << c.text << '"';
    // Each view looks into the text itself, at its own place.
    size_t at = 0;
    for (const std::string_view view : views) {
      EXPECT_EQ(view.data(), c.text.data() + at) << '"' << c.text << '"';
      at += view.size() + 1;
    }
  }
}

TEST(StringUtil, Utf8RoundTripAndMalformedInput) {
  const std::string valid = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z";
  EXPECT_EQ(StringUtil::utf8ToUtf32(valid), (std::vector<int32_t>{'a', 0xE9, 0x20AC, 0x1F600, 'z'}));
  EXPECT_EQ(StringUtil::utf32ToUtf8(StringUtil::utf8ToUtf32(valid)), valid);

  const struct {
    std::string text;
    std::vector<int32_t> codes;
  } malformed[] = {
      {"\xC3", {0xFFFD}},          // cut short by the end
      {"\xF0\x9F\x98", {0xFFFD}},  // likewise, three of four bytes
      {"\xE2\x82"
       "A",
       {0xFFFD, 'A'}},  // cut short by a byte that does not continue
      {"\x80"
       "a",
       {0xFFFD, 'a'}},                   // a stray continuation byte
      {"\xFF\xC3\xA9", {0xFFFD, 0xE9}},  // a byte that starts nothing
      {std::string("\xC3\0", 2), {0xFFFD, 0}},
  };
  for (const auto& c : malformed) EXPECT_EQ(StringUtil::utf8ToUtf32(c.text), c.codes);
  EXPECT_EQ(StringUtil::utf32ToUtf8({-1, 0x110000, 0x41}),
            "\xEF\xBF\xBD\xEF\xBF\xBD"
            "A");
}

// A message quoting a data file's bytes shows what is no UTF-8, and control
// characters, as "\xNN"; valid text, TABs and line feeds stay as they are.
TEST(StringUtil, EscapeForMessageShowsBytesThatAreNoUtf8) {
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"no rule \"RuleCitizensOnly\"", "no rule \"RuleCitizensOnly\""},
      {"Kl\xC3\xA4nge \xE2\x82\xAC \xF0\x9F\x98\x80\tand\nmore",
       "Kl\xC3\xA4nge \xE2\x82\xAC \xF0\x9F\x98\x80\tand\nmore"},
      {"WALK\xFFIN", "WALK\\xFFIN"},  // a byte that starts nothing
      {"\xC3", "\\xC3"},              // cut short by the end
      {"\xE2\x82"
       "A",
       "\\xE2\\x82A"},                               // cut short by a byte that does not continue
      {"\x80\xBF", "\\x80\\xBF"},                    // stray continuation bytes
      {"\xC0\xAF", "\\xC0\\xAF"},                    // an overlong "/"
      {"\xE0\x80\xAF", "\\xE0\\x80\\xAF"},           // another
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},           // a surrogate
      {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // beyond U+10FFFF
      {std::string("a\0b\r\x1B[31m\x7F", 10), "a\\x00b\\x0D\\x1B[31m\\x7F"},  // control characters
      {"\\xFF", "\\xFF"},  // what is already escaped stays so
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StringUtil::escapeForMessage(c.text), c.shown) << c.shown;
    // Shown once is shown for good.
    EXPECT_EQ(StringUtil::escapeForMessage(c.shown), c.shown) << c.shown;
  }
}

TEST_F(CaseMapTest, UpperCasesThroughTheTableOnly) {
  // 225 (á) -> Á, 223 (ß) -> "SS"; the CR line keeps its CR; the doubled
  // space line and the one-field line are skipped; "x" has no number (key 0).
  useTable("225 \xC3\x81\n223 SS\n98 B\r\n99  C\n100\nx Z\n0x101 \xC4\x80\n");
  EXPECT_EQ(StringUtil::toUpperCaseU("\xC3\xA1"
                                     "a\xC3\x9F"
                                     "c\xC4\x81"),
            "\xC3\x81"
            "aSSc\xC4\x80");
  EXPECT_EQ(StringUtil::toUpperCaseU("b"), "B\r");
  EXPECT_EQ(StringUtil::toUpperCaseU(std::string("\0", 1)), "Z");
  // Bytes that are not UTF-8 pass through unchanged.
  EXPECT_EQ(StringUtil::toUpperCaseU("\xC3\xA1\xC3"), "\xC3\x81\xC3");
  EXPECT_EQ(StringUtil::toUpperCaseU("\xE1\xC3\xA1"), "\xE1\xC3\x81");
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(lastPath, "assets/data/UpperCase.txt");
}

TEST_F(CaseMapTest, MissingSourceOrFailingSourceIsAnErrorAndIsRetried) {
  StringUtil::reset();
  try {
    StringUtil::toUpperCaseU("a");
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "No text source for assets/data/UpperCase.txt");
  }
  bool fail = true;
  StringUtil::setTextSource([&fail](const std::string& path) -> std::string {
    if (fail) throw std::runtime_error("Art item not found: " + path);
    return "97 A\n";
  });
  EXPECT_THROW(StringUtil::toUpperCaseU("a"), std::runtime_error);
  fail = false;
  EXPECT_EQ(StringUtil::toUpperCaseU("a"), "A");
}

// The game's own table: every line is a mapping, and the letters of names
// come out in capitals.
TEST_F(CaseMapTest, TheContentTableIsWellFormed) {
  std::ifstream file(CHECKPOINT_SOURCE_DIR "/content/assets/data/UpperCase.txt", std::ios::binary);
  ASSERT_TRUE(file) << "content/assets/data/UpperCase.txt is missing";
  std::stringstream buffer;
  buffer << file.rdbuf();
  const std::string table = buffer.str();
  int line = 0;
  for (const std::string& text : StringUtil::split(table, "\n")) {
    ++line;
    if (text.empty() && line > 1) continue;  // the final line feed
    const Strings fields = StringUtil::split(text, " ");
    ASSERT_EQ(fields.size(), 2u) << "line " << line << ": " << text;
    ASSERT_FALSE(fields[0].empty()) << "line " << line;
    for (char c : fields[0]) ASSERT_TRUE(c >= '0' && c <= '9') << "line " << line << ": " << text;
    ASSERT_EQ(fields[1].find('\r'), std::string::npos) << "line " << line;
  }
  useTable(table);
  EXPECT_EQ(StringUtil::toUpperCaseU("j\xC3\xBCrgen \xC5\x82"
                                     "ada \xC3\x9F"),
            "J\xC3\x9CRGEN \xC5\x81"
            "ADA SS");
  EXPECT_EQ(StringUtil::toUpperCaseU("\xD0\xB8\xD0\xB2\xD0\xB0\xD0\xBD"), "\xD0\x98\xD0\x92\xD0\x90\xD0\x9D");
  EXPECT_EQ(StringUtil::toUpperCaseU("\xCE\xBF\xCE\xB4\xCF\x8C\xCF\x82"), "\xCE\x9F\xCE\x94\xCE\x8C\xCE\xA3");
  EXPECT_EQ(StringUtil::toUpperCaseU("ABC 12-x"), "ABC 12-X");
}

}  // namespace
