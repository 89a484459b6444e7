#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kit {

// The two digests the game uses: CRC-32 (the zip and IEEE 802.3 one, as
// zlib computes it) and MD5 written as lower-case hexadecimal.
class Digest {
 public:
  static uint32_t crc32(std::span<const uint8_t> data);
  static uint32_t crc32(std::string_view text);
  // 32 lower-case hexadecimal digits, two per digest byte in digest order.
  static std::string md5Hex(std::span<const uint8_t> data);
  static std::string md5Hex(std::string_view text);
};

}  // namespace kit
