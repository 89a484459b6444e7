/*
 * Pins down how FactSet reads numbers out of stored text, when a default applies, and how a set is
 * copied and saved as XML. A value written as a number can be read as text and the other way
 * round, and malformed documents must throw with a message naming the fault.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <stdexcept>
#include <string>

#include "entrants/FactSet.h"

using booth::FactSet;

TEST(FactSet, IntegersReadAsTheStoreWritesThem) {
  const struct {
    const char* text;
    int32_t value;
  } cases[] = {
      {"12abc", 12},  {"0x1A", 26},          {"0X1a", 26},          {"3.9", 3},
      {"  7", 7},     {"-42", -42},          {"+5", 5},             {"abc", 0},
      {"", 0},        {"-", 0},              {"99999999999", 2147483647},
      {"-99999999999", -2147483647 - 1},     {"0xFFFFFFFF", -1},    {"0x1FFFFFFFF", -1},
      {"0x", 0},      {"\t\n-8x", -8},
  };
  // Reading skips leading white space, takes a sign or 0x prefix and stops at the first character
  // that doesn't fit; without digits it gives 0. Decimals clamp to the int32 limits, while
  // 0xFFFFFFFF keeps its bits and becomes -1.
  for (const auto& c : cases) EXPECT_EQ(FactSet::parseValueInt(c.text), c.value) << c.text;
  FactSet facts;
  facts.setValueText("A/text", "abc");
  facts.setValueText("A/empty", "");
  facts.setValueInt("A/int", -3);
  // The default stands in only for an absent path: stored text without digits reads as 0, not 5.
  EXPECT_EQ(facts.getValueInt("A/text", 5), 0);
  EXPECT_EQ(facts.getValueInt("A/absent", 5), 5);
  EXPECT_EQ(facts.getValueInt("A/int"), -3);
  EXPECT_EQ(facts.getValueText("A/int"), "-3");
  EXPECT_EQ(facts.getValueText("A/empty", std::string("default")), "");
  EXPECT_EQ(facts.getValueText("A/absent", std::string("default")), "default");
  EXPECT_EQ(facts.getValueText("A/absent"), std::nullopt);
  const auto copy = facts.clone();
  copy->setValueInt("A/int", 9);
  EXPECT_EQ(facts.getValueInt("A/int"), -3);
  EXPECT_EQ(copy->getValueInt("A/int"), 9);
}

TEST(FactSet, SaveFormRoundTripsAndNamesWhatIsMissing) {
  FactSet facts;
  facts.setValueText("Game/Name", "a&b<c>\"d\"'e'");
  facts.setValueInt("Game/Day", 4);
  const auto back = FactSet::fromXmlDoc(*facts.toXmlDoc());
  EXPECT_EQ(back->size(), 2u);
  EXPECT_EQ(back->getValueText("Game/Name"), "a&b<c>\"d\"'e'");
  EXPECT_EQ(back->getValueInt("Game/Day"), 4);

  // The result is either the facts read, as path=value;, or the exception's message. A repeated
  // path keeps its last value, and the x element is skipped, so B doesn't appear.
  const struct {
    const char* xml;
    const char* result;
  } cases[] = {
      {"<facts/>", ""},
      {"<facts><f p=\"A\" v=\"1\"/><f p=\"A\" v=\"2\"/><x p=\"B\" v=\"3\"/></facts>", "A=2;"},
      {"<other/>", "Facts document has no \"facts\" element"},
      {"<facts><f v=\"1\"/></facts>", "Fact element without \"p\" in the facts document"},
      {"<facts><f p=\"Game/Day\"/></facts>", "Fact element without \"v\" for Game/Day"},
  };
  for (const auto& c : cases) {
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(c.xml)) << c.xml;
    std::string result;
    try {
      const auto read = FactSet::fromXmlDoc(document);
      for (const char* path : {"A", "B"}) {
        if (read->has(path)) result += std::string(path) + "=" + *read->getValueText(path) + ";";
      }
    } catch (const std::runtime_error& e) {
      result = e.what();
    }
    EXPECT_EQ(result, c.result) << c.xml;
  }
}
