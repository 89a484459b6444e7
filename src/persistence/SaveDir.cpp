#include "persistence/SaveDir.h"

#include <BuildKeys.h>

#include <exception>

#include "core/Trace.h"
#include "kit/Files.h"
#include "persistence/CustomSharedObject.h"
#include "persistence/XXTea.h"

namespace save {

const char* const SaveDir::kKey = buildkeys::kSaveKey;

std::string SaveDir::encrypt(std::string_view text) {
  std::string plain;
  plain.reserve(kPrefix.size() + text.size());
  plain += kPrefix;
  plain += text;
  return XXTea::encrypt(plain, kKey);
}

std::optional<std::string> SaveDir::decrypt(std::string_view hex) {
  try {
    std::string plain = XXTea::decrypt(hex, kKey);
    if (plain.size() < kPrefix.size() || std::string_view(plain).substr(0, kPrefix.size()) != kPrefix) {
      return std::nullopt;
    }
    return plain.substr(kPrefix.size());
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

SaveDir::Entry SaveDir::read(const std::string& name) {
  Entry entry;
  std::string path;
  std::string data;
  kit::Files::Kind kind = kit::Files::Kind::Nothing;
  try {
    path = CustomSharedObject::getFilePath(name, "");
    kind = kit::Files::kindOf(path);
    if (kind == kit::Files::Kind::Nothing) {
      // A link that cannot be followed (to nothing, or round a loop) names
      // no file, yet keeps the entry's name. Taken for no entry it was never
      // moved aside, and every write went through it: failing for good, or
      // making a file outside the save folder. It is told as no file at all.
      if (kit::Files::isDanglingLink(path)) {
        entry.status = Status::NotAFile;
        entry.error = path + " is " + whatHasTheName(path);
      }
      return entry;
    }
    // No entry is ever this long: refused before a byte is read, as a
    // damaged one.
    if (kind == kit::Files::Kind::File) {
      if (const int64_t size = kit::Files::size(path); size > CustomSharedObject::kMaxFileBytes) {
        entry.status = Status::Damaged;
        entry.error = path + " is " + std::to_string(size) +
                      " bytes long, more than any save entry can be (" +
                      std::to_string(CustomSharedObject::kMaxFileBytes) + ")";
        return entry;
      }
    }
    // Refuses what is no file without opening it.
    data = kit::Files::readText(path, CustomSharedObject::kMaxFileBytes);
  } catch (const std::exception& e) {
    entry.status = kind == kit::Files::Kind::File || kind == kit::Files::Kind::Nothing ? Status::Unreadable
                                                                                       : Status::NotAFile;
    entry.error = e.what();
    return entry;
  }
  // An entry is never written empty (the marker alone makes 16 digits), so
  // an empty file is a lost one, not an absent one.
  if (data.empty()) {
    entry.status = Status::Damaged;
    entry.error = path + " is empty";
    return entry;
  }
  std::optional<std::string> text = decrypt(data);
  if (!text) {
    entry.status = Status::Damaged;
    entry.error = path + " does not decipher to a save entry";
    return entry;
  }
  // The cipher works on whole words: the writer padded the text with up to
  // three NUL bytes, which no reader wants.
  while (!text->empty() && text->back() == '\0') text->pop_back();
  entry.status = Status::Ok;
  entry.text = std::move(*text);
  return entry;
}

std::optional<std::string> SaveDir::get(const std::string& name) {
  Entry entry = read(name);
  if (entry.status != Status::Ok) return std::nullopt;
  return std::move(entry.text);
}

std::string SaveDir::whatHasTheName(const std::string& path) {
  switch (kit::Files::kindOf(path)) {
    case kit::Files::Kind::File:
      return "a file";
    case kit::Files::Kind::Nothing:
      if (kit::Files::isLinkLoop(path)) return "a link that loops";
      return kit::Files::isDanglingLink(path) ? "a link to nothing" : "";
    case kit::Files::Kind::Folder:
      return "a folder";
    case kit::Files::Kind::Fifo:
      return "a FIFO";
    case kit::Files::Kind::Socket:
      return "a socket";
    case kit::Files::Kind::Device:
      return "a device";
  }
  return "";
}

SaveDir::Written SaveDir::write(const std::string& name, const std::optional<std::string>& text) {
  Written result;
  kit::Files::Durability durability;
  // A link the entry's file replaces: it led out of the save folder, or to
  // a file that no longer follows the entry.
  std::string replacedLink;
  try {
    if (text) {
      const std::string path = CustomSharedObject::getFilePath(name, "");
      if (kit::Files::isLink(path)) replacedLink = path;
    }
    CustomSharedObject object;
    object.name = name;
    if (!text) {
      durability = object.clear();
    } else {
      // No delete first: the atomic replace keeps the old file until the new
      // one is complete on the disk.
      object.data = encrypt(*text);
      durability = object.flush();
    }
  } catch (const std::exception& e) {
    result.message = std::string("Save entry \"") + name + "\" not stored: " + e.what();
    Trace::userError(result.message);
    return result;
  }
  if (!replacedLink.empty()) {
    Trace::userError(std::string("Save entry \"") + name + "\" is a file of the save folder now: " +
                     replacedLink + " was a link, and what it pointed to is left as it was");
  }
  if (durability.confirmed) {
    result.stored = Stored::Yes;
  } else {
    result.stored = Stored::Unconfirmed;
    result.message = std::string("Save entry \"") + name +
                     "\" stored, but the disk did not confirm it: " + durability.problem;
    Trace::userError(result.message);
  }
  return result;
}

bool SaveDir::set(const std::string& name, const std::optional<std::string>& text, std::string* error) {
  const Written result = write(name, text);
  if (!result.inPlace() && error) *error = result.message;
  return result.inPlace();
}

}  // namespace save
