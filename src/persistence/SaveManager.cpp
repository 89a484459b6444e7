#include "persistence/SaveManager.h"

#include <algorithm>
#include <cmath>
#include <pugixml.hpp>
#include <stdexcept>
#include <vector>

#include "core/ParseError.h"
#include "core/TabParser.h"
#include "core/Trace.h"
#include "entrants/FactSet.h"
#include "kit/Files.h"
#include "kit/System.h"
#include "kit/Zip.h"
#include "persistence/CompactXml.h"
#include "persistence/CustomSharedObject.h"
#include "persistence/SaveDir.h"
#include "shell/Boot.h"

namespace save {

namespace {

constexpr const char* kHeadersEntry = "headers";
constexpr const char* kSavePrefix = "save_";
constexpr std::string_view kBackupStart = "backup-";
constexpr std::string_view kBackupEnd = ".zip";
// "%Y-%m-%d-%H-%M-%S" with a four-digit year.
constexpr size_t kStampLength = 19;

bool endsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

std::string stripFill(std::string text) {
  while (!text.empty() && text.back() == '\0') text.pop_back();
  return text;
}

// The stamp and counter of one of our backup names; the name must pass
// isBackupName.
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

void logBackupFailure(const std::exception& e) {
  Trace::userError(std::string("Save backup not made: ") + e.what());
}

}  // namespace

std::string SaveManager::printFacts(const booth::FactSet& facts) {
  return CompactXml::print(*facts.toXmlDoc());
}

std::string SaveManager::save(booth::FactSet& facts) {
  try {
    makeBackup();
  } catch (const std::exception& e) {
    logBackupFailure(e);
  }

  SaveHeader header = SaveHeader::fromFacts(facts);
  if (facts.getValueInt("Save/ParentDay", 1) >= header.day) header.parentId = std::string(SaveHeader::kNewId);

  const std::shared_ptr<SaveNode> root = getRoot();
  if (root->find(header.parentId) == nullptr) {
    // The save it continues is gone (deleted meanwhile, or its header was
    // lost): keep this one reachable as the start of a new line of play.
    Trace::userError("Save " + header.parentId +
                     " is not in the list of saves; the new save starts a new line");
    header.parentId = std::string(SaveHeader::kNewId);
  }
  // A new id must not name a save that exists, in the tree or on the disk.
  while (root->find(header.id) != nullptr ||
         SaveDir::read(kSavePrefix + header.id).status != SaveDir::Status::Missing) {
    header.id = SaveHeader::makeGuid();
  }
  root->insert(header);

  // The facts go first: a tree entry never names a save without facts.
  const std::string saveEntry = kSavePrefix + header.id;
  std::string error;
  if (!SaveDir::set(saveEntry, printFacts(facts), &error)) {
    throw std::runtime_error("The game was not saved: " + error);
  }
  if (!SaveDir::set(kHeadersEntry, root->toString(), &error)) {
    SaveDir::set(saveEntry, std::nullopt);
    throw std::runtime_error("The game was not saved: " + error);
  }

  facts.setValueText("Save/ParentId", header.id);
  facts.setValueInt("Save/ParentDay", header.day);
  return header.id;
}

std::shared_ptr<booth::FactSet> SaveManager::load(const std::string& id) {
  if (id == SaveHeader::kNewId) return std::make_shared<booth::FactSet>();
  try {
    const SaveDir::Entry entry = SaveDir::read(kSavePrefix + id);
    if (entry.status == SaveDir::Status::Missing) return std::make_shared<booth::FactSet>();
    if (entry.status == SaveDir::Status::Damaged) throw std::runtime_error(entry.error);
    const std::string text = stripFill(entry.text);
    // Read as printed, so that tabs and line breaks inside values survive.
    std::shared_ptr<booth::FactSet> facts = booth::FactSet::fromXmlString(text, kSavePrefix + id);
    facts->setValueText("Save/ParentId", id);
    facts->setValueInt("Save/ParentDay", facts->getValueInt("Game/Day", 1));
    return facts;
  } catch (const std::exception& e) {
    Trace::userError("Save " + id + " cannot be loaded: " + e.what());
    return std::make_shared<booth::FactSet>();
  }
}

void SaveManager::deleteSave(const std::string& id) {
  if (id == SaveHeader::kNewId) return;
  try {
    makeBackup();
  } catch (const std::exception& e) {
    logBackupFailure(e);
  }
  const std::shared_ptr<SaveNode> root = getRoot();
  const std::shared_ptr<SaveNode> node = root->remove(id);
  if (!node || node == root) return;
  std::string error;
  if (!SaveDir::set(kHeadersEntry, root->toString(), &error)) {
    throw std::runtime_error("The save was not deleted: " + error);
  }
  clearSaveFilesRecursive(*node);
}

void SaveManager::clearSaveFilesRecursive(const SaveNode& node) {
  for (const auto& child : node.children) clearSaveFilesRecursive(*child);
  // The root stands for no save and has no entry.
  if (!node.header.isNew()) SaveDir::set(kSavePrefix + node.header.id, std::nullopt);
}

std::shared_ptr<SaveNode> SaveManager::getRoot() {
  const SaveDir::Entry entry = SaveDir::read(kHeadersEntry);
  if (entry.status == SaveDir::Status::Damaged) {
    throw std::runtime_error("The list of saves is damaged (" + entry.error +
                             "); the saves themselves are kept, and nothing is saved until it is repaired or "
                             "moved away");
  }
  if (entry.status == SaveDir::Status::Ok) {
    const std::string text = stripFill(entry.text);
    std::shared_ptr<Node> top;
    try {
      TabParser parser(text);
      if (parser.root && !parser.root->nodes.empty()) top = parser.root->nodes.front();
    } catch (const std::exception& e) {
      throw std::runtime_error("The list of saves in " + CustomSharedObject::getFilePath(kHeadersEntry, "") +
                               " cannot be read: " + e.what());
    }
    if (top) {
      std::shared_ptr<SaveNode> root = SaveNode::fromTabNode(*top);
      if (root->header.isNew()) return root;
      // The first line should be the root; a save in its place is kept
      // below a new root, so that it stays listed and can be continued.
      // Its date is the oldest possible, so the newest save stays the one
      // the subtree marked, or the old first line itself.
      auto newRoot = std::make_shared<SaveNode>();
      newRoot->header.date = 0;
      root->parent = newRoot.get();
      newRoot->children.push_back(root);
      if (newRoot->getLatestNode() == root.get()) root->latest = true;
      return newRoot;
    }
  }
  return std::make_shared<SaveNode>();
}

std::string SaveManager::getLatestId() { return getRoot()->getLatestHeader().id; }

std::string SaveManager::backupName(std::time_t time, int32_t counter) {
  std::tm local = {};
  localtime_r(&time, &local);
  char stamp[64] = {};
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H-%M-%S", &local);
  std::string name = std::string(kBackupStart) + stamp;
  if (counter > 0) name += "-" + std::to_string(counter);
  return name + std::string(kBackupEnd);
}

bool SaveManager::isBackupName(std::string_view name) {
  if (name.substr(0, kBackupStart.size()) != kBackupStart || !endsWith(name, kBackupEnd)) return false;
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

bool SaveManager::backupNameLess(std::string_view a, std::string_view b) {
  return backupKey(a) < backupKey(b);
}

std::optional<std::string> SaveManager::makeBackup() {
  if (!Boot::saveBackups) return std::nullopt;
  const std::string& saveDir = Boot::saveDir;
  const std::string& backupDir = Boot::backupSaveDir;
  if (saveDir.empty() || backupDir.empty()) throw std::runtime_error("The save folder is not set");
  if (!kit::Files::isFolder(backupDir)) CustomSharedObject::mkdir(backupDir);

  std::vector<kit::ZipEntry> entries;
  for (const kit::Files::Entry& file : kit::Files::list(saveDir)) {
    if (file.isFolder || !endsWith(file.name, ".sav")) continue;
    const std::string path = saveDir + file.name;
    kit::ZipEntry entry;
    entry.name = file.name;
    entry.mtime = kit::Files::modificationTime(path);
    entry.data = kit::Files::readBytes(path);
    entries.push_back(std::move(entry));
  }
  const std::vector<uint8_t> archive = kit::Zip::write(entries);

  // A name of its own even when several backups fall in one second.
  const double now = kit::System::getWallTime();
  const auto seconds = static_cast<std::time_t>(std::isfinite(now) ? std::floor(now / 1000.0) : 0.0);
  std::string path;
  for (int32_t counter = 0;; ++counter) {
    path = backupDir + backupName(seconds, counter);
    if (!kit::Files::exists(path)) break;
  }
  kit::Files::replaceBytes(path, archive);

  // Prune only after the new archive is safely on the disk.
  std::vector<std::string> ours;
  for (const kit::Files::Entry& file : kit::Files::list(backupDir)) {
    if (!file.isFolder && isBackupName(file.name)) ours.push_back(file.name);
  }
  std::sort(ours.begin(), ours.end(),
            [](const std::string& a, const std::string& b) { return backupNameLess(a, b); });
  const size_t excess = ours.size() > static_cast<size_t>(kMaxBackups) ? ours.size() - kMaxBackups : 0;
  for (size_t i = 0; i < excess; ++i) kit::Files::remove(backupDir + ours[i]);
  return path;
}

}  // namespace save
