#include "media/TEA.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

uint32_t wordAt(const std::vector<uint32_t>& words, size_t i) { return i < words.size() ? words[i] : 0; }

void encipher(uint32_t& y, uint32_t& z, const std::array<uint32_t, 4>& k) {
  uint32_t sum = 0;
  for (int cycle = 0; cycle < 32; ++cycle) {
    sum += TEA::kDelta;
    y += ((z << 4) + k[0]) ^ (z + sum) ^ ((z >> 5) + k[1]);
    z += ((y << 4) + k[2]) ^ (y + sum) ^ ((y >> 5) + k[3]);
  }
}

void decipher(uint32_t& y, uint32_t& z, const std::array<uint32_t, 4>& k) {
  uint32_t sum = TEA::kDelta * 32u;  // 0xC6EF3720
  for (int cycle = 0; cycle < 32; ++cycle) {
    z -= ((y << 4) + k[2]) ^ (y + sum) ^ ((y >> 5) + k[3]);
    y -= ((z << 4) + k[0]) ^ (z + sum) ^ ((z >> 5) + k[1]);
    sum -= TEA::kDelta;
  }
}

std::array<uint32_t, 4> keyWords(const std::vector<uint32_t>& k) {
  return {wordAt(k, 0), wordAt(k, 1), wordAt(k, 2), wordAt(k, 3)};
}

uint32_t readWord(std::span<const uint8_t> data, size_t pos) {
  return static_cast<uint32_t>(TEA::getByte(data, static_cast<int64_t>(pos))) |
         static_cast<uint32_t>(TEA::getByte(data, static_cast<int64_t>(pos + 1))) << 8 |
         static_cast<uint32_t>(TEA::getByte(data, static_cast<int64_t>(pos + 2))) << 16 |
         static_cast<uint32_t>(TEA::getByte(data, static_cast<int64_t>(pos + 3))) << 24;
}

void writeWord(uint8_t* out, uint32_t w) {
  out[0] = static_cast<uint8_t>(w);
  out[1] = static_cast<uint8_t>(w >> 8);
  out[2] = static_cast<uint8_t>(w >> 16);
  out[3] = static_cast<uint8_t>(w >> 24);
}

// Blocks are independent in ECB mode, so the bulk paths run kLanes blocks
// side by side, lane by lane, in loops the compiler turns into vector
// instructions; the clones pick the widest vectors the processor has.
constexpr size_t kLanes = 64;

template <bool kEncipher>
inline __attribute__((always_inline)) void runLanes(const uint8_t* in, uint8_t* out,
                                                    const std::array<uint32_t, 4>& k) {
  uint32_t y[kLanes];
  uint32_t z[kLanes];
  for (size_t l = 0; l < kLanes; ++l) {
    const uint8_t* p = in + l * 8;
    y[l] = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    z[l] = uint32_t(p[4]) | uint32_t(p[5]) << 8 | uint32_t(p[6]) << 16 | uint32_t(p[7]) << 24;
  }
  const uint32_t k0 = k[0], k1 = k[1], k2 = k[2], k3 = k[3];
  if (kEncipher) {
    uint32_t sum = 0;
    for (int cycle = 0; cycle < 32; ++cycle) {
      sum += TEA::kDelta;
      for (size_t l = 0; l < kLanes; ++l) y[l] += ((z[l] << 4) + k0) ^ (z[l] + sum) ^ ((z[l] >> 5) + k1);
      for (size_t l = 0; l < kLanes; ++l) z[l] += ((y[l] << 4) + k2) ^ (y[l] + sum) ^ ((y[l] >> 5) + k3);
    }
  } else {
    uint32_t sum = TEA::kDelta * 32u;
    for (int cycle = 0; cycle < 32; ++cycle) {
      for (size_t l = 0; l < kLanes; ++l) z[l] -= ((y[l] << 4) + k2) ^ (y[l] + sum) ^ ((y[l] >> 5) + k3);
      for (size_t l = 0; l < kLanes; ++l) y[l] -= ((z[l] << 4) + k0) ^ (z[l] + sum) ^ ((z[l] >> 5) + k1);
      sum -= TEA::kDelta;
    }
  }
  for (size_t l = 0; l < kLanes; ++l) {
    writeWord(out + l * 8, y[l]);
    writeWord(out + l * 8 + 4, z[l]);
  }
}

