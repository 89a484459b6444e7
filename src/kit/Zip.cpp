/*
 * Reads and writes zip archives held in memory. read() works from the back: it finds the end
 * record, takes the place of the directory from it or from the zip64 records before it, then walks
 * the directory and compares each entry with its local header before copying bytes out. write()
 * goes forward, filling entries and directory in two buffers that are joined at the end. Both use
 * the same byte and time helpers, keep no state between calls and report failure by throwing.
 */
#include "kit/Zip.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <unordered_set>

#include "kit/Digest.h"

// The zip format as far as stored archives need it: local headers, the
// central directory and its end record, with the zip64 records that
// archivers writing to a pipe add (no spanning). Written
// here rather than taken from a library so that the game loads fewer
// shared libraries at start.

namespace kit {

namespace {

// Stored low byte first, so 0x04034b50 appears in an archive as 50 4B 03 04, which begins with the
// letters PK.
constexpr uint32_t kLocalSignature = 0x04034b50;
constexpr uint32_t kCentralSignature = 0x02014b50;
constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kEnd64Signature = 0x06064b50;
constexpr uint32_t kEnd64LocatorSignature = 0x07064b50;
constexpr size_t kEnd64Size = 56;
constexpr size_t kEnd64LocatorSize = 20;
constexpr uint16_t kExtraZip64 = 0x0001;
constexpr size_t kLocalSize = 30;
constexpr size_t kCentralSize = 46;
constexpr size_t kEndSize = 22;
constexpr uint16_t kFlagEncrypted = 1u << 0;
constexpr uint16_t kFlagUtf8 = 1u << 11;
constexpr uint16_t kMethodStore = 0;

std::runtime_error readFailure(const std::string& source, const std::string& reason) {
  return std::runtime_error("Could not read the zip archive " + source + ": " + reason);
}

std::runtime_error writeFailure(const std::string& reason) {
  return std::runtime_error("Could not write the zip archive: " + reason);
}

// Joins two bytes, the low one first: 34 12 gives 0x1234. There is no range check, so at and at +
// 1 must lie inside the span.
uint16_t get16(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

uint32_t get32(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
         (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

uint64_t get64(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint64_t>(get32(b, at)) | (static_cast<uint64_t>(get32(b, at + 4)) << 32);
}

// Keeps the low 16 bits and drops the rest without notice, so values have to fit beforehand.
void put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}

// Zip times are local calendar times in two-second steps.
int64_t fromDos(uint16_t time, uint16_t date) {
  std::tm tm{};
  // The date packs 7 bits of year since 1980, 4 of month and 5 of day: 0x5A21 gives 45, 1 and 1,
  // which is 1 January 2025. std::tm counts years from 1900 and months from 0, hence the 80 and
  // the - 1.
  tm.tm_year = 80 + (date >> 9);
  tm.tm_mon = ((date >> 5) & 15) - 1;
  tm.tm_mday = date & 31;
  tm.tm_hour = time >> 11;
  tm.tm_min = (time >> 5) & 63;
  tm.tm_sec = 2 * (time & 31);
  // Lets mktime() decide whether summer time applies; a fixed 0 would move summer entries by an
  // hour.
  tm.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&tm));
}

// The DOS time and date of `mtime`; times before 1980 become its first day.
std::pair<uint16_t, uint16_t> toDos(int64_t mtime) {
  const std::time_t t = static_cast<std::time_t>(mtime);
  std::tm tm{};
  // The date 33 is year 0, month 1, day 1; a plain 0 would name month 0 and day 0.
  if (!localtime_r(&t, &tm) || tm.tm_year < 80) return {0, (1 << 5) | 1};
  if (tm.tm_year > 80 + 127) {
    // The last time a zip can hold.
    tm.tm_year = 80 + 127;
    tm.tm_mon = 11;
    tm.tm_mday = 31;
    tm.tm_hour = 23;
    tm.tm_min = 59;
    tm.tm_sec = 58;
  }
  // 13:45:31 becomes 13 * 2048 + 45 * 32 + 15 = 28079 and reads back as 13:45:30.
  const auto time = static_cast<uint16_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
  const auto date = static_cast<uint16_t>(((tm.tm_year - 80) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
  return {time, date};
}

// The offset of the end record: the last one whose comment reaches the end.
size_t findEnd(std::span<const uint8_t> archive) {
  if (archive.size() < kEndSize) return SIZE_MAX;
  // The comment length has 16 bits, so the end record starts at most 22 + 65535 bytes before the
  // end.
  const size_t lowest = archive.size() > kEndSize + 0xffff ? archive.size() - kEndSize - 0xffff : 0;
  // The test lowers the offset before the body runs, so a 100-byte archive is tried at 78 first
  // and at 0 last.
  for (size_t at = archive.size() - kEndSize + 1; at-- > lowest;) {
    // The signature can also turn up by chance in data or in a comment, so the comment length must
    // fit as well.
    if (get32(archive, at) == kEndSignature && at + kEndSize + get16(archive, at + 20) == archive.size()) {
      return at;
    }
  }
  return SIZE_MAX;
}

bool isAsciiName(const std::string& name) {
  for (const char c : name) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace

std::vector<ZipEntry> Zip::read(std::span<const uint8_t> archive, const std::string& source) {
  const std::string notZip = "Not a zip archive";
  const size_t end = findEnd(archive);
  if (end == SIZE_MAX) throw readFailure(source, notZip);
  uint64_t disk = get16(archive, end + 4);
  uint64_t centralDisk = get16(archive, end + 6);
  uint64_t countHere = get16(archive, end + 8);
  uint64_t count = get16(archive, end + 10);
  uint64_t centralSize = get32(archive, end + 12);
  uint64_t centralOffset = get32(archive, end + 16);
  // Where the central directory must end: at the end record, or at the
  // zip64 end record when a locator stands before the end record.
  size_t centralEnd = end;
  if (end >= kEnd64LocatorSize && get32(archive, end - kEnd64LocatorSize) == kEnd64LocatorSignature) {
    const size_t locator = end - kEnd64LocatorSize;
    const uint64_t record = get64(archive, locator + 8);
    if (get32(archive, locator + 4) != 0 || get32(archive, locator + 16) > 1) {
      throw readFailure(source, "archives in several parts are not supported");
    }
    // Testing record > locator first keeps the subtraction from wrapping; the record needs its 56
    // bytes before the locator.
    if (record > locator || locator - record < kEnd64Size || get32(archive, record) != kEnd64Signature) {
      throw readFailure(source, notZip + " (its zip64 end record is missing)");
    }
    disk = get32(archive, record + 16);
    centralDisk = get32(archive, record + 20);
    countHere = get64(archive, record + 24);
    count = get64(archive, record + 32);
    centralSize = get64(archive, record + 40);
    centralOffset = get64(archive, record + 48);
    centralEnd = record;
  } else if (count == 0xffff || centralSize == 0xffffffffu || centralOffset == 0xffffffffu) {
    // A field of all ones says that the real value is in the zip64 end record, and without a
    // locator there is no way to it.
    throw readFailure(source, notZip + " (its zip64 end record is missing)");
  }
  if (disk != 0 || centralDisk != 0 || countHere != count) {
    throw readFailure(source, "archives in several parts are not supported");
  }
  // The directory must fill the space up to centralEnd exactly, so bytes put in front of an
  // archive without changing its offsets make it fail. A record takes at least 46 bytes, so 460
  // bytes allow 10 entries; this bounds the reserve() below, and dividing avoids the overflow that
  // count * 46 could have.
  if (centralOffset > centralEnd || centralSize != centralEnd - centralOffset ||
      count > centralSize / kCentralSize) {
    throw readFailure(source, notZip);
  }

  std::vector<ZipEntry> entries;
  entries.reserve(count);
  size_t storedTotal = 0;
  size_t at = centralOffset;
  for (uint64_t i = 0; i < count; ++i) {
    if (at + kCentralSize > centralEnd || get32(archive, at) != kCentralSignature) {
      throw readFailure(source, notZip);
    }
    const uint16_t flags = get16(archive, at + 8);
    const uint16_t method = get16(archive, at + 10);
    const uint16_t time = get16(archive, at + 12);
    const uint16_t date = get16(archive, at + 14);
    const uint32_t crc = get32(archive, at + 16);
    uint64_t packedSize = get32(archive, at + 20);
    uint64_t size = get32(archive, at + 24);
    const size_t nameLength = get16(archive, at + 28);
    const size_t extraLength = get16(archive, at + 30);
    const size_t commentLength = get16(archive, at + 32);
    uint64_t local = get32(archive, at + 42);
    const size_t next = at + kCentralSize + nameLength + extraLength + commentLength;
    if (next > centralEnd) throw readFailure(source, notZip);
    // Sizes and offsets too large for their fields stand in the zip64
    // extra field, in this order, each only when its field is all ones.
    if (size == 0xffffffffu || packedSize == 0xffffffffu || local == 0xffffffffu) {
      size_t extra = at + kCentralSize + nameLength;
      const size_t extraEnd = extra + extraLength;
      bool found = false;
      // An extra record is a 2-byte id, a 2-byte length and that many bytes, so one of length 8
      // moves the walk on by 12.
      while (!found && extra + 4 <= extraEnd) {
        const uint16_t id = get16(archive, extra);
        const size_t length = get16(archive, extra + 2);
        if (extra + 4 + length > extraEnd) break;
        if (id == kExtraZip64) {
          found = true;
          size_t field = extra + 4;
          // The full size comes before the packed size here, the reverse of the directory record.
          // When only the offset is all ones, its value is the first 8 bytes of the field.
          for (uint64_t* value : {&size, &packedSize, &local}) {
            if (*value != 0xffffffffu) continue;
            if (field + 8 > extra + 4 + length) throw readFailure(source, notZip);
            *value = get64(archive, field);
            field += 8;
          }
        }
        extra += 4 + length;
      }
      if (!found) throw readFailure(source, notZip);
    }

    ZipEntry entry;
    entry.name.assign(reinterpret_cast<const char*>(archive.data() + at + kCentralSize), nameLength);
    const std::string what = "entry " + entry.name + ": ";
    if (flags & kFlagEncrypted) throw readFailure(source, what + "encrypted entries are not supported");
    // Compressed entries still go through the local header checks below, but not the size and
    // CRC-32 checks, as their bytes are not unpacked.
    entry.compressed = method != kMethodStore;
    entry.crc = crc;
    entry.mtime = fromDos(time, date);

    // The local header must agree with the central directory, and the
    // entry's bytes must lie before the central directory.
    if (local + kLocalSize > centralOffset || get32(archive, local) != kLocalSignature) {
      throw readFailure(source, notZip);
    }
    // The extra field may differ in length between the two headers, so the start of the data is
    // worked out from the local one.
    const size_t localName = get16(archive, local + 26);
    const size_t data = local + kLocalSize + localName + get16(archive, local + 28);
    // The order matters: once data is known not to pass centralOffset, the last subtraction cannot
    // wrap.
    if (localName != nameLength ||
        std::memcmp(archive.data() + local + kLocalSize, entry.name.data(), nameLength) != 0 ||
        data > centralOffset || packedSize > centralOffset - data) {
      throw readFailure(source, notZip);
    }
    if (!entry.compressed) {
      if (packedSize != size) throw readFailure(source, notZip);
      // Entries that share their bytes would let a small archive unpack to
      // a huge amount of memory, so the stored sizes together must fit too.
      if (size > archive.size() - storedTotal) {
        throw readFailure(source, what + "its size runs past the end of the archive");
      }
      // Stays at or below archive.size(), so the subtraction above cannot wrap. In a 1000-byte
      // archive, two stored entries of 600 bytes fail at the second, as 600 exceeds 1000 - 600.
      storedTotal += size;
      entry.data.assign(archive.begin() + static_cast<ptrdiff_t>(data),
                        archive.begin() + static_cast<ptrdiff_t>(data + size));
      if (Digest::crc32(entry.data) != entry.crc) {
        throw readFailure(source, what + "the data does not match its CRC-32");
      }
    }
    entries.push_back(std::move(entry));
    at = next;
  }
  return entries;
}

std::vector<uint8_t> Zip::write(const std::vector<ZipEntry>& entries) {
  // 65535 in the count field is the zip64 mark, which read() takes as such, so 65534 entries is
  // the most.
  if (entries.size() >= 0xffff) throw writeFailure("too many entries");
  std::unordered_set<std::string> names;
  std::vector<uint8_t> out;
  std::vector<uint8_t> central;
  for (const ZipEntry& entry : entries) {
    const std::string what = "entry " + entry.name + ": ";
    if (!names.insert(entry.name).second) throw writeFailure(what + "File already exists");
    if (entry.name.size() > 0xffff) throw writeFailure(what + "the name is too long");
    // The largest 32-bit value is a zip64 mark as well. The test also keeps the cast of out.size()
    // to offset from losing bits.
    if (entry.data.size() >= 0xffffffffu || out.size() + entry.data.size() >= 0xffffffffu) {
      throw writeFailure(what + "the archive grows too large");
    }
    const uint32_t crc = Digest::crc32(entry.data);
    const auto [time, date] = toDos(entry.mtime);
    const uint16_t flags = isAsciiName(entry.name) ? 0 : kFlagUtf8;
    const auto size = static_cast<uint32_t>(entry.data.size());
    // Taken before the header is added, because the directory must point to the header's first
    // byte.
    const auto offset = static_cast<uint32_t>(out.size());
    const auto nameLength = static_cast<uint32_t>(entry.name.size());

    put32(out, kLocalSignature);
    put16(out, 20);  // version needed: 2.0
    put16(out, flags);
    put16(out, kMethodStore);
    put16(out, time);
    put16(out, date);
    put32(out, crc);
    put32(out, size);
    put32(out, size);
    put16(out, nameLength);
    put16(out, 0);
    out.insert(out.end(), entry.name.begin(), entry.name.end());
    out.insert(out.end(), entry.data.begin(), entry.data.end());

    const bool folder = !entry.name.empty() && entry.name.back() == '/';
    put32(central, kCentralSignature);
    put16(central, (3 << 8) | 20);  // made on Unix, zip 2.0
    put16(central, 20);
    put16(central, flags);
    put16(central, kMethodStore);
    put16(central, time);
    put16(central, date);
    put32(central, crc);
    put32(central, size);
    put32(central, size);
    put16(central, nameLength);
    put16(central, 0);  // extra field
    put16(central, 0);  // comment
    put16(central, 0);  // disk
    put16(central, 0);  // internal attributes
    // The upper 16 bits hold a Unix mode, a folder with 0755 or a plain file with 0644, to match
    // the Unix mark above; 0x10 is the DOS folder bit.
    put32(central, folder ? ((040755u << 16) | 0x10) : (0100644u << 16));
    put32(central, offset);
    central.insert(central.end(), entry.name.begin(), entry.name.end());
  }
  if (out.size() + central.size() >= 0xffffffffu) throw writeFailure("the archive grows too large");
  const auto centralOffset = static_cast<uint32_t>(out.size());
  out.insert(out.end(), central.begin(), central.end());
  put32(out, kEndSignature);
  put16(out, 0);
  put16(out, 0);
  put16(out, static_cast<uint32_t>(entries.size()));
  put16(out, static_cast<uint32_t>(entries.size()));
  put32(out, static_cast<uint32_t>(central.size()));
  put32(out, centralOffset);
  // With no comment the end record is the last 22 bytes, so findEnd() matches at its first try.
  put16(out, 0);
  return out;
}

}  // namespace kit
