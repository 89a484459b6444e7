/*
 * Checks the text form of SerialValue trees in both directions, including the exact messages for
 * bad input. Serializer asks a record for its class name and named fields and writes them out.
 * Unserializer looks the name up in a SerialRegistry, reads the fields, has the record made and
 * passes them to setSerialFields. Strings already seen in a text are written as numbered
 * references, so reader and writer must count them in the same order. The records and the registry
 * defined first serve the tests below.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "kit/SerialRecord.h"
#include "kit/SerialRegistry.h"
#include "kit/Serializer.h"
#include "kit/Unserializer.h"
#include "support/ErrorOf.h"

using kit::Serializer;
using kit::SerialRecord;
using kit::SerialRegistry;
using kit::SerialValue;
using kit::Unserializer;
using V = SerialValue;

namespace {

struct TestPoint : SerialRecord {
  double x = 0;
  double y = 0;
  // Declaring the constructor with two numbers removes the implicit default one, yet reading needs
  // an empty point that setSerialFields can fill.
  TestPoint() = default;
  TestPoint(double px, double py) : x(px), y(py) {}
  std::string serialClassName() const override { return "test.Point"; }
  // The order given here is the order in the text. Reading goes by name, so a text with y before x
  // is accepted as well.
  V::Fields serialFields() const override { return {{"x", V::number(x)}, {"y", V::number(y)}}; }
  void setSerialFields(const V::Fields& f) override {
    // A missing field or one of the wrong kind ends in an error, but asFloat takes integers too: y
    // written as i4 reads as 4.0.
    x = V::field(f, "x").asFloat();
    y = V::field(f, "y").asFloat();
  }
};

// Combines a nested record, an integer, an enumeration value and a list of strings, so one
// instance exercises references across nested values.
struct TestPaper : SerialRecord {
  std::string id;
  std::shared_ptr<TestPoint> pos;
  int32_t page = 0;
  V state;
  std::vector<std::string> tags;
  std::string serialClassName() const override { return "test.Paper"; }
  V::Fields serialFields() const override {
    std::vector<V> t;
    for (const std::string& s : tags) t.push_back(V::text(s));
    return {{"id", V::text(id)},
            {"pos", V::instance(pos)},
            {"page", V::integer(page)},
            {"state", state},
            {"tags", V::array(t)}};
  }
  void setSerialFields(const V::Fields& f) override {
    id = V::field(f, "id").asString();
    const V& p = V::field(f, "pos");
    // Null has to be tested first, because asInstanceOf refuses it with "Expected an instance,
    // found null".
    pos = p.isNull() ? nullptr : p.asInstanceOf<TestPoint>();
    page = V::field(f, "page").asInt();
    state = V::field(f, "state");
    // The result is dropped; the call matters only for the check it makes on the kind of value.
    state.asEnum();
    tags.clear();
    for (const V& t : V::field(f, "tags").asArray()) tags.push_back(t.asString());
  }
};

// A record that holds itself, which no text can express.
struct Loop : SerialRecord {
  std::shared_ptr<Loop> self;
  std::string serialClassName() const override { return "test.Loop"; }
  V::Fields serialFields() const override { return {{"self", V::instance(self)}}; }
  void setSerialFields(const V::Fields&) override {}
};

// Counts only the papers made through the registry's factory, not points. Reading in any test
// raises it, so a test that checks it must set it to 0 first.
int factoryCalls = 0;

SerialRegistry testRegistry() {
  SerialRegistry r;
  r.addClass<TestPoint>("test.Point");
  r.addClass("test.Paper", [] {
    ++factoryCalls;
    return std::make_shared<TestPaper>();
  });
  // Each pair is a constructor's name and its number of arguments. The position in the list is the
  // constructor's index, which the j form uses: 2 means RETURNINGTODOCK. Reordering the list would
  // change what such texts mean.
  r.addEnum("test.State", {{"REVEALING", 0}, {"NORMAL", 0}, {"RETURNINGTODOCK", 0}});
  r.addEnum("test.Result", {{"NONE", 0}, {"HIT", 2}});
  return r;
}

V paper() {
  auto p = std::make_shared<TestPaper>();
  p->id = "Passport";
  p->pos = std::make_shared<TestPoint>(120.5, -3);
  p->page = 2;
  p->state = V::enumValue("test.State", "NORMAL");
  // Two tags repeat earlier strings. Counting from 0 in writing order, test.Paper is 0, id 1,
  // Passport 2, pos 3, test.Point 4 and x 5, so the tags are written as R2, a new string "name",
  // and R5.
  p->tags = {"Passport", "name", "x"};
  return V::instance(p);
}

}  // namespace

TEST(Serializer, ValuesAndTheirTextsBothWays) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // A string's length counts the escaped text: "50% off + tax/2" has 15 characters but is written
  // with 25. Three nulls in a row become u3, while a single one stays n. A whole float keeps its
  // d, so 2.0 does not come back as an integer. Map entries keep their given order, and the
  // reference numbers run on through keys, names and nested values.
  const std::vector<std::pair<V, std::string>> cases = {
      {V::null(), "n"},
      {V::boolean(true), "t"},
      {V::boolean(false), "f"},
      {V::integer(0), "z"},
      {V::integer(12), "i12"},
      {V::integer(-7), "i-7"},
      {V::integer(std::numeric_limits<int32_t>::min()), "i-2147483648"},
      {V::integer(std::numeric_limits<int32_t>::max()), "i2147483647"},
      {V::number(2.5), "d2.5"},
      {V::number(0.1), "d0.1"},
      {V::number(2), "d2"},
      {V::number(-0.0), "d-0"},
      {V::number(1e20), "d1e+20"},
      {V::number(1.0 / 3), "d0.3333333333333333"},
      {V::number(5e-324), "d5e-324"},
      {V::number(nan), "k"},
      {V::number(-inf), "m"},
      {V::number(inf), "p"},
      {V::text(""), "y0:"},
      {V::text("assets/data/Facts.xml"), "y21:assets/data/Facts.xml"},
      {V::text("50% off + tax/2"), "y25:50%25%20off%20%2B%20tax/2"},
      {V::text("Gr\xC3\xBC\xC3\x9F"
               "e"),
       "y15:Gr%C3%BC%C3%9Fe"},
      {V::text(std::string("a\0b\n", 4)), "y8:a%00b%0A"},
      {V::array({}), "ah"},
      {V::array({V::integer(1), V::null(), V::null(), V::null(), V::text("x"), V::null()}), "ai1u3y1:xnh"},
      {V::array({V::text("name"), V::text("name"), V::text("size"), V::text("name")}),
       "ay4:nameR0y4:sizeR0h"},
      {V::object({{"name", V::text("assets/a.png")}, {"size", V::integer(12)}}),
       "oy4:namey12:assets/a.pngy4:sizei12g"},
      {V::stringMap({{"Game/Day", V::integer(3)}, {"", V::null()}}), "by8:Game/Dayi3y0:nh"},
      {V::intMap({{1, V::text("x")}, {-3, V::boolean(true)}, {0, V::intMap({})}}), "q:1y1:x:-3t:0qhh"},
      {V::enumValue("test.State", "NORMAL"), "wy10:test.Statey6:NORMAL:0"},
      {V::enumValue("test.Result", "HIT", {V::text("guard"), V::integer(3)}),
       "wy11:test.Resulty3:HIT:2y5:guardi3"},
      {V::instance(std::make_shared<TestPoint>(1.5, -2)), "cy10:test.Pointy1:xd1.5y1:yd-2g"},
      {paper(),
       "cy10:test.Papery2:idy8:Passporty3:poscy10:test.Pointy1:xd120.5y1:yd-3gy4:pagei2y5:state"
       "wy10:test.Statey6:NORMAL:0y4:tagsaR2y4:nameR5hg"},
  };
  const SerialRegistry registry = testRegistry();
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(Serializer::run(value), text);
    const V back = Unserializer::run(text, registry);
    // The NaN row passes only if == on SerialValue treats two NaNs as equal, unlike the comparison
    // of plain doubles.
    EXPECT_TRUE(back == value) << text;
    // Writing the value again catches differences that == may hide, such as a lost sign on -0.0.
    EXPECT_EQ(Serializer::run(back), text);
  }
}

TEST(Serializer, RecordsComeBackAsTheirOwnClasses) {
  const SerialRegistry registry = testRegistry();
  const V back = Unserializer::run(Serializer::run(V::array({paper(), V::null(), paper()})), registry);
  ASSERT_EQ(back.asArray().size(), 3u);
  // The third element is the second paper. All its strings occurred in the first one, so it is
  // read back from references alone.
  const auto p = back.asArray()[2].asInstanceOf<TestPaper>();
  EXPECT_EQ(p->id, "Passport");
  EXPECT_EQ(p->pos->x, 120.5);
  EXPECT_EQ(p->pos->y, -3);
  EXPECT_EQ(p->page, 2);
  EXPECT_EQ(p->state.asEnum().constructor, "NORMAL");
  // The text holds only the name NORMAL; the index comes from its position in the registry.
  EXPECT_EQ(p->state.asEnum().index, 1);
  EXPECT_EQ(p->tags, (std::vector<std::string>{"Passport", "name", "x"}));
  EXPECT_EQ(errorOf([&] { back.asArray()[0].asInstanceOf<TestPoint>(); }),
            "Wrong object type: an instance of test.Paper");
  EXPECT_EQ(errorOf([&] { back.asArray()[1].asInstanceOf<TestPoint>(); }),
            "Expected an instance, found null");
}

TEST(Serializer, ReaderAcceptsEveryWritersForm) {
  const SerialRegistry registry = testRegistry();
  // These forms are read but differ from what Serializer writes: + for a space, lower-case hex
  // digits, enumeration values by index (j) instead of by name (w), and runs of a single null. In
  // unescaped text a character is a whole UTF-8 sequence, so the four-byte emoji and "!" together
  // have length 2.
  const std::vector<std::pair<std::string, V>> cases = {
      {"y5:a+b+c", V::text("a b c")},
      {"y11:a%2Fb/c%2fd", V::text("a/b/c/d")},
      {"y6:%c3%bc", V::text("\xC3\xBC")},
      // Unescaped, a length counts characters, not bytes.
      {"y3:\xC3\xA9t\xC3\xA9", V::text("\xC3\xA9t\xC3\xA9")},
      {"ay2:\xF0\x9F\x98\x80!y1:\xE2\x82\xACh",
       V::array({V::text("\xF0\x9F\x98\x80!"), V::text("\xE2\x82\xAC")})},
      {"jy10:test.State:2:0", V::enumValue("test.State", "RETURNINGTODOCK")},
      {"jy11:test.Result:1:2zn", V::enumValue("test.Result", "HIT", {V::integer(0), V::null()})},
      {"au1h", V::array({V::null()})},
      {"anh", V::array({V::null()})},
      {"ay1:aR0R0R0h", V::array({V::text("a"), V::text("a"), V::text("a"), V::text("a")})},
      {"d1.5e3", V::number(1500)},
      {"d-1E-2", V::number(-0.01)},
      {"d1e999", V::number(std::numeric_limits<double>::infinity())},
      {"i007", V::integer(7)},
      // An integer where a record wants a float.
      {"cy10:test.Pointy1:yi4y1:xzg", V::instance(std::make_shared<TestPoint>(0, 4))},
  };
  for (const auto& [text, value] : cases) EXPECT_TRUE(Unserializer::run(text, registry) == value) << text;

  // One value is read and what follows it is left alone (a store entry may
  // end in fill bytes).
  Unserializer reader(std::string_view("i5y1:x\0\0", 8), registry);
  EXPECT_TRUE(reader.unserialize() == V::integer(5));
  // i5 takes two bytes and y1:x four, so the reader stands at 2 and then at 6, with the two fill
  // bytes unread.
  EXPECT_EQ(reader.position(), 2u);
  EXPECT_TRUE(reader.unserialize() == V::text("x"));
  EXPECT_EQ(reader.position(), 6u);
}

TEST(Serializer, DamagedTextsAndUnknownNamesAreErrors) {
  const SerialRegistry registry = testRegistry();
  // The byte tells where the faulty part starts, not where reading stopped: i2147483648 is
  // reported at byte 1, where its number begins. When a record refuses its fields, the byte is
  // that of its c, and the class is named. For the paper nested in a paper that is 30, because the
  // inner record is finished before the outer one. The 300 nested arrays fail at byte 257, before
  // the end of the text is reached.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "byte 0: the text ends too early"},
      {"x", "byte 0: unexpected \"x\""},
      {"u3", "byte 0: unexpected \"u\""},
      {std::string("\x01", 1), "byte 0: unexpected byte 1"},
      {"ai1", "byte 3: the text ends too early"},
      {"oy1:a", "byte 5: the text ends too early"},
      {"y5:abc", "byte 3: a string runs past the end of the text"},
      {"y2:\xC3\xA9", "byte 3: a string runs past the end of the text"},
      // No character is cut, and only whole UTF-8 sequences are characters.
      {"y1:\xC3", "byte 3: invalid UTF-8 in a string"},
      {"y3:a\xC3(", "byte 4: invalid UTF-8 in a string"},
      {"y1:\xC0\x80", "byte 3: invalid UTF-8 in a string"},
      {"y2:%4", "byte 3: an escape is cut short"},
      {"y3:%zz", "byte 3: invalid escape"},
      {"y-1:", "byte 1: a count cannot be negative"},
      {"y:", "byte 1: expected a number"},
      {"y3x", "byte 2: expected \":\""},
      {"R0", "byte 1: string reference 0 out of range"},
      {"ay1:aR1h", "byte 6: string reference 1 out of range"},
      {"i", "byte 1: expected a number"},
      {"i-", "byte 2: expected a number"},
      {"i2147483648", "byte 1: integer out of range"},
      {"i99999999999999999999", "byte 1: integer out of range"},
      {"d", "byte 1: invalid float"},
      {"d1.2.3", "byte 1: invalid float"},
      {"d--1", "byte 1: invalid float"},
      {"oi1i2g", "byte 1: a key must be a string"},
      {"bzzh", "byte 1: a key must be a string"},
      {"q1h", "byte 1: expected \":\""},
      {"q:xh", "byte 2: expected a number"},
      {"au2000000h", "byte 2: too many nulls"},
      // At most 65536 nulls a text, however they are spread over runs.
      {"au1025716h", "byte 2: too many nulls"},
      {"aau40000hau40000hh", "byte 11: too many nulls"},
      {"au-1h", "byte 2: a count cannot be negative"},
      {"cy8:evil.Cmdy4:argsy6:rm+-rfg", "byte 1: unknown class \"evil.Cmd\""},
      {"cn", "byte 1: expected a string"},
      {"cy10:test.Pointi1i2g", "byte 15: a field name must be a string"},
      {"cy10:test.Pointy1:xd1g", "byte 0: class test.Point: Missing field y"},
      {"cy10:test.Pointy1:xy3:abcy1:yd2g", "byte 0: class test.Point: Expected a float, found a string"},
      {"cy10:test.Papery2:idy1:ay3:poscy10:test.Paperggy4:pagezy5:stateny4:tagsahg",
       "byte 30: class test.Paper: Missing field id"},
      {"wy8:evil.Enmy1:A:0", "byte 1: unknown enumeration \"evil.Enm\""},
      {"wy10:test.Statey4:GONE:0", "byte 15: enumeration test.State has no constructor \"GONE\""},
      {"wy10:test.Statey6:NORMAL:1i1", "byte 25: test.State.NORMAL takes 0 arguments, not 1"},
      {"wy11:test.Resulty3:HIT:1z", "byte 23: test.Result.HIT takes 2 arguments, not 1"},
      {"wy11:test.Resulty3:HIT:2z", "byte 25: the text ends too early"},
      {"jy10:test.State:7:0", "byte 16: enumeration test.State has no constructor 7"},
      {std::string(300, 'a'), "byte 257: values are nested too deeply"},
  };
  factoryCalls = 0;
  for (const auto& c : cases) {
    EXPECT_EQ(errorOf([&] { Unserializer::run(c.first, registry); }),
              "Invalid serialised text at " + c.second)
        << c.first;
  }
  // Only registered names are ever made; a registry without the classes
  // refuses the same texts.
  EXPECT_EQ(factoryCalls, 1);
  EXPECT_EQ(errorOf([] { Unserializer::run("cy10:test.Pointy1:xzy1:yzg", SerialRegistry()); }),
            "Invalid serialised text at byte 1: unknown class \"test.Point\"");
  EXPECT_EQ(errorOf([] { Unserializer::run("wy10:test.Statey6:NORMAL:0", SerialRegistry()); }),
            "Invalid serialised text at byte 1: unknown enumeration \"test.State\"");
  // A string referenced over and over cannot blow the reader's memory up.
  std::string expanding = "ay1000:" + std::string(1000, 'x');
  // Each R0 is two bytes that stand for 1000 characters, so 20000 of them would grow to 20
  // million. The first string ends at byte 1007, and 34562 lies just after the R of reference
  // 16778: 16777 references, or 16,777,000 characters, are still accepted.
  for (int i = 0; i < 20000; ++i) expanding += "R0";
  EXPECT_EQ(errorOf([&] { Unserializer::run(expanding + "h", SerialRegistry()); }),
            "Invalid serialised text at byte 34562: string references expand the text too much");
}

TEST(Serializer, WritingRefusesLoopsAndRegistriesRefuseClashes) {
  auto loop = std::make_shared<Loop>();
  loop->self = loop;
  // Each level asks the same record for its fields again, so only the limit on depth ends the
  // writing.
  EXPECT_EQ(errorOf([&] { Serializer::run(V::instance(loop)); }),
            "Cannot serialise: values are nested too deeply");
  // The record owns itself through this pointer. Unless the cycle is broken, its count never
  // reaches zero and it is not freed.
  loop->self.reset();

  SerialRegistry r = testRegistry();
  EXPECT_EQ(errorOf([&] { r.addClass<TestPoint>("test.Point"); }),
            "Record class registered twice: test.Point");
  // The name alone makes the clash; the empty constructor list plays no part.
  EXPECT_EQ(errorOf([&] { r.addEnum("test.State", {}); }), "Enumeration registered twice: test.State");
  EXPECT_EQ(errorOf([&] {
              // The two constructors differ in their number of arguments, yet the repeated name is
              // enough for a refusal.
              r.addEnum("test.Dup", {{"A", 0}, {"A", 1}});
            }),
            "Invalid constructor \"A\" of enumeration test.Dup");
}
