// The visit engine's snapshot record in the snapshot format.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "facts/FactSet.h"
#include "kit/SerialRegistry.h"
#include "kit/Serializer.h"
#include "kit/Unserializer.h"
#include "persistence/stash/StashedEngine.h"
#include "support/DaySnapshotTypes.h"
#include "support/ErrorOf.h"

namespace {

kit::SerialRegistry registry() { return daySnapshotTypes(); }

TEST(StashedEngineTest, WrittenAndReadByName) {
  auto record = std::make_shared<stash::StashedEngine>();
  record->numTravelers = 7;
  record->env = std::make_shared<stash::StashedEnv>();
  record->env->facts->setValueText("Rules/PageMask", "a-b-");
  record->env->dayPaperIds = {"Bulletin", "Citation"};
  record->env->dayId = 3;
  const std::string text = kit::Serializer::run(kit::SerialValue::instance(record));
  // The text carries the record's registered name, not its C++ type name, so the reader needs a
  // registry that knows "stash.Engine".
  EXPECT_NE(text.find("stash.Engine"), std::string::npos);
  EXPECT_NE(text.find("numTravelers"), std::string::npos);
  const kit::SerialRegistry types = registry();
  const auto read = kit::Unserializer::run(text, types).asInstanceOf<stash::StashedEngine>();
  EXPECT_EQ(read->numTravelers, 7);
  ASSERT_TRUE(read->env);
  EXPECT_EQ(read->env->dayPaperIds, record->env->dayPaperIds);
  EXPECT_EQ(read->env->facts->getValueText("Rules/PageMask"), "a-b-");
  // Comparing the whole rewritten text also covers written fields that have no check of their own
  // here, such as dayId.
  EXPECT_EQ(kit::Serializer::run(kit::SerialValue::instance(read)), text);

  // No environment reads back as none; a record of another class there is
  // refused.
  record->env = nullptr;
  // The registry made above serves this second read too, as reading does not use it up.
  const auto empty = kit::Unserializer::run(kit::Serializer::run(kit::SerialValue::instance(record)), types)
                         .asInstanceOf<stash::StashedEngine>();
  EXPECT_FALSE(empty->env);
  auto wrong = std::make_shared<stash::StashedEngine>();
  wrong->numTravelers = 1;
  stash::StashedEngine holder;
  // The env field holds a real record, but an engine where an environment belongs. numTravelers
  // stands before it with the value 2, so a setter that stored fields one by one as it went would
  // leave 2 in the holder before failing. The check for 0 below shows that all fields are checked
  // before any is taken.
  const kit::SerialValue::Fields fields = {{"numTravelers", kit::SerialValue::integer(2)},
                                           {"env", kit::SerialValue::instance(wrong)}};
  EXPECT_NE(errorOf([&] { holder.setSerialFields(fields); }), "");
  EXPECT_EQ(holder.numTravelers, 0);  // nothing taken from a bad record
}

}  // namespace
