#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace save {

// The block cipher of the save store: XXTEA (corrected Block TEA) over
// 32-bit words, with the text packed most significant byte first and the
// result written as upper-case hexadecimal text.
class XXTea {
 public:
  using Key = std::array<uint32_t, 4>;

  static constexpr uint32_t DELTA = 0x9E3779B9u;

  // Enciphers the first n words in place when n > 1, deciphers the first -n
  // words when n < -1, does nothing for -1, 0 and 1. Throws when |n| is
  // larger than the array.
  static void btea(std::vector<uint32_t>& words, int32_t n, const Key& key);

  // Text (any bytes) -> hexadecimal text, NUL-filled to whole words.
  static std::string encrypt(std::string_view text, std::string_view keyText);
  // Hexadecimal text -> every deciphered byte, the fill included.
  static std::string decrypt(std::string_view hex, std::string_view keyText);

  // The four key words: the MD5 digest of the key text, written as 32
  // lower-case hex digits and read back as four big-endian groups.
  static Key deriveKey(std::string_view keyText);

  // Packing between bytes and words, most significant byte first; the last
  // word is NUL-filled.
  static std::vector<uint32_t> toWords(std::string_view bytes);
  static std::string fromWords(const std::vector<uint32_t>& words);
  // Words as 8 upper-case hex digits each, and back: groups of 8 from the
  // start (the last may be shorter), each read as far as it holds hex
  // digits of either case; a group without any reads as 0.
  static std::string toHex(const std::vector<uint32_t>& words);
  static std::vector<uint32_t> fromHex(std::string_view hex);
};

}  // namespace save
