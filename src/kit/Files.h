#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// The file layer: whole files, atomic replacement and folders. Every failure
// throws std::runtime_error naming the path and the system's reason; nothing
// is written from a destructor, so a caller always learns whether its data
// reached the disk.
class Files {
 public:
  struct Entry {
    std::string name;       // the name inside the folder, without a path
    bool isFolder = false;  // a folder, or a link to one
    bool operator==(const Entry&) const = default;
  };

  // Whole-file reading: "Could not read <path>: <reason>".
  static std::vector<uint8_t> readBytes(const std::string& path);
  static std::string readText(const std::string& path);

  // Whole-file writing into a created or truncated file: "Could not write
  // <path>: <reason>". A failure may leave the file partly written; use the
  // replace operations where the old content must survive a failure.
  static void writeBytes(const std::string& path, std::span<const uint8_t> data);
  static void writeText(const std::string& path, std::string_view text);

  // Atomic replacement: the data goes to a new temporary file in the same
  // folder, which is flushed to the disk and then renamed over `path`, and
  // the folder is flushed. Readers see the old file or the new one, never a
  // part; on any failure the old file is untouched, the temporary file is
  // removed and "Could not write <path>: <reason>" is thrown.
  static void replaceBytes(const std::string& path, std::span<const uint8_t> data);
  static void replaceText(const std::string& path, std::string_view text);

  // The entries of a folder without "." and "..", sorted by name (bytes):
  // "Could not list folder <path>: <reason>".
  static std::vector<Entry> list(const std::string& path);
  // Creates a folder and every missing folder above it; an existing folder
  // is fine. "Could not create folder <path>: <reason>".
  static void makeFolders(const std::string& path);
  // Deletes a file or an empty folder: "Could not delete <path>: <reason>".
  static void remove(const std::string& path);

  static bool exists(const std::string& path);
  static bool isFolder(const std::string& path);
  // Size in bytes and modification time in whole seconds since 1970 (UTC):
  // "Could not read <path>: <reason>".
  static int64_t size(const std::string& path);
  static int64_t modificationTime(const std::string& path);

  // Test hook of the atomic replacement, called with the temporary file's
  // path after the data is written and flushed and before the rename; a hook
  // that throws simulates a failure at that point. Empty: no hook.
  static void setReplaceHook(std::function<void(const std::string& tempPath)> hook);
};

}  // namespace kit
