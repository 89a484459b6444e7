/*
 * Checks the helpers for maps of text to text: typed reading and writing, copying and merging, and
 * two serialised forms, XML entries and a one-line list of key=value pairs. Written maps are
 * compared whole, so a lost or extra key fails as well as a wrong value. XML is printed in pugi's
 * raw format, which adds no indentation or line breaks, so markup can be compared as one string.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <stdexcept>

#include "core/MapUtil.h"

namespace {

using TextMap = MapUtil::TextMap;
using Strings = std::vector<std::string>;

std::string printed(const pugi::xml_node& node) {
  std::ostringstream out;
  node.print(out, "", pugi::format_raw);
  return out.str();
}

// Gives the message of the runtime_error that fromXml throws for the root element. "(no error)"
// matches no expected message, so input that is wrongly accepted fails the comparison.
std::string fromXmlError(const char* xml) {
  pugi::xml_document doc;
  EXPECT_TRUE(doc.load_string(xml));
  try {
    MapUtil::fromXml(doc.document_element());
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "(no error)";
}

}  // namespace

TEST(MapUtil, TypedReadingConvertsEveryPresentValue) {
  const TextMap map = {{"t", "true"},  {"T", "True"},   {"n", "12abc"}, {"x", "abc"},
                       {"h", " 0x10"}, {"f", "2.5e1m"}, {"e", ""},      {"list", "a;;b"}};
  EXPECT_TRUE(MapUtil::getBool(map, "t"));
  // Only the exact text "true" is true. "True" is present, so it reads as false and the default is
  // not used.
  EXPECT_FALSE(MapUtil::getBool(map, "T", true));
  EXPECT_TRUE(MapUtil::getBool(map, "missing", true));
  EXPECT_EQ(MapUtil::getInt(map, "n", 5), 12);
  // The default is for missing keys only: unreadable text that is present gives 0 here, not 5, and
  // NaN for the float below, not 3.
  EXPECT_EQ(MapUtil::getInt(map, "x", 5), 0);
  EXPECT_EQ(MapUtil::getInt(map, "h"), 16);
  EXPECT_EQ(MapUtil::getInt(map, "missing", 5), 5);
  EXPECT_EQ(MapUtil::getFloat(map, "f"), 25);
  EXPECT_TRUE(std::isnan(MapUtil::getFloat(map, "x", 3)));
  EXPECT_EQ(MapUtil::getFloat(map, "missing", 3), 3);
  EXPECT_EQ(MapUtil::getString(map, "x"), "abc");
  EXPECT_EQ(MapUtil::getString(map, "missing", "d"), "d");
  // The empty piece between two separators is kept, yet an empty text gives no pieces at all.
  EXPECT_EQ(MapUtil::getStringArray(map, "list"), (Strings{"a", "", "b"}));
  EXPECT_EQ(MapUtil::getStringArray(map, "e"), Strings{});
  EXPECT_EQ(MapUtil::getStringArray(map, "missing"), Strings{});
  EXPECT_EQ(MapUtil::getStringArray(map, "f", "."), (Strings{"2", "5e1m"}));
}

TEST(MapUtil, TypedWritingAndCopies) {
  TextMap map;
  // setInt returns the map it wrote to, so the outer call adds "b" to the same map.
  MapUtil::setBool(MapUtil::setInt(map, "i", -42), "b", false);
  MapUtil::setFloat(map, "half", 0.5);
  MapUtil::setFloat(map, "one", 1.0);
  MapUtil::setFloat(map, "third", 1.0 / 3);
  MapUtil::setStringArray(map, "empty", {});
  MapUtil::setStringArray(map, "list", {"a", "b c"});
  EXPECT_EQ(map, (TextMap{{"i", "-42"},
                          {"b", "false"},
                          {"half", "0.5"},
                          {"one", "1"},
                          {"third", "0.333333333333333"},
                          {"empty", ""},
                          {"list", "a;b c"}}));
  EXPECT_EQ(MapUtil::getStringArray(map, "empty"), Strings{});

  const TextMap copy = MapUtil::clone(map);
  // Changing the original afterwards shows that the copy has its own storage.
  map["i"] = "0";
  EXPECT_EQ(copy.at("i"), "-42");
  EXPECT_EQ(MapUtil::combine({{"a", "1"}, {"b", "2"}}, {{"b", "3"}}), (TextMap{{"a", "1"}, {"b", "3"}}));
  // The flag raises the first letter of the name; an empty name has no letter to raise.
  EXPECT_EQ(MapUtil::getSerializeKey("opt", true, "volume"), "optVolume");
  EXPECT_EQ(MapUtil::getSerializeKey("opt", false, "volume"), "optvolume");
  EXPECT_EQ(MapUtil::getSerializeKey("", true, ""), "");
}

TEST(MapUtil, XmlFormRoundTrip) {
  pugi::xml_document doc;
  const TextMap map = {{"volume", "0.5"}, {"name", "a<b & \"c\""}, {"", "empty key"}};
  const pugi::xml_node members = MapUtil::toXml(map, "members", doc);
  // Entries come out in key order, the empty key first, not in the order listed above.
  EXPECT_EQ(
      printed(doc),
      "<members><entry key=\"\" val=\"empty key\"/><entry key=\"name\" val=\"a&lt;b &amp; &quot;c&quot;\"/>"
      "<entry key=\"volume\" val=\"0.5\"/></members>");
  EXPECT_EQ(MapUtil::fromXml(members), map);

  pugi::xml_document reread;
  ASSERT_TRUE(reread.load_string(printed(doc).c_str()));
  EXPECT_EQ(MapUtil::fromXml(reread.document_element()), map);

  pugi::xml_document empty;
  const pugi::xml_node none = MapUtil::toXml({}, "members", empty);
  EXPECT_EQ(printed(empty), "<members/>");
  EXPECT_EQ(MapUtil::fromXml(none), TextMap{});
  // A null node gives nullopt, which keeps it apart from an element without entries, read as an
  // empty map.
  EXPECT_EQ(MapUtil::fromXml(pugi::xml_node()), std::nullopt);

  pugi::xml_document mixed;
  ASSERT_TRUE(mixed.load_string(
      "<m>text<other key='x' val='y'/><entry key='a' val='1'/><entry key='a' val='2'/><!-- c --></m>"));
  // Text, comments and other elements are skipped, and the later of two equal keys wins.
  EXPECT_EQ(MapUtil::fromXml(mixed.document_element()), (TextMap{{"a", "2"}}));
}

TEST(MapUtil, XmlEntriesWithoutTheirAttributesAreErrors) {
  EXPECT_EQ(fromXmlError("<members><entry key='volume'/></members>"),
            "Missing attribute \"val\" on <entry key=\"volume\"> in <members>");
  EXPECT_EQ(fromXmlError("<members><entry val='1' extra='x'/></members>"),
            "Missing attribute \"key\" on <entry val=\"1\" extra=\"x\"> in <members>");
}

TEST(MapUtil, OneLineForm) {
  const TextMap read = MapUtil::fromSimpleString("a=1 b=2=3 c  a=4 =v", " ");
  // Each piece is cut at its first "=", so b becomes "2=3". Pieces without "=", here "c" and the
  // gap between two spaces, are dropped, and the second "a" replaces the first.
  EXPECT_EQ(read, (TextMap{{"a", "4"}, {"b", "2=3"}, {"", "v"}}));
  EXPECT_EQ(MapUtil::toSimpleString({{"a", "1"}, {"b", "2=3"}}, " "), "a=1 b=2=3");
  EXPECT_EQ(MapUtil::toSimpleString({}, " "), "");
  EXPECT_EQ(MapUtil::fromSimpleString(std::nullopt, " "), TextMap{});
  EXPECT_EQ(MapUtil::fromSimpleString("", " "), TextMap{});
  // Nothing is trimmed: spaces around a key or value stay part of it.
  EXPECT_EQ(MapUtil::fromSimpleString(" a = 1 ;b=2", ";"), (TextMap{{" a ", " 1 "}, {"b", "2"}}));
}
