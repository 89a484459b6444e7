/*
 * Turns text into enciphered hexadecimal and back. Encrypting packs the bytes into words, mixes
 * them in place under a key derived from the key text and prints them as hex; decrypting runs the
 * same steps in reverse. The text's length is not stored, so the NUL fill of the last word comes
 * back with the deciphered bytes.
 */
#include "persistence/XXTea.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "kit/Ascii.h"
#include "kit/Digest.h"

namespace save {

namespace {

using kit::ascii::hexValue;

inline uint32_t mx(uint32_t y, uint32_t z, uint32_t sum, uint32_t p, uint32_t e, const XXTea::Key& k) {
  return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
}

}  // namespace

void XXTea::btea(std::vector<uint32_t>& v, int32_t n, const Key& key) {
  // Subtracting in unsigned arithmetic gives the size of n even for INT32_MIN, whose negation
  // would overflow a signed int.
  const uint32_t count = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
  if (count > v.size()) throw std::runtime_error("XXTea.btea: more words asked for than the array holds");
  if (n > 1) {
    // Short arrays get more rounds: 2 words take 6 + 26 = 32, 52 words take 7, and from 53 words
    // on it is 6.
    uint32_t q = 6 + 52 / count;
    uint32_t z = v[count - 1];
    uint32_t y = 0;
    uint32_t sum = 0;
    while (q-- > 0) {
      sum += DELTA;
      const uint32_t e = (sum >> 2) & 3;
      uint32_t p = 0;
      for (; p < count - 1; ++p) {
        y = v[p + 1];
        // Each word is mixed with its left neighbour as already changed and its right neighbour as
        // still unchanged. The last word wraps round to v[0], changed earlier in this round, and
        // uses p as the loop left it, count - 1.
        z = v[p] += mx(y, z, sum, p, e, key);
      }
      y = v[0];
      z = v[count - 1] += mx(y, z, sum, p, e, key);
    }
  } else if (n < -1) {
    const uint32_t q = 6 + 52 / count;
    uint32_t y = v[0];
    uint32_t z = 0;
    // Starts at the sum enciphering ended with, modulo 2^32, and steps down. DELTA is odd, so the
    // sum reaches 0 after exactly q rounds and not before.
    uint32_t sum = q * DELTA;
    while (sum != 0) {
      const uint32_t e = (sum >> 2) & 3;
      uint32_t p = count - 1;
      // Runs from the last word down, so that each word meets the same neighbour values it was
      // mixed with: the left one still enciphered, the right one already restored.
      for (; p > 0; --p) {
        z = v[p - 1];
        y = v[p] -= mx(y, z, sum, p, e, key);
      }
      z = v[count - 1];
      y = v[0] -= mx(y, z, sum, p, e, key);
      sum -= DELTA;
    }
  }
}

XXTea::Key XXTea::deriveKey(std::string_view keyText) {
  const std::string hex = kit::Digest::md5Hex(keyText);
  Key key = {};
  for (size_t i = 0; i < 4; ++i) {
    uint32_t word = 0;
    // Reads digits 8i to 8i + 7, the first being the highest: a group "000000ff" gives 255.
    for (size_t j = 0; j < 8; ++j) word = word * 16u + static_cast<uint32_t>(hexValue(hex[i * 8 + j]));
    key[i] = word;
  }
  return key;
}

std::vector<uint32_t> XXTea::toWords(std::string_view bytes) {
  std::vector<uint32_t> words((bytes.size() + 3) / 4, 0u);
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Going through unsigned char keeps a byte of 0x80 or more from being sign-extended, which
    // would set the bits of its neighbours. "AB" packs to 0x41420000.
    const uint32_t b = static_cast<unsigned char>(bytes[i]);
    words[i / 4] |= b << (24 - 8 * (i % 4));
  }
  return words;
}

std::string XXTea::fromWords(const std::vector<uint32_t>& words) {
  std::string bytes;
  bytes.reserve(words.size() * 4);
  for (uint32_t w : words) {
    bytes += static_cast<char>(w >> 24);
    bytes += static_cast<char>((w >> 16) & 0xFF);
    bytes += static_cast<char>((w >> 8) & 0xFF);
    bytes += static_cast<char>(w & 0xFF);
  }
  return bytes;
}

std::string XXTea::toHex(const std::vector<uint32_t>& words) {
  std::string hex;
  hex.reserve(words.size() * 8);
  for (uint32_t w : words) {
    for (int shift = 28; shift >= 0; shift -= 4) hex += kit::ascii::kUpperHexDigits[(w >> shift) & 15];
  }
  return hex;
}

std::vector<uint32_t> XXTea::fromHex(std::string_view hex) {
  std::vector<uint32_t> words;
  words.reserve((hex.size() + 7) / 8);
  for (size_t start = 0; start < hex.size(); start += 8) {
    const std::string_view group = hex.substr(start, 8);
    uint32_t word = 0;
    for (char c : group) {
      const int digit = hexValue(c);
      // Ends this group only; the next still starts at the next multiple of 8. The digits read are
      // not shifted up, so a last group "1F" gives 31, not 0x1F000000.
      if (digit < 0) break;
      word = word * 16u + static_cast<uint32_t>(digit);
    }
    words.push_back(word);
  }
  return words;
}

std::string XXTea::encrypt(std::string_view text, std::string_view keyText) {
  // Keeps the word count, rounded up, within int32_t, so that the casts here and the negation in
  // decrypt hold.
  if (text.size() / 4 >= static_cast<size_t>(INT32_MAX)) throw std::runtime_error("XXTea: text too long");
  std::vector<uint32_t> words = toWords(text);
  btea(words, static_cast<int32_t>(words.size()), deriveKey(keyText));
  return toHex(words);
}

std::string XXTea::decrypt(std::string_view hex, std::string_view keyText) {
  if (hex.size() / 8 >= static_cast<size_t>(INT32_MAX)) throw std::runtime_error("XXTea: text too long");
  std::vector<uint32_t> words = fromHex(hex);
  btea(words, -static_cast<int32_t>(words.size()), deriveKey(keyText));
  return fromWords(words);
}

}  // namespace save
