// A snapshot record's table of rows: a row added later reads as its default
// from a text written before it, and only such a row may be missing.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/SerialValue.h"
#include "persistence/stash/SerialFields.h"
#include "persistence/stash/StashedDay.h"
#include "support/ErrorOf.h"

namespace stash {
namespace {

using kit::SerialValue;

// A record kept since the first snapshots (count), with two fields added
// after them, one of which does not default to zero.
struct Kept {
  int32_t count = 0;
  int32_t rounds = 7;
  std::optional<std::string> note;
};

const std::vector<fields::Row<Kept>>& keptRows() {
  static const std::vector<fields::Row<Kept>> rows = {
      fields::row("count", &Kept::count),
      fields::later(fields::row("rounds", &Kept::rounds)),
      fields::later(fields::row("note", &Kept::note)),
  };
  return rows;
}

TEST(SerialFieldsTest, ALaterRowIsWrittenInItsPlaceAndReadsAsItsDefaultWhereATextLacksIt) {
  Kept written;
  written.count = 3;
  written.rounds = 2;
  written.note = "kept";
  SerialValue::Fields text;
  fields::writeRows(keptRows(), written, text);
  ASSERT_EQ(text.size(), 3u);
  EXPECT_EQ(text[0].first, "count");
  EXPECT_EQ(text[1].first, "rounds");
  EXPECT_EQ(text[2].first, "note");

  Kept read;
  fields::readRows(keptRows(), text, read);
  EXPECT_EQ(read.count, 3);
  EXPECT_EQ(read.rounds, 2);
  EXPECT_EQ(read.note, "kept");

  // A text of before the later fields, read over a record that holds
  // others: they take their defaults.
  const SerialValue::Fields older = {{"count", SerialValue::integer(4)}};
  fields::readRows(keptRows(), older, read);
  EXPECT_EQ(read.count, 4);
  EXPECT_EQ(read.rounds, 7);
  EXPECT_EQ(read.note, std::nullopt);

  // A field of the first rows missing leaves the text unreadable.
  const SerialValue::Fields broken = {{"rounds", SerialValue::integer(1)}};
  EXPECT_EQ(errorOf([&] { fields::readRows(keptRows(), broken, read); }), "Missing field count");
  // A later field present but of the wrong kind is no default.
  const SerialValue::Fields wrong = {{"count", SerialValue::integer(1)}, {"rounds", SerialValue::text("x")}};
  EXPECT_EQ(errorOf([&] { fields::readRows(keptRows(), wrong, read); }),
            "Expected an integer, found a string");
}

// The day's snapshot kept its criminals and its paper from a later writer
// on: one written before reads with none (and the day draws fresh ones).
TEST(SerialFieldsTest, ADaySnapshotWithoutItsDrawnListsReadsWithNone) {
  StashedDay written;
  written.id = 2;
  written.numMadeTravelers = 3;
  written.criminals.push_back(std::make_shared<StashedCriminal>());
  written.newsArticles.push_back(std::make_shared<StashedNewsArticle>());
  SerialValue::Fields older = written.serialFields();
  EXPECT_EQ(older[older.size() - 2].first, "criminals");
  EXPECT_EQ(older.back().first, "newsArticles");
  older.erase(older.end() - 2, older.end());

  StashedDay read = written;
  read.setSerialFields(older);
  EXPECT_EQ(read.id, 2);
  EXPECT_EQ(read.numMadeTravelers, 3);
  EXPECT_TRUE(read.criminals.empty());
  EXPECT_TRUE(read.newsArticles.empty());
}

// Which rifle hit an attacker came to the day's snapshot after its first
// writers: a day written before reads as hit by neither, where a day
// written now keeps it.
TEST(SerialFieldsTest, ADaySnapshotWithoutTheRifleThatHitReadsAsNeither) {
  StashedDay written;
  written.id = 21;
  written.attackResult = AttackResult::SOLVED();
  written.attackerHitByRifle = true;
  StashedDay now;
  now.setSerialFields(written.serialFields());
  EXPECT_TRUE(now.attackerHitByRifle);
  EXPECT_FALSE(now.attackerHitByTranq);

  SerialValue::Fields older = written.serialFields();
  std::erase_if(older, [](const auto& field) { return field.first.starts_with("attackerHitBy"); });
  ASSERT_EQ(older.size(), written.serialFields().size() - 2);
  StashedDay read = written;
  read.setSerialFields(older);
  EXPECT_EQ(read.attackResult, AttackResult::SOLVED());
  EXPECT_FALSE(read.attackerHitByRifle);
  EXPECT_FALSE(read.attackerHitByTranq);
}

// The count of the attack's men the shots brought down and whether the
// marked man got through came later still: a day written before them
// reads as none down and the marked man not through.
TEST(SerialFieldsTest, ADaySnapshotWithoutTheMenDownReadsAsNone) {
  StashedDay written;
  written.id = 21;
  written.attackResult = AttackResult::SOLVED();
  written.attackerHitByTranq = true;
  written.numAttackersDown = 2;
  written.markedManGotThrough = true;
  StashedDay now;
  now.setSerialFields(written.serialFields());
  EXPECT_EQ(now.numAttackersDown, 2);
  EXPECT_TRUE(now.markedManGotThrough);

  SerialValue::Fields older = written.serialFields();
  std::erase_if(older, [](const auto& field) {
    return field.first == "numAttackersDown" || field.first == "markedManGotThrough";
  });
  ASSERT_EQ(older.size(), written.serialFields().size() - 2);
  StashedDay read = written;
  read.setSerialFields(older);
  EXPECT_TRUE(read.attackerHitByTranq);
  EXPECT_EQ(read.numAttackersDown, 0);
  EXPECT_FALSE(read.markedManGotThrough);
}

}  // namespace
}  // namespace stash
