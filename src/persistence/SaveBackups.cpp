#include "persistence/SaveBackups.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/Trace.h"
#include "kit/Files.h"
#include "kit/System.h"
#include "kit/Zip.h"
#include "persistence/CustomSharedObject.h"
#include "persistence/SaveFolders.h"

namespace save {

namespace {

constexpr std::string_view kBackupStart = "backup-";
constexpr std::string_view kBackupEnd = ".zip";
// "%Y-%m-%d-%H-%M-%S" with a four-digit year.
constexpr size_t kStampLength = 19;

// The stamp and counter of one of our backup names; the name must pass
// isName.
std::pair<std::string_view, uint64_t> backupKey(std::string_view name) {
  const std::string_view stamp = name.substr(kBackupStart.size(), kStampLength);
  std::string_view rest = name.substr(kBackupStart.size() + kStampLength);
  rest.remove_suffix(kBackupEnd.size());
  uint64_t counter = 0;
  if (!rest.empty()) {
    for (char c : rest.substr(1)) counter = counter * 10 + static_cast<uint64_t>(c - '0');
  }
  return {stamp, counter};
}

struct Backup {
  std::string name;
  int64_t time = 0;  // when it was made, nanoseconds since 1970
};

}  // namespace

std::optional<std::string> SaveBackups::make(const std::function<bool(std::string_view fileName)>& include) {
  if (!SaveFolders::backups()) return std::nullopt;
  const std::string& saves = SaveFolders::saveDir();
  const std::string& backups = SaveFolders::backupDir();
  if (saves.empty() || backups.empty()) throw std::runtime_error("The save folder is not set");
  if (!kit::Files::isFolder(backups)) CustomSharedObject::mkdir(backups);

  std::vector<kit::ZipEntry> entries;
  for (const kit::Files::Entry& file : kit::Files::list(saves)) {
    if (file.isFolder || !include(file.name)) continue;
    const std::string path = saves + file.name;
    // What no entry can be (a FIFO, a socket or a device, a file longer
    // than any entry) is left out unread: it holds nothing of the player's,
    // and reading it could wait for good or fill the memory.
    if (kit::Files::kindOf(path) != kit::Files::Kind::File ||
        kit::Files::size(path) > CustomSharedObject::kMaxFileBytes) {
      Trace::userError("Left out of the backup: " + path + " cannot be a save entry");
      continue;
    }
    kit::ZipEntry entry;
    entry.name = file.name;
    entry.mtime = kit::Files::modificationTime(path);
    entry.data = kit::Files::readBytes(path, CustomSharedObject::kMaxFileBytes);
    entries.push_back(std::move(entry));
  }
  const std::vector<uint8_t> archive = kit::Zip::write(entries);

  // A name of its own, after every name of ours of the same second (the
  // lowest free counter would sort before them).
  double now = kit::System::getWallTime();
  if (!std::isfinite(now)) now = 0;
  now = std::floor(now);
  const auto seconds = static_cast<std::time_t>(std::floor(now / 1000.0));
  const std::string plainName = name(seconds);
  std::vector<Backup> ours;
  int64_t counter = -1;
  for (const kit::Files::Entry& file : kit::Files::list(backups)) {
    if (file.isFolder || !isName(file.name)) continue;
    if (backupKey(file.name).first == backupKey(plainName).first) {
      counter = std::max<int64_t>(counter, static_cast<int64_t>(backupKey(file.name).second));
    }
    Backup backup{file.name, 0};
    try {
      backup.time = kit::Files::modificationTimeNs(backups + file.name);
    } catch (const std::exception&) {
      // Gone meanwhile: it sorts first.
    }
    ours.push_back(std::move(backup));
  }
  std::string fileName;
  do {
    ++counter;
    fileName = name(seconds, static_cast<int32_t>(std::min<int64_t>(counter, INT32_MAX)));
  } while (kit::Files::exists(backups + fileName));
  const std::string path = backups + fileName;
  const kit::Files::Durability durability = kit::Files::replaceBytes(path, archive);
  if (!durability.confirmed) Trace::userError(durability.problem);
  // The archive's time is the moment it was made by the game's clock, the
  // same reading its name shows; it orders the backups when the local time
  // jumps (summer time, a change of zone).
  try {
    kit::Files::setModificationTimeNs(path, static_cast<int64_t>(now) * 1000000);
  } catch (const std::exception& e) {
    Trace::userError(e.what());
  }

  // Prune only after the new archive is safely on the disk, oldest first,
  // and never the new one.
  std::stable_sort(ours.begin(), ours.end(), [](const Backup& a, const Backup& b) {
    if (a.time != b.time) return a.time < b.time;
    return nameLess(a.name, b.name);
  });
  const size_t keepOld = static_cast<size_t>(kMax) - 1;
  const size_t excess = ours.size() > keepOld ? ours.size() - keepOld : 0;
  for (size_t i = 0; i < excess; ++i) kit::Files::remove(backups + ours[i].name);
  return path;
}

std::string SaveBackups::name(std::time_t time, int32_t counter) {
  std::tm local = {};
  localtime_r(&time, &local);
  char stamp[64] = {};
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H-%M-%S", &local);
  std::string name = std::string(kBackupStart) + stamp;
  if (counter > 0) name += "-" + std::to_string(counter);
  return name + std::string(kBackupEnd);
}

bool SaveBackups::isName(std::string_view name) {
  if (!name.starts_with(kBackupStart) || !name.ends_with(kBackupEnd)) return false;
  if (name.size() < kBackupStart.size() + kStampLength + kBackupEnd.size()) return false;
  const std::string_view stamp = name.substr(kBackupStart.size(), kStampLength);
  for (size_t i = 0; i < stamp.size(); ++i) {
    const bool dash = i == 4 || i == 7 || i == 10 || i == 13 || i == 16;
    if (dash ? stamp[i] != '-' : (stamp[i] < '0' || stamp[i] > '9')) return false;
  }
  std::string_view rest = name.substr(kBackupStart.size() + kStampLength);
  rest.remove_suffix(kBackupEnd.size());
  if (rest.empty()) return true;
  // "-" and a counter of 1 to 9 digits without a leading zero.
  if (rest.size() < 2 || rest.size() > 10 || rest[0] != '-' || rest[1] == '0') return false;
  return std::all_of(rest.begin() + 1, rest.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool SaveBackups::nameLess(std::string_view a, std::string_view b) { return backupKey(a) < backupKey(b); }

}  // namespace save
