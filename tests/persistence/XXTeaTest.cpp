/*
 * Checks the cipher of the save entries from the bottom up: the block function on bare words, the
 * key made from a text, the packing into words and hex, and finally SaveDir, which puts a marker
 * before the text and looks for it after deciphering. The last word is filled with zero bytes and
 * the length is not stored, so deciphered text may end in up to three extra zeros. The round-trip
 * tests therefore either expect that fill or cut it off.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "persistence/SaveDir.h"
#include "persistence/XXTea.h"

using save::SaveDir;
using save::XXTea;

namespace {

// Reads 8 hex digits of a byte-order vector as one little-endian word, the
// way the reference cipher's published vectors are written.
uint32_t littleEndianWord(const std::string& hex, size_t index) {
  // Goes from the last byte of the group to the first, so the first byte ends up lowest:
  // "01020408" gives 0x08040201. The index counts words of 8 digits, not bytes.
  uint32_t word = 0;
  for (int b = 3; b >= 0; --b) word = word * 256 + std::stoul(hex.substr(index * 8 + b * 2, 2), nullptr, 16);
  return word;
}

std::string littleEndianHex(const std::vector<uint32_t>& words) {
  std::string hex;
  // Room for two digits and the terminating zero that snprintf writes.
  char buffer[3] = {};
  for (uint32_t w : words) {
    for (int b = 0; b < 4; ++b) {
      std::snprintf(buffer, sizeof buffer, "%02x", (w >> (8 * b)) & 0xFF);
      hex += buffer;
    }
  }
  return hex;
}

std::string allBytes(size_t length, size_t offset) {
  std::string text;
  for (size_t i = 0; i < length; ++i) text += static_cast<char>((i + offset) & 0xFF);
  return text;
}

}  // namespace

TEST(XXTea, MatchesThePublishedVectorsOfTheReferenceCipher) {
  const struct {
    const char* key;
    const char* plain;
    const char* cipher;
  } vectors[] = {
      {"00000000000000000000000000000000", "0000000000000000", "ab043705808c5d57"},
      {"0102040810204080fffefcf8f0e0c080", "0000000000000000", "d1e78be2c746728a"},
      {"9e3779b99b9773e9b979379e6b695156", "ffffffffffffffff", "67ed0ea8e8973fc5"},
      {"0102040810204080fffefcf8f0e0c080", "fffefcf8f0e0c080", "8c3707c01c7fccc4"},
  };
  for (const auto& v : vectors) {
    XXTea::Key key = {};
    for (size_t i = 0; i < 4; ++i) key[i] = littleEndianWord(v.key, i);
    std::vector<uint32_t> words = {littleEndianWord(v.plain, 0), littleEndianWord(v.plain, 1)};
    XXTea::btea(words, 2, key);
    EXPECT_EQ(littleEndianHex(words), v.cipher) << v.key << " " << v.plain;
    // A negative count deciphers that many words in place, so this undoes the call above on the
    // same array.
    XXTea::btea(words, -2, key);
    EXPECT_EQ(littleEndianHex(words), v.plain) << v.key << " " << v.plain;
  }
}

TEST(XXTea, BteaLeavesShortRunsAloneAndRefusesCountsBeyondTheArray) {
  const XXTea::Key key = {1, 2, 3, 4};
  // A run needs at least two words to be mixed, so these counts must return without changing
  // anything.
  for (int32_t n : {-1, 0, 1}) {
    std::vector<uint32_t> words = {7, 8, 9};
    XXTea::btea(words, n, key);
    EXPECT_EQ(words, (std::vector<uint32_t>{7, 8, 9})) << n;
  }
  // Only the first n words take part.
  std::vector<uint32_t> words = {7, 8, 9};
  XXTea::btea(words, 2, key);
  EXPECT_EQ(words[2], 9u);
  EXPECT_NE(words[0], 7u);
  // One word more than the array holds, in both directions: the limit applies to the size of the
  // count regardless of its sign.
  for (int32_t n : {4, -4}) {
    std::vector<uint32_t> three = {7, 8, 9};
    EXPECT_THROW(XXTea::btea(three, n, key), std::runtime_error) << n;
  }
}

TEST(XXTea, KeyIsTheMd5DigestReadAsFourBigEndianWords) {
  // MD5("") = d41d8cd98f00b204e9800998ecf8427e
  EXPECT_EQ(XXTea::deriveKey(""), (XXTea::Key{0xd41d8cd9u, 0x8f00b204u, 0xe9800998u, 0xecf8427eu}));
}

TEST(XXTea, PacksBytesMostSignificantFirstAndWritesUpperCaseHex) {
  // One word is below the cipher's minimum, so it shows the packing alone.
  EXPECT_EQ(XXTea::encrypt("AB", "any"), "41420000");
  EXPECT_EQ(XXTea::encrypt(std::string("\xff\x01\x7f\x80", 4), "any"), "FF017F80");
  EXPECT_EQ(XXTea::toWords("ABCDE"), (std::vector<uint32_t>{0x41424344u, 0x45000000u}));
  EXPECT_EQ(XXTea::fromWords({0x41424344u, 0x45000000u}), std::string("ABCDE\0\0\0", 8));
  const std::string hex = XXTea::encrypt("a longer text of several words", "key");
  // The text has 30 bytes, which fill 8 words of 4 bytes, and each word gives 8 digits.
  EXPECT_EQ(hex.size(), 64u);
  EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos) << hex;
}

TEST(XXTea, ReadsHexGroupsAsFarAsTheyHoldDigits) {
  const struct {
    const char* hex;
    // Each group of 8 characters gives one word, read up to its first non-digit: "12zz5678" gives
    // 0x12 and skips the rest of the group. A group that starts with a non-digit gives 0, and a
    // short last group keeps its plain value, so "ABC" is 0xABC and is not shifted up.
    std::vector<uint32_t> words;
  } cases[] = {
      {"0123abCD", {0x0123ABCDu}},
      {"0123ABCDdeadBEEF", {0x0123ABCDu, 0xDEADBEEFu}},
      {"12zz5678", {0x12u}},
      {"zz345678ABC", {0u, 0xABCu}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(XXTea::fromHex(c.hex), c.words) << c.hex;
  // Lower-case digits decipher the same as upper-case ones.
  const std::string hex = XXTea::encrypt("Lower or upper", "key");
  std::string lower = hex;
  // The cast to unsigned char is needed because tolower is undefined for negative values other
  // than EOF.
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  EXPECT_NE(lower, hex);
  EXPECT_EQ(XXTea::decrypt(lower, "key"), XXTea::decrypt(hex, "key"));
}

TEST(XXTea, EntryTextRoundTripsEveryByteValueWithItsFill) {
  // Lengths 0 to 11 cover every fill count; each text holds all 256 byte
  // values across the loop, including NUL and bytes above 127.
  for (size_t length = 0; length < 12; ++length) {
    for (size_t offset = 0; offset < 256; offset += 11) {
      const std::string text = allBytes(length, offset);
      const std::string hex = SaveDir::encrypt(text);
      // The outer remainder turns a fill of 4 into 0. With 6 bytes in all the fill is 2; with 8 it
      // is 4 - 0 = 4, then 0.
      const size_t fill = (4 - (SaveDir::kPrefix.size() + length) % 4) % 4;
      EXPECT_EQ(hex.size(), (SaveDir::kPrefix.size() + length + fill) * 2);
      EXPECT_EQ(SaveDir::decrypt(hex), text + std::string(fill, '\0')) << length << " " << offset;
    }
  }
  const std::string every = allBytes(256, 0);
  EXPECT_EQ(SaveDir::decrypt(SaveDir::encrypt(every)).value().substr(0, 256), every);
}

TEST(XXTea, LongTextsRoundTrip) {
  // A fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 random(12345);
  for (size_t length : {4093u, 65536u, 1u << 20}) {
    std::string text(length, '\0');
    for (char& c : text) c = static_cast<char>(random() & 0xFF);
    const std::optional<std::string> back = SaveDir::decrypt(SaveDir::encrypt(text));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->substr(0, length), text) << length;
    // Whatever follows the original length must be zero fill; with no fill at all the search finds
    // nothing either.
    EXPECT_EQ(back->find_first_not_of('\0', length), std::string::npos);
  }
}

TEST(XXTea, DecipheringWithAnotherKeyOrDamagedTextFailsTheMarkerTest) {
  const std::string plain = std::string(SaveDir::kPrefix) + "settings";
  EXPECT_EQ(SaveDir::decrypt(XXTea::encrypt(plain, "another key")), std::nullopt);
  // The explicit length 9 keeps the one fill byte, which a plain literal would lose at its first
  // zero. It depends on the length of the marker, so a marker of another length may need another
  // count here.
  EXPECT_EQ(SaveDir::decrypt(XXTea::encrypt(plain, SaveDir::kKey)), std::string("settings\0", 9));
  std::string damaged = XXTea::encrypt(plain, SaveDir::kKey);
  // Picks a digit that surely differs from the one there, so the text is changed whatever the
  // cipher produced.
  damaged[3] = damaged[3] == '0' ? '1' : '0';
  EXPECT_EQ(SaveDir::decrypt(damaged), std::nullopt);
  for (const char* text : {"", "ABCD", "not hex at all", "0123456789ABCDE"}) {
    EXPECT_EQ(SaveDir::decrypt(text), std::nullopt) << text;
  }
}
