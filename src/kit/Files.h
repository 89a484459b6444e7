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

  // No bound on the size of a file read.
  static constexpr int64_t kAnySize = INT64_MAX;

  // Whole-file reading: "Could not read <path>: <reason>". Only a file (or
  // a link to one) is read: a folder ("Is a directory"), a FIFO, a socket
  // or a device ("Is a FIFO, not a file", "Is a socket, not a file", "Is a
  // device, not a file") is refused without being opened for reading, so
  // that no read waits for a writer that never comes. A file of more than
  // `maxBytes` is refused before a byte of it is read: "it is <n> bytes
  // long, more than <maxBytes>".
  static std::vector<uint8_t> readBytes(const std::string& path, int64_t maxBytes = kAnySize);
  static std::string readText(const std::string& path, int64_t maxBytes = kAnySize);

  // Whole-file writing into a created or truncated file: "Could not write
  // <path>: <reason>". A failure may leave the file partly written; use the
  // replace operations where the old content must survive a failure.
  static void writeBytes(const std::string& path, std::span<const uint8_t> data);
  static void writeText(const std::string& path, std::string_view text);

  // What a write that did not throw can promise. Once the new content is
  // in place, flushing the folder that names it is all that is left; when
  // that fails the content is there (every reader sees it) but may not
  // survive a power cut. `problem` then says why: "Could not confirm <path>
  // on the disk: <reason>".
  struct Durability {
    bool confirmed = true;
    std::string problem;
  };

  // Atomic replacement: the data goes to a new temporary file in the same
  // folder, which is flushed to the disk and then renamed over `path`, and
  // the folder is flushed. Readers see the old file or the new one, never a
  // part. Nothing is written through a symbolic link: when `path` is one
  // (to a file, a folder, nothing, or round a loop), the new file takes
  // the link's place, and what the link pointed to is left as it was.
  // Failures before the rename leave the old file untouched, remove the
  // temporary file and throw "Could not write <path>: <reason>": the file
  // was not replaced. A failure after the rename does not throw: the file
  // was replaced, and the result says that the disk did not confirm it.
  // While it is written the temporary file is locked, so that
  // removeAbandonedTemporaries never takes it from a running writer.
  static Durability replaceBytes(const std::string& path, std::span<const uint8_t> data);
  static Durability replaceText(const std::string& path, std::string_view text);

  // Removes the temporary files of replacements that no running writer
  // owns (left by a writer that was killed or lost its power) from a
  // folder, and returns how many. A folder that does not exist has none.
  // "Could not list folder <path>: <reason>" when it cannot be read.
  static int32_t removeAbandonedTemporaries(const std::string& folder);
  // Whether a file name is that of a replacement's temporary file.
  static bool isTemporaryName(std::string_view name);

  // The entries of a folder without "." and "..", sorted by name (bytes):
  // "Could not list folder <path>: <reason>".
  static std::vector<Entry> list(const std::string& path);
  // Creates a folder and every missing folder above it; an existing folder
  // is fine. Each folder made is recorded in its parent on the disk (the
  // parent is flushed); when that cannot be confirmed the folders exist and
  // the result says so. "Could not create folder <path>: <reason>".
  static Durability makeFolders(const std::string& path);
  // Deletes a file or an empty folder (a link itself, never what it points
  // to): "Could not delete <path>: <reason>".
  // The folder that named it is not flushed; see syncFolder.
  static void remove(const std::string& path);
  // Gives a file or a folder another name in the same file system, never
  // over something that exists, and flushes the folder that names it now:
  // "Could not move <from> to <to>: <reason>".
  static Durability move(const std::string& from, const std::string& to);
  // Flushes a folder's list of names to the disk, so that files made,
  // renamed or deleted in it stay so after a power cut. Some file systems
  // cannot flush a folder; they promise what they can, and that counts as
  // confirmed.
  static Durability syncFolder(const std::string& folder);

  // Whether there is a file or folder at the path (a link counts as what
  // it points to, so a link to nothing does not exist).
  static bool exists(const std::string& path);
  // What is at a path; a link counts as what it points to, and a link to
  // nothing, or one that loops, as Nothing (isDanglingLink tells it
  // apart). Only a File can be read.
  enum class Kind { Nothing, File, Folder, Fifo, Socket, Device };
  static Kind kindOf(const std::string& path);
  static bool isFolder(const std::string& path);
  // Whether anything has that name, a link to nothing included.
  static bool isNameTaken(const std::string& path);
  // Whether the path is a symbolic link that points to nothing: to a name
  // nothing has, or round a loop of links (to itself, say), which no read
  // or write can follow either.
  static bool isDanglingLink(const std::string& path);
  // Whether the path is a symbolic link that leads round a loop of links.
  static bool isLinkLoop(const std::string& path);
  // Whether the path is a symbolic link, whatever it points to.
  static bool isLink(const std::string& path);
  // Size in bytes and modification time in whole seconds since 1970 (UTC):
  // "Could not read <path>: <reason>".
  static int64_t size(const std::string& path);
  static int64_t modificationTime(const std::string& path);
  // The modification time in nanoseconds since 1970 (UTC), and setting it:
  // "Could not read <path>: <reason>", "Could not write <path>: <reason>".
  static int64_t modificationTimeNs(const std::string& path);
  static void setModificationTimeNs(const std::string& path, int64_t nanoseconds);

  // Test hook of the atomic replacement, called with the temporary file's
  // path after the data is written and flushed and before the rename; a hook
  // that throws simulates a failure at that point. Empty: no hook.
  static void setReplaceHook(std::function<void(const std::string& tempPath)> hook);
  // Test hook of every folder flush (replacements, makeFolders, syncFolder),
  // called with the folder's path before it is flushed; a hook that throws
  // simulates a flush that fails with the hook's message. Empty: no hook.
  static void setFolderSyncHook(std::function<void(const std::string& folder)> hook);
  // Both hooks back to none (for tests).
  static void reset();
};

}  // namespace kit
