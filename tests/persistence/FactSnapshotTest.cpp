// The snapshot forms of the fact store: the classes and the order of their
// fields as the snapshot writes them, and stores, names and dates read back
// whole through the serialisation format.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "calendar/Gregorian.h"
#include "entrants/TravelerName.h"
#include "facts/FactSet.h"
#include "kit/SerialRecord.h"
#include "kit/SerialRegistry.h"
#include "kit/Serializer.h"
#include "kit/Unserializer.h"
#include "persistence/stash/FactSnapshot.h"
#include "support/DaySnapshotTypes.h"

namespace booth {
namespace {

using kit::SerialValue;
using Strings = std::vector<std::string>;

// Turns fact stores into serial values, then into text and back, and checks both the shape of the
// written records and what is read again. The first test walks down from the set to its facts,
// values, names and dates with a registry that knows the day's forms; the second covers missing
// parts and registries that know fewer forms. Field names are compared as ordered lists, so
// swapping two fields in a record fails even when reading still works.
Strings namesOf(const SerialValue& instance) {
  Strings names;
  for (const auto& [name, value] : instance.asInstance()->serialFields()) names.push_back(name);
  return names;
}

// Writing takes no registry; reading needs one to turn the class names in the text back into
// objects.
std::shared_ptr<FactSet> roundTrip(const FactSet& facts, const kit::SerialRegistry& registry) {
  const std::string text = kit::Serializer::run(FactSnapshot::write(facts));
  return FactSnapshot::read(kit::Unserializer::run(text, registry));
}

TEST(FactSnapshotTest, ClassesAndFieldsInTheirOrder) {
  const kit::SerialRegistry registry = daySnapshotTypes();
  FactSet facts;
  auto date = std::make_shared<altdate::Gregorian>();
  // The month counts from 0, so 10 is November, as the text "1982-11-23 14:07:09" read back below
  // shows.
  date->set(true, nullptr, 1982, 10, 23, 14, 7, 9);
  facts.set("Passport/Name",
            FactValue::makeName("EK, ANA", std::make_shared<TravelerName>(false, "Ana", "Ek")));
  facts.set("Passport/Born", FactValue::makeDate("1982.11.23", date));

  const SerialValue set = FactSnapshot::write(facts);
  EXPECT_EQ(set.asInstance()->serialClassName(), "booth.FactSet");
  EXPECT_EQ(namesOf(set), Strings{"facts"});
  // Entry 1 is the name although it was set first: the entries come in the order of their paths,
  // and "Passport/Born" sorts before "Passport/Name".
  const SerialValue fact = set.asInstance()->serialFields()[0].second.asStringMap()[1].second;
  EXPECT_EQ(fact.asInstance()->serialClassName(), "booth.Fact");
  EXPECT_EQ(namesOf(fact), (Strings{"path", "value"}));
  const SerialValue value = fact.asInstance()->serialFields()[1].second;
  EXPECT_EQ(value.asInstance()->serialClassName(), "booth.FactValue");
  EXPECT_EQ(namesOf(value), (Strings{"text", "name", "date", "localizedText"}));
  const SerialValue name = value.asInstance()->serialFields()[1].second;
  EXPECT_EQ(name.asInstance()->serialClassName(), "booth.TravelerName");
  EXPECT_EQ(namesOf(name), (Strings{"first", "last", "male"}));
  const SerialValue born = set.asInstance()->serialFields()[0].second.asStringMap()[0].second;
  // Field 1 of the fact is its value, and field 2 of the value is the date, following the field
  // orders checked above.
  const SerialValue gregorian =
      born.asInstance()->serialFields()[1].second.asInstance()->serialFields()[2].second;
  EXPECT_EQ(gregorian.asInstance()->serialClassName(), "altdate.Gregorian");
  EXPECT_EQ(namesOf(gregorian), (Strings{"is_date_time", "timezone", "year", "month", "day", "hours",
                                         "minutes", "seconds", "value", "offset", "save", "tzabbrev"}));

  // Read back: the same texts, the name and the date-time whole.
  const auto back = roundTrip(facts, registry);
  // The XML form covers the stored texts; the name and date objects behind them are checked one by
  // one below.
  EXPECT_EQ(back->toXmlString(), facts.toXmlString());
  const auto backName = back->getValue("Passport/Name")->name();
  ASSERT_TRUE(backName);
  EXPECT_EQ(backName->first, "Ana");
  EXPECT_EQ(backName->last, "Ek");
  EXPECT_FALSE(backName->male);
  const auto backDate = back->getValue("Passport/Born")->date();
  ASSERT_TRUE(backDate);
  EXPECT_EQ(backDate->toString(), "1982-11-23 14:07:09");
  // Compares the computed day number too, which would show an error in the fields that the printed
  // date leaves out.
  EXPECT_EQ(backDate->get_value(), date->get_value());
  EXPECT_EQ(backDate->tzabbrev, "UTC");
  EXPECT_TRUE(backDate->is_date_time);
}

TEST(FactSnapshotTest, UncomputedDatesEmptyStoresAndNoNameForm) {
  kit::SerialRegistry registry;
  // Registers the fact forms alone, without the name form that the first test's registry provides.
  FactSnapshot::registerRecords(registry);
  // A date whose Julian day is not computed yet keeps it so.
  altdate::Gregorian plain;
  const auto date = FactSnapshot::readDate(
      kit::Unserializer::run(kit::Serializer::run(FactSnapshot::writeDate(plain)), registry));
  ASSERT_TRUE(date);
  // NaN marks a day number that has not been computed. The field is looked at directly so that the
  // check does not depend on what the getter does.
  EXPECT_TRUE(std::isnan(date->value));
  EXPECT_FALSE(date->is_date_time);

  EXPECT_EQ(roundTrip(FactSet(), registry)->size(), 0u);
  // A null value reads as a null store, unlike the empty store above, which comes back as a store
  // of size 0.
  EXPECT_EQ(FactSnapshot::read(SerialValue::null()), nullptr);

  // Without the name form a name is written as null and comes back as none;
  // the text stays.
  FactSet facts;
  facts.set("A/Name", FactValue::makeName("EK, ANA", std::make_shared<TravelerName>(false, "Ana", "Ek")));
  facts.set("A/Shown", FactValue::makeText(std::string("x"), std::string("X")));
  const auto back = roundTrip(facts, registry);
  EXPECT_EQ(back->getValueText("A/Name"), "EK, ANA");
  EXPECT_FALSE(back->getValue("A/Name")->name());
  EXPECT_EQ(back->getValue("A/Shown")->localizedText(), "X");
  // The localized text must come back the same for a fact made from a name as well, whether or not
  // the name itself survives.
  EXPECT_EQ(back->getValue("A/Name")->localizedText(), facts.getValue("A/Name")->localizedText());

  // A registry without the forms refuses the text.
  kit::SerialRegistry empty;
  // Writing succeeds without a registry, so the exception comes from reading class names that the
  // empty registry does not know.
  EXPECT_THROW(kit::Unserializer::run(kit::Serializer::run(FactSnapshot::write(facts)), empty),
               std::runtime_error);
}

}  // namespace
}  // namespace booth
