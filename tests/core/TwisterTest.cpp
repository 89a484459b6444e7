/*
 * Checks a 32-bit Mersenne Twister against fixed reference outputs and std::mt19937, comparing
 * signed results through casts to uint32_t. Further cases plant chosen state words to reach the
 * ends of the output range, and cover wrapping multiplication, seeding without arguments and an
 * out-of-range state position.
 */
#include <gtest/gtest.h>

#include <random>

#include "core/Twister.h"

namespace {

// The inverse of the output tempering, to plant a chosen output.
uint32_t untemper(uint32_t y) {
  // The steps are undone last to first; these two need one pass each, because the bits they read
  // were not changed by the step itself.
  y ^= y >> 18;
  y ^= (y << 15) & 0xEFC60000u;
  uint32_t x = y;
  // Each pass settles 7 more low bits (7, 14, 21, 28, then all 32), so a single pass would not do.
  for (int i = 0; i < 5; ++i) x = y ^ ((x << 7) & 0x9D2C5680u);
  y = x;
  x = y;
  for (int i = 0; i < 3; ++i) x = y ^ (x >> 11);
  return x;
}

}  // namespace

TEST(Twister, MatchesTheReferenceOutputs) {
  Twister byDefaultSeed(5489);
  const uint32_t first[] = {3499211612u, 581869302u, 3890346734u, 3586334585u, 545404204u};
  for (uint32_t expected : first) EXPECT_EQ(static_cast<uint32_t>(byDefaultSeed.getInt()), expected);
  // Five outputs are already drawn and this loop draws 9994, so the next one is the 10000th, whose
  // value the C++ standard gives for mt19937.
  for (int i = 6; i < 10000; ++i) byDefaultSeed.getInt();
  EXPECT_EQ(static_cast<uint32_t>(byDefaultSeed.getInt()), 4123659995u);

  Twister byArray(std::nullopt, {0x123, 0x234, 0x345, 0x456});
  const uint32_t arrayFirst[] = {1067595299u, 955945823u, 477289528u, 4107218783u, 4228976476u};
  for (uint32_t expected : arrayFirst) EXPECT_EQ(static_cast<uint32_t>(byArray.getInt()), expected);
  // The seed is ignored when a key is given.
  Twister both(77, {0x123, 0x234, 0x345, 0x456});
  EXPECT_EQ(static_cast<uint32_t>(both.getInt()), 1067595299u);
}

TEST(Twister, EverySeedGivesTheReferenceSequence) {
  for (int32_t seed : {0, 1, -1, 12345, -2147483647 - 1}) {
    Twister twister(seed);
    std::mt19937 reference(static_cast<uint32_t>(seed));
    for (int i = 0; i < 2000; ++i) {
      ASSERT_EQ(static_cast<uint32_t>(twister.getInt()), reference()) << "seed " << seed << " output " << i;
    }
  }
  // -1 seeds like 4294967295.
  Twister negative(-1);
  std::mt19937 unsignedSeed(4294967295u);
  EXPECT_EQ(static_cast<uint32_t>(negative.getInt()), unsignedSeed());
}

TEST(Twister, OutputForms) {
  Twister a(99);
  Twister b(99);
  Twister c(99);
  const int32_t word = a.getInt();
  EXPECT_EQ(b.getPositiveInt(), static_cast<int32_t>(static_cast<uint32_t>(word) >> 1));
  EXPECT_EQ(c.getFloat(), (static_cast<uint32_t>(word) >> 1) / 2147483648.0);

  Twister planted(1);
  planted.getInt();  // fills the state
  // Planting has to follow the first draw, since filling the state would overwrite the word.
  planted.state[planted.statePos] = untemper(0xFFFFFFFFu);
  Twister copy = planted;
  EXPECT_EQ(planted.getInt(), -1);
  // The top word halves to 2147483647, so the largest fraction stays just below 1.
  EXPECT_EQ(copy.getFloat(), 1 - 1.0 / 2147483648.0);
  planted.state[planted.statePos] = untemper(0);
  EXPECT_EQ(planted.getFloat(), 0.0);
}

TEST(Twister, UnsignedMultiplyWraps) {
  EXPECT_EQ(Twister::unsignedMultiply(0x10000, 0x10000), 0);
  EXPECT_EQ(Twister::unsignedMultiply(3, -1), -3);
  // The product 12687032771 wraps to 4097098179, which is -197869117 as a signed value.
  EXPECT_EQ(Twister::unsignedMultiply(1812433253, 7), static_cast<int32_t>(1812433253u * 7u));
  std::mt19937 numbers(5);
  for (int i = 0; i < 200; ++i) {
    const uint32_t x = numbers();
    const uint32_t y = numbers();
    ASSERT_EQ(Twister::unsignedMultiply(static_cast<int32_t>(x), static_cast<int32_t>(y)),
              static_cast<int32_t>(x * y));
  }
}

TEST(Twister, UnseededAndEmptyKeyStillWork) {
  Twister byClock;
  // A position of N means that no word is left, so the first draw generates the state.
  EXPECT_EQ(byClock.statePos, Twister::N);
  const double f = byClock.getFloat();
  EXPECT_TRUE(f >= 0 && f < 1);
  Twister emptyKey(5489, {});
  // An empty key counts as no key: this is the first output of seed 5489.
  EXPECT_EQ(static_cast<uint32_t>(emptyKey.getInt()), 3499211612u);
  Twister broken(5489);
  broken.statePos = -5;  // a bad position regenerates instead of reading outside the state
  broken.getInt();
  EXPECT_EQ(broken.statePos, 1);
}
