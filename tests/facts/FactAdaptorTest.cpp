/*
 * Checks the adaptors that bind one path, or one path prefix, of a shared FactSet to typed reads
 * and writes. Each test holds the store as well as an adaptor on it, so a write through one side
 * is checked from the other. The store keeps text, and each read parses it again, so steps in a
 * test build on the text left by earlier ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "facts/FactAdaptorFloat.h"
#include "facts/FactAdaptorInt.h"
#include "facts/FactAdaptorString.h"
#include "facts/FactAdaptorStringArray.h"
#include "facts/FactSet.h"
#include "facts/FactSetAdaptor.h"

namespace booth {

TEST(FactAdaptor, SingleFactAdaptorsReadAndWriteThroughTheStore) {
  const auto facts = std::make_shared<FactSet>();

  FactAdaptorInt budget(facts, "Night/Rent", 30);
  EXPECT_EQ(budget.get(), 30);
  EXPECT_EQ(budget.set(5), 5);
  EXPECT_EQ(facts->getValueText("Night/Rent"), "5");
  EXPECT_EQ(budget.get(), 5);
  // The path is still present, so the default of 30 does not apply: text with no leading digits
  // reads as 0.
  facts->setValueText("Night/Rent", "none");
  EXPECT_EQ(budget.get(), 0);

  FactAdaptorFloat rate(facts, "Night/Rate", 1.5);
  EXPECT_EQ(rate.get(), 1.5);
  rate.set(0.25);
  EXPECT_EQ(facts->getValueText("Night/Rate"), "0.25");
  facts->setValueText("Night/Rate", "");
  // Empty text counts as present and reads as NaN, not as the default 1.5. NaN equals nothing,
  // itself included, so the check needs isnan.
  EXPECT_TRUE(std::isnan(rate.get()));

  // A text adaptor sees values written into the store after it was made.
  FactAdaptorString note(facts, "Night/Note", std::string("none yet"));
  FactAdaptorString bare(facts, "Night/Bare", std::nullopt);
  EXPECT_EQ(note.get(), "none yet");
  EXPECT_EQ(bare.get(), std::nullopt);
  facts->setValueText("Night/Note", "written later");
  EXPECT_EQ(note.get(), "written later");
  EXPECT_EQ(bare.set(std::string("x")), "x");
  EXPECT_EQ(facts->getValueText("Night/Bare"), "x");

  const struct {
    std::vector<std::string> list;
    const char* separator;
    const char* text;
  } lists[] = {
      {{"a", "b"}, ";", "a;b"},
      {{}, ";", ""},
      {{"x", "", "y"}, ",", "x,,y"},
  };
  for (const auto& c : lists) {
    // Each round binds the same path, so a later list must fully replace the one before it.
    FactAdaptorStringArray staying(facts, "Game/StayingRerivi", c.separator);
    EXPECT_EQ(staying.set(c.list), c.list);
    EXPECT_EQ(facts->getValueText("Game/StayingRerivi"), c.text);
    EXPECT_EQ(staying.get(), c.list);
  }
  EXPECT_EQ(FactAdaptorStringArray(facts, "Absent/List", ";").get(), std::vector<std::string>{});

  // A store replaced behind an adaptor's back is not followed: the adaptor
  // keeps the store it was bound to.
  const auto other = std::make_shared<FactSet>();
  FactAdaptorInt bound(facts, "Night/Rent", 0);
  bound.factSet = other;
  bound.set(9);
  // set writes to the store that factSet points to at the time of the call. The first store still
  // holds "none", which reads as 0.
  EXPECT_EQ(other->getValueInt("Night/Rent"), 9);
  EXPECT_EQ(facts->getValueInt("Night/Rent"), 0);
}

TEST(FactAdaptor, PrefixedAdaptorPutsItsPrefixBeforeEveryKey) {
  const auto facts = std::make_shared<FactSet>();
  FactSetAdaptor night(facts, "Night/");
  EXPECT_EQ(night.getStr("Absent"), "");
  EXPECT_EQ(night.getStr("Absent", "d"), "d");
  EXPECT_EQ(night.getInt("Savings", 7), 7);
  EXPECT_EQ(night.getFloat("Heat", 0.5), 0.5);

  EXPECT_EQ(night.setInt("Savings", 40)->path(), "Night/Savings");
  night.setStr("Flag", "");
  night.setFloat("Heat", 2.0);
  EXPECT_EQ(facts->getValueText("Night/Savings"), "40");
  EXPECT_EQ(facts->getValueText("Night/Heat"), "2");
  // An empty text that was set is a value, so the default "d" is passed over.
  EXPECT_EQ(night.getStr("Flag", "d"), "");
  EXPECT_EQ(night.getInt("Savings", 7), 40);
  EXPECT_EQ(night.getFloat("Heat"), 2.0);

  facts->setValueText("Night/Savings", "12 coins");
  EXPECT_EQ(night.getInt("Savings", 7), 12);
  // With an empty prefix the key is the whole path.
  FactSetAdaptor bare(facts, "");
  EXPECT_EQ(bare.getInt("Night/Savings"), 12);
}

}  // namespace booth
