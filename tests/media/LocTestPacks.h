#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "kit/BitmapData.h"
#include "kit/Zip.h"
#include "support/Bytes.h"

// Language packs and pictures made inside the tests.
namespace loctest {

using Entries = std::vector<std::pair<std::string, std::string>>;

// A stored zip archive of the entries, in order.
inline std::vector<uint8_t> makeZip(const Entries& entries) {
  std::vector<kit::ZipEntry> zipEntries;
  for (const auto& [name, data] : entries) {
    kit::ZipEntry entry;
    entry.name = name;
    entry.data = bytesOf(data);
    entry.mtime = 1704067200;
    zipEntries.push_back(std::move(entry));
  }
  return kit::Zip::write(zipEntries);
}

// Marks one entry of a stored archive as deflated in both of its headers,
// as an archiver that compresses would have written it. The bytes stay;
// a reader that honours the flag never inflates them.
inline std::vector<uint8_t> markCompressed(std::vector<uint8_t> zip, const std::string& name) {
  auto u16 = [&](size_t at) { return static_cast<size_t>(zip[at] | (zip[at + 1] << 8)); };
  int marked = 0;
  for (size_t i = 0; i + 46 <= zip.size(); ++i) {
    const bool local = zip[i] == 0x50 && zip[i + 1] == 0x4b && zip[i + 2] == 0x03 && zip[i + 3] == 0x04;
    const bool central = zip[i] == 0x50 && zip[i + 1] == 0x4b && zip[i + 2] == 0x01 && zip[i + 3] == 0x02;
    if (!local && !central) continue;
    const size_t nameLength = u16(i + (local ? 26 : 28));
    const size_t nameAt = i + (local ? 30 : 46);
    if (nameAt + nameLength > zip.size()) continue;
    if (std::string(zip.begin() + static_cast<std::ptrdiff_t>(nameAt),
                    zip.begin() + static_cast<std::ptrdiff_t>(nameAt + nameLength)) != name)
      continue;
    zip[i + (local ? 8 : 10)] = 8;  // deflate
    ++marked;
  }
  if (marked != 2) throw std::runtime_error("markCompressed: " + name + " not found in both headers");
  return zip;
}

// The PNG bytes of a 2 x 2 picture of one colour.
inline std::string pngOf(uint32_t argb) {
  kit::BitmapData picture(2, 2, true, argb);
  const std::vector<uint8_t> png = picture.encodePng();
  return std::string(png.begin(), png.end());
}

// A PNG file the writer made, with the first deflate block of its data
// made one of the reserved type: its header and chunks are sound, and only
// decoding finds the damage.
inline std::vector<uint8_t> withReservedBlock(std::vector<uint8_t> png) {
  // The signature, the header chunk, the data chunk's length and type, and
  // zlib's two bytes before the block's first byte.
  png.at(8 + 25 + 8 + 2) |= 0x06;
  return png;
}

}  // namespace loctest
