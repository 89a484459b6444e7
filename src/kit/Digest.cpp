/*
 * Computes CRC-32 through zlib and MD5 through a small hasher of its own. The text overloads view
 * the characters as bytes and call the byte overloads, so equal content gives equal digests. For
 * MD5, update cuts the input into 64-byte blocks for round, and finish pads the message, appends
 * its length and reads out the state. A hasher serves one message: finish alters the state, so it
 * comes last.
 */
#include "kit/Digest.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "kit/Ascii.h"

namespace kit {

uint32_t Digest::crc32(std::span<const uint8_t> data) {
  // With a null buffer zlib returns its starting value, which is also the result for empty data.
  uLong crc = ::crc32(0L, Z_NULL, 0);
  // zlib takes lengths as 32-bit numbers: feed larger buffers in pieces.
  const uint8_t* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    // Passing the running value back in makes the pieces count as one buffer: 2.5 GiB goes in as
    // 1, 1 and 0.5 GiB.
    const size_t n = std::min<size_t>(left, 1u << 30);
    crc = ::crc32(crc, p, static_cast<uInt>(n));
    p += n;
    left -= n;
  }
  return static_cast<uint32_t>(crc);
}

uint32_t Digest::crc32(std::string_view text) {
  return crc32(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

namespace {

// MD5 (RFC 1321), done here rather than through a crypto library: loading
// one costs the game's start-up more than every digest it ever takes.
class Md5 {
 public:
  // Tops up a partly filled block first, then hashes whole blocks straight from the input and
  // keeps the tail. With 10 bytes waiting, 100 new ones give 54 to complete the block and leave 46
  // in block_.
  void update(const uint8_t* p, size_t n) {
    bytes_ += n;
    if (used_ > 0) {
      const size_t take = std::min(n, sizeof block_ - used_);
      std::memcpy(block_ + used_, p, take);
      used_ += take;
      p += take;
      n -= take;
      // Without this return the copy at the end would reset used_ to 0 and lose the waiting bytes.
      if (used_ < sizeof block_) return;
      round(block_);
      used_ = 0;
    }
    for (; n >= sizeof block_; p += sizeof block_, n -= sizeof block_) round(p);
    std::memcpy(block_, p, n);
    used_ = n;
  }
  std::array<uint8_t, 16> finish() {
    // Taken before padding, because update counts the padding bytes too.
    const uint64_t bits = static_cast<uint64_t>(bytes_) * 8;
    const uint8_t one = 0x80;
    update(&one, 1);
    // Zeros run up to byte 56, leaving 8 for the length. A 60-byte message stands at 61 after the
    // marker, so three zeros finish that block and 56 more go into the next.
    const uint8_t zero = 0;
    while (used_ != 56) update(&zero, 1);
    uint8_t length[8];
    for (int i = 0; i < 8; ++i) length[i] = static_cast<uint8_t>(bits >> (8 * i));
    // Fills the block to exactly 64 bytes, so the last round runs here and the state is final only
    // afterwards.
    update(length, 8);
    std::array<uint8_t, 16> out{};
    // Low byte first: a state word 0x67452301 is written as 01 23 45 67.
    for (int i = 0; i < 16; ++i) out[i] = static_cast<uint8_t>(state_[i / 4] >> (8 * (i % 4)));
    return out;
  }

 private:
  // c must lie in 1 to 31, since a shift by 32 is undefined; the table below stays within 4 to 23.
  static uint32_t rotl(uint32_t x, int c) { return (x << c) | (x >> (32 - c)); }
  void round(const uint8_t* p) {
    static constexpr int kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                       5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                       4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                       6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
    // floor(abs(sin(i + 1)) * 2^32)
    static constexpr uint32_t kSine[64] = {
        0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
        0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
        0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
        0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
        0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
        0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
        0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
        0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
    uint32_t m[16];
    // Building the words from single bytes makes the result independent of the machine's byte
    // order and of p's alignment.
    for (int i = 0; i < 16; ++i)
      m[i] = static_cast<uint32_t>(p[i * 4]) | static_cast<uint32_t>(p[i * 4 + 1]) << 8 |
             static_cast<uint32_t>(p[i * 4 + 2]) << 16 | static_cast<uint32_t>(p[i * 4 + 3]) << 24;
    uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    for (int i = 0; i < 64; ++i) {
      uint32_t f;
      int g;
      if (i < 16) {
        f = (b & c) | (~b & d);
        g = i;
      } else if (i < 32) {
        f = (d & b) | (~d & c);
        // Each group of 16 steps reads all 16 words once, in its own order: here steps 16, 17 and
        // 18 take words 1, 6 and 11.
        g = (5 * i + 1) % 16;
      } else if (i < 48) {
        f = b ^ c ^ d;
        g = (3 * i + 5) % 16;
      } else {
        f = c ^ (b | ~d);
        g = (7 * i) % 16;
      }
      // Computed before the registers shift, because it needs all four old values; the sums wrap
      // at 32 bits by design.
      const uint32_t next = b + rotl(a + f + kSine[i] + m[g], kShift[i]);
      a = d;
      d = c;
      c = b;
      b = next;
    }
    // Adding to the earlier state chains the blocks, so their order matters.
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
  }

  uint32_t state_[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  uint8_t block_[64] = {};
  // Bytes waiting in block_, below 64 between calls to update.
  size_t used_ = 0;
  uint64_t bytes_ = 0;
};

}  // namespace

std::string Digest::md5Hex(std::span<const uint8_t> data) {
  Md5 md5;
  md5.update(data.data(), data.size());
  const std::array<uint8_t, 16> digest = md5.finish();
  std::string out;
  out.reserve(32);
  for (const uint8_t byte : digest) {
    out += ascii::kLowerHexDigits[byte >> 4];
    out += ascii::kLowerHexDigits[byte & 15];
  }
  return out;
}

std::string Digest::md5Hex(std::string_view text) {
  return md5Hex(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace kit
