/*
 * Checks how Lang cleans markup, fills $ tokens and loads text items from XML. Loading fills the
 * static tables textHash and replHash, while Lang::text and Lang::repl look ids up and answer
 * "null" for unknown ones. Since that state is static, ids loaded by one test can still be there
 * in the next, so the last test asks for an id that no test loads.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "media/Lang.h"
#include "media/Repl.h"

namespace {

// A switch or a fraction has no text of its own in a text: neither
// compiles as a value, so neither can slip in as "1" or a rounded number.
static_assert(!std::is_constructible_v<Repl::Value, bool>);
// Checked separately because std::optional has converting constructors of its own, through which a
// bool could otherwise reach a Value.
static_assert(!std::is_constructible_v<std::optional<Repl::Value>, bool>);
static_assert(!std::is_constructible_v<Repl::Value, double>);

class LangTest : public ::testing::Test {
 protected:
  // ASSERT_TRUE needs a void function and leaves only this helper when it fails, not the calling
  // test. The document ends with the call, so whatever Lang keeps must be its own copy.
  static void addXml(const std::string& text) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(text.c_str()));
    Lang::loadFromXml(doc, "Test.xml");
  }
};

TEST_F(LangTest, CleanHtml) {
  // The doubled backslash is a backslash and an n in the text, which becomes a line break. A
  // backslash before another letter stays as it is.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a\\nb", "a\nb"},
      {"a<br>b<br/>c", "a\nb\nc"},
      {"x &amp; y &lt;z&gt;", "x & y <z>"},
      {"&amp;lt;", "&lt;"},  // one level only
      {"back\\slash n", "back\\slash n"},
      {"plain", "plain"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(Lang::cleanHtml(in), out) << in;
}

TEST_F(LangTest, GetReplacedPositionalNamedAndListed) {
  EXPECT_EQ(Lang::getReplaced("$0 of $1", 3, 5), "3 of 5");
  // A token without a value stays in the text, so a missing argument is visible.
  EXPECT_EQ(Lang::getReplaced("$0 of $1", 3), "3 of $1");
  EXPECT_EQ(Lang::getReplaced("$0$0 $1 $2", "a", "b", "c"), "aa b c");
  EXPECT_EQ(Lang::getReplaced("[$0]", nullptr), "[null]");
  EXPECT_EQ(Lang::getReplaced("[$0]", std::optional<std::string>()), "[null]");
  // The number picks the argument, whatever the order of the tokens in the text.
  EXPECT_EQ(Lang::getReplaced("$1 then $0", std::string("x"), int64_t{-42}), "-42 then x");
  // An inserted value is not read again for tokens.
  EXPECT_EQ(Lang::getReplaced("$0 $1", "$1", "b"), "$1 b");

  // The names day and dayname overlap: "$dayname" must be read to its end and not as "$day"
  // followed by "name".
  const Repl::Map named = {{"day", "23rd"}, {"dayname", "Tuesday"}, {"year", 1982}};
  EXPECT_EQ(Lang::getReplaced("$dayname $day $day, $year $missing", named),
            "Tuesday 23rd 23rd, 1982 $missing");

  EXPECT_EQ(Lang::getReplaced("$0-$1-$2", Repl::List{"a", "b"}), "a-b-$2");
  Repl::List eleven;
  for (int32_t i = 0; i < 11; ++i) eleven.emplace_back("v" + std::to_string(i));
  // All digits are read together: "$10" is the eleventh value, v10, not "$1" followed by a zero.
  EXPECT_EQ(Lang::getReplaced("$10 $1 $0", eleven), "v10 v1 v0");
  EXPECT_EQ(Lang::getReplaced("costs $5 $", Repl::List{"a"}), "costs $5 $");
}

TEST_F(LangTest, LoadFromXmlReadsItemsAndCleansThem) {
  // The blanks around the CDATA section vanish because pugixml by default drops text nodes of
  // white space only, while the blanks at the end of "lead" belong to real text and stay. In
  // "escaped" the XML parser undoes one level and cleaning the next, so "&amp;amp;" ends as "&".
  addXml(R"(<texts>
      <item id="lead"><t>
         	 Leading gone, trailing kept  </t></item>
      <item id="cdata"><t>  <![CDATA[Line<br>two & more]]>  </t></item>
      <item id="escaped"><t>One&lt;br&gt;Two &amp;amp; Three\nFour</t></item>
      <item id="twice"><t>first</t></item>
      <item id="twice"><t>second</t></item>
      <item id="empty"><t/></item>
      <item id="many"><t>one</t><t>two</t><x/></item>
      <other id="skip"><t>no</t></other>
      <group><item id="nested"><t>no</t></item></group>
    </texts>)");
  // A second file adds new ids but does not replace known ones: "twice" keeps the first text it
  // was given.
  addXml(R"(<more><item id="twice"><t>third</t></item><item id="extra"><t>Extra</t></item></more>)");
  const std::vector<std::pair<std::string, std::optional<std::string>>> expected = {
      {"lead", "Leading gone, trailing kept  "},
      {"cdata", "Line\ntwo & more"},
      {"escaped", "One\nTwo & Three\nFour"},
      {"twice", "first"},
      {"empty", ""},
      {"many", "one"},
      {"extra", "Extra"},
      {"skip", std::nullopt},
      {"nested", std::nullopt},
  };
  // Makes Lang::text read straight from textHash, so the check at the end goes through the same
  // table that was just filled.
  Lang::text = LangTextProxy([](const std::string& id) -> std::optional<std::string> {
    auto found = Lang::textHash.find(id);
    return found == Lang::textHash.end() ? std::nullopt : std::optional<std::string>(found->second);
  });
  for (const auto& [id, text] : expected) {
    const auto found = Lang::textHash.find(id);
    EXPECT_EQ(found == Lang::textHash.end() ? std::nullopt : std::optional<std::string>(found->second), text)
        << id;
    if (text) {
      EXPECT_EQ(Lang::replHash.at(id)->text, *text);
    }
  }
  EXPECT_EQ(Lang::text.get("nested"), "null");
}

TEST_F(LangTest, BadItemsNameTheFileAndTheItem) {
  // Items are counted from 1. A real <br/> element is refused, whereas the escaped form is plain
  // text to the parser and gets cleaned later.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"<r><item id='a'><t>ok</t></item><item><t>x</t></item></r>", "Test.xml: item 2 has no id"},
      {"<r><item id='b'/></r>", "Test.xml: item \"b\" has no t"},
      {"<r><item id='c'><t>a<br/>b</t></item></r>",
       "Test.xml: item \"c\" holds the element <br>; write markup as &lt;br&gt; or inside CDATA"},
  };
  for (const auto& [xml, message] : cases) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml.c_str()));
    try {
      Lang::loadFromXml(doc, "Test.xml");
      ADD_FAILURE() << "no error for " << xml;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
  }
}

// resolve reports an unknown id as an empty result, while get always gives something that can be
// shown. Even the Repl for an unknown id accepts arguments and answers "null".
TEST_F(LangTest, NothingLoadedResolvesToNull) {
  EXPECT_EQ(Lang::text.resolve("anything"), std::nullopt);
  EXPECT_EQ(Lang::text.get("anything"), "null");
  EXPECT_EQ(Lang::repl.resolve("anything"), nullptr);
  EXPECT_EQ(Lang::repl.get("anything").get(1, 2), "null");
  EXPECT_EQ(Lang::fixed.endless_code, "30594");
}

}  // namespace
