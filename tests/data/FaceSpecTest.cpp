#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/Random.h"
#include "data/FaceSpec.h"
#include "entrants/face/Cycler.h"
#include "support/Draws.h"

namespace face {
namespace {

TEST(SpecTest, RecipeTextReadsEveryFieldAndWritesItBack) {
  struct Case {
    std::string text;
    Spec expected;
    std::string written;
  };
  const std::vector<Case> cases = {
      {"M-3-17-5-12-2-9", {true, 3, 17, 5, 12, 2, 9}, "M-3-17-5-12-2-9"},
      {"F-0-0-0-0-0-0", {false, 0, 0, 0, 0, 0, 0}, "F-0-0-0-0-0-0"},
      // Only "M" is male.
      {"m-1-2-3-4-5-6", {false, 1, 2, 3, 4, 5, 6}, "F-1-2-3-4-5-6"},
      {"x-1-2-3-4-5-6", {false, 1, 2, 3, 4, 5, 6}, "F-1-2-3-4-5-6"},
      // Leading digits count; hexadecimal after "0x"; no digits read 0.
      {"M-a-2-3-4-5-6", {true, 0, 2, 3, 4, 5, 6}, "M-0-2-3-4-5-6"},
      {"M-12b-0x1F-0X10- 7-+2-0", {true, 12, 31, 16, 7, 2, 0}, "M-12-31-16-7-2-0"},
      // No range check: the failure shows when the face is composed.
      {"M-25-0-0-0-9-0", {true, 25, 0, 0, 0, 9, 0}, "M-25-0-0-0-9-0"},
      // Fields after the seventh are ignored.
      {"F-1-2-3-4-5-6-7-8", {false, 1, 2, 3, 4, 5, 6}, "F-1-2-3-4-5-6"},
  };
  for (const Case& c : cases) {
    Draws none(std::deque<double>{});
    const Spec spec = Spec::fromString(c.text);
    EXPECT_EQ(spec, c.expected) << c.text;
    EXPECT_EQ(spec.toString(), c.written) << c.text;
    EXPECT_EQ(Spec::fromString(spec.toString()), spec) << c.text;
    EXPECT_EQ(none.taken(), 0u) << c.text;
  }
}

TEST(SpecTest, StarsAndMissingFieldsAreDrawnInFieldOrder) {
  {
    // Sex, shoulders, head, eyes, nose-mouth, palette, flip.
    Draws draws({0.7, 0.0, 0.5, 0.999, 0.25, 0.99, 0.5});
    const Spec spec = Spec::fromString("*");
    EXPECT_EQ(spec, Spec(true, 0, 10, 19, 5, 5, 8388607));
    EXPECT_EQ(draws.taken(), 7u);
  }
  {
    // "F" alone: six draws, no sex draw.
    Draws draws({0.06, 0.11, 0.16, 0.21, 0.5, 0.0});
    EXPECT_EQ(Spec::fromString("F"), Spec(false, 1, 2, 3, 4, 3, 0));
    EXPECT_EQ(draws.taken(), 6u);
  }
  {
    // Only the starred fields draw, in their order.
    Draws draws({0.3, 0.5, 0.1});
    EXPECT_EQ(Spec::fromString("*-4-*-4-4-*-0"), Spec(false, 4, 10, 4, 4, 0, 0));
    EXPECT_EQ(draws.taken(), 3u);
  }
  {
    // The empty text is one empty field: female, everything else drawn.
    Draws draws(std::deque<double>{});
    EXPECT_EQ(Spec::fromString(""), Spec(false, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(draws.taken(), 6u);
  }
  {
    // A sex of "*" is male only above one half.
    Draws draws({0.5});
    EXPECT_FALSE(Spec::fromString("*-4-4-4-4-0-0").male);
  }
}

TEST(SpecTest, AnInvalidRecipeMovesEveryPartAndKeepsTheRest) {
  {
    // Nose-mouth, eyes, shoulders, head: offsets 1, 18, 10 and 1.
    Draws draws({0.0, 0.9999, 0.5, 0.01});
    const Spec invalid = Spec::fromString("M-0-19-7-7-3-5").getInvalid();
    EXPECT_EQ(invalid, Spec(true, 10, 0, 5, 8, 3, 5));
    EXPECT_EQ(draws.taken(), 4u);
  }
  Random::seed(22);
  for (int i = 0; i < 200; ++i) {
    const Spec spec = Spec::fromString("*");
    const Spec invalid = spec.getInvalid();
    EXPECT_EQ(invalid.male, spec.male);
    EXPECT_EQ(invalid.palette, spec.palette);
    EXPECT_EQ(invalid.flip, spec.flip);
    for (const auto& [a, b] :
         {std::pair{spec.shoulders, invalid.shoulders}, std::pair{spec.head, invalid.head},
          std::pair{spec.eyes, invalid.eyes}, std::pair{spec.noseMouth, invalid.noseMouth}}) {
      EXPECT_NE(a, b) << spec.toString();
      EXPECT_GE(b, 0);
      EXPECT_LT(b, 20);
    }
  }
}

TEST(SpecTest, SheetIdsAndClones) {
  EXPECT_EQ(Spec::getSheetId(true, 13), "M3");
  EXPECT_EQ(Spec::getSheetId(false, 0), "F0");
  EXPECT_EQ(Spec::getSheetId(false, 19), "F4");
  const Spec spec(true, 1, 2, 3, 4, 5, 6);
  EXPECT_EQ(spec.clone(), spec);
  EXPECT_EQ(Spec(), Spec(false, 0, 0, 0, 0, 0, 0));
}

TEST(CyclerTest, EachPartAndPaletteComesOnceInACycle) {
  Random::seed(7);
  Cycler cycler;
  std::vector<std::set<int32_t>> parts(4);
  std::set<int32_t> palettes;
  for (int i = 0; i < 20; ++i) {
    const Spec spec = cycler.getNextFaceSpec(true);
    EXPECT_TRUE(spec.male);
    parts[0].insert(spec.shoulders);
    parts[1].insert(spec.head);
    parts[2].insert(spec.eyes);
    parts[3].insert(spec.noseMouth);
    if (i < 6) palettes.insert(spec.palette);
    EXPECT_GE(spec.flip, 0);
    EXPECT_LT(spec.flip, Spec::kFlipMax);
  }
  for (const auto& part : parts) {
    EXPECT_EQ(part.size(), 20u);
    EXPECT_EQ(*part.begin(), 0);
    EXPECT_EQ(*part.rbegin(), 19);
  }
  EXPECT_EQ(palettes, (std::set<int32_t>{0, 1, 2, 3, 4, 5}));

  // The female bags are separate; the palettes are shared by both sexes.
  std::set<int32_t> heads;
  for (int i = 0; i < 20; ++i) {
    const Spec spec = cycler.getNextFaceSpec(false);
    EXPECT_FALSE(spec.male);
    heads.insert(spec.head);
  }
  EXPECT_EQ(heads.size(), 20u);
}

TEST(CyclerTest, TheSameSeedDealsTheSameRecipes) {
  const auto deal = [](uint64_t seed) {
    Random::seed(seed);
    Cycler cycler;
    std::vector<std::string> out;
    for (int i = 0; i < 30; ++i) out.push_back(cycler.getNextFaceSpec(i % 3 != 0).toString());
    return out;
  };
  EXPECT_EQ(deal(5), deal(5));
  EXPECT_NE(deal(5), deal(6));
}

TEST(CyclerTest, APartDoesNotComeBackAtTheStartOfTheNextCycle) {
  Random::seed(11);
  Cycler cycler;
  std::vector<int32_t> heads;
  for (int i = 0; i < 400; ++i) heads.push_back(cycler.getNextFaceSpec(true).head);
  // With 20 faces a new cycle takes its first face from the first 11 of
  // the cycle before, and so on: the face dealt j places before the end of
  // a cycle comes at least 9 - j places into the next.
  for (size_t cycle = 20; cycle < heads.size(); cycle += 20)
    for (size_t j = 0; j < 9; ++j) {
      const int32_t head = heads[cycle - 1 - j];
      for (size_t i = 0; i < 9 - j; ++i) EXPECT_NE(heads[cycle + i], head) << cycle << " " << j << " " << i;
    }
}

}  // namespace
}  // namespace face
