// Document ids: the kind id for the first copy, "_" and the index for the
// others, and back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "papers/PaperId.h"

namespace booth {
namespace {

// Checks that a kind and a copy index join into one id and split again, and how the splitting
// treats odd ids.
TEST(PaperIdTest, IdsWithIndexesRoundTrip) {
  struct Case {
    const char* kind;
    int32_t index;
    const char* id;
  };
  const std::vector<Case> cases = {
      {"Passport", 0, "Passport"},
      {"Citation", 1, "Citation_1"},
      {"Citation", 12, "Citation_12"},
      {"Money", -3, "Money_-3"},
      {"FilerEnvelope", 2147483647, "FilerEnvelope_2147483647"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PaperId::makeIdWithIndex(c.kind, c.index), c.id);
    // Index 0 is written without a suffix, so a bare kind must split back to 0.
    EXPECT_EQ(PaperId::getIdAndIndex(c.id), (PaperId::IdAndIndex{c.kind, c.index})) << c.id;
  }
}

TEST(PaperIdTest, SplittingTakesTheFirstSeparatorAndADecimalIndex) {
  struct Case {
    const char* id;
    const char* kind;
    int32_t index;
  };
  // The number is read as far as its digits go, and 0 stands in when there are none: "7b" gives 7,
  // "0x10" stops at the x and gives 0, and "A_2_3" gives 2.
  const std::vector<Case> cases = {
      {"Passport", "Passport", 0},
      {"Citation_", "Citation", 0},
      {"Citation_x", "Citation", 0},
      {"Citation_7b", "Citation", 7},
      {"Citation_0x10", "Citation", 0},
      {"A_2_3", "A", 2},
      {"_4", "", 4},
      {"", "", 0},
      {"Money_+5", "Money", 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PaperId::getIdAndIndex(c.id), (PaperId::IdAndIndex{c.kind, c.index})) << c.id;
  }
}

}  // namespace
}  // namespace booth
