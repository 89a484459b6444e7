#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// The TEA block cipher (64-bit blocks, 128-bit key, 32 cycles, the published
// reference form) and its byte-buffer wrappers in ECB mode with
// little-endian words, as the asset pack uses it. Static, no state.
class TEA {
 public:
  static constexpr uint32_t kDelta = 0x9E3779B9u;

  // Encipher or decipher one block (y, z) in place; a block shorter than two
  // words grows to two, and missing block or key words read as 0.
  static std::vector<uint32_t>& encrypt(std::vector<uint32_t>& v, const std::vector<uint32_t>& k);
  static std::vector<uint32_t>& decrypt(std::vector<uint32_t>& v, const std::vector<uint32_t>& k);

  // Whole buffers. Enciphering fills the last block with zero bytes, so the
  // result's length is the input's rounded up to a multiple of 8;
  // deciphering drops a trailing partial block.
  static std::vector<uint8_t> encryptData(std::span<const uint8_t> data, std::string_view keyText);
  static std::vector<uint8_t> decryptData(std::span<const uint8_t> data, std::string_view keyText);

  // decryptData over a buffer the caller owns: drops a trailing partial
  // block and deciphers the rest where it is (no second buffer).
  static void decryptInPlace(std::vector<uint8_t>& data, std::string_view keyText);

  // The key words of a key text: filled up with "-" to 16 characters, cut
  // to 16 characters, its UTF-8 bytes read as little-endian 32-bit words.
  static std::vector<uint32_t> toKey(std::string_view keyText);

  // The byte at pos, or 0 outside the buffer.
  static uint8_t getByte(std::span<const uint8_t> data, int64_t pos);
};
