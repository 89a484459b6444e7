#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kit {

// One entry of a zip archive.
struct ZipEntry {
  std::string name;           // as stored, for example "data/Loc.csv"; folders end with "/"
  std::vector<uint8_t> data;  // the entry's bytes; empty for a compressed entry when read
  bool compressed = false;    // stored with compression (read only; written entries are stored)
  uint32_t crc = 0;           // CRC-32 of the uncompressed bytes (computed when written)
  int64_t mtime = 0;          // modification time, seconds since 1970 (zip times have 2 s steps)
};

// Zip archives of stored (uncompressed) entries, as language packs and save
// backups use them.
class Zip {
 public:
  // Lists every entry in archive order. Stored entries come with their
  // bytes, checked against their CRC-32; compressed entries are listed with
  // `compressed` set and no bytes, so that each caller can refuse them with
  // its own message. A damaged archive throws "Could not read the zip
  // archive <source>: <reason>"; `source` names the archive in messages.
  static std::vector<ZipEntry> read(std::span<const uint8_t> archive, const std::string& source);

  // A new archive of stored entries, in the given order, with their bytes,
  // CRC-32 and modification times. Two entries of the same name throw.
  static std::vector<uint8_t> write(const std::vector<ZipEntry>& entries);
};

}  // namespace kit
