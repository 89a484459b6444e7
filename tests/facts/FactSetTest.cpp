/*
 * Checks the fact store from its text forms upwards: how integers, floats and lists turn into text
 * and back, how values and facts wrap that text, and how a store files facts by path, copies,
 * merges, saves and reloads them. Many tests run a table of cases and compare a whole store
 * through one dumped string, so a surplus fact shows up as well as a wrong one. Object identity
 * counts as much as content: pointers taken before an operation show whether the same Fact or
 * FactValue object is still in place after it. Later steps of a test often rely on facts filed by
 * earlier ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "calendar/Gregorian.h"
#include "facts/Fact.h"
#include "facts/FactSet.h"
#include "facts/FactValue.h"
#include "support/ErrorOf.h"

using booth::Fact;
using booth::FactSet;
using booth::FactValue;

namespace {

// "path=text;" for every fact, in path order.
std::string dumpFacts(const FactSet& facts) {
  std::string out;
  // Path order makes the string independent of the order in which facts were filed, so two stores
  // can be compared by it. Display texts are not part of it and need checks of their own. The
  // value is used without a null test, which holds because a Fact replaces a null value with an
  // empty one.
  for (const auto& fact : facts.iterator()) out += fact->path() + "=" + fact->value()->text() + ";";
  return out;
}

}  // namespace

TEST(FactValue, IntegerTextsReadAsTheStoreDefines) {
  // Reading skips leading white space, takes a sign and digits, and stops at the first character
  // that does not fit; no digits give 0. Decimal numbers beyond the range stop at its ends, while
  // hexadecimal ones keep their low 32 bits: 0x1FFFFFFFF becomes 0xFFFFFFFF, which is -1. The
  // smallest value is spelled -2147483647 - 1 because 2147483648 by itself does not fit an
  // int32_t.
  const struct {
    const char* text;
    int32_t value;
  } cases[] = {
      {"12abc", 12},
      {"0x1A", 26},
      {"0X1a", 26},
      {"3.9", 3},
      {"   7", 7},
      {"\t\n-8x", -8},
      {"+5", 5},
      {"-42", -42},
      {"abc", 0},
      {"", 0},
      {"-", 0},
      {"0x", 0},
      {"0xg1", 0},
      // Hexadecimal only right at the start: otherwise the "0" is decimal.
      {" 0x1A", 0},
      {"-0x10", 0},
      {"0xFFFFFFFF", -1},
      {"0x80000000", -2147483647 - 1},
      {"0x1FFFFFFFF", -1},
      {"2147483647", 2147483647},
      {"2147483648", 2147483647},
      {"99999999999999999999", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"-99999999999", -2147483647 - 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FactValue::parseInt(c.text), c.value) << '"' << c.text << '"';
    // The store's static parser must agree with FactValue's on every text, so that it does not
    // matter which of the two a caller uses.
    EXPECT_EQ(FactSet::parseValueInt(c.text), c.value) << '"' << c.text << '"';
  }
  // Formatting and parsing undo each other for these values, both ends of the range included.
  for (const int32_t value : {0, 1, -1, 42, 2147483647, -2147483647 - 1}) {
    EXPECT_EQ(FactValue::parseInt(FactValue::formatInt(value)), value);
  }
  EXPECT_EQ(FactValue::formatInt(-2147483647 - 1), "-2147483648");
  EXPECT_EQ(FactValue::formatInt(7), "7");
}

TEST(FactValue, FloatTextsWriteAsPrintfGAndReadAsStrtod) {
  const double inf = std::numeric_limits<double>::infinity();
  // Up to fifteen significant digits are written. An exponent appears once the power of ten
  // reaches 15 or falls below -4: 1e14 is written out in full, 1e15 becomes "1e+15", and 1e-5
  // becomes "1e-05". Negative zero loses its sign, where printf would write "-0".
  const struct {
    double value;
    const char* text;
  } written[] = {
      {2.0, "2"},
      {2.5, "2.5"},
      {0.1, "0.1"},
      {1.0 / 3.0, "0.333333333333333"},
      {-1.0 / 3.0, "-0.333333333333333"},
      {1e-5, "1e-05"},
      {0.0001, "0.0001"},
      {1e20, "1e+20"},
      {1e14, "100000000000000"},
      {1e15, "1e+15"},
      {123456789012345678.0, "1.23456789012346e+17"},
      {-0.0, "0"},
      {0.0, "0"},
      {inf, "inf"},
      {-inf, "-inf"},
      {std::numeric_limits<double>::quiet_NaN(), "nan"},
  };
  for (const auto& c : written) EXPECT_EQ(FactValue::formatFloat(c.value), c.text) << c.value;

  // The longest leading part that forms a number counts and the rest is ignored: "1e" has an
  // exponent without digits, so only the 1 is read. "0x1.8p1" is 1.5 times 2, which is 3. Text
  // without a number gives NaN, where strtod itself would return 0. Too large a number becomes
  // infinity and too small a one becomes 0.
  const struct {
    const char* text;
    double value;  // NaN: must read as NaN
  } read[] = {
      {"2.5", 2.5}, {"  -1.5e3xyz", -1500}, {"+.5", 0.5},        {"5.", 5},      {"1e", 1},
      {"1e+", 1},   {"0x1A", 26},           {"0x1.8p1", 3},      {"-0x10", -16}, {"0x", 0},
      {"0xz", 0},   {"inf", inf},           {"-Infinity", -inf}, {"1e999", inf}, {"1e-999", 0},
      {"", NAN},    {"abc", NAN},           {"-", NAN},          {".", NAN},     {"- 5", NAN},
      {"e5", NAN},  {"nan", NAN},           {"NaN(1)", NAN},
  };
  for (const auto& c : read) {
    const double value = FactValue::parseFloat(c.text);
    // Rows that expect NaN need this branch, since comparing with NaN by equality fails even when
    // the result is right.
    if (std::isnan(c.value)) {
      EXPECT_TRUE(std::isnan(value)) << '"' << c.text << "\" read " << value;
    } else {
      EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    }
  }
  // Numbers of up to fifteen digits read back as themselves.
  for (const double value : {2.0, 0.1, 1e-5, 1e20, -7.25, 123456789012345.0, inf, -inf}) {
    // Exact equality holds here because fifteen digits are enough for these values. It would fail
    // for 1.0 / 3.0, whose text "0.333333333333333" reads back as a slightly different double.
    EXPECT_EQ(FactValue::parseFloat(FactValue::formatFloat(value)), value);
  }
}

TEST(FactValue, ListTextsJoinAndSplitWithoutEscapes) {
  using List = std::vector<std::string>;
  // The list read back has its own column because joining loses information. No items and one
  // empty item both give "", which reads as no items. The single item "a;b" comes back as two, and
  // an empty separator gives "xy", which reads as one item.
  const struct {
    List items;
    const char* separator;
    const char* text;
    List readBack;
  } cases[] = {
      {{}, ";", "", {}},
      {{""}, ";", "", {}},
      {{"a", "b"}, ";", "a;b", {"a", "b"}},
      {{"a", "", "b"}, ";", "a;;b", {"a", "", "b"}},
      {{"", "a", ""}, ";", ";a;", {"", "a", ""}},
      {{"a;b"}, ";", "a;b", {"a", "b"}},
      {{"x", "y", "z"}, ", ", "x, y, z", {"x", "y", "z"}},
      {{"x", "y"}, "", "xy", {"xy"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FactValue::formatStringArray(c.items, c.separator), c.text);
    EXPECT_EQ(FactValue::parseStringArray(c.text, c.separator), c.readBack) << c.text;
  }
}

TEST(FactValue, MadeValuesAndTheirDisplayTexts) {
  const auto plain = FactValue::makeText("abc");
  EXPECT_EQ(plain->text(), "abc");
  // A value made without a display text shows its plain text.
  EXPECT_EQ(plain->localizedText(), "abc");
  EXPECT_TRUE(plain->isSet());
  EXPECT_EQ(plain->toString(), "abc");

  const auto shown = FactValue::makeText("M", std::string("Male"));
  EXPECT_EQ(shown->text(), "M");
  EXPECT_EQ(shown->localizedText(), "Male");
  shown->setLocalizedText(std::nullopt);
  // Clearing the display text leaves none at all; it does not fall back to "M".
  EXPECT_EQ(shown->localizedText(), std::nullopt);

  // Empty text and absent text both count as not set.
  EXPECT_FALSE(FactValue::makeText("")->isSet());
  EXPECT_FALSE(FactValue::makeText(std::nullopt)->isSet());
  // A display text with no text behind it is refused with an error that quotes the rejected
  // display text.
  EXPECT_EQ(errorOf([] { FactValue::makeText(std::nullopt, std::string("Shown")); }),
            "FactValue has no text to localize: Shown");

  EXPECT_EQ(FactValue::makeInt(-12)->text(), "-12");
  EXPECT_EQ(FactValue::makeFloat(0.5)->text(), "0.5");
  EXPECT_EQ(FactValue::makeStringArray({"a", "b"}, "|")->text(), "a|b");

  const auto date = std::make_shared<altdate::Gregorian>();
  const auto dated = FactValue::makeDate("1982.11.23", date);
  EXPECT_EQ(dated->text(), "1982.11.23");
  // Pointers are compared, so the value must hold the very date object it was given. The text is
  // the one passed in.
  EXPECT_EQ(dated->date(), date);
  EXPECT_EQ(dated->name(), nullptr);
  const auto copy = dated->copy();
  // A copy is a new value object but still points to the same date object, so the copying stops
  // short of the date.
  EXPECT_NE(copy, dated);
  EXPECT_EQ(copy->date(), date);
  EXPECT_EQ(copy->localizedText(), "1982.11.23");
}

TEST(Fact, PathsSplitAtTheFirstSlash) {
  // Only the first slash divides: "Game/Stat/NumApproved" gives "Game" and "Stat/NumApproved".
  // Without a slash the whole path is the paper id and the fact id is empty.
  const struct {
    const char* path;
    const char* paperId;
    const char* factId;
  } cases[] = {
      {"Game/Stat/NumApproved", "Game", "Stat/NumApproved"},
      {"Passport/Name", "Passport", "Name"},
      {"Traveler", "Traveler", ""},
      {"/Name", "", "Name"},
      {"Day/", "Day", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Fact::getPaperId(c.path), c.paperId) << c.path;
    EXPECT_EQ(Fact::getFactId(c.path), c.factId) << c.path;
  }
  EXPECT_EQ(Fact::join("Passport", "Name"), "Passport/Name");
  // The slash is left out when either part is empty. Joining therefore does not undo every split:
  // "/Name" splits into "" and "Name", which join to "Name".
  EXPECT_EQ(Fact::join("", "Name"), "Name");
  EXPECT_EQ(Fact::join("Passport", ""), "Passport");
  EXPECT_EQ(Fact::join("", ""), "");

  const Fact fact("Game/Day", FactValue::makeInt(3));
  EXPECT_EQ(fact.toString(), "Game/Day = 3");
  const auto clone = fact.clone();
  EXPECT_EQ(clone->path(), "Game/Day");
  // Cloning a single fact shares its value object with the original. Copying a whole FactSet goes
  // further and gives the copy values of its own.
  EXPECT_EQ(clone->value(), fact.value());
  // Both the constructor and setValue turn a null value into an empty one, so value() can be
  // followed without a null test.
  Fact empty("A/b", nullptr);
  ASSERT_NE(empty.value(), nullptr);
  EXPECT_EQ(empty.value()->text(), "");
  empty.setValue(nullptr);
  ASSERT_NE(empty.value(), nullptr);
}

TEST(FactSet, TypedGettersGiveTheirDefaultOnlyForAbsentPaths) {
  FactSet facts;
  facts.setValueText("A/abc", "abc");
  facts.setValueText("A/empty", "");
  facts.setValueText("A/num", "12abc");
  facts.setValueText("A/list", "x;;y");
  facts.set("A/shown", FactValue::makeText("M", std::string("Male")));

  // "abc" is present, so the default 5 is ignored and the unreadable text counts as 0. Only the
  // absent path on the next line gives 5.
  EXPECT_EQ(facts.getValueInt("A/abc", 5), 0);
  EXPECT_EQ(facts.getValueInt("A/absent", 5), 5);
  EXPECT_EQ(facts.getValueInt("A/num", 5), 12);
  EXPECT_EQ(facts.getValueInt("A/absent"), 0);
  // The path is present with empty text, which reads as NaN and not as the default 4.5.
  EXPECT_TRUE(std::isnan(facts.getValueFloat("A/empty", 4.5)));
  EXPECT_EQ(facts.getValueFloat("A/absent", 4.5), 4.5);
  EXPECT_EQ(facts.getValueFloat("A/num", 4.5), 12);
  EXPECT_EQ(facts.getValueText("A/empty", std::string("default")), "");
  EXPECT_EQ(facts.getValueText("A/absent", std::string("default")), "default");
  // Without a default, an absent path gives nullopt where a present empty text gives "", so a
  // caller can tell the two apart.
  EXPECT_EQ(facts.getValueText("A/absent"), std::nullopt);
  EXPECT_EQ(facts.getValueLocalizedText("A/shown"), "Male");
  EXPECT_EQ(facts.getValueLocalizedText("A/absent", std::string("d")), "d");
  EXPECT_EQ(facts.getValueStringArray("A/list"), (std::vector<std::string>{"x", "", "y"}));
  EXPECT_EQ(facts.getValueStringArray("A/absent"), std::vector<std::string>{});
  EXPECT_EQ(facts.getValue("A/absent"), nullptr);

  // Each setter stores its own text form, which the matching getter reads.
  facts.setValueFloat("B/float", 1.0 / 3.0);
  facts.setValueFloat("B/zero", -0.0);
  facts.setValueInt("B/int", -7);
  facts.setValueStringArray("B/empty", {});
  facts.setValueStringArray("B/oneEmpty", {""});
  facts.setValueStringArray("B/pipes", {"a", "b"}, "|");
  // In path order the "B/" facts follow the "A/" ones, so cutting at the first "B/" leaves just
  // what the setters above stored.
  EXPECT_EQ(dumpFacts(facts).substr(dumpFacts(facts).find("B/")),
            "B/empty=;B/float=0.333333333333333;B/int=-7;B/oneEmpty=;B/pipes=a|b;B/zero=0;");
  // The single empty item was stored as "", the same text as for an empty list, and so it is lost
  // on reading.
  EXPECT_EQ(facts.getValueStringArray("B/oneEmpty"), std::vector<std::string>{});
  // The separator is not kept in the store, so the reader must pass the one the list was written
  // with.
  EXPECT_EQ(facts.getValueStringArray("B/pipes", "|"), (std::vector<std::string>{"a", "b"}));
  // The value returned is the one its fifteen stored digits stand for, not the exact third that
  // was set.
  EXPECT_EQ(facts.getValueFloat("B/float"), FactValue::parseFloat("0.333333333333333"));
}

TEST(FactSet, SettersFileNewValuesAndIncIntCounts) {
  FactSet facts;
  EXPECT_EQ(facts.get("A/x"), nullptr);
  EXPECT_FALSE(facts.has("A/x"));
  EXPECT_EQ(facts.size(), 0u);
  // The second argument makes get file a fact with an unset value when the path is absent. Without
  // it, as above, the result is null and nothing is filed.
  const auto created = facts.get("A/x", true);
  ASSERT_NE(created, nullptr);
  EXPECT_TRUE(facts.has("A/x"));
  EXPECT_FALSE(created->value()->isSet());
  EXPECT_EQ(facts.get("A/x"), created);

  // A setter replaces the fact's value object, never the old value's text.
  const auto before = created->value();
  // The setter hands back the same Fact object with a new value in it, so whoever kept the old
  // value pointer still reads the old text.
  EXPECT_EQ(facts.setValueText("A/x", "new"), created);
  EXPECT_NE(created->value(), before);
  EXPECT_EQ(before->text(), "");
  const auto value = FactValue::makeText("given");
  // set files the value object it is given and not a copy, so the caller and the store share it
  // from then on.
  EXPECT_EQ(facts.set("A/x", value)->value(), value);
  EXPECT_EQ(facts.set("A/null", nullptr)->value()->text(), "");

  // incInt reads the old text by the integer rules, adds, and writes decimal text: "0x10" is 16,
  // so adding 1 gives "17". Absent and unreadable facts count from 0. Unlike parsing, which stops
  // at the ends of the range, the sum wraps: 2147483647 + 1 gives "-2147483648".
  const struct {
    const char* start;  // nullptr: absent
    int32_t amount;
    const char* result;
  } cases[] = {
      {nullptr, 3, "3"},
      {"41", 1, "42"},
      {"abc", 1, "1"},
      {"10", -15, "-5"},
      {"0x10", 1, "17"},
      {"2147483647", 1, "-2147483648"},
      {"-2147483648", -1, "2147483647"},
  };
  for (const auto& c : cases) {
    FactSet counted;
    if (c.start != nullptr) counted.setValueText("Game/Stat/N", c.start);
    // Held across the call to show that counting also replaces the value object. It is null for
    // the absent case, hence the test before it is used below.
    const auto old = counted.getValue("Game/Stat/N");
    counted.incInt("Game/Stat/N", c.amount);
    EXPECT_EQ(counted.getValueText("Game/Stat/N"), c.result)
        << (c.start ? c.start : "absent") << " + " << c.amount;
    if (old) {
      EXPECT_EQ(old->text(), c.start);
    }
  }
  FactSet once;
  // The amount defaults to 1, and the first call creates the fact, so two calls give "2".
  once.incInt("A");
  once.incInt("A");
  EXPECT_EQ(once.getValueText("A"), "2");

  // add files the very object, replacing what was there.
  auto shared = std::make_shared<Fact>("A/x", FactValue::makeText("shared"));
  facts.add(shared);
  EXPECT_EQ(facts.get("A/x"), shared);
  facts.setValueText("A/x", "through the store");
  // The setter changes the value inside the filed object, so the holder of the shared pointer sees
  // the new text too.
  EXPECT_EQ(shared->value()->text(), "through the store");
}

TEST(FactSet, CopiesShareNoFactsOrValues) {
  FactSet source;
  source.setValueText("A/a", "1");
  source.set("A/shown", FactValue::makeText("M", std::string("Male")));

  // clone, copy construction and copy assignment all give independent stores.
  const auto cloned = source.clone();
  FactSet constructed = source;
  FactSet assigned;
  // Assignment must replace what the target held and not merge into it; a leftover "Z/z" would
  // show in the dump below.
  assigned.setValueText("Z/z", "gone");
  assigned = source;
  // Each copy is checked before it is changed, so if copies shared facts with one another, the
  // next round would find "changed" where it expects "1".
  for (FactSet* copy : {cloned.get(), &constructed, &assigned}) {
    EXPECT_EQ(dumpFacts(*copy), "A/a=1;A/shown=M;");
    EXPECT_NE(copy->get("A/a"), source.get("A/a"));
    EXPECT_NE(copy->getValue("A/a"), source.getValue("A/a"));
    EXPECT_EQ(copy->getValueLocalizedText("A/shown"), "Male");
    copy->setValueText("A/a", "changed");
    copy->incInt("A/b");
    // This alters the value object in place, with no store setter involved, so it would show in
    // the source if the values were shared.
    copy->getValue("A/shown")->setLocalizedText(std::string("Changed"));
  }
  EXPECT_EQ(dumpFacts(source), "A/a=1;A/shown=M;");
  EXPECT_EQ(source.getValueLocalizedText("A/shown"), "Male");
  source.getValue("A/shown")->setLocalizedText(std::string("Source"));
  // The other direction: a change in the source after the copying must not reach the clone, which
  // keeps its own "Changed".
  EXPECT_EQ(cloned->getValueLocalizedText("A/shown"), "Changed");
}

TEST(FactSet, CombineKeepsTheFirstStoresFactsAndCopiesEverything) {
  FactSet first;
  first.setValueText("A", "1");
  FactSet second;
  second.setValueText("A", "2");
  second.setValueText("B", "3");

  // Both stores hold "A", and the first one's "1" wins over "2"; "B" comes from the second.
  const auto combined = FactSet::combine(first, second);
  EXPECT_EQ(dumpFacts(*combined), "A=1;B=3;");
  EXPECT_EQ(dumpFacts(first), "A=1;");
  EXPECT_EQ(dumpFacts(second), "A=2;B=3;");
  EXPECT_NE(combined->get("A"), first.get("A"));
  EXPECT_NE(combined->get("B"), second.get("B"));

  // Later changes to the result reach neither input.
  combined->setValueText("A", "10");
  combined->setValueText("B", "30");
  // Changing the value object directly would reach the second store if the result had only
  // borrowed its fact or value.
  combined->getValue("B")->setLocalizedText(std::string("shown"));
  EXPECT_EQ(dumpFacts(first), "A=1;");
  EXPECT_EQ(dumpFacts(second), "A=2;B=3;");
  EXPECT_EQ(second.getValueLocalizedText("B"), "3");

  // An empty store on either side adds nothing. The result owns its copies, so it stays valid when
  // it is built from a temporary.
  EXPECT_EQ(dumpFacts(*FactSet::combine(FactSet(), second)), "A=2;B=3;");
  EXPECT_EQ(dumpFacts(*FactSet::combine(first, FactSet())), "A=1;");
}

TEST(FactSet, TakingMissingFactsMovesTheFactObjectsAndLeavesTheRest) {
  FactSet into;
  into.setValueText("B", "kept");
  const auto kept = into.get("B");
  FactSet from;
  from.setValueText("A", "1");
  from.setValueText("B", "2");
  from.setValueText("C", "3");
  // Kept to show that the Fact object itself changes stores. Combining, by contrast, files copies
  // and leaves both inputs as they were.
  const auto a = from.get("A");
  into.takeMissing(from);
  EXPECT_EQ(dumpFacts(into), "A=1;B=kept;C=3;");
  EXPECT_EQ(into.get("A"), a);
  EXPECT_EQ(into.get("B"), kept);
  // What was already there stays behind.
  EXPECT_EQ(dumpFacts(from), "B=2;");
  // Only "B" is left in the giving store and the receiver already has it, so a second call changes
  // nothing.
  into.takeMissing(from);
  EXPECT_EQ(dumpFacts(into), "A=1;B=kept;C=3;");
}

TEST(FactSet, AddingWhereMissingAndKeepingSomeLeaveTheFactObjects) {
  FactSet facts;
  facts.setValueText("Passport/Name", "Holubová, Blanka");
  const auto name = facts.get("Passport/Name");
  // The answer tells whether the value was filed. For a path already present it is false, and both
  // the fact object and its text stay as they were.
  EXPECT_FALSE(facts.addIfMissing("Passport/Name", FactValue::makeText(std::string("Krejčí, Bohdan"))));
  EXPECT_TRUE(facts.addIfMissing("EntrySlip/Name", FactValue::makeText(std::string("Krejčí, Bohdan"))));
  EXPECT_EQ(facts.get("Passport/Name"), name);
  EXPECT_EQ(dumpFacts(facts), "EntrySlip/Name=Krejčí, Bohdan;Passport/Name=Holubová, Blanka;");

  std::vector<std::string> asked;
  facts.keepOnly([&asked](const std::string& path) {
    asked.push_back(path);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // path begins with "Passport/". A false answer removes the fact.
    return path.rfind("Passport/", 0) == 0;
  });
  // The predicate is asked once for each path, in path order, including paths that are then
  // removed.
  EXPECT_EQ(asked, (std::vector<std::string>{"EntrySlip/Name", "Passport/Name"}));
  EXPECT_EQ(dumpFacts(facts), "Passport/Name=Holubová, Blanka;");
  EXPECT_EQ(facts.get("Passport/Name"), name);
}

TEST(FactSet, SaveFormPrintsCompactlyAndHashesAsMd5) {
  FactSet facts;
  EXPECT_EQ(facts.toXmlString(), "<facts/>");
  EXPECT_EQ(facts.getHash(), "eb6cd3bc3bba293da829d830f9158b5a");

  facts.setValueText("Passport/Face", "M-1-2-3-4-5-6");
  // The second text is a display text, which the save form leaves out. The first holds the five
  // characters that XML escapes.
  facts.set("Game/Name", FactValue::makeText("a&b<c>\"d\"'e'", std::string("not saved")));
  facts.setValueInt("Game/Day", 3);
  // Facts are written in path order, not in the order they were set, with no spaces or line breaks
  // between elements. The hash is taken over this exact text, so a different escape form, such as
  // another spelling of the apostrophe, or a change of attribute order would change it.
  const std::string expected =
      "<facts><f p=\"Game/Day\" v=\"3\"/><f p=\"Game/Name\" "
      "v=\"a&amp;b&lt;c&gt;&quot;d&quot;&#039;e&#039;\"/>"
      "<f p=\"Passport/Face\" v=\"M-1-2-3-4-5-6\"/></facts>";
  EXPECT_EQ(facts.toXmlString(), expected);
  // md5sum of the text above.
  EXPECT_EQ(facts.getHash(), "a364377b22ff647c1d62ce7543d4a847");

  // The document has the same content as the printed text.
  const auto document = facts.toXmlDoc();
  const pugi::xml_node root = document->first_child();
  EXPECT_STREQ(root.name(), "facts");
  // An empty node here means there is no second top-level element.
  EXPECT_EQ(root.next_sibling(), pugi::xml_node());
  std::string fromDocument;
  for (const pugi::xml_node f : root.children()) {
    EXPECT_STREQ(f.name(), "f");
    // Exactly two attributes, so nothing besides path and text is saved for a fact.
    EXPECT_EQ(std::distance(f.attributes_begin(), f.attributes_end()), 2);
    fromDocument += std::string(f.attribute("p").value()) + "=" + f.attribute("v").value() + ";";
  }
  // The document tree holds attribute values unescaped, so they compare directly with the raw
  // texts in the store.
  EXPECT_EQ(fromDocument, dumpFacts(facts));
}

TEST(FactSet, SaveFormReadsBackEveryText) {
  FactSet facts;
  // Texts that are easily damaged in an attribute. XML turns raw line breaks and tabs in attribute
  // values into spaces, so they survive only as character references, and "&amp; already escaped"
  // must not be unescaped twice.
  const std::vector<std::string> texts = {
      "a&b<c>\"d\"'e'",        "",    "two\nlines\r\nand\ttab", "  padded  ", "Ünïcødé ✓",
      "&amp; already escaped", "]]>",
  };
  for (size_t i = 0; i < texts.size(); ++i) facts.setValueText("T/" + std::to_string(i), texts[i]);
  // The path is an attribute as well and needs the same escaping as the text.
  facts.setValueText("Odd path/with \"quotes\" & <marks>", "x");

  const auto fromText = FactSet::fromXmlString(facts.toXmlString(), "test");
  EXPECT_EQ(dumpFacts(*fromText), dumpFacts(facts));
  // Display texts are not saved, so after reading a fact shows its plain text.
  EXPECT_EQ(fromText->getValueLocalizedText("T/0"), texts[0]);
  EXPECT_EQ(fromText->getHash(), facts.getHash());
  // This route goes through the document tree alone, without printing and parsing, and must give
  // the same facts.
  const auto fromDocument = FactSet::fromXmlDoc(*facts.toXmlDoc());
  EXPECT_EQ(dumpFacts(*fromDocument), dumpFacts(facts));

  const auto empty = FactSet::fromXmlString("<facts/>", "test");
  EXPECT_EQ(empty->size(), 0u);
}

TEST(FactSet, SaveFormReadingTakesFactsAndNamesWhatIsMissing) {
  // Only the first top-level "facts" element is read, and in it only direct "f" children, so the
  // nested "D" and the second "facts" are ignored. When a path is repeated the last one wins. A
  // missing "p" or "v" is an error, but extra attributes are not.
  const struct {
    const char* xml;
    const char* result;
  } cases[] = {
      {"<facts/>", ""},
      {"<?xml version=\"1.0\"?><facts><f p=\"A\" v=\"1\"/></facts>", "A=1;"},
      {"<facts><f p=\"A\" v=\"1\"/><f p=\"A\" v=\"2\"/></facts>", "A=2;"},
      {"<facts><x p=\"B\" v=\"3\"/>text<f p=\"C\" v=\"4\" extra=\"y\"><f p=\"D\" v=\"5\"/></f></facts>",
       "C=4;"},
      {"<facts><f p=\"A\" v=\"1\"/></facts><facts><f p=\"B\" v=\"2\"/></facts>", "A=1;"},
      {"<other><facts><f p=\"A\" v=\"1\"/></facts></other>", "Facts document has no \"facts\" element"},
      {"<other/>", "Facts document has no \"facts\" element"},
      {"<facts><f v=\"1\"/></facts>", "Fact element without \"p\" in the facts document"},
      {"<facts><f p=\"Game/Day\"/></facts>", "Fact element without \"v\" for Game/Day"},
  };
  for (const auto& c : cases) {
    pugi::xml_document document;
    // Every text must load, even the one with two top-level elements, which pugixml accepts. What
    // is judged below is then the reading of facts and not the parsing.
    ASSERT_TRUE(document.load_string(c.xml)) << c.xml;
    // Holds either the dumped facts or the error message, so one expected column serves both
    // outcomes.
    std::string result;
    try {
      result = dumpFacts(*FactSet::fromXmlDoc(document));
    } catch (const std::runtime_error& e) {
      result = e.what();
    }
    EXPECT_EQ(result, c.result) << c.xml;
  }
  // The message names the source passed in and where parsing stopped. The text is 15 characters
  // long, so offset 14 is its last one, the closing quote.
  EXPECT_EQ(errorOf([] { FactSet::fromXmlString("<facts><f p=\"A\"", "save_X"); }),
            "Could not read the facts in save_X: Error parsing start element tag at offset 14");
  // Text that parses but lacks a fact's parts gets the same opening with the source name, followed
  // by the message that reading a document gives.
  EXPECT_EQ(errorOf([] { FactSet::fromXmlString("<facts><f p=\"A\"/></facts>", "save_X"); }),
            "Could not read the facts in save_X: Fact element without \"v\" for A");
}

TEST(FactSet, FactsWithAPrefixAreOneRunInPathOrder) {
  FactSet facts;
  // Filed out of order on purpose of the lookup: paths sort character by character, and "/" comes
  // before letters, so "Passport/Name" stands ahead of "PassportCover/Name". "Passporu/Z" comes
  // right after the last path starting with "Passport" and would show a run that ends too late.
  for (const char* path : {"Passport/Name", "Passport", "PassportCover/Name", "Pass/Name", "Passport/Face",
                           "EntrySlip/Name", "Passport/", "Passport/Face/Shown", "Passporu/Z"}) {
    facts.setValueText(path, path);
  }
  // A prefix is plain text and knows nothing of papers: "Passport" also takes in
  // "PassportCover/Name", so selecting one paper needs the slash at the end. An empty prefix
  // selects the whole store.
  const struct {
    const char* prefix;
    const char* paths;
  } cases[] = {
      {"Passport/", "Passport/;Passport/Face;Passport/Face/Shown;Passport/Name;"},
      {"Passport", "Passport;Passport/;Passport/Face;Passport/Face/Shown;Passport/Name;PassportCover/Name;"},
      {"Passport/Face", "Passport/Face;Passport/Face/Shown;"},
      {"EntrySlip/", "EntrySlip/Name;"},
      {"Health", ""},
      {"Z", ""},
      {"",
       "EntrySlip/Name;Pass/Name;Passport;Passport/;Passport/Face;Passport/Face/Shown;Passport/Name;"
       "PassportCover/Name;Passporu/Z;"},
  };
  for (const auto& c : cases) {
    std::string got;
    // The result is a half-open pair of iterators, equal to each other when nothing matches, so
    // the loop then does not run.
    const auto [first, last] = facts.withPrefix(c.prefix);
    for (auto it = first; it != last; ++it) got += it->first + ";";
    EXPECT_EQ(got, c.paths) << c.prefix;
  }
  const FactSet empty;
  const auto [first, last] = empty.withPrefix("Passport/");
  EXPECT_TRUE(first == empty.end() && last == empty.end());
}

TEST(FactSet, AddingARunWithAHintFilesWhatAddingOneByOneFiles) {
  // The store holds these; each run is added with one hint, and must give
  // the answers and the store that plain addIfMissing gives.
  const std::vector<std::string> held = {"Booth/Weight",    "Citation/Text",   "Citation_1/Text",
                                         "Citation_2/Text", "Citation_3/Text", "Passport/Face",
                                         "Passport/Name",   "Rules/Basics"};
  const std::vector<std::vector<std::string>> runs = {
      // A new document's facts, in order, between held ones.
      {"EntrySlip/Duration", "EntrySlip/Name", "EntrySlip/Purpose", "EntrySlip/UseDate"},
      // Some taken, some new, in order.
      {"Passport/BirthDate", "Passport/Face", "Passport/IdNumber", "Passport/Name", "Passport/Nation"},
      // Past many held paths at once, and before the first and after the last.
      {"A/First", "Booth/Weight", "Citation_9/Text", "Rules/Basics", "Z/Last"},
      // Out of order and repeated: each searched for.
      {"Passport/Name", "Booth/Face", "Passport/Name", "Citation/Text", "Citation/Stamp", "Aaa/B"},
      // An empty store's worth: everything new.
      {"Money/Amount", "Money/Exists", "Money/Visible"},
  };
  for (const auto& run : runs) {
    FactSet hinted;
    for (const std::string& path : held) hinted.setValueText(path, "held");
    // Copied before anything is added, so both stores start with the same facts and can differ
    // only through the use of the hint.
    FactSet plain(hinted);
    // One hint serves a whole run on one store, carried from each call to the next.
    FactSet::Hint hint;
    std::string got;
    std::string want;
    for (const std::string& path : run) {
      // The answers form a string, "+" for filed and "-" for already there. The second run gives
      // "+-+-+", since only "Passport/Face" and "Passport/Name" are held. In the fourth,
      // "Passport/Name" gives "-" both times.
      got += hinted.addIfMissing(path, FactValue::makeText(path), hint) ? "+" : "-";
      want += plain.addIfMissing(path, FactValue::makeText(path)) ? "+" : "-";
    }
    EXPECT_EQ(got, want) << run.front();
    EXPECT_EQ(dumpFacts(hinted), dumpFacts(plain)) << run.front();
    // The fact filed keeps its own path.
    for (const auto& [path, fact] : hinted) EXPECT_EQ(fact->path(), path);
  }
  // A hint from an empty store still works once the store has facts.
  FactSet facts;
  FactSet::Hint hint;
  EXPECT_TRUE(facts.addIfMissing("M/1", FactValue::makeText(std::string("a")), hint));
  EXPECT_FALSE(facts.addIfMissing("M/1", FactValue::makeText(std::string("b")), hint));
  // This path sorts before the one the hint was last used for. A hint may speed up the search but
  // must not decide where a fact goes.
  EXPECT_TRUE(facts.addIfMissing("A/1", FactValue::makeText(std::string("c")), hint));
  EXPECT_EQ(dumpFacts(facts), "A/1=c;M/1=a;");
}

// The layout stamp moves with every change of which fact object a path
// holds, and with nothing else; no two layouts share one.
TEST(FactSet, TheLayoutStampMovesExactlyWhenTheFactObjectsDo) {
  // One operation on a pair of stores, with whether the stamp of each must change. The second flag
  // matters where facts move between stores, since the giving store then loses fact objects.
  struct Case {
    const char* what;
    std::function<void(FactSet& facts, FactSet& other)> change;
    bool moves;
    bool otherMoves;
  };
  const auto value = [](const char* text) { return FactValue::makeText(std::string(text)); };
  // New values leave the Fact objects in place, so the stamp stays and a kept Fact pointer remains
  // the filed one. Filing another Fact under "Day/Id" moves the stamp although the set of paths is
  // the same. Calls that may add or drop facts move it only when they really do.
  const std::vector<Case> cases = {
      {"a new value of a fact", [](FactSet& f, FactSet&) { f.setValueText("Day/SaidNow", "Good day."); },
       false, false},
      {"a counted fact", [](FactSet& f, FactSet&) { f.incInt("Day/Id"); }, false, false},
      {"a fact's own new value", [&](FactSet& f, FactSet&) { f.get("Day/Id")->setValue(value("4")); }, false,
       false},
      {"a new path", [](FactSet& f, FactSet&) { f.setValueText("Day/SaidBefore", ""); }, true, false},
      {"looking up", [](FactSet& f, FactSet&) { f.get("Day/SaidBefore"); }, false, false},
      {"looking up, made", [](FactSet& f, FactSet&) { f.get("Day/SaidBefore", true); }, true, false},
      {"added where missing, present", [&](FactSet& f, FactSet&) { f.addIfMissing("Day/Id", value("5")); },
       false, false},
      {"added where missing", [&](FactSet& f, FactSet&) { f.addIfMissing("Day/Rules", value("")); }, true,
       false},
      {"added in a run, present",
       [&](FactSet& f, FactSet&) {
         FactSet::Hint hint;
         f.addIfMissing("Day/Id", value("5"), hint);
       },
       false, false},
      {"added in a run",
       [&](FactSet& f, FactSet&) {
         FactSet::Hint hint;
         f.addIfMissing("Day/Rules", value(""), hint);
       },
       true, false},
      {"another fact object filed", [](FactSet& f, FactSet&) { f.add(std::make_shared<Fact>("Day/Id")); },
       true, false},
      {"keeping all", [](FactSet& f, FactSet&) { f.keepOnly([](const std::string&) { return true; }); },
       false, false},
      {"keeping some",
       [](FactSet& f, FactSet&) { f.keepOnly([](const std::string& p) { return p != "Day/SaidNow"; }); },
       true, false},
      {"taking nothing missing",
       [](FactSet& f, FactSet&) {
         FactSet same;
         // The receiving store already has "Day/Id", so nothing is taken, and the giving store's
         // stamp must stay as well.
         same.setValueText("Day/Id", "9");
         const uint64_t sameBefore = same.layoutStamp();
         f.takeMissing(same);
         EXPECT_EQ(same.layoutStamp(), sameBefore);
       },
       false, false},
      {"taking what is missing", [](FactSet& f, FactSet& o) { f.takeMissing(o); }, true, true},
      {"copied over", [](FactSet& f, FactSet& o) { f = o; }, true, false},
      {"moved over", [](FactSet& f, FactSet& o) { f = std::move(o); }, true, true},
      {"moved from", [](FactSet& f, FactSet&) { FactSet taken(std::move(f)); }, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both stores are built anew for each case, so no case depends on what an earlier one did.
    FactSet facts;
    facts.setValueText("Day/Id", "3");
    facts.setValueText("Day/SaidNow", "");
    FactSet other;
    other.setValueText("Day/Other", "x");
    const uint64_t before = facts.layoutStamp();
    const uint64_t otherBefore = other.layoutStamp();
    EXPECT_NE(before, 0u);
    // Stores have different stamps before any change, so a stamp also tells one store's layout
    // from another's.
    EXPECT_NE(before, otherBefore);
    // Asking for the stamp a second time must not move it.
    EXPECT_EQ(facts.layoutStamp(), before);
    c.change(facts, other);
    EXPECT_EQ(facts.layoutStamp() != before, c.moves);
    EXPECT_EQ(other.layoutStamp() != otherBefore, c.otherMoves);
    // A layout once left never comes back, nor shows in another store.
    EXPECT_NE(facts.clone()->layoutStamp(), facts.layoutStamp());
  }
}
