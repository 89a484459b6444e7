#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/TEA.h"
#include "support/Bytes.h"

namespace {

std::vector<uint8_t> pattern(size_t n) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 37 + (i >> 8) + 1);
  return v;
}

}  // namespace

TEST(TEA, PublishedTestVectorsOfTheReferenceCipher) {
  // Keys and blocks as bytes, read as little-endian words.
  struct Vector {
    std::string key;
    std::string plain;
    std::string cipher;
  };
  const std::vector<Vector> vectors = {
      {std::string(16, '\0'), std::string(8, '\0'), "\x0a\x3a\xea\x41\x40\xa9\xba\x94"},
      {"\x09\x65\x43\x11\x66\x44\x39\x25\x51\x3a\x16\x10\x0a\x08\x12\x6e", "longer_test_vect",
       "\xbe\x7a\xbb\x81\x95\x2d\x1f\x1e\xdd\x89\xa1\x25\x04\x21\xdf\x95"},
  };
  for (const Vector& v : vectors) {
    EXPECT_EQ(TEA::encryptData(bytesOf(v.plain), v.key), bytesOf(v.cipher));
    EXPECT_EQ(TEA::decryptData(bytesOf(v.cipher), v.key), bytesOf(v.plain));
  }
  // The same on single blocks of words, which grow to two words when short.
  std::vector<uint32_t> block = {0, 0};
  const std::vector<uint32_t> zeroKey = {0, 0, 0, 0};
  EXPECT_EQ(TEA::encrypt(block, zeroKey), (std::vector<uint32_t>{0x41EA3A0Au, 0x94BAA940u}));
  EXPECT_EQ(TEA::decrypt(block, zeroKey), (std::vector<uint32_t>{0, 0}));
  std::vector<uint32_t> empty;
  EXPECT_EQ(TEA::encrypt(empty, {}), (std::vector<uint32_t>{0x41EA3A0Au, 0x94BAA940u}));
}

TEST(TEA, BuffersOfEveryLengthRoundTripWithZeroFill) {
  const std::string key = "Pq7d!Lx2Mv9Ra3Te";
  // Lengths around the block size, around the groups the bulk path takes at
  // once, and one large enough to be shared among threads.
  for (size_t n : {0, 1, 7, 8, 9, 15, 16, 511, 512, 513, 1023, 4099, 70001, (1 << 20) + 77}) {
    SCOPED_TRACE(n);
    const std::vector<uint8_t> input = pattern(n);
    const std::vector<uint8_t> sealed = TEA::encryptData(input, key);
    EXPECT_EQ(sealed.size(), (n + 7) / 8 * 8);
    std::vector<uint8_t> expected = input;
    expected.resize(sealed.size(), 0);
    EXPECT_EQ(TEA::decryptData(sealed, key), expected);
    // Every block is the reference cipher on its two little-endian words.
    for (size_t b = 0; b < sealed.size() / 8; b += 61 + b / 16) {
      std::vector<uint32_t> words(2);
      for (int w = 0; w < 2; ++w) {
        for (int i = 3; i >= 0; --i) words[w] = words[w] << 8 | expected[b * 8 + w * 4 + i];
      }
      TEA::encrypt(words, TEA::toKey(key));
      for (int w = 0; w < 2; ++w) {
        for (int i = 0; i < 4; ++i)
          EXPECT_EQ(sealed[b * 8 + w * 4 + i], static_cast<uint8_t>(words[w] >> (8 * i)));
      }
    }
    // A trailing partial block of the ciphertext is dropped, not deciphered.
    std::vector<uint8_t> longer = sealed;
    longer.insert(longer.end(), {1, 2, 3, 4, 5});
    EXPECT_EQ(TEA::decryptData(longer, key), expected);
  }
}

TEST(TEA, KeyTextsAreFilledWithDashesOrCutToSixteenCharacters) {
  EXPECT_EQ(TEA::toKey("Pq7d!Lx2Mv9Ra3Te"),
            (std::vector<uint32_t>{0x64377150u, 0x32784C21u, 0x5239764Du, 0x65543361u}));
  EXPECT_EQ(TEA::toKey(""), (std::vector<uint32_t>{0x2D2D2D2Du, 0x2D2D2D2Du, 0x2D2D2D2Du, 0x2D2D2D2Du}));
  EXPECT_EQ(TEA::toKey("abc"), TEA::toKey("abc-------------"));
  EXPECT_EQ(TEA::toKey("abc")[0], 0x2D636261u);
  EXPECT_EQ(TEA::toKey("Pq7d!Lx2Mv9Ra3Te and more"), TEA::toKey("Pq7d!Lx2Mv9Ra3Te"));
  // Characters, not bytes: sixteen two-byte letters make eight words, of
  // which the cipher uses the first four.
  std::string umlauts;
  for (int i = 0; i < 20; ++i) umlauts += "\xC3\xBC";
  EXPECT_EQ(TEA::toKey(umlauts).size(), 8u);
  EXPECT_EQ(TEA::toKey(umlauts)[0], 0xBCC3BCC3u);
  const std::vector<uint8_t> data = pattern(64);
  EXPECT_EQ(TEA::encryptData(data, "abc"), TEA::encryptData(data, "abc-------------"));
  EXPECT_NE(TEA::encryptData(data, "abc"), TEA::encryptData(data, "abd"));

  const std::vector<uint8_t> three = {10, 20, 30};
  EXPECT_EQ(TEA::getByte(three, 0), 10);
  EXPECT_EQ(TEA::getByte(three, 2), 30);
  EXPECT_EQ(TEA::getByte(three, 3), 0);
  EXPECT_EQ(TEA::getByte(three, -1), 0);
}
