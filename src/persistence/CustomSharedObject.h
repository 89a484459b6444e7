#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kit/Files.h"

namespace save {

// One entry's file of the save store: <save folder>[<localPath>/]<name>.sav,
// holding the enciphered entry as hexadecimal text.
class CustomSharedObject {
 public:
  // The largest file an entry may have; a larger one is refused unread.
  // Every entry is small: the file holds two hexadecimal digits for each
  // byte of the marker, the text and its fill. The largest text the game
  // writes is the list of saves when the load screen is full (5 lines of
  // play of 31 days, 156 header lines of at most 150 bytes: two ids, a
  // date, three numbers, their separators and up to 31 tabs), 23 KB, a
  // 47 KB file; the busiest day's snapshot in the story's soak runs holds
  // 14 KB of text, a save of its last day 2.4 KB. 16 MiB leaves room for
  // a list of 55,000 saves, 350 times the fullest list the load screen
  // makes (a list rebuilt from saves copied into the folder may hold
  // more), and costs some 40 MiB at most to read and decipher.
  static constexpr int64_t kMaxFileBytes = int64_t{16} << 20;

  // The file's content; empty when there is no file.
  std::string data;
  // A sub-folder below the save folder; empty for every entry of the game.
  std::string localPath;
  // The entry's name.
  std::string name;

  // The object for an entry, with `data` read from its file when one
  // exists. Throws when the name or sub-folder is not a plain one (see
  // getFilePath) or an existing file cannot be read.
  static CustomSharedObject getLocal(const std::string& name,
                                     const std::optional<std::string>& localPath = std::nullopt);

  // Whether a name is a plain one: letters, digits, "_" and "-" only.
  static bool isPlainName(std::string_view name);

  // The entry's file. Entry names are letters, digits, "_" and "-"; a
  // sub-folder is such names joined by "/". Anything else (a separator in
  // the name, "..", an absolute path) could reach outside the save folder
  // and throws "Invalid save entry name: " + the name (or sub-folder).
  static std::string getFilePath(const std::string& name, const std::string& localPath);

  // Writes `data` as the whole file, creating missing folders first. The
  // file is replaced atomically: after a failure or a crash it holds the
  // old content or the new, whole. Throws "Could not write <path>: <reason>"
  // (the old file kept) or the folder error. Once it returns the new content
  // is in place; the result says whether the disk confirmed it.
  kit::Files::Durability flush() const;

  // Deletes the entry's file when it exists (a link in its place: the link
  // itself, whatever it points to); `data` stays as it is. Throws
  // "Could not delete <path>" when the system refuses; once it returns the
  // file is gone, and the result says whether the disk confirmed it.
  kit::Files::Durability clear() const;

  // Creates a folder and every missing folder above it ("\" counts as "/").
  static kit::Files::Durability mkdir(const std::string& path);

  // Deletes one file; throws "Could not delete " + path (and the system's
  // reason) when that fails.
  static void customDeleteFile(const std::string& path);
};

}  // namespace save
