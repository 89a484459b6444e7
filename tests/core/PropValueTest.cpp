/*
 * Checks a value that holds one of several kinds, and a record of such values under names. The C++
 * type passed in picks the kind, which decides how the value prints, what it can equal and which
 * typed read succeeds. Reading it as another kind throws a runtime_error that names both kinds.
 * The record keeps its fields in the order in which they were first set.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "core/Interp.h"
#include "core/PropRecord.h"
#include "core/PropValue.h"

TEST(PropValue, KindsTextsAndIdentity) {
  auto object = std::make_shared<int>(5);
  const struct {
    PropValue value;
    PropValue::Kind kind;
    const char* text;
  } cases[] = {
      {{}, PropValue::Kind::Null, "null"},
      {nullptr, PropValue::Kind::Null, "null"},
      {true, PropValue::Kind::Bool, "true"},
      {3, PropValue::Kind::Number, "3"},
      {0.1, PropValue::Kind::Number, "0.1"},
      {kit::Point(1.5, -2), PropValue::Kind::Point, "(1.5, -2)"},
      {"label", PropValue::Kind::Text, "label"},
      {PropValue::object(object), PropValue::Kind::Object, "[object]"},
      {PropValue::object(nullptr), PropValue::Kind::Null, "null"},
      {Interp::LINEAR(1.0), PropValue::Kind::Interp, "[interp]"},
  };
  // A null object pointer has kind Null, not Object, and a string literal becomes a text although
  // a pointer could also convert to bool.
  for (const auto& c : cases) {
    EXPECT_EQ(c.value.kind(), c.kind) << c.text;
    EXPECT_EQ(c.value.toString(), c.text);
  }
  // Objects and curves are equal only to themselves.
  EXPECT_EQ(PropValue::object(object), PropValue::object(object));
  // The same content in another object is not enough: the pointer counts.
  EXPECT_FALSE(PropValue::object(object) == PropValue::object(std::make_shared<int>(5)));
  const PropValue curve = Interp::LINEAR(1.0);
  EXPECT_EQ(curve, curve);
  // A second call with the same argument makes a new curve, unequal to the first.
  EXPECT_FALSE(curve == PropValue(Interp::LINEAR(1.0)));
  EXPECT_FALSE(PropValue(1) == PropValue(true));
  // Integers and doubles share one kind, so 2 equals 2.0, while 1 and true above differ in kind.
  EXPECT_EQ(PropValue(2), PropValue(2.0));
}

TEST(PropValue, ReadingTheWrongKindIsAClearError) {
  const struct {
    // Each read is wrapped in a function so that it throws inside the try block below and not
    // while the table is built.
    std::function<void()> read;
    const char* message;
  } cases[] = {
      {[] { (void)PropValue("far").asNumber(); }, "Property value is a text, not a number"},
      {[] { (void)PropValue(1.0).asBool(); }, "Property value is a number, not a boolean"},
      {[] { (void)PropValue().asPoint(); }, "Property value is null, not a point"},
      {[] { (void)PropValue(true).asText(); }, "Property value is a boolean, not a text"},
      {[] { (void)PropValue(kit::Point()).asInterp(); }, "Property value is a point, not a curve"},
      {[] { (void)PropValue(Interp::STEP(1.0, 0.5)).asObject(); },
       "Property value is a curve, not an object"},
  };
  for (const auto& c : cases) {
    try {
      c.read();
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(PropValue, RecordsKeepTheOrderOfTheirFields) {
  // The second "y" replaces the value in the place of the first, leaving two fields: y with 3,
  // then x with 2.
  PropRecord r{{"y", 1.0}, {"x", 2.0}, {"y", 3.0}};
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r.fields()[0].first, "y");
  EXPECT_EQ(r.fields()[0].second, PropValue(3.0));
  EXPECT_EQ(r.fields()[1].first, "x");
  r.setProp("alpha", 0.5);
  EXPECT_EQ(r.fields()[2].first, "alpha");
  EXPECT_TRUE(r.has("alpha"));
  // Reading a field that was never set gives null instead of an error.
  EXPECT_TRUE(r.getProp("missing").isNull());
}
