#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

// Little-endian words and WAV files built byte by byte, so that tests can
// make both good sound files and every kind of broken one.

inline void put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void put32(std::vector<uint8_t>& b, uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}
inline void putTag(std::vector<uint8_t>& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}

// A WAV file with the given format and raw sample bytes, optionally with an
// extra chunk of odd size before the data (which must be skipped, padding
// included).
inline std::vector<uint8_t> makeWav(uint16_t code, uint16_t channels, uint32_t rate, uint16_t bits,
                                    const std::vector<uint8_t>& samples, bool extraChunk = false) {
  std::vector<uint8_t> b;
  putTag(b, "RIFF");
  put32(b, 0);
  putTag(b, "WAVE");
  putTag(b, "fmt ");
  put32(b, 16);
  put16(b, code);
  put16(b, channels);
  put32(b, rate);
  put32(b, rate * channels * bits / 8);
  put16(b, static_cast<uint16_t>(channels * bits / 8));
  put16(b, bits);
  if (extraChunk) {
    putTag(b, "LIST");
    put32(b, 3);
    putTag(b, "abc");
  }
  putTag(b, "data");
  put32(b, static_cast<uint32_t>(samples.size()));
  for (uint8_t v : samples) b.push_back(v);
  const uint32_t riff = static_cast<uint32_t>(b.size() - 8);
  std::memcpy(&b[4], &riff, 4);
  return b;
}
