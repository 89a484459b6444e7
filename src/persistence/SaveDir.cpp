#include "persistence/SaveDir.h"

#include <BuildKeys.h>

#include <exception>

#include "core/Trace.h"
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
  std::string data;
  try {
    data = CustomSharedObject::getLocal(name).data;
  } catch (const std::exception& e) {
    entry.status = Status::Damaged;
    entry.error = e.what();
    return entry;
  }
  if (data.empty()) return entry;
  std::optional<std::string> text = decrypt(data);
  if (!text) {
    entry.status = Status::Damaged;
    entry.error = CustomSharedObject::getFilePath(name, "") + " does not decipher to a save entry";
    return entry;
  }
  entry.status = Status::Ok;
  entry.text = std::move(*text);
  return entry;
}

std::optional<std::string> SaveDir::get(const std::string& name) {
  Entry entry = read(name);
  if (entry.status != Status::Ok) return std::nullopt;
  return std::move(entry.text);
}

bool SaveDir::set(const std::string& name, const std::optional<std::string>& text, std::string* error) {
  try {
    CustomSharedObject object;
    object.name = name;
    if (!text) {
      object.clear();
    } else {
      // No delete first: the atomic replace keeps the old file until the new
      // one is complete on the disk.
      object.data = encrypt(*text);
      object.flush();
    }
    return true;
  } catch (const std::exception& e) {
    const std::string message = std::string("Save entry \"") + name + "\" not stored: " + e.what();
    Trace::userError(message);
    if (error) *error = message;
    return false;
  }
}

}  // namespace save
