/*
 * Checks the regular expression class built on pcre2: options, error messages, groups, replacing,
 * splitting and the sharing of compiled patterns. A Regex keeps the outcome of its latest match,
 * and matched, matchedLeft and matchedRight read from it, so a successful match has to come first.
 * With "g", replace and split act on every match; without it they stop after the first. Letters
 * beyond ASCII are written as their UTF-8 bytes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Regex.h"
#include "support/ErrorOf.h"

namespace {

std::string regexErrorOf(const std::string& pattern, const std::string& options) {
  // Building the object is enough, since the constructor reports both unknown options and patterns
  // that do not compile.
  return ::errorOf([&] { Regex re(pattern, options); });
}

}  // namespace

TEST(Regex, OptionsAndUnicode) {
  const struct {
    const char* pattern;
    const char* options;
    const char* text;
    bool found;
  } cases[] = {
      {"abc", "i", "xxABCxx", true},
      {"abc", "", "xxABCxx", false},
      {"\xC3\xA9t\xC3\xA9", "i", "\xC3\x89T\xC3\x89", true},  // case-insensitive beyond ASCII
      {"^\\p{Lu}+$", "", "\xC3\x84\xC3\x96", true},
      {"^a\\sb$", "",
       "a\xC2\xA0"
       "b",
       true},                                  // \s covers no-break space
      {"^..$", "", "\xC3\xA4\xC3\xB6", true},  // "." is a whole character
      {"^b", "i", "a\nb", false},
      {"^b", "im", "a\nb", true},
      {"a.b", "", "a\nb", false},
      {"a.b", "s", "a\nb", true},
      {"a", "u", "A", false},
      {"a", "gu", "ba", true},
      {"abc", "i",
       "a\xFF"
       "abc",
       true},  // bytes that are not UTF-8 never match, and never fail
  };
  // Some texts in the table are split into two literals because a hex escape takes in every hex
  // digit after it: "\xA0b" would be read as one escape. The "u" option is accepted and, as the
  // row with "A" shows, does not turn on case-insensitive matching.
  for (const auto& c : cases) {
    Regex re(c.pattern, c.options);
    EXPECT_EQ(re.match(c.text), c.found) << c.pattern << " /" << c.options << " on " << c.text;
    EXPECT_EQ(re.get_pattern(), c.pattern);
  }
  EXPECT_TRUE(Regex("id_.*").match("XID_CARD"));  // "i" by default
}

TEST(Regex, BadOptionsAndPatternsNameThePattern) {
  EXPECT_EQ(regexErrorOf("ab", "ix"), "Invalid regular expression option \"x\" in \"ix\" for \"ab\"");
  // Offsets count bytes from 0. An unclosed group is reported at the end of the pattern, here 3,
  // and the bad byte below at its own place, 1.
  EXPECT_EQ(regexErrorOf("(ab", "i"),
            "Invalid regular expression \"(ab\": missing closing parenthesis at offset 3");
  EXPECT_EQ(regexErrorOf("a\xFF", ""),
            "Invalid regular expression \"a\xFF\": UTF-8 error: illegal byte (0xfe or 0xff) at offset 1");
  EXPECT_EQ(regexErrorOf("a{2,1}", ""),
            "Invalid regular expression \"a{2,1}\": numbers out of order in {} quantifier at offset 5");
}

TEST(Regex, GroupsAndTheTextAroundTheMatch) {
  Regex re("(a+)|(b+)", "");
  // Before any match there is no result to read, so even group 0 throws.
  EXPECT_THROW(re.matched(0), std::runtime_error);
  ASSERT_TRUE(re.match("xxbbyy"));
  EXPECT_EQ(re.matched(0), "bb");
  // A group that took no part in the match is nullopt, whereas a number beyond the last group, 3
  // below, throws.
  EXPECT_EQ(re.matched(1), std::nullopt);
  EXPECT_EQ(re.matched(2), "bb");
  EXPECT_THROW(re.matched(3), std::runtime_error);
  EXPECT_EQ(re.matchedLeft(), "xx");
  EXPECT_EQ(re.matchedRight(), "yy");
  EXPECT_EQ(re.matchedPos().pos, 2u);
  EXPECT_EQ(re.matchedPos().len, 2u);
  EXPECT_FALSE(re.match("zzz"));
  // A failed match drops the earlier result; the old "xx" is not returned.
  EXPECT_THROW(re.matchedLeft(), std::runtime_error);

  ASSERT_TRUE(re.matchSub("aa-bb-aa", 2));
  // The search starts at byte 2, but the text on the left is still counted from the start of the
  // whole string.
  EXPECT_EQ(re.matched(0), "bb");
  EXPECT_EQ(re.matchedLeft(), "aa-");
  // With a length of 1 only the "-" at byte 2 is searched, so "bb" is out of reach.
  EXPECT_FALSE(re.matchSub("aa-bb-aa", 2, 1));
  // A start beyond the end of the text counts as no match, not as an error.
  EXPECT_FALSE(re.matchSub("aa", 9));
}

TEST(Regex, ReplaceSplitAndMapFirstOrEvery) {
  const struct {
    const char* pattern;
    const char* options;
    const char* text;
    const char* by;
    const char* replaced;
  } cases[] = {
      {"o", "", "foo boo", "0", "f0o boo"},
      {"o", "g", "foo boo", "0", "f00 b00"},
      {"(\\w+)@(\\w+)", "g", "a@b c@d", "$2@$1", "b@a d@c"},
      {"x", "g", "axb", "$$1", "a$1b"},
      {"(x)|(y)", "g", "xy", "[$2]", "[][y]"},
      {"x*", "g", "axb", "-", "-a--b-"},
      {"", "g", "\xC3\xA4\xC3\xB6", "|", "|\xC3\xA4|\xC3\xB6|"},
      {"$", "", "ab", "!", "ab!"},
      {"q", "g", "abc", "-", "abc"},
  };
  for (const auto& c : cases) {
    Regex re(c.pattern, c.options);
    // "$1" inserts a group, "$$" a plain dollar sign, and an unset group nothing. Empty matches
    // count too: in "axb", "x*" matches before "a", on "x", before "b" and at the end, giving
    // "-a--b-". The empty pattern advances by whole characters, so two-byte letters are not cut
    // apart.
    EXPECT_EQ(re.replace(c.text, c.by), c.replaced) << c.pattern << " /" << c.options << " on " << c.text;
  }

  using Strings = std::vector<std::string>;
  // A separator at the end leaves an empty last piece.
  EXPECT_EQ(Regex(",\\s*", "g").split("a, b,c,"), (Strings{"a", "b", "c", ""}));
  EXPECT_EQ(Regex(",", "").split("a,b,c"), (Strings{"a", "b,c"}));
  EXPECT_EQ(Regex(";", "g").split("abc"), (Strings{"abc"}));
  // Empty matches do not cut the text; only the real "x" does.
  EXPECT_EQ(Regex("x*", "g").split("axb"), (Strings{"a", "b"}));

  Regex word("[a-z]+", "g");
  // The callback gets the Regex set to the current match, and its result replaces that match; the
  // text between matches is kept.
  EXPECT_EQ(word.map("ab 12 cde", [](Regex& r) { return std::to_string(r.matched(0)->size()); }), "2 12 3");
}

// Patterns with few and with many groups matched in turn (they share the
// room pcre2 matches in, grown for the most groups): each still reads its
// own groups, unset ones as none, before and after the room grew.
TEST(Regex, PatternsWithFewAndManyGroupsMatchedInTurnReadTheirOwnGroups) {
  struct Case {
    const char* pattern;
    const char* text;
    std::vector<std::optional<std::string>> groups;
  };
  // Group 0, the whole match, comes first in each list. The pattern with 14 groups follows two
  // smaller ones, so the first round matches small patterns before the room grows and the second
  // round matches them after it.
  const std::vector<Case> cases = {
      {"stamp", "a stamp here", {"stamp"}},
      {"(\\d+)-(\\d+)", "gate 12-34", {"12-34", "12", "34"}},
      {"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)(m)(n)",
       "abcdefghijklmn",
       {"abcdefghijklmn", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n"}},
      {"(x)|(y)", "y", {"y", std::nullopt, "y"}},
      {"(\\w+) (\\w+)", "border guard", {"border guard", "border", "guard"}},
  };
  std::vector<Regex> patterns;
  for (const Case& c : cases) patterns.emplace_back(c.pattern, "");
  for (int round = 0; round < 2; ++round) {
    for (size_t i = 0; i < cases.size(); ++i) {
      SCOPED_TRACE(cases[i].pattern);
      ASSERT_TRUE(patterns[i].match(cases[i].text));
      for (size_t g = 0; g < cases[i].groups.size(); ++g)
        EXPECT_EQ(patterns[i].matched(static_cast<int32_t>(g)), cases[i].groups[g]);
      // The list includes group 0, so its size is the first number beyond the last group.
      EXPECT_THROW(patterns[i].matched(static_cast<int32_t>(cases[i].groups.size())), std::runtime_error);
    }
    // Every pattern read again after all the others matched.
    for (size_t i = 0; i < cases.size(); ++i) {
      for (size_t g = 0; g < cases[i].groups.size(); ++g)
        EXPECT_EQ(patterns[i].matched(static_cast<int32_t>(g)), cases[i].groups[g]);
    }
  }
}

TEST(Regex, CompiledPatternsAreShared) {
  // Patterns compiled by other tests may be in the cache, so it is emptied to make the count below
  // exact.
  Regex::reset();
  Regex a("pa+t", "i");
  Regex b("pa+t", "i");
  Regex c("pa+t", "");
  // Pattern and options together form the key: a and b share one entry, and c has its own.
  EXPECT_EQ(Regex::cacheSize(), 2u);
  Regex::reset();
  EXPECT_TRUE(a.match("PAAT"));  // an object keeps its compiled pattern
  EXPECT_FALSE(c.match("PAAT"));
  EXPECT_TRUE(b.match("xpatx"));
}