// Whole groups of kLanes blocks; returns how many blocks it did.
__attribute__((target_clones("avx512f", "avx2", "default"))) size_t encipherGroups(
    const uint8_t* in, uint8_t* out, size_t blocks, const std::array<uint32_t, 4>& k) {
  const size_t groups = blocks / kLanes;
  for (size_t g = 0; g < groups; ++g) runLanes<true>(in + g * kLanes * 8, out + g * kLanes * 8, k);
  return groups * kLanes;
}

__attribute__((target_clones("avx512f", "avx2", "default"))) size_t decipherGroups(
    const uint8_t* in, uint8_t* out, size_t blocks, const std::array<uint32_t, 4>& k) {
  const size_t groups = blocks / kLanes;
  for (size_t g = 0; g < groups; ++g) runLanes<false>(in + g * kLanes * 8, out + g * kLanes * 8, k);
  return groups * kLanes;
}

// Runs the cipher over `blocks` blocks of data into out (which may be the
// data itself: every block is read before it is written); bytes past the end
// of data read as 0.
void runBlocks(std::span<const uint8_t> data, uint8_t* out, size_t blocks, std::string_view keyText,
               bool enciphering) {
  const std::array<uint32_t, 4> k = keyWords(TEA::toKey(keyText));
  // Only blocks that lie wholly inside the input take the fast path.
  const size_t whole = std::min(blocks, data.size() / 8);
  auto groups = [&](size_t first, size_t count) {
    const uint8_t* in = data.data() + first * 8;
    uint8_t* to = out + first * 8;
    return enciphering ? encipherGroups(in, to, count, k) : decipherGroups(in, to, count, k);
  };
  // One thread: the game's own code starts none, and the vectorised path
  // already deciphers a 10 MB pack in well under the start-up budget.
  const size_t done = groups(0, whole);
  for (size_t b = done; b < blocks; ++b) {
    uint32_t y = readWord(data, b * 8);
    uint32_t z = readWord(data, b * 8 + 4);
    if (enciphering) {
      encipher(y, z, k);
    } else {
      decipher(y, z, k);
    }
    writeWord(out + b * 8, y);
    writeWord(out + b * 8 + 4, z);
  }
}

}  // namespace

std::vector<uint32_t>& TEA::encrypt(std::vector<uint32_t>& v, const std::vector<uint32_t>& k) {
  if (v.size() < 2) v.resize(2, 0);
  encipher(v[0], v[1], keyWords(k));
  return v;
}

std::vector<uint32_t>& TEA::decrypt(std::vector<uint32_t>& v, const std::vector<uint32_t>& k) {
  if (v.size() < 2) v.resize(2, 0);
  decipher(v[0], v[1], keyWords(k));
  return v;
}

std::vector<uint8_t> TEA::encryptData(std::span<const uint8_t> data, std::string_view keyText) {
  std::vector<uint8_t> out((data.size() + 7) / 8 * 8);
  runBlocks(data, out.data(), out.size() / 8, keyText, true);
  return out;
}

std::vector<uint8_t> TEA::decryptData(std::span<const uint8_t> data, std::string_view keyText) {
  std::vector<uint8_t> out(data.size() / 8 * 8);
  runBlocks(data, out.data(), out.size() / 8, keyText, false);
  return out;
}

void TEA::decryptInPlace(std::vector<uint8_t>& data, std::string_view keyText) {
  data.resize(data.size() / 8 * 8);
  runBlocks(data, data.data(), data.size() / 8, keyText, false);
}

std::vector<uint32_t> TEA::toKey(std::string_view keyText) {
  // Characters are counted as UTF-8 sequences (bytes that do not continue
  // a sequence).
  std::string text;
  size_t characters = 0;
  for (size_t i = 0; i < keyText.size(); ++i) {
    const auto c = static_cast<unsigned char>(keyText[i]);
    const bool starts = (c & 0xC0) != 0x80;
    if (starts && characters == 16) break;
    if (starts) ++characters;
    text += static_cast<char>(c);
  }
  while (characters < 16) {
    text += '-';
    ++characters;
  }
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  std::vector<uint32_t> key((bytes.size() + 3) / 4);
  for (size_t i = 0; i < key.size(); ++i) key[i] = readWord(bytes, i * 4);
  return key;
}

uint8_t TEA::getByte(std::span<const uint8_t> data, int64_t pos) {
  if (pos < 0 || static_cast<uint64_t>(pos) >= data.size()) return 0;
  return data[static_cast<size_t>(pos)];
}
