#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace save {

// The save store: named text entries, each enciphered in a file of its own
// in the save folder. Entries of the game: "headers", "save_" + id, "stash",
// "settings", "stats" and "names"; the save manager also keeps "deleting"
// (a delete under way) and "headers_damaged_N" (damaged lists kept aside).
class SaveDir {
 public:
  // The key text of the store (the build setting CHECKPOINT_SAVE_KEY). The
  // cipher key is derived from it on every use. Never print it.
  static const char* const kKey;
  // The marker every deciphered entry starts with.
  static constexpr std::string_view kPrefix = "CHKSAV1";

  // What reading an entry found.
  enum class Status {
    Missing,     // no file
    Ok,          // `text` holds the entry
    Damaged,     // an empty file, one that does not decipher, or one larger than
                 // any entry can be (CustomSharedObject::kMaxFileBytes, refused
                 // unread); `error` says why
    Unreadable,  // a file the system would not let us read; `error` says why
    NotAFile,    // something that is no file has the entry's name: a folder (or
                 // a link to one), a FIFO, a socket, a device, a link to nothing
                 // or one that loops, never opened; `error` says which. Moved
                 // aside, it frees the name.
  };
  struct Entry {
    Status status = Status::Missing;
    std::string text;
    std::string error;
  };

  // The deciphered text of the entry without the marker and without the 0
  // to 3 NUL bytes that fill its last word (a text of our own never ends
  // in NUL), or nothing when the entry is missing,
  // empty, unreadable or does not decipher to a text starting with the
  // marker.
  static std::optional<std::string> get(const std::string& name);

  // As get, but tells a missing entry from a damaged one, for readers that
  // must not write over an entry they could not read.
  static Entry read(const std::string& name);

  // What a write achieved.
  enum class Stored {
    No,           // the entry is as it was; `message` says why
    Yes,          // the new entry is in place and on the disk
    Unconfirmed,  // the new entry is in place, but the disk did not confirm
                  // it would survive a power cut; `message` says why
  };
  struct Written {
    Stored stored = Stored::No;
    std::string message;
    // Whether the entry now holds what was written (confirmed or not).
    bool inPlace() const { return stored != Stored::No; }
  };

  // Stores `text` under `name`; nothing deletes the entry. The file is
  // replaced atomically, so at every instant the entry is the old one or
  // the new one, whole. Anything but Yes is logged. Nothing is written
  // through a link: a link in the entry's place gives way to the entry's
  // own file, what it pointed to is left as it was, and that is logged.
  static Written write(const std::string& name, const std::optional<std::string>& text);

  // write, answering whether the entry now holds `text` (or is gone, for
  // nothing): true also when the disk did not confirm it. On failure the
  // old entry stays as it was and, when `error` is given, the reason is
  // stored there.
  static bool set(const std::string& name, const std::optional<std::string>& text,
                  std::string* error = nullptr);

  // What has an entry's name (a path of the save folder), in a sentence's
  // words: "a file", "a folder" (or a link to one), "a FIFO", "a socket",
  // "a device", "a link to nothing", "a link that loops"; empty when
  // nothing has it.
  static std::string whatHasTheName(const std::string& path);

  // kPrefix + text, enciphered: the content of an entry's file.
  static std::string encrypt(std::string_view text);
  // The reading half of get without the file (the fill bytes stay).
  static std::optional<std::string> decrypt(std::string_view hex);
};

}  // namespace save
