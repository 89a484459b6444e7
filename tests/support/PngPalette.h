#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "kit/Digest.h"

// The same PNG file with a suggested palette (a PLTE chunk, which a
// picture with its own colours may carry and decoders let be) after its
// header: a file only the general decoder reads, of the same pixels.
inline std::vector<uint8_t> withSuggestedPalette(const std::vector<uint8_t>& png) {
  const std::vector<uint8_t> chunk = {0, 0, 0, 3, 'P', 'L', 'T', 'E', 0x12, 0x34, 0x56};
  const uint32_t crc = kit::Digest::crc32(std::span<const uint8_t>(chunk.data() + 4, chunk.size() - 4));
  std::vector<uint8_t> out(png.begin(), png.begin() + 33);
  out.insert(out.end(), chunk.begin(), chunk.end());
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(crc >> shift));
  out.insert(out.end(), png.begin() + 33, png.end());
  return out;
}
