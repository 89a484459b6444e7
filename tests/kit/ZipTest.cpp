/*
 * Checks the CRC-32 and MD5 sums of Digest and the reading and writing of archives by Zip. The
 * digests are held against fixed values, and the zip tests use crc32 in turn to work out the sums
 * they expect of entries. Archives come from Zip::write, from fixture files holding compressed or
 * zip64 entries, and from copies of good archives with a few bytes changed. The changed copies are
 * made by finding a record's signature and patching a field at its offset, so that each leads to
 * one known message.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "kit/Digest.h"
#include "kit/Zip.h"
#include "support/Bytes.h"
#include "support/ErrorOf.h"
#include "support/Fixtures.h"

using kit::Digest;
using kit::Zip;
using kit::ZipEntry;

namespace {

// Zip times are local calendar times.
int64_t localTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm tm{};
  // std::tm counts years from 1900 and months from 0, so February 2024 becomes 124 and 1.
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  // A negative value lets mktime work out whether summer time applies. With 0, summer dates would
  // be off by an hour in zones that observe it.
  tm.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&tm));
}

}  // namespace

TEST(Digest, Crc32AndMd5MatchTheirReferenceValues) {
  struct Case {
    std::string input;
    uint32_t crc;
    std::string md5;
  };
  // The last input starts with a zero byte, so its length is given explicitly; built from the bare
  // literal the string would be empty. Its expected values come from the byte vector overloads,
  // which makes that row a check that both overloads agree.
  const std::vector<Case> cases = {
      {"", 0x00000000u, "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", 0xE8B7BE43u, "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", 0x352441C2u, "900150983cd24fb0d6963f7d28e17f72"},
      {"123456789", 0xCBF43926u, "25f9e794323b453885f5181f1b624d0b"},
      {"The quick brown fox jumps over the lazy dog", 0x414FA339u, "9e107d9d372bb6826bd81d3542a419d6"},
      {std::string("\0\xff\x80", 3), Digest::crc32(std::vector<uint8_t>{0, 255, 128}),
       Digest::md5Hex(std::vector<uint8_t>{0, 255, 128})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Digest::crc32(c.input), c.crc) << c.input;
    EXPECT_EQ(Digest::crc32(bytesOf(c.input)), c.crc) << c.input;
    EXPECT_EQ(Digest::md5Hex(c.input), c.md5) << c.input;
  }
  // The table row for these bytes only compares the overloads with each other, so the CRC is also
  // held against a fixed number.
  EXPECT_EQ(Digest::crc32(std::vector<uint8_t>{0, 255, 128}), 0x81DDA740u);
  // A million bytes are exactly 15625 blocks of 64, so the padding falls into a block of its own.
  EXPECT_EQ(Digest::md5Hex(std::string(1000000, 'a')), "7707d6ae4e027c70eea2a935c2296f21");
  // Lengths at the edges of MD5's 64-byte blocks and of its padding.
  const std::vector<std::pair<size_t, std::string>> edges = {
      {55, "ef1772b6dff9a122358552954ad0df65"},  {56, "3b0c8ac703f828b04c6c197006d17218"},
      {63, "b06521f39153d618550606be297466d5"},  {64, "014842d480b571495a4a0363793f7367"},
      {65, "c743a45e0d2e6a95cb859adae0248435"},  {119, "8a7bd0732ed6a28ce75f6dabc90e1613"},
      {120, "5f61c0ccad4cac44c75ff505e1f1e537"},
  };
  // Padding needs at least 9 bytes: one marker and an 8-byte length. 55 bytes therefore still fit
  // one block (55 + 9 = 64) while 56 need a second, and 119 and 120 repeat that edge one block
  // later.
  for (const auto& [n, md5] : edges) EXPECT_EQ(Digest::md5Hex(std::string(n, 'a')), md5) << n;
  EXPECT_EQ(Digest::md5Hex("1234567890123456789012345678901234567890123456789012345678901234567890123456789"
                           "0"),
            "57edf4a22be3c955ac49da2e2107b67a");
}

TEST(Zip, WrittenArchivesReadBackEntryForEntry) {
  std::vector<uint8_t> large(1 << 20);
  // The shifted term changes the pattern every 512 bytes: byte 0 is 0 and byte 512 is 1. A block
  // that is dropped or written twice therefore shows up as a difference.
  for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<uint8_t>((i * 131) ^ (i >> 9));
  // Zip times count seconds in steps of two, so every time here has even seconds; an odd one would
  // not come back equal. The name with non-ASCII letters is split into two literals because the e
  // after \x9F would otherwise be read as another hex digit.
  const std::vector<ZipEntry> written = {
      {"settings.sav", bytesOf("0123456789ABCDEF"), false, 0, localTime(2024, 2, 29, 23, 59, 58)},
      {"empty.sav", {}, false, 0, localTime(1999, 12, 31, 0, 0, 0)},
      {"data/", {}, false, 0, localTime(2020, 1, 1, 0, 0, 0)},
      {"data/Gr\xC3\xBC\xC3\x9F"
       "e.txt",
       bytesOf("caf\xC3\xA9"), false, 0, localTime(2020, 6, 15, 8, 30, 10)},
      {"big.bin", large, false, 0, localTime(2038, 1, 19, 3, 14, 6)},
  };
  const std::vector<uint8_t> archive = Zip::write(written);
  const std::vector<ZipEntry> read = Zip::read(archive, "test.zip");
  // The loop below indexes both lists together, so a wrong count has to stop the test here.
  ASSERT_EQ(read.size(), written.size());
  for (size_t i = 0; i < read.size(); ++i) {
    SCOPED_TRACE(written[i].name);
    EXPECT_EQ(read[i].name, written[i].name);
    EXPECT_EQ(read[i].data, written[i].data);
    EXPECT_FALSE(read[i].compressed);
    EXPECT_EQ(read[i].crc, Digest::crc32(written[i].data));
    EXPECT_EQ(read[i].mtime, written[i].mtime);
  }
  // Stored means the bytes appear in the archive as they are.
  const std::string text(archive.begin(), archive.end());
  EXPECT_NE(text.find("0123456789ABCDEF"), std::string::npos);
  // An archive without entries is still valid and reads back as an empty list.
  EXPECT_EQ(Zip::read(Zip::write({}), "empty.zip").size(), 0u);
  // An archive comment follows the end record.
  std::vector<uint8_t> commented = archive;
  // The last two bytes of an end record without a comment are the comment's length, low byte
  // first. Setting 5 announces the five letters of hello appended next; without it the length
  // would not match the bytes that follow.
  commented[commented.size() - 2] = 5;
  for (const char c : std::string("hello")) commented.push_back(static_cast<uint8_t>(c));
  EXPECT_EQ(Zip::read(commented, "commented.zip").size(), written.size());
}

TEST(Zip, CompressedEntriesOfAnotherWriterAreFlaggedWithoutBytes) {
  const std::vector<ZipEntry> entries = Zip::read(fixtureBytes("kit/mixed.zip"), "mixed.zip");
  ASSERT_EQ(entries.size(), 4u);
  const std::vector<std::string> names = {"data/", "data/Loc.csv", "data/Text.xml", "data/LocVersion.txt"};
  // Only data/Text.xml is compressed; the folder and the two other files are stored.
  const std::vector<bool> compressed = {false, false, true, false};
  for (size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].name, names[i]);
    EXPECT_EQ(entries[i].compressed, compressed[i]) << names[i];
    // The entries were stamped two seconds apart, from 12:00:00 for the first to 12:00:06 for the
    // fourth.
    EXPECT_EQ(entries[i].mtime, localTime(2021, 6, 1, 12, 0, static_cast<int>(2 * i))) << names[i];
  }
  EXPECT_EQ(entries[1].data, bytesOf("context,English,Deutsch\ntitle,Papers,Papiere\n"));
  EXPECT_EQ(entries[1].crc, 0xC5FCE42Du);
  // A compressed entry is still listed with its name, time and CRC-32, but its data stays empty.
  // Callers have to look at the compressed flag to tell it from a file that really is empty.
  EXPECT_TRUE(entries[2].data.empty());
  EXPECT_EQ(entries[2].crc, 0xF8DD35B8u);
  EXPECT_EQ(entries[3].data, bytesOf("3\n"));
}

TEST(Zip, DamagedArchivesAreErrorsNamingTheArchive) {
  const std::vector<uint8_t> good = Zip::write({{"a.txt", bytesOf("hello, inspector"), false, 0, 0}});
  std::vector<uint8_t> flipped = good;
  const std::string text(good.begin(), good.end());
  // Flipping this bit turns the h into H. The length stays the same, so the checksum is what gives
  // the change away.
  flipped[text.find("hello")] ^= 0x20;
  std::vector<uint8_t> bigger = good;
  // The central directory's uncompressed size of the one entry.
  const size_t central = text.find("PK\x01\x02");
  bigger[central + 24] = 0xff;
  // Offset 20 holds the compressed size. Both sizes go from 16 to 255 together, so they still
  // agree with each other as they must for a stored entry.
  bigger[central + 20] = 0xff;

  std::vector<uint8_t> encrypted = good;
  // Bit 0 of the flags at offset 8 marks an entry as encrypted.
  encrypted[central + 8] |= 1;
  std::vector<uint8_t> moved = good;
  // The offset now points one byte into the local header, where no header signature begins.
  moved[central + 42] = 1;  // the local header's offset

  struct Case {
    std::vector<uint8_t> bytes;
    std::string expected;
  };
  // Damage to the archive's structure gives the general message, while a fault tied to one entry
  // names that entry too. Cutting off ten bytes leaves only part of the 22-byte end record.
  const std::vector<Case> cases = {
      {{}, "Could not read the zip archive bad.zip: Not a zip archive"},
      {bytesOf("this is not a zip archive at all, just some text"),
       "Could not read the zip archive bad.zip: Not a zip archive"},
      {std::vector<uint8_t>(good.begin(), good.end() - 10),
       "Could not read the zip archive bad.zip: Not a zip archive"},
      {flipped, "Could not read the zip archive bad.zip: entry a.txt: the data does not match its CRC-32"},
      {bigger, "Could not read the zip archive bad.zip: Not a zip archive"},
      {encrypted, "Could not read the zip archive bad.zip: entry a.txt: encrypted entries are not supported"},
      {moved, "Could not read the zip archive bad.zip: Not a zip archive"},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(errorOf([&] { Zip::read(cases[i].bytes, "bad.zip"); }), cases[i].expected);
  }
  // Write refuses the second entry of the same name. The message names no archive because write is
  // not given a name.
  EXPECT_EQ(errorOf([] {
              Zip::write({{"same", {}, false, 0, 0}, {"same", {}, false, 0, 0}});
            }),
            "Could not write the zip archive: entry same: File already exists");
}

// Archivers that write to a pipe, or are told to, add zip64 records: the
// zip64 end record and its locator before the end record, all-ones sizes
// with the real ones in an extra field. Stored entries in them read as any.
TEST(Zip, StoredEntriesOfZip64ArchivesRead) {
  const struct {
    const char* fixture;
    const char* name;
    const char* data;
  } cases[] = {
      {"kit/zip64-pipe.zip", "-", "hi"},                 // zip -0 - - from a pipe
      {"kit/zip64-forced.zip", "a.txt", "hello zip64"},  // zip -0 -fz
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    const std::vector<ZipEntry> entries = Zip::read(fixtureBytes(c.fixture), c.fixture);
    // The checks after this read entry 0, so the count must hold first.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, c.name);
    EXPECT_FALSE(entries[0].compressed);
    EXPECT_EQ(entries[0].data, bytesOf(c.data));
  }
  // A locator that points at no zip64 end record, and all-ones fields
  // without a locator, say what is missing.
  std::vector<uint8_t> lost = fixtureBytes("kit/zip64-forced.zip");
  const std::string text(lost.begin(), lost.end());
  // The locator keeps the position of the zip64 end record 8 bytes after its own signature.
  // Flipping this bit moves that position by 16 bytes, away from the record.
  lost[text.find("PK\x06\x07") + 8] ^= 0x10;
  std::vector<uint8_t> noLocator = lost;
  // The search runs on the text copied before the change; the change altered no length, so the
  // position is valid for both versions.
  const size_t locator = text.find("PK\x06\x07");
  // The locator is exactly 20 bytes long, so the end record then follows directly, with its fields
  // intact.
  noLocator.erase(noLocator.begin() + static_cast<ptrdiff_t>(locator),
                  noLocator.begin() + static_cast<ptrdiff_t>(locator + 20));
  for (const auto& bytes : {lost, noLocator}) {
    EXPECT_EQ(errorOf([&] { Zip::read(bytes, "bad.zip"); }),
              "Could not read the zip archive bad.zip: Not a zip archive (its zip64 end record is missing)");
  }
}
